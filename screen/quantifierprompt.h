// The prompt for the constant and the variable of a quantifier rule, on the
// input line after the typed text: the screen side of the quantifier rules'
// hooks.
#pragma once

#include <string>

// Fixed texts of the constant and variable prompt.
extern const char* const quantifierinstruction;  // message row 1
extern const char* const quantifierprompt;       // on the input line, after the typed text

// Writes the instruction and the prompt, reads the answer on the input line
// (Enter ends it, Esc abandons it with an empty answer).
std::string askconstantvariable();

// After a failed check the prompt and answer on the input line are erased;
// then both message rows are cleared and the standard prompt is shown.
void clearquantifierprompt(bool failed);

// Installs these two as the quantifier rules' hooks.
void installquantifierprompt();
