// The sentence syntax checker. The sentence is wrapped in one pair of
// brackets and scanned once, symbol by symbol; the succession table decides
// which class of symbol may follow which. Brackets and binary connectives are
// counted for the bracketing convention (every binary connective in exactly
// one pair, nothing else bracketed), then the quantifiers are checked on a
// working copy of the stored form.
#include "core/syntax.h"

#include <vector>

#include "core/utils.h"

namespace {

// Entry [previous][next]: may a symbol of class next follow one of class
// previous. Class 7 does not occur.
constexpr bool Y = true;
constexpr bool N = false;
constexpr bool succession[9][9] = {
    //        -  1  2  3  4  5  6  7  8
    /* - */ {N, N, N, N, N, N, N, N, N},
    /* 1 */ {N, N, Y, N, N, Y, Y, N, Y},  // letter
    /* 2 */ {N, Y, N, Y, Y, N, N, N, Y},  // binary
    /* 3 */ {N, Y, N, Y, Y, N, N, N, Y},  // negation or quantifier
    /* 4 */ {N, Y, N, Y, Y, N, N, N, Y},  // opening
    /* 5 */ {N, N, Y, N, N, Y, N, N, Y},  // closing
    /* 6 */ {N, N, Y, N, N, Y, Y, N, Y},  // term
    /* 7 */ {N, N, N, N, N, N, N, N, N},
    /* 8 */ {N, Y, Y, Y, Y, Y, Y, N, Y},  // meta
};

const char* const groupingmessage = "Error:  binary connectives need grouping with parentheses.";
const char* const toomanymessage = "Error:  too many parentheses.";
const char* const unbalancedmessage = "Error:  unbalanced parentheses.";

std::string quoted(const std::string& t) { return "\"" + t + "\""; }

// A token as it is named in a message: a quantifier in one further pair.
std::string shown(const std::string& token) {
  return token.size() > 1 ? "(" + token + ")" : token;
}

void fail(MessageStr& statusword, MessageStr& message, const std::string& text) {
  message = text;
  statusword = statuserror;
}

}  // namespace

bool maysucceed(int previous, int next) {
  if (previous < 1 || previous > 8 || next < 1 || next > 8) return false;
  return succession[previous][next];
}

