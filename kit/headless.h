// The headless backend: the cells stay in memory, keys come from a key
// script, tones are recorded and delays counted instead of heard and slept.
// The replay mode prints the screen at each {screen} of the script and at the
// end; the tests read the recorded tones, delays and dumps.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/keys.h"

namespace kit {

struct Tone {
  int hz = 0;
  int ms = 0;
  friend bool operator==(const Tone&, const Tone&) = default;
};

struct HeadlessState {
  std::vector<ScriptItem> items;
  std::size_t next = 0;  // the next item of the script
  bool replay = false;   // dumps go to standard output, no keys left ends the program
  bool attrs = false;    // dumps with attribute rows
  bool exhausted = false;
  std::vector<Tone> tones;
  long delaytotal = 0;  // milliseconds
  int bells = 0;
  std::vector<std::string> dumps;  // test mode: the screens at {screen}
};

extern HeadlessState headless;

void resetheadless();

std::unique_ptr<Backend> makeheadlessbackend();

}  // namespace kit
