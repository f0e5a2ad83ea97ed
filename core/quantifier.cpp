/*
 * Settles which constant c stands for which variable x when a quantifier rule is applied, then
 * rewrites the matcher's bindings and tests the rule's restrictions on c. checkquantifierrule
 * drives this: it gets c and x from a typed answer or by comparing instance with general body, and
 * applies the substitution only if that succeeded. The shared state is matcher.bindings, which
 * must be filled beforehand, and the lines of proof. Refusals travel back through message and
 * statusword.
 */
#include "core/quantifier.h"

#include <algorithm>
#include <string>

#include "core/match.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/utils.h"

QuantifierHooks quantifierhooks;

namespace {

const char* const tryagain =
    "Constants are a-u. Variables are w-z. Edit rule or hit enter to try again";

std::string quoted(const std::string& s) { return "\"" + s + "\""; }
std::string quoted(char c) { return quoted(std::string(1, c)); }

// The null character counts as absent, so a constant that was never set matches nothing.
bool contains(const std::string& s, char c) { return c != '\0' && s.find(c) != std::string::npos; }

std::string replaced(const std::string& s, char from, char to) {
  std::string r = s;
  std::replace(r.begin(), r.end(), from, to);
  return r;
}

void refuse(MessageStr& message, MessageStr& statusword, const std::string& text) {
  message = text;
  statusword = statuserror;
}

// g in display form with normalised outer brackets, as messages show it.
std::string shownform(const std::string& g) {
  std::string d = displayform(g);
  // msg is saved and put back around the normalising, so that wording a refusal leaves the global
  // message area as it was.
  const MessageArea kept = msg;
  normaliseouterbrackets(d);
  msg = kept;
  return d;
}

bool generalising(int rule) { return rule == ruleUnivI || rule == ruleExistI; }

// The substitution refused because instance and general body differ in
// more than a constant standing for a variable.
void refusesubstitution(int rule, const std::string& b, const std::string& g, MessageStr& message,
                        MessageStr& statusword) {
  switch (rule) {
    case ruleExistE:
      refuse(message, statusword,
             "The auxiliary assumption is not a substitution instance of " + quoted(shownform(g)) +
                 ".");
      break;
    case ruleUnivE:
      refuse(message, statusword,
             "Your sentence is not a substitution instance of " + quoted(shownform(g)) + ".");
      break;
    case ruleUnivI:
    case ruleExistI:
      refuse(message, statusword, "You have not correctly generalized from " + quoted(b) + ".");
      break;
    default:
      refuse(message, statusword, "Misapplication of rule.");
  }
}

// Reads c and x off the sentences: the first position where the general
// body g and the instance b differ must hold a variable in g and a constant
// in b.
bool readsubstitution(int rule, const std::string& sentence, char& c, char& x, int& k,
                      MessageStr& message, MessageStr& statusword) {
  const std::string p = matcher.bindings[1];
  const std::string r = matcher.bindings[3];
  std::string b, g;
  k = 0;
  if (rule == ruleUnivE) {
    b = sentence;
    g = r;
  } else if (generalising(rule)) {
    // The prefix is read off whatever the sentence begins with: a sentence
    // without one is compared whole (and then fails as the rule's conclusion
    // or on the constant's restriction, not on the substitution).
    b = p;
    int pos = 1;
    char q = '\0', v = '\0';
    readpastquantifier(sentence, pos, q, v, false);
    k = pos - 1;
    g = copystr(sentence, pos, static_cast<int>(sentence.size()));
  } else {
    b = p;
    g = r;
  }
  // Without a general body there is no position to compare, and the last-character fallback below
  // would have nothing to read.
  if (g.empty()) {
    refusesubstitution(rule, b, g, message, statusword);
    return false;
  }
  const int n = static_cast<int>(g.size());
  // Only the first difference is judged: g "Rxx" against b "Rab" stops at position 2 with c = 'a'
  // and x = 'x'. The mismatch at position 3 is left for applysubstitution to find.
  for (int i = 1; i <= n; ++i) {
    if (charat(g, i) == charat(b, i)) continue;
    if (isconstant(charat(b, i)) && isvariable(charat(g, i))) {
      c = charat(b, i);
      x = charat(g, i);
      return true;
    }
    refusesubstitution(rule, b, g, message, statusword);
    return false;
  }
  // No difference was found, so c and x become the same character and replacing one by the other
  // changes nothing.
  c = charat(b, n);
  x = charat(g, n);
  return true;
}

// The bindings rewritten for the substitution of c for x, and the rule's
// restrictions on c.
void applysubstitution(int rule, char c, char x, int k, const std::string& sentence,
                       MessageStr& message, MessageStr& statusword) {
  const std::string p = matcher.bindings[1];
  const std::string q = matcher.bindings[2];
  const std::string r = matcher.bindings[3];
  switch (rule) {
    case ruleUnivE:
      matcher.bindings[1] = replaced(r, x, c);
      break;
    case ruleUnivI:
      // The binding is rewritten before the restriction is tested, so it stays changed even when
      // checkundischarged refuses.
      matcher.bindings[3] = replaced(p, c, x);
      checkundischarged(proof.linecount, c, statusword, message);
      break;
    case ruleExistI: {
      // Only the occurrences that the typed sentence generalises.
      std::string general = p;
      // Position i of p lines up with k + i of the sentence, k being the length of the skipped
      // prefix. With p "Raa" and a sentence body "Rxa", position 2 becomes x and position 3 keeps
      // its a, giving "Rxa".
      for (int i = 1; i <= static_cast<int>(p.size()); ++i)
        if (charat(p, i) == c && charat(sentence, k + i) != c) general[i - 1] = x;
      matcher.bindings[3] = general;
      break;
    }
    case ruleExistE: {
      // Replacing every x exposes uneven instances: r "Rxx" with c = 'a' gives "Raa", which
      // refuses an assumption "Rab". The later tests rely on this match, and only the first
      // failure is reported.
      const std::string d = replaced(r, x, c);
      if (d != p) {
        refuse(
            message, statusword,
            "The correct form for the auxiliary assumption would be " + quoted(shownform(d)) + ".");
      } else if (contains(r, c)) {
        refuse(message, statusword,
               quoted(c) + " not allowed in the existential. Edit rule or hit enter to try again");
      } else if (contains(q, c)) {
        refuse(
            message, statusword,
            "Constant " + quoted(c) + " is not allowed in the conclusion of your subderivation.");
      } else {
        checkundischarged(proof.linecount, c, statusword, message);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Scans for the first constant, then for the first variable after it, skipping other characters;
// "a x" is accepted but "x a" is not. c and x may already be overwritten when it returns false.
bool readquantifieranswer(const std::string& answer, int rulenumber, const std::string& p, char q0,
                          char& c, char& x, MessageStr& message, MessageStr& statusword) {
  const int n = static_cast<int>(answer.size());
  int i = 1;
  while (i <= n && !isconstant(charat(answer, i))) ++i;
  if (i > n) {
    refuse(message, statusword, tryagain);
    return false;
  }
  c = charat(answer, i);
  if (generalising(rulenumber) && !contains(p, c)) {
    refuse(
        message, statusword,
        "Constant " + quoted(c) + "is not in the sentence. Edit rule or hit enter to try again.");
    return false;
  }
  ++i;
  while (i <= n && !isvariable(charat(answer, i))) ++i;
  if (i > n) {
    refuse(message, statusword, tryagain);
    return false;
  }
  x = charat(answer, i);
  // A variable already in p would merge with the new one: generalising a to x in "Rax" would give
  // "Rxx".
  if (generalising(rulenumber) && contains(p, x)) {
    refuse(message, statusword,
           "Bad choice of variable:  overlapping scope. Edit rule or hit enter to try again");
    return false;
  }
  if (rulenumber == ruleUnivE && x != q0) {
    refuse(
        message, statusword,
        quoted(x) + " will not work. Try " + quoted(q0) + ". Edit rule or hit enter to try again");
    return false;
  }
  return true;
}

// Refuses if c occurs in an assumption before line n whose scope is a prefix of line n's scope,
// meaning it is still open there. Line n itself is not examined. Note that statusword comes before
// message here, the reverse of the other functions; both have the same type, so a swap would
// compile.
void checkundischarged(int n, char c, MessageStr& statusword, MessageStr& message) {
  const LineDescriptor* line = n >= 1 && n <= linetablesize ? proof.lines[n] : nullptr;
  const std::string scope = line ? line->scope.str() : std::string();
  for (int i = 1; i < n && i <= linetablesize; ++i) {
    const LineDescriptor* d = proof.lines[i];
    if (!d || !(d->justification == assumptionjustification)) continue;
    // With line scope "12", assumptions scoped "1" or "12" count, while one scoped "13" is passed
    // over.
    if (copystr(scope, 1, d->scope.length()) != d->scope.str()) continue;
    if (contains(d->sentence, c)) {
      refuse(message, statusword,
             "Your constant is in an undischarged assumption. Edit rule or try again.");
      return;
    }
  }
}

// On entry x holds the variable that a typed answer must name under ruleUnivE; afterwards it holds
// the one found.
void checkquantifierrule(MessageStr& message, MessageStr& statusword, int rulenumber, char& x,
                         const std::string& sentence) {
  char c = '\0';
  int k = 0;
  bool ok = true;
  // ruleExistE never asks, since its instance is the assumption in bindings[1] and not the
  // sentence. With no ask hook the answer is empty and is refused.
  if (sentence.empty() && rulenumber != ruleExistE) {
    const char q0 = x;
    const std::string answer = quantifierhooks.ask ? quantifierhooks.ask() : std::string();
    ok = readquantifieranswer(answer, rulenumber, matcher.bindings[1], q0, c, x, message,
                              statusword);
  } else {
    ok = readsubstitution(rulenumber, sentence, c, x, k, message, statusword);
  }
  if (ok) applysubstitution(rulenumber, c, x, k, sentence, message, statusword);
  // Runs after success and refusal alike, and is told whether statusword ended as an error.
  if (quantifierhooks.clear) quantifierhooks.clear(statusword == statuserror);
}
