// The input line tokenizer: splits a finished input line (a proof line, a
// goal, a template request or a command) into the sentence part, the word
// part, the cited line numbers and the cited template letters. The
// justification may follow a slash or stand without one; it begins at the
// first symbol that can only belong to a justification.
//
// Results are the globals of InputPieces (`input`) and the message area
// (`msg`). Citation coding: a line number as itself, a template letter as its
// character code (97..122), the end of a range negated.
#pragma once

#include <cstdint>
#include <string>

#include "core/bstr.h"
#include "core/state.h"

// Whether a line is a command word. The command table answers, and it stands
// above the checking code: the program installs its test here (reset and
// start-up do). While none is installed no line is a command.
extern bool (*commandtest)(const std::string& s);

// Splits inputline. The pieces go to the globals; the reference parameters
// (normally those same globals) receive them as well.
void splitinput(const std::string& inputline, MessageStr& message, MessageStr& statusword,
                WordStr& rulename, SentenceStr& sentencepart, std::int16_t& citationcount,
                std::int16_t& templaterefcount);
// The same for input.inputline into the globals.
void splitinput();

// The character at a is delimited by blanks, commas or hyphens (a slash also
// counts before it). False when a is outside 1..length.
bool standsalone(const std::string& s, int a);
// The character at a is a template line letter rather than part of a
// sentence or a disjunction sign.
bool isreferenceletter(const std::string& s, int a);
// Position a is the first character of a justification.
bool justificationstarts(const std::string& s, int a);
// A rule name begins at a.
bool rulenamestarts(const std::string& s, int a);

// Parsing the justification text into the globals.
void parsejustification(const std::string& j);
// Reads the number whose first digit is at i; leaves i on a following "-",
// or just before the next non-blank character.
void Addnumberreference(const std::string& j, int& i);
// Counts and stores the template letter at i; i advances past it.
void addtemplateref(const std::string& j, int& i);
// Adds n as the next citation (negated when its slot is marked a range end).
void addcitation(int n);
// The range of the command DEL read again from j: the number before its
// first "-" and the one after it.
void parsedeleterange(const std::string& j);

// Takes a stored justification text apart: numbers receives the citation
// part (digits with their separators, and reference letters), name the rule
// name (at most 15 characters).
void splitjustification(const std::string& text, std::string& numbers, WordStr& name);
