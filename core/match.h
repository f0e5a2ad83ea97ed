// Rule matching: whether the sentence of the input line follows from the
// cited lines by the named rule, decided purely on strings. The sentences of
// the cited lines are joined into one premise text; each form of the rule is
// laid over it, binding the metavariables P, Q and R to whole components; the
// conclusion pattern is written out with the bindings and compared with the
// typed sentence. Inference rules match from the first character of the
// premise text, replacement rules at every start, the rest of the text being
// carried into the expected conclusion. An empty sentence is filled in from
// the first form and start that match (the slash convention).
#pragma once

#include <cstdint>
#include <string>

#include "core/bstr.h"

// The bindings of the metavariables and the quantifier variable; the
// quantifier rules read and rewrite them.
struct MatchState {
  SentenceStr bindings[4];         // [1..3]: P, Q, R
  char quantifiervariable = '\0';  // taken from the premise text after a quantifier sign
};

extern MatchState matcher;

void resetmatch();

// Index of a metavariable in bindings: 1 for P, 2 for Q, 3 for R, 0 otherwise.
int metavariableindex(char c);

// The premise text: the sentences of the cited lines in citation order (the
// absolute value of each citation; 0 is the goal line).
std::string premisetext();

// The conclusion pattern written out with the current bindings and variable.
std::string buildconclusion(const std::string& pattern);

// Matches input.sentencepart against the forms of input.rulenumber over the
// cited lines. Success leaves msg.statusword as it was; an empty sentence is
// filled in and statusword becomes "SLASH CONVENTION". Failure: "ERROR" with
// "Misapplication of rule" (or the quantifier check's own message), and a
// provisional discharge undone.
void matchrule();
