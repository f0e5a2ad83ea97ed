// GENERATE: the proof on the screen becomes a stored problem, appended to the
// generate file named once per session, in the problem file format (goal,
// numbered lines as solution lines, three hints, the separator).
#pragma once

#include <string>

// The command: the dialogue the first time, then the problem written and
// flushed. A failed write ends the command with its message; the session
// goes on and the next GENERATE asks for a file again.
void generatecommand();

// The goal and numbered lines of the proof as problem file lines (CR LF
// ended): the goal in internal notation, then for each numbered line its
// sentence, justification and scope separated by commas.
std::string problemlines();

// The hint lines and the separator that close a generated problem.
std::string problemclosing(const std::string hints[3]);
