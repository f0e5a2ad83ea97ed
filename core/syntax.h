// The sentence syntax checker: one scan with a succession table of symbol
// classes, the bracketing convention, the quantifier binding checks, and the
// rewriting of an accepted sentence into its stored form.
#pragma once

#include <string>

#include "core/bstr.h"

// Symbol classes of the scan.
enum SymbolClass : int {
  letterclass = 1,      // a capital A..Z
  binaryclass = 2,      // a binary connective
  negationclass = 3,    // a negation sign or a quantifier prefix
  openingclass = 4,     // "(" or "["
  closingclass = 5,     // ")" or "]"
  termclass = 6,        // a lowercase letter
  metaclass = 8,        // leftmetasign or rightmetasign
};

// Whether a symbol of class next may follow one of class previous.
bool maysucceed(int previous, int next);

// Checks the sentence (blanks already removed). On success the sentence
// becomes its stored form and statusword is left as it is; on failure
// statusword := "ERROR" and message := the fault.
void checksyntax(std::string& sentence, MessageStr& statusword, MessageStr& message);
// The same on a bounded sentence.
void checksyntax(SentenceStr& sentence, MessageStr& statusword, MessageStr& message);
