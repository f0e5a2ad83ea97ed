// Starting and ending the kit on a backend: the terminal for the interactive
// program, the headless backend for the replay mode and for tests.
#pragma once

#include <string>
#include <vector>

#include "kit/crt.h"
#include "kit/headless.h"

namespace kit {

// Replay mode: keys from the key script text (parsed here; a faulty script
// gives false and the error). The screen is printed to standard output at
// each {screen} the program reaches when it asks for a key, and at the end;
// when the keys run out the program ends with exit code 0.
bool startheadless(const std::string& scripttext, Adapter adapter, bool attrs,
                   std::string& error);

// The interactive terminal. False with a message when the terminal cannot be
// used (unknown or dumb TERM, no terminal).
bool startterminal(std::string& error);

// Ends the backend: the terminal restored, in replay mode the last screen
// printed. Safe to call more than once.
void shutdownkit();

// Tests: a fresh kit on the headless backend with the script's keys. Running
// out of keys does not end the program: readkey returns Esc and
// keysexhausted() turns true. The screens at {screen} are kept in
// screendumps(). A faulty script is a fault of the test and aborts.
void startheadlessfortest(const std::string& scripttext, Adapter adapter = Adapter::vga);
bool keysexhausted();
const std::vector<Tone>& recordedtones();
long delaytotal();
int bellcount();
const std::vector<std::string>& screendumps();

}  // namespace kit
