// What the benchmarks share: a fresh program on the headless screen, started
// as start-up starts it but without the help text, the welcome screen and the
// configuration file, so that a round measures only what it types.
#pragma once

#include "config/startup.h"
#include "kit/run.h"

namespace benchsupport {

inline void freshprogram() {
  kit::startheadlessfortest("");
  startupdisplay();
  startupsettings();
  startupstate();
  startuptables();
}

}  // namespace benchsupport
