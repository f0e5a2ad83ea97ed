/*
 * Gives the date and time from one shared state, which either holds a fixed moment or lets the
 * system clock through.
 */
#include "kit/clock.h"

#include <ctime>

namespace kit {

namespace {

struct ClockState {
  bool fixed = false;
  DateTime at;
};

ClockState clockstate;

}  // namespace

DateTime now() {
  if (clockstate.fixed) return clockstate.at;
  std::time_t t = std::time(nullptr);
  std::tm local {};
  DateTime d;
  // If the conversion to local time fails, the DateTime defaults are returned.
  if (!localtime_r(&t, &local)) return d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  return d;
}

void fixclock(const DateTime& at) {
  clockstate.fixed = true;
  clockstate.at = at;
}

void realclock() { clockstate = ClockState(); }

}  // namespace kit
