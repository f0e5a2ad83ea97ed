// Module Commanda: the command dispatcher and the one command table. A
// command word (any case, only its first three letters count) with up to five
// references selects one row of the table; the command answers through
// `msg.message` and `msg.statusword` ("ERROR", "escaped", "restart" or empty).
// The same table tells which typed words are commands (`iscommand`) and which
// code each menu item yields (`commandcode`).
#pragma once

#include <span>
#include <string>

// Runs the command named by the first three characters of `input.rulename`,
// with the references `input.citations` [1..`input.citationcount`], on the
// proof of `proof` (whose `linecount` is the input line's number). The status
// word is empty on entry (the tokenizer empties it).
void docommand();

// What the dispatcher checks before a command's procedure runs; a failed
// check refuses the command with its message and "ERROR".
enum class Precheck : unsigned char {
  none,
  onereference,    // exactly one reference (INS)
  tworeferences,   // exactly two references (DEL)
  enhancedscreen,  // an EGA or better adapter (ZOO)
};

// One row of the command table.
struct Command {
  const char* code;   // three characters, blank-padded
  int menuitems[2];   // the menu items (1..55) that stand for it; 0 for none
  bool typed;         // a typed word with this code is a command
  Precheck check;
  void (*run)();      // the procedure; none
                      // for the menu-only codes LO1..LO4
};

constexpr int commandcount = 55;  // menu items, numbered 1..55

// Every command code, in the order of the codes.
extern const std::span<const Command> commands;

// The row of a code (the first three characters of a command word,
// uppercased as the tokenizer leaves them); every word that begins with "?"
// finds the sign help row. Null for an unknown code.
const Command* findcommand(const std::string& code);

// The code of menu item n, or three blanks for an item that opens a
// pull-down and for numbers outside 1..55.
std::string commandcode(int item);

// Whether a typed line is a command word: its first three non-blank
// characters begin with "?" or, uppercased, are a typed code of the table.
bool iscommand(const std::string& s);

// Starts a problem of the student's own (the command NEW): an empty proof,
// the counters of a problem of one's own, a cleared screen and the prompt for
// the goal sentence.
void newproblem();
