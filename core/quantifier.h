// The quantifier rules VE, VI, ]E and ]I. Their forms name the quantified
// sentence only by the metavariable R; once the matcher has laid a form over
// the cited lines, the substitution (which constant stands for which
// variable) is worked out from the sentences, or asked of the user when the
// sentence is left empty, its restrictions are checked, and the bindings are
// rewritten so that the conclusion pattern yields the instance or the
// generalisation.
#pragma once

#include <string>

#include "core/bstr.h"

// What the rules must ask the student, through procedures the caller
// installs (the screen's prompt on the input line; the batch checker its
// own): ask returns the typed answer for the constant and the variable
// (empty when abandoned); clear removes the prompt after the check, the
// typed answer too when the check failed. While none is installed the
// answer is empty and nothing is cleared.
struct QuantifierHooks {
  std::string (*ask)() = nullptr;
  void (*clear)(bool failed) = nullptr;
};
extern QuantifierHooks quantifierhooks;

// After the premise pattern of rule rulenumber (15..18) matched: checks the
// substitution against sentence (the typed sentence; empty for the slash
// convention, when VE, VI and ]I ask for the constant and the variable) and
// rewrites matcher.bindings. x is the matcher's quantifier variable on entry
// and the variable of the substitution on return. Failures set statusword
// "ERROR" and message. Always ends with quantifierhooks.clear.
void checkquantifierrule(MessageStr& message, MessageStr& statusword, int rulenumber, char& x,
                         const std::string& sentence);

// The answer to the prompt taken apart: the first constant a..u, then the
// first variable w..z after it; the restrictions of the rule on them.
// p is the binding P (the instance of VI and ]I), q0 the quantifier variable
// of VE. False with statusword "ERROR" and message when the answer will not do.
bool readquantifieranswer(const std::string& answer, int rulenumber, const std::string& p, char q0,
                          char& c, char& x, MessageStr& message, MessageStr& statusword);

// The constant c must not occur in the sentence of an assumption that is
// still open at line n (primary assumptions always are).
void checkundischarged(int n, char c, MessageStr& statusword, MessageStr& message);
