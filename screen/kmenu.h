// Module Kmenu: the pull-down menus as a second way to issue every command.
// The commands they yield are those of the command table (commands/commanda.h).
#pragma once

#include <string>

#include "core/bstr.h"
#include "core/state.h"

// Runs the menus, opened with key (32 for no hot key, an Alt scan code, 68
// for F10, or 153 for "Get next"), and leaves the chosen command's typed form
// in inputline; statusword is "escaped" when nothing was chosen.
void menuloop(int key, SentenceStr& inputline = input.inputline,
              MessageStr& statusword = msg.statusword);
