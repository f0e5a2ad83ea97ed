// Module Commanda: the command dispatcher. A command word (any case, only its
// first three letters count) with up to five references selects one row of a
// table of commands; the command answers through `msg.message` and
// `msg.statusword` ("ERROR", "escaped", "restart" or empty).
#pragma once

#include <string>

// Runs the command named by the first three characters of `input.rulename`,
// with the references `input.citations` [1..`input.citationcount`], on the
// proof of `proof` (whose `linecount` is the input line's number). The status
// word is empty on entry (the tokenizer empties it).
void docommand();

// Whether the dispatcher has a row for this code (the first three characters
// of a command word, uppercased as the tokenizer leaves them).
bool dispatches(const std::string& code);

// Starts a problem of the student's own (the command NEW): an empty proof,
// the counters of a problem of one's own, a cleared screen and the prompt for
// the goal sentence.
void newproblem();
