// The terminal backend (ncursesw): copies the logical screen to the terminal,
// decodes the terminal's keys into PC codes, and restores the terminal on
// every way out.
#pragma once

#include <memory>
#include <string>

#include "kit/backend.h"

namespace kit {

// Opens the terminal; nullptr and a message when it cannot be used.
std::unique_ptr<Backend> maketerminalbackend(std::string& error);

// What the terminal backend has written: presents, cells changed, bytes.
struct OutputStats {
  long presents = 0;
  long cellschanged = 0;
  long byteswritten = 0;
};
OutputStats outputstats();

}  // namespace kit
