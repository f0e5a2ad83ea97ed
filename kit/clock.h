// The current date and time for what the system writes (saved and printed
// pages). The headless backend stands the clock still at one moment, so that
// replays and tests write the same pages on every run.
#pragma once

namespace kit {

struct DateTime {
  int year = 1992;  // four digits
  int month = 3;    // 1..12
  int day = 21;     // 1..31
  int hour = 14;    // 0..23
  int minute = 5;   // 0..59
};

// Local time, or the fixed moment while the clock stands still.
DateTime now();

// Stands the clock still at the moment given; realclock() lets it run again.
void fixclock(const DateTime& at = DateTime());
void realclock();

}  // namespace kit
