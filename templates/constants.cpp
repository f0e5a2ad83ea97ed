// Constants and variables for the quantifier templates: a constant already
// used in the proof, a new one, a variable a sentence does not use, and the
// single constant or free variable of a typed formula.
#include <string>

#include "config/settings.h"
#include "core/utils.h"
#include "templates/template.h"

bool occursinproof(char c) {
  const char right = static_cast<char>(settings.rightmetasign);
  for (const LineDescriptor* d = firstdescriptor(); d; d = d->next) {
    if (d->kind == LineKind::bar || d->kind == LineKind::spacer) continue;
    const std::string& s = d->sentence;
    const std::size_t p = s.find(c);
    // A term inside a metavariable with a term does not count.
    if (p != std::string::npos && charat(s, static_cast<int>(p) + 2) != right) return true;
  }
  return false;
}

char firstusedconstant() {
  for (char c = 'a'; c <= 'u'; ++c)
    if (occursinproof(c)) return c;
  return 'a';
}

namespace {

// The first letter after `from` up to "u" that the proof does not use; the
// last letter tried in `last`. Blank and the message when none is left.
char trynewconstant(char& last) {
  char c = last == '\0' ? 'a' : static_cast<char>(last + 1);
  for (; c <= 'u'; ++c) {
    last = c;
    if (!occursinproof(c)) return c;
  }
  last = static_cast<char>('u' + 1);
  seterror("You have run out of constants!");
  return ' ';
}

// The one letter of a kind that text holds (as often as it likes); blank
// when it holds none or two different ones.
char onlyletter(const std::string& text, bool (*ofkind)(char)) {
  char found = ' ';
  for (char c : text) {
    if (!ofkind(c)) continue;
    if (found == ' ') {
      found = c;
    } else if (c != found) {
      return ' ';
    }
  }
  return found;
}

}  // namespace

char newconstant() {
  // Once past "u" every request fails until the next problem.
  if (proof.lastconstant > 'u') {
    seterror("You have run out of constants!");
    return ' ';
  }
  return trynewconstant(proof.lastconstant);
}

char peeknewconstant() {
  char last = proof.lastconstant;
  if (last > 'u') {
    seterror("You have run out of constants!");
    return ' ';
  }
  return trynewconstant(last);
}

void constantofsentence(const std::string& s, char& constant, bool& ok) {
  for (char c : s) {
    if (isconstant(c)) {
      constant = c;
      ok = true;
      return;
    }
  }
  seterror("To use that rule, there must be a constant (\"a\"..\"u\") in the given sentence.");
  ok = false;
}

void freshvariable(const std::string& s, char& variable, bool& ok) {
  for (char v : {'x', 'y', 'z'}) {
    if (s.find(v) == std::string::npos) {
      variable = v;
      ok = true;
      return;
    }
  }
  seterror("We need a variable that is NOT found in the sentence.");
  ok = false;
}

void replaceletter(char replacement, char old, std::string& text) {
  for (char& c : text)
    if (c == old) c = replacement;
}

char singleconstant(const std::string& f) { return onlyletter(f, isconstant); }

char singlefreevariable(const std::string& f) {
  // Every variable bound by a quantifier is blanked out from its quantifier
  // to the end of the formula that follows it.
  std::string t = f;
  const int len = static_cast<int>(t.size());
  for (int p = 1; p <= len; ++p) {
    if (!isquantifier(charat(t, p)) || !isvariable(charat(t, p + 1))) continue;
    const char v = charat(t, p + 1);
    int start = p;
    char q = ' ', w = ' ';
    readpastquantifier(t, start, q, w);
    int end = componentend(t, start);
    if (end > len) end = len;
    for (int i = p + 1; i <= end; ++i)
      if (t[static_cast<std::size_t>(i - 1)] == v) t[static_cast<std::size_t>(i - 1)] = ' ';
  }
  return onlyletter(t, isvariable);
}