void checksyntax(std::string& sentence, MessageStr& statusword, MessageStr& message) {
  const char universal = classes.displaysigns[8];
  const char existential = classes.displaysigns[9];
  const char negation = classes.displaysigns[1];

  sentence = "(" + sentence + ")";
  const std::string& w = sentence;
  const int last = static_cast<int>(w.size());
  std::string r = "(";
  int previous = openingclass;
  std::string previoustoken = "(";
  int openings = 1;
  int closings = 0;
  int binaries = 0;
  bool binaryinprogress = false;

  // Nesting of the bracket pairs, with the binary connectives at the top level
  // of each. The counts alone let a pair without a connective pay for a pair
  // with two, and a bracket closed too early pass as balanced; the first such
  // fault is kept and reported once the counts have passed.
  std::vector<int> pairs(1, 0);
  std::string nestingfault;
  auto notefault = [&](const char* text) {
    if (nestingfault.empty()) nestingfault = text;
  };

  int p = 2;
  while (p <= last) {
    const char c = charat(w, p);
    std::string token(1, c);
    int cls;
    if (iscapital(c)) {
      cls = letterclass;
    } else if (isbinary(c)) {
      if (binaryinprogress) return fail(statusword, message, groupingmessage);
      ++binaries;
      binaryinprogress = true;
      if (!pairs.empty()) ++pairs.back();
      cls = binaryclass;
    } else if (isnegation(c)) {
      token = std::string(1, negation);
      cls = negationclass;
    } else if (c == '(' && charat(w, p + 1) != '\0' &&
               (charat(w, p + 1) == universal || charat(w, p + 1) == existential)) {
      if (!isvariable(charat(w, p + 2)))
        return fail(statusword, message, "Error:  you need a variable after the quantifier symbol.");
      if (charat(w, p + 3) != ')')
        return fail(statusword, message, "Error:  you need a closing parenthesis after a quantifier.");
      token = copystr(w, p, 4);
      p += 3;
      cls = negationclass;
    } else if (c == '(' || c == '[') {
      token = "(";
      ++openings;
      binaryinprogress = false;
      pairs.push_back(0);
      cls = openingclass;
    } else if (c == ')' || c == ']') {
      token = ")";
      ++closings;
      binaryinprogress = false;
      if (pairs.empty()) {
        notefault(unbalancedmessage);
      } else {
        const int inside = pairs.back();
        const bool outermost = pairs.size() == 1;
        pairs.pop_back();
        if (outermost && p != last) notefault(unbalancedmessage);
        if (inside > 1) notefault(groupingmessage);
        if (inside == 0 && !outermost) notefault(toomanymessage);
      }
      cls = closingclass;
    } else if (islowercase(c)) {
      cls = termclass;
    } else if (c != '\0' && (static_cast<unsigned char>(c) == settings.leftmetasign ||
                             static_cast<unsigned char>(c) == settings.rightmetasign)) {
      cls = metaclass;
    } else {
      return fail(statusword, message, "Error: " + quoted(token) + " is not a legal symbol.");
    }

    if (!maysucceed(previous, cls)) {
      if (p == 2)
        return fail(statusword, message,
                    "Error: " + quoted(std::string(1, charat(w, 2))) +
                        " cannot be the first symbol of a sentence.");
      if (p == last)
        return fail(statusword, message,
                    "Error: " + quoted(std::string(1, charat(w, last - 1))) +
                        " cannot be the last symbol of a sentence.");
      return fail(statusword, message,
                  "Error: " + quoted(shown(previoustoken)) + " and " + quoted(shown(token)) +
                      " cannot be consecutive symbols.");
    }
    r += token;
    previous = cls;
    previoustoken = token;
    ++p;
  }

  if (openings != closings) return fail(statusword, message, unbalancedmessage);
  if (!nestingfault.empty() && nestingfault == unbalancedmessage)
    return fail(statusword, message, unbalancedmessage);
  if (openings != binaries) {
    if (openings != binaries + 1) return fail(statusword, message, toomanymessage);
    r = copystr(r, 2, static_cast<int>(r.size()) - 2);
  }
  if (!nestingfault.empty()) return fail(statusword, message, nestingfault);
  if (r.size() > SentenceStr::capacity)
    return fail(statusword, message, "Error:  the sentence is too long.");
  sentence = r;

  // Quantifier binding, on a working copy in which every prefix checked and
  // every occurrence bound is blanked out.
  std::string t = r;
  const int len = static_cast<int>(t.size());
  for (int l = 1; l <= len; ++l) {
    if (!isquantifier(charat(t, l))) continue;
    int m = l;
    char q, v;
    readpastquantifier(t, m, q, v);
    for (int i = l; i < m && i <= len; ++i) t[static_cast<std::size_t>(i) - 1] = ' ';
    const int e = std::min(componentend(t, m), len);
    bool binds = false;
    for (int n = m; n <= e; ++n) {
      if (charat(t, n) != v) continue;
      const char before = charat(t, n - 1);
      if (before != '\0' && (before == universal || before == existential))
        return fail(statusword, message,
                    "Some of your quantifiers use the same variable but have overlapping scopes.");
      t[static_cast<std::size_t>(n) - 1] = ' ';
      binds = true;
    }
    if (!binds)
      return fail(statusword, message,
                  "You have a vacuous quantifier, which fails to bind any variable in its scope.");
  }

  for (const char c : t)
    if (isvariable(c))
      return fail(statusword, message, "Error: " + quoted(std::string(1, c)) + " is a free variable.");
}

void checksyntax(SentenceStr& sentence, MessageStr& statusword, MessageStr& message) {
  std::string s = sentence;
  checksyntax(s, statusword, message);
  sentence = s;
}
