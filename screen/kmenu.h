// Module Kmenu: the pull-down menus as a second way to issue every command,
// and the command table that also decides which typed words are commands.
#pragma once

#include <string>

#include "core/bstr.h"
#include "core/state.h"

constexpr int commandcount = 55;

// Item number 1..55 -> the command's three-character code (blank-padded);
// items that open a pull-down have three blanks. Entry 0 is unused.
extern const char commandtable[commandcount + 1][4];

// The code of item n as a string ("   " outside 1..55).
std::string commandcode(int n);

// Whether a typed line is a command word.
bool iscommand(const std::string& s);

// Runs the menus, opened with key (32 for no hot key, an Alt scan code, 68
// for F10, or 153 for "Get next"), and leaves the chosen command's typed form
// in inputline; statusword is "escaped" when nothing was chosen.
void menuloop(int key, SentenceStr& inputline = input.inputline,
              MessageStr& statusword = msg.statusword);
