// Independent models of the checking procedures, written from their
// descriptions rather than from the code, compared with the code on many
// generated inputs. A disagreement names the input, so that it can be looked
// at and turned into a case of the ordinary tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/justify.h"
#include "core/match.h"
#include "core/quantifier.h"
#include "core/rules.h"
#include "core/slash.h"
#include "core/state.h"
#include "core/syntax.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "tests/testsupport.h"

namespace {

using namespace testsupport;

// ---------------------------------------------------------------------------
// The tokenizer, modelled.

namespace tok {

// Runs second implementations of the tokenizer, syntax checker, matcher, justification checker,
// component scanner and display forms beside the program's own on random input, and reports inputs
// on which they differ. Later models build on earlier ones: text positions go through tok::at, and
// syn::componentend carries the matching and connective models. The models share the program's
// sign predicates and read its settings, rules and proof, so the procedures are compared, not the
// classing of signs, and a test must set up that state before calling either side. Fixed seeds
// make a run repeatable with the same library. Differences that are intended are counted as
// mended.
struct Pieces {
  std::string sentencepart;
  std::string rulename;
  // Slots 1 to 5 are used. A negative value is the end of a range, so 3-5 is held as 3 and -5.
  int citations[7] = {};
  int citationcount = 0;
  char templaterefs[7] = {' ', ' ', ' ', ' ', ' ', ' ', ' '};
  int templaterefcount = 0;
  std::string statusword;
  std::string message;
};

int len(const std::string& s) { return static_cast<int>(s.size()); }
// Positions count from 1. A position outside the text gives a null character, which is no
// separator, digit or letter, so callers can look one place past either end without a test of
// their own.
char at(const std::string& s, int a) { return a >= 1 && a <= len(s) ? s[a - 1] : '\0'; }
bool sep(char c) { return c == ' ' || c == ',' || c == '-'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool capital(char c) { return c >= 'A' && c <= 'Z'; }
char up(char c) { return lower(c) ? static_cast<char>(c - 32) : c; }
// The hook may be unset, and then no line counts as a command.
bool command(const std::string& s) { return commandtest && commandtest(s); }

// Steps off the current character and over blanks, moving p along. In "v  E" with p at 1, p
// becomes 4 and E is returned. At the end of the text a blank is returned and p lies past the
// length, which is how callers tell the end from a character.
char nextnb(const std::string& s, int& p) {
  if (p <= len(s)) ++p;
  while (p <= len(s) && at(s, p) == ' ') ++p;
  return p <= len(s) ? at(s, p) : ' ';
}

// Asks for a separator or the line's end on both sides, with a slash also allowed in front. Both
// letters of "a-b" stand alone; neither letter of "Fa" does.
bool standsalone(const std::string& s, int a) {
  if (a < 1 || a > len(s)) return false;
  const bool nextok = len(s) == 1 || sep(at(s, a + 1));
  const bool prevok = sep(at(s, a - 1)) || at(s, a - 1) == '/';
  if (a == 1) return nextok;
  if (a == len(s)) return prevok;
  return nextok && prevok;
}

// A lone v may be the disjunction sign instead of a reference, so what follows decides: before a
// sign, a capital, e, i or an opening bracket it is not a reference. "v 3" has a reference at its
// start, "v E" has none.
bool referenceletter(const std::string& s, int a) {
  const char c = at(s, a);
  if (!standsalone(s, a)) return false;
  if (lower(c) && c != 'v') return true;
  if (c != 'v') return false;
  int p = a;
  const char n = nextnb(s, p);
  return !islogicalsign(n) && !capital(n) && n != 'e' && n != 'i' && n != '(' && n != '[';
}

bool rulenamestarts(const std::string& s, int a) {
  const char c = at(s, a);
  if (islogicalsign(c)) {
    int p = a;
    const char n = nextnb(s, p);
    if (!(n == 'E' || n == 'I' || n == 'e' || n == 'i')) return false;
    const char n2 = nextnb(s, p);
    return digit(n2) || referenceletter(s, p);
  }
  if (!command(s) && std::string("ACDEHIMQT").find(up(c)) != std::string::npos && c != '\0') {
    std::string w;
    for (int k = a; k < a + 5 && k <= len(s); ++k) w += up(at(s, k));
    const std::string part = a <= len(w) ? w.substr(static_cast<std::size_t>(a - 1)) : "";
    const char* names[] = {"MT",  "HS",    "DS", "COM", "ASSOC", "IMPL",  "DN",
                           "DEM", "IDEM", "TRANS", "EXP", "DIST", "EQUIV", "QN"};
    for (const char* n : names)
      if (part.rfind(n, 0) == 0) return true;
  }
  return false;
}

// Tells split where the sentence ends. Digits and lone letters end it unless the whole line is a
// command, since a command may carry numbers that are not citations. A slash ends it in either
// case.
bool justificationstarts(const std::string& s, int a) {
  const char c = at(s, a);
  if (c == '/') return true;
  if (digit(c) && !command(s)) return true;
  if (referenceletter(s, a) && !command(s)) return true;
  return rulenamestarts(s, a);
}

void error(Pieces& r, const std::string& m) {
  r.message = m;
  r.statusword = "ERROR";
}

// The slot may already hold -1, left by a hyphen behind the previous number; the new number is
// then stored negated. A sixth number raises an error and the count stays at 5.
void addcitation(Pieces& r, int n) {
  if (r.citationcount < 5) {
    ++r.citationcount;
    int& slot = r.citations[r.citationcount];
    slot = slot < 0 ? -n : n;
  } else {
    error(r, "There are too many numbers in your input.  Perhaps you have extra spaces?");
    r.citationcount = 5;
  }
}

// Leaves i on the last character used, because the loop in parse advances it once more. A number
// above 32767 is read to its end but not stored.
void addnumber(Pieces& r, const std::string& j, int& i) {
  long n = 0;
  int e = i;
  bool ok = true;
  while (digit(at(j, e))) {
    n = n * 10 + (at(j, e) - '0');
    if (n > 32767) ok = false;
    ++e;
  }
  if (ok) {
    addcitation(r, static_cast<int>(n));
  } else {
    // Our one departure here: the refusal says which lines can be cited
    // instead of leaving the message as it was.
    r.statusword = "ERROR";
    // With a linecount of 5 the range ends at 4, the line before the one being typed. The lower
    // limit of 1 keeps a proof of no lines from showing -1.
    if (r.message.empty())
      r.message = "Lines cited must be between 1 and " + std::to_string(std::max(proof.linecount - 1, 1));
  }
  while (at(j, e) == ' ') ++e;
  // Blanks are allowed before the hyphen, so "3 - 5" is a range too. The next slot is marked here,
  // before its number is read, and the test on the count keeps the mark within the five slots.
  if (at(j, e) == '-') {
    i = e;
    if (r.citationcount <= 4 && r.citations[r.citationcount + 1] >= 0)
      r.citations[r.citationcount + 1] = -1;
  } else {
    i = e - 1;
  }
}

// Records the letter twice, as a reference and as a citation holding its character code: a-b gives
// 97 and -98. The index moves past the letter, so the loop in parse also passes over the character
// behind it, which is a separator because the letter stands alone.
void addtemplateref(Pieces& r, const std::string& j, int& i) {
  const char c = at(j, i);
  ++r.templaterefcount;
  ++i;
  if (r.templaterefcount > 5) {
    error(r, "I found too many template line references.  Perhaps you have extra spaces?");
    r.templaterefcount = 5;
    return;
  }
  r.templaterefs[r.templaterefcount] = c;
  addcitation(r, static_cast<unsigned char>(c));
  if (at(j, i) == '-' && r.citationcount < 5 && r.citations[r.citationcount + 1] >= 0)
    r.citations[r.citationcount + 1] = -1;
}

// hyphensign: whether a "-" reaching the word counts as a logical sign (the
// order of the steps) or is skipped (the list of what is skipped).
void parse(Pieces& r, const std::string& j, bool hyphensign) {
  // Set by a question mark. Signs after it are added singly in internal form and no longer take
  // the next letter with them.
  bool q = false;
  for (int i = 1; i <= len(j); ++i) {
    const char c = at(j, i);
    if (referenceletter(j, i)) {
      addtemplateref(r, j, i);
    } else if (digit(c)) {
      addnumber(r, j, i);
    } else if (q && islogicalsign(c)) {
      r.rulename += tointernalsign(c);
    } else if (r.rulename == "EQUI" && (isdisjunction(c) || isuniversal(c))) {
      // The last letter of EQUIV can arrive as a disjunction or universal sign. It must be caught
      // here, before the next branch treats it as a sign that pairs with the following character.
      r.rulename += 'V';
    } else if (islogicalsign(c) && (hyphensign || c != '-')) {
      // A sign takes the next nonblank character with it in upper case, so "& e" gives &E. The
      // index jumps to that character, or it would be added a second time.
      r.rulename += c;
      int p = i;
      const char n = nextnb(j, p);
      if (p <= len(j)) {
        r.rulename += up(n);
        i = p;
      }
    } else if (lower(c)) {
      r.rulename += up(c);
    } else if (capital(c)) {
      r.rulename += c;
    } else if (c == '?') {
      r.rulename += c;
      q = true;
    }
  }
  r.rulename = r.rulename.substr(0, 15);
  // Letters without a rule name may hide the name. A lone a or p becomes rule A or P and is taken
  // back out of the references and citations. Otherwise an r becomes rule R if there are at least
  // two citations, and the last citation fills its place, so "r 1 2" ends up citing 2, 1.
  if (r.rulename.empty() && r.templaterefcount > 0) {
    if (r.templaterefcount == 1 && (r.templaterefs[1] == 'a' || r.templaterefs[1] == 'p')) {
      const char l = r.templaterefs[1];
      r.rulename = std::string(1, up(l));
      for (char& t : r.templaterefs) t = ' ';
      r.templaterefcount = 0;
      if (r.citations[1] == l) {
        r.citations[1] = 0;
        --r.citationcount;
      }
    } else {
      int k = 0;
      for (int m = 1; m <= r.templaterefcount; ++m)
        if (r.templaterefs[m] == 'r') k = m;
      if (k > 0 && r.citationcount >= 2) {
        r.rulename = "R";
        r.templaterefs[k] = r.templaterefs[r.templaterefcount];
        r.templaterefs[r.templaterefcount] = ' ';
        --r.templaterefcount;
        for (int m = 1; m <= r.citationcount; ++m) {
          if (r.citations[m] == 'r' || r.citations[m] == -'r') {
            r.citations[m] = r.citations[r.citationcount];
            r.citations[r.citationcount] = 0;
            --r.citationcount;
            break;
          }
        }
      }
    }
  }
}

// Collects nonblank characters as the sentence until a justification starts, then parses the rest.
// If none starts, the whole line is parsed as well, so the rule name can be filled while the
// status word stays empty. In a proof without lines a justification is refused before parsing.
Pieces split(const std::string& in, int linecount, bool hyphensign) {
  Pieces r;
  std::string j = in;
  int a = 1;
  while (at(in, a) == ' ') ++a;
  for (; a <= len(in); ++a) {
    if (justificationstarts(in, a)) {
      if (linecount < 1) {
        error(r, "I was expecting a formula here, not a slash or justification.");
        return r;
      }
      r.statusword = "SLASH FOUND";
      j = in.substr(static_cast<std::size_t>(a - 1));
      break;
    }
    if (at(in, a) != ' ') r.sentencepart += at(in, a);
  }
  parse(r, j, hyphensign);
  if (r.rulename.substr(0, 3) == "DEL") return r;  // commands: not compared
  if (r.rulename == "?VX" || r.rulename == "?V") r.rulename = "?Vx";
  else if (r.rulename == "?]X" || r.rulename == "?]") r.rulename = "?]x";
  else if (r.rulename.find("EQUIv") != std::string::npos) r.rulename = "EQUIV";
  return r;
}

}  // namespace tok

// ---------------------------------------------------------------------------
// Sentence scanning and the syntax checker, modelled.

namespace syn {

using tok::at;
using tok::len;

// The null test keeps a position outside the text from matching a metasign set to zero.
bool opening(char c) { return c == '(' || c == '[' || (c != '\0' && (unsigned char)c == settings.leftmetasign); }
bool closing(char c) { return c == ')' || c == ']' || (c != '\0' && (unsigned char)c == settings.rightmetasign); }

// The bracket at a is counted beforehand, so the scan begins behind it; 0 means no partner was
// found. A closing bracket that is a quantifier sign with a variable after it is passed over: in
// (]x) the partner of position 1 is 4, not 2.
int matchingbracket(const std::string& s, int a) {
  int open = 1, close = 0;
  for (int i = a + 1; i <= len(s); ++i) {
    const char c = at(s, i);
    if (opening(c)) ++open;
    else if (closing(c) && !(isquantifier(c) && isvariable(at(s, i + 1)))) ++close;
    if (close == open) return i;
  }
  return 0;
}

// Holds at the bracket, the sign, the variable and the closing bracket of a quantifier, so a scan
// may enter one at each of these places.
bool isquantifierat(const std::string& s, int p) {
  const char c = at(s, p);
  if (c == '(' && matchingbracket(s, p) == p + 3 && isquantifier(at(s, p + 1))) return true;
  if (isquantifier(c) && p < len(s) && isvariable(at(s, p + 1))) return true;
  if (isvariable(c) && p > 1 && isquantifier(at(s, p - 1))) return true;
  if (c == ')' && p > 2 && isquantifier(at(s, p - 2)) && isvariable(at(s, p - 1))) return true;
  if (isnegation(c)) {
    int q = p + 1;
    while (q <= len(s) && (isnegation(at(s, q)) || at(s, q) == ' ')) ++q;
    // After the negations the test is made one place further on. That place is the sign when the
    // quantifier is bracketed and the variable when it is not, and both are recognised.
    return q < len(s) && isquantifierat(s, q + 1);
  }
  return false;
}

// Moves p just behind the quantifier from wherever in it p stands. In (Vx)Fx the positions 1 to 4
// all lead to p = 5 with V and x read. On other characters p does not move and both results stay
// blank.
void readpastquantifier(const std::string& s, int& p, char& q, char& v) {
  q = ' ';
  v = ' ';
  for (;;) {
    const char c = at(s, p);
    if (c == '(') {
      q = at(s, p + 1);
      v = at(s, p + 2);
      p += at(s, p + 3) == ')' ? 4 : 3;
    } else if (isnegation(c)) {
      while (isnegation(at(s, p)) || at(s, p) == ' ') ++p;
      continue;
    } else if (isquantifier(c) && at(s, p - 1) == '(') {
      q = c;
      v = at(s, p + 1);
      p += at(s, p + 2) == ')' ? 3 : 2;
    } else if (isquantifier(c)) {
      q = c;
      v = at(s, p + 1);
      p += 2;
    } else if (isvariable(c) && at(s, p + 1) == ')') {
      v = c;
      q = at(s, p - 1);
      p += 2;
    } else if (isvariable(c)) {
      v = c;
      q = at(s, p - 1);
      p += 1;
    } else if (c == ')') {
      v = at(s, p - 1);
      q = at(s, p - 2);
      p += 1;
    }
    return;
  }
}

// Gives the last position of the component that begins at start, or one past the length when the
// text runs out, which callers cut back. Fa&Gb from 1 gives 2, because the sign ends the letters;
// (P&Q)>R gives 5, where the closings first equal the openings. Openings and closings are counted
// up separately, so depth does not fall again.
int componentend(const std::string& s, int start) {
  if (at(s, start) == ' ') tok::nextnb(s, start);
  int depth = 0, closings = 0;
  bool letterseen = false;
  int e = start;
  int guard = 0;
  while (e <= len(s)) {
    if (++guard > 1000) return -99;  // the model loops: reported as such
    const char c = at(s, e);
    if (c == ' ') ++e;
    else if (isnegation(c) && !letterseen) ++e;
    else if (isquantifierat(s, e) && !letterseen) {
      while (isquantifierat(s, e)) {
        char q, v;
        const int before = e;
        readpastquantifier(s, e, q, v);
        // A quantifier that moves nothing would be read again without end. Negative results are
        // not positions: the syntax model turns them into a status of its own, and the component
        // test passes over the input.
        if (e == before) return -98;
      }
    } else if (depth <= 0 && letterseen && !tok::lower(c)) return e - 1;
    else if (depth <= 0 && letterseen && c == 'v') return e - 1;
    else if (depth <= 0 && letterseen) ++e;
    else if (depth <= 0 && c == 'V') ++e;
    else if (depth <= 0 && tok::capital(c)) { letterseen = true; ++e; }
    else if (opening(c)) { ++depth; ++e; }
    else if (closing(c)) {
      ++closings;
      if (closings == depth) return e;
      if (closings < depth) ++e;
      else return e - 1;
    } else ++e;
  }
  return len(s) + 1;
}

// Rows are the class of the previous symbol, columns the class of the present one: 1 capital, 2
// binary, 3 negation or quantifier, 4 opening, 5 closing, 6 small letter, 8 metasign. table[1][2]
// lets P be followed by &, while table[1][1] refuses PQ. Classes 0 and 7 are not assigned.
const bool table[9][9] = {
    {},
    {0, 0, 1, 0, 0, 1, 1, 0, 1},
    {0, 1, 0, 1, 1, 0, 0, 0, 1},
    {0, 1, 0, 1, 1, 0, 0, 0, 1},
    {0, 1, 0, 1, 1, 0, 0, 0, 1},
    {0, 0, 1, 0, 0, 1, 0, 0, 1},
    {0, 0, 1, 0, 0, 1, 1, 0, 1},
    {},
    {0, 1, 1, 1, 1, 1, 1, 0, 1},
};

struct Result {
  std::string sentence, statusword, message;
  bool scanned = false;  // the scan and the bracket counts passed
};

// Works in two passes. The first rewrites the symbols and tests neighbours and bracket counts; the
// second, reached when these pass, follows the quantifiers and their variables. The first failure
// returns, so the order of the tests decides which message is expected.
Result check(const std::string& typed) {
  Result res;
  auto fail = [&res](const std::string& m) {
    res.message = m;
    res.statusword = "ERROR";
  };
  const char all = (char)settings.universalsign, some = (char)settings.existentialsign;
  // The added pair gives the first and last symbols a neighbour, so the same table refuses a bad
  // beginning or end, with messages of their own below.
  const std::string w = "(" + typed + ")";
  res.sentence = w;
  std::string r = "(";
  // The added opening bracket is counted and classed here and not scanned, which is why p starts
  // at 2.
  int prev = 4, open = 1, close = 0, bin = 0;
  bool mark = false;
  std::string prevtoken = "(";
  int p = 2;
  while (p <= len(w)) {
    const char c = at(w, p);
    std::string token(1, c);
    int cls = 0;
    if (tok::capital(c)) cls = 1;
    else if (isbinary(c)) {
      // mark stands for a connective since the last bracket. In P&QvR it is still set when v is
      // reached, so the sentence is refused; a bracket between them would have cleared it.
      if (mark) { fail("Error:  binary connectives need grouping with parentheses."); return res; }
      ++bin;
      mark = true;
      cls = 2;
    } else if (isnegation(c)) { token = std::string(1, (char)settings.negationsign); cls = 3; }
    else if (c == '(' && (at(w, p + 1) == all || at(w, p + 1) == some)) {
      if (!isvariable(at(w, p + 2))) { fail("Error:  you need a variable after the quantifier symbol."); return res; }
      if (at(w, p + 3) != ')') { fail("Error:  you need a closing parenthesis after a quantifier."); return res; }
      token = w.substr((std::size_t)p - 1, 4);
      p += 3;
      cls = 3;
    } else if (c == '(' || c == '[') { token = "("; ++open; mark = false; cls = 4; }
    else if (c == ')' || c == ']') { token = ")"; ++close; mark = false; cls = 5; }
    else if (tok::lower(c)) cls = 6;
    else if (c != '\0' && ((unsigned char)c == settings.leftmetasign || (unsigned char)c == settings.rightmetasign)) cls = 8;
    else { fail("Error: \"" + token + "\" is not a legal symbol."); return res; }
    if (!table[prev][cls]) {
      auto shown = [](const std::string& t) { return t.size() > 1 ? "(" + t + ")" : t; };
      if (p == 2) fail("Error: \"" + std::string(1, at(w, 2)) + "\" cannot be the first symbol of a sentence.");
      else if (p == len(w)) fail("Error: \"" + std::string(1, at(w, len(w) - 1)) + "\" cannot be the last symbol of a sentence.");
      else fail("Error: \"" + shown(prevtoken) + "\" and \"" + shown(token) + "\" cannot be consecutive symbols.");
      return res;
    }
    r += token;
    prev = cls;
    prevtoken = token;
    ++p;
  }
  if (open != close) { fail("Error:  unbalanced parentheses."); return res; }
  // Brackets and binary connectives must balance, the added pair included. P&Q has one of each and
  // keeps the added pair as (P&Q). Typed as (P&Q) it has two pairs for one connective, so the
  // added pair is taken off and the result is the same.
  if (open != bin) {
    if (open != bin + 1) { fail("Error:  too many parentheses."); return res; }
    r = r.substr(1, r.size() - 2);
  }
  res.sentence = r;
  res.scanned = true;
  // Work is done on a copy in which quantifiers and bound variables are overwritten with blanks.
  // The length does not change, so positions stay valid for componentend.
  std::string W = r;
  for (int l = 1; l <= len(W); ++l) {
    if (!isquantifier(at(W, l))) continue;
    int m = l;
    char q, v;
    readpastquantifier(W, m, q, v);
    for (int i = l; i < m && i <= len(W); ++i) W[(std::size_t)i - 1] = ' ';
    int e = componentend(W, m);
    if (e < 0) { res.statusword = "MODEL LOOPS"; return res; }
    bool binds = false;
    for (int n = m; n <= e && n <= len(W); ++n) {
      if (at(W, n) != v) continue;
      // A variable directly behind a quantifier sign is being bound again inside the scope, as in
      // (Vx)(Fx&(]x)Gx).
      if (at(W, n - 1) == all || at(W, n - 1) == some) {
        fail("Some of your quantifiers use the same variable but have overlapping scopes.");
        return res;
      }
      W[(std::size_t)n - 1] = ' ';
      binds = true;
    }
    if (!binds) { fail("You have a vacuous quantifier, which fails to bind any variable in its scope."); return res; }
  }
  // Bound variables have been blanked by now, so a variable still found here is free.
  for (char c : W)
    if (isvariable(c)) { fail("Error: \"" + std::string(1, c) + "\" is a free variable."); return res; }
  return res;
}

}  // namespace syn

// ---------------------------------------------------------------------------
// Rule matching and the quantifier rules, modelled.

namespace mat {

using tok::at;
using tok::len;

struct Result {
  std::string statusword, message, sentence;
};

// The model reads this directly and the program receives it through answerhook, so both work from
// the same reply.
std::string answer;  // what the student answers at the Constant/Variable prompt

// Both ends are included and cut to the text: sub("P&Q", 3, 9) is Q. An end before the start gives
// an empty string, which the matcher relies on for the text before the first start and behind the
// last character.
std::string sub(const std::string& s, int from, int to) {
  if (to < from || from > len(s)) return "";
  if (from < 1) from = 1;
  return s.substr((std::size_t)from - 1, (std::size_t)(std::min(to, len(s)) - from + 1));
}

std::string replaceall(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

bool has(const std::string& s, char c) { return s.find(c) != std::string::npos; }

std::string q(const std::string& s) { return "\"" + s + "\""; }

std::string shown(const std::string& g) {
  std::string d = displayform(g);
  // msg is put back after the call, so that wording a model message leaves the program's own
  // messages as they were.
  MessageArea kept = msg;
  normaliseouterbrackets(d);
  msg = kept;
  return d;
}

// An earlier assumption is open at line n when its scope is a prefix of that line's scope. From
// 0003 an assumption at 00 or 0003 counts and one at 0002 does not. Line n itself is left out.
bool undischarged(int n, char c) {
  const std::string sn = proof.lines[n]->scope;
  for (int i = 1; i < n; ++i) {
    const LineDescriptor* d = proof.lines[i];
    if (d->justification == assumptionjustification && sn.substr(0, d->scope.str().size()) == d->scope.str() &&
        has(d->sentence, c))
      return true;
  }
  return false;
}

// The substitution check; false with the result's message on a refusal.
bool quantifier(Result& r, int rule, std::string sentence, std::string bind[4], char& x) {
  auto fail = [&r](const std::string& m) {
    r.statusword = "ERROR";
    r.message = m.substr(0, 80);
    return false;
  };
  const std::string tryagain = "Constants are a-u. Variables are w-z. Edit rule or hit enter to try again";
  char c = 0;
  int k = 0;
  const bool general = rule == ruleUnivI || rule == ruleExistI;
  // The constant and the variable come from the answer when no sentence was typed, and otherwise
  // from the first place where two texts differ. In the answer the variable is sought behind the
  // constant, so a/x serves and x/a does not.
  if (sentence.empty() && rule != ruleExistE) {
    const char q0 = x;
    int i = 1;
    while (i <= len(answer) && !isconstant(at(answer, i))) ++i;
    if (i > len(answer)) return fail(tryagain);
    c = at(answer, i);
    if (general && !has(bind[1], c))
      return fail("Constant " + q(std::string(1, c)) + "is not in the sentence. Edit rule or hit enter to try again.");
    ++i;
    while (i <= len(answer) && !isvariable(at(answer, i))) ++i;
    if (i > len(answer)) return fail(tryagain);
    x = at(answer, i);
    if (general && has(bind[1], x))
      return fail("Bad choice of variable:  overlapping scope. Edit rule or hit enter to try again");
    // Here the premise has already fixed the variable: with (Vx)Fx the answer a/y is refused and x
    // is named in the message.
    if (rule == ruleUnivE && x != q0)
      return fail(q(std::string(1, x)) + " will not work. Try " + q(std::string(1, q0)) +
                  ". Edit rule or hit enter to try again");
  } else {
    std::string b, g;
    // b becomes the text with the constant and g the text with the variable. Which of them is the
    // typed sentence depends on the rule, since generalising and instantiating run in opposite
    // directions.
    if (rule == ruleUnivE) {
      b = sentence;
      g = bind[3];
    } else if (general) {
      b = bind[1];
      int p = 1;
      char qq, v;
      syn::readpastquantifier(sentence, p, qq, v);
      // The length of the typed quantifier, 4 for (]x), lines position i of the premise up with
      // position k + i of the sentence.
      k = p - 1;
      g = sub(sentence, p, len(sentence));
    } else {
      b = bind[1];
      g = bind[3];
    }
    bool found = false;
    // Fa against Fx differs at position 2 and gives a and x. A first difference that is not a
    // constant against a variable is refused with the message of the rule.
    for (int i = 1; i <= len(g); ++i) {
      if (at(g, i) == at(b, i)) continue;
      if (isconstant(at(b, i)) && isvariable(at(g, i))) {
        c = at(b, i);
        x = at(g, i);
        found = true;
        break;
      }
      if (rule == ruleExistE) return fail("The auxiliary assumption is not a substitution instance of " + q(shown(g)) + ".");
      if (rule == ruleUnivE) return fail("Your sentence is not a substitution instance of " + q(shown(g)) + ".");
      return fail("You have not correctly generalized from " + q(b) + ".");
    }
    if (!found) {
      c = at(b, len(g));
      x = at(g, len(g));
    }
  }
  const std::string undis = "Your constant is in an undischarged assumption. Edit rule or try again.";
  if (rule == ruleUnivE) {
    bind[1] = replaceall(bind[3], x, c);
  } else if (rule == ruleUnivI) {
    bind[3] = replaceall(bind[1], c, x);
    // Without this test an open assumption Fa would be enough for (Vx)Fx.
    if (undischarged(proof.linecount, c)) return fail(undis);
  } else if (rule == ruleExistI) {
    std::string r3 = bind[1];
    // Existential generalisation may keep some occurrences of the constant. From Haa to (]y)Hay
    // the first a also stands in the sentence and is kept, and the second becomes y. With no
    // sentence nothing is kept and each occurrence is replaced.
    for (int i = 1; i <= len(r3); ++i)
      if (at(r3, i) == c && at(sentence, k + i) != c) r3[(std::size_t)i - 1] = x;
    bind[3] = r3;
  } else {
    const std::string d = replaceall(bind[3], x, c);
    // The assumption must be the body of the existential with the constant put in. After that the
    // constant may not occur in the existential, in the conclusion or in an open assumption; the
    // order decides which message is given when several tests fail.
    if (d != bind[1]) return fail("The correct form for the auxiliary assumption would be " + q(shown(d)) + ".");
    if (has(bind[3], c))
      return fail(q(std::string(1, c)) + " not allowed in the existential. Edit rule or hit enter to try again");
    if (has(bind[2], c))
      return fail("Constant " + q(std::string(1, c)) + " is not allowed in the conclusion of your subderivation.");
    if (undischarged(proof.linecount, c)) return fail(undis);
  }
  return true;
}

// Goes through the forms of the rule and, for each, the starts in the text t, and returns at the
// first that gives the sentence. An empty status means acceptance.
Result match(const std::string& t, int rule, const std::string& sentence) {
  Result r;
  std::string c = sentence;
  {
    MessageArea kept = msg;
    // A second reading of the sentence without brackets around its quantifiers. Either reading may
    // match, so the way of writing quantifiers does not decide.
    stripquantifierparens(c);
    msg = kept;
  }
  // The forms of a rule follow those of the rule before it, so they begin one past the last form
  // of that rule.
  const int first = rule == 1 ? 1 : rules.lastvariant[rule - 1] + 1;
  for (int v = first; v <= rules.lastvariant[rule]; ++v) {
    const std::string pat = rules.ruleforms[v].premise;
    const std::string con = rules.ruleforms[v].conclusion;
    // Rules up to 21 are laid on at the first character alone; later ones may begin at each
    // position of the text.
    const int tries = rule <= 21 ? 1 : len(t);
    for (int s = 1; s <= tries; ++s) {
      std::string bind[4];
      char qv = 0;
      int pos = s;
      bool ok = true;
      for (char pc : pat) {
        const int m = pc == 'P' ? 1 : pc == 'Q' ? 2 : pc == 'R' ? 3 : 0;
        if (m) {
          int e = syn::componentend(t, pos);
          if (e > len(t)) e = len(t);
          const std::string comp = sub(t, pos, e);
          // A metavariable that is already bound must meet the same text again. P&P laid over A&B
          // binds P to A and fails at B.
          if (bind[m] == comp) pos = e + 1;
          else if (!bind[m].empty()) { ok = false; break; }
          else { bind[m] = comp; pos = e + 1; }
        } else {
          // Signs are compared by code, not by character. A quantifier sign also takes the
          // character behind it as the variable, which the conclusion then writes after its own
          // quantifier sign.
          if (connectivecode(pc) != connectivecode(at(t, pos))) { ok = false; break; }
          ++pos;
          if (isquantifier(pc)) {
            qv = at(t, pos);
            ++pos;
          }
        }
      }
      if (!ok) continue;
      // A refusal here ends the whole match, so its message is kept and not replaced by the
      // general one at the end.
      if (rule >= ruleUnivE && rule <= ruleExistI) {
        if (!quantifier(r, rule, sentence, bind, qv)) return r;
      }
      std::string k;
      for (char cc : con) {
        const int m = cc == 'P' ? 1 : cc == 'Q' ? 2 : cc == 'R' ? 3 : 0;
        if (m) k += bind[m];
        else {
          k += cc;
          if (isquantifier(cc)) k += qv;
        }
      }
      // Text before the start and behind the match is carried over. Swapping the inner part of
      // (A&B)vC thus gives (B&A)vC.
      const std::string e = sub(t, 1, s - 1) + k + sub(t, pos, len(t));
      if (sentence.empty()) {
        r.statusword = "SLASH CONVENTION";
        r.sentence = e.substr(0, 80);
        return r;
      }
      if (e == sentence || e == c) return r;
      // For this rule the computed text is a part of the sentence, so it need only be its
      // beginning or its end, cut to the same length.
      if (rule == ruleOrI) {
        const int n = len(e);
        if (leftpart(sentence, n) == e || rightpart(sentence, n) == e || leftpart(c, n) == e ||
            rightpart(c, n) == e)
          return r;
      }
    }
  }
  r.statusword = "ERROR";
  r.message = "Misapplication of rule";
  return r;
}

}  // namespace mat

// Prepares the rules after the base set-up, because the matching and justification models read the
// forms, names and counts from the same tables as the program.
class Model : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    preparerules();
  }
  void TearDown() override {
    takediagnostics();
    Records::TearDown();
  }
};

std::string describe(const tok::Pieces& p) {
  std::string d = "[" + p.sentencepart + "] [" + p.rulename + "] {";
  for (int k = 1; k <= p.citationcount; ++k) d += std::to_string(p.citations[k]) + " ";
  d += "} <";
  for (int k = 1; k <= p.templaterefcount; ++k) d += p.templaterefs[k];
  d += "> " + p.statusword + " / " + p.message;
  return d;
}

// Clears input and messages before splitting, so each line starts from the same state, and returns
// the outcome in the model's own type for comparison.
tok::Pieces ours(const std::string& line) {
  resetinput();
  resetmessages();
  input.inputline = line;
  splitinput();
  tok::Pieces p;
  p.sentencepart = input.sentencepart;
  p.rulename = input.rulename;
  p.citationcount = input.citationcount;
  for (int k = 1; k <= 5; ++k) p.citations[k] = input.citations[k];
  p.templaterefcount = input.templaterefcount;
  for (int k = 1; k <= 5; ++k) p.templaterefs[k] = input.templaterefs[k];
  p.statusword = msg.statusword;
  p.message = msg.message;
  return p;
}

// Joins one to nine pieces chosen to crowd the places where a sentence may turn into a
// justification: separators, hyphens, lone letters and rule names. 99999 is there to pass the
// limit of 32767.
std::string randomline(std::mt19937& g) {
  static const std::vector<std::string> atoms = {
      "P", "Q", "R", "S", "F", "a", "b", "c", "r", "p", "v", "x", "e", "i", "A", "E", "I", "M",
      "T", "D", "N", "H", "C", "O", "1", "2", "3", "12", " ", " ", " ", "/", ",", "-", "&", NEG,
      IF, ALL, SOME, "v", "(", ")", "?", "MT", "DN", "&I", "&E", "vE", "DEM", "DIST", "ASSOC",
      "EQUIV", "equiv", "EQUI" + ALL, LM, RM, "[", "]", "0", "99999", "QN", "mt", "dn", "R ", " r", " a", " p", "3-5", "a-b",
  };
  std::uniform_int_distribution<int> n(1, 9);
  std::uniform_int_distribution<std::size_t> pick(0, atoms.size() - 1);
  std::string s;
  for (int k = n(g); k > 0; --k) s += atoms[pick(g)];
  return s.substr(0, 80);
}

bool comparable(const std::string& line) { return !(commandtest && commandtest(line)); }

// Slots are compared up to the counts, so values left behind them do not count as a difference.
// The counts must be compared first, since those of a also limit the reading of b.
bool same(const tok::Pieces& a, const tok::Pieces& b) {
  if (a.sentencepart != b.sentencepart || a.rulename != b.rulename ||
      a.citationcount != b.citationcount || a.templaterefcount != b.templaterefcount ||
      a.statusword != b.statusword || a.message != b.message)
    return false;
  for (int k = 1; k <= a.citationcount; ++k)
    if (a.citations[k] != b.citations[k]) return false;
  for (int k = 1; k <= a.templaterefcount; ++k)
    if (a.templaterefs[k] != b.templaterefs[k]) return false;
  return true;
}

TEST_F(Model, TokenizerAgreesWithItsModel) {
  std::mt19937 g(7);
  int shown = 0;
  // Stops once 30 differences have been printed, so that one broken step does not flood the
  // output.
  for (int round = 0; round < 40000 && shown < 30; ++round) {
    const std::string line = randomline(g);
    if (!comparable(line)) continue;
    // With 0 lines a justification must be refused; with 5 the line is taken apart in full.
    for (int linecount : {0, 5}) {
      proof.linecount = static_cast<std::int16_t>(linecount);
      // With false, a hyphen that reaches the rule name is skipped instead of being taken as a
      // sign.
      const tok::Pieces want = tok::split(line, linecount, false);
      const tok::Pieces got = ours(line);
      if (!same(want, got)) {
        ++shown;
        ADD_FAILURE() << "line [" << line << "] linecount " << linecount << "\n model " << describe(want)
                      << "\n ours  " << describe(got);
      }
    }
  }
  // The count was set without lines behind it and is taken back before the fixture is torn down.
  proof.linecount = 0;
}


// Past depth 3 the choice falls on the first four cases, which do not recurse, so the sentence
// stays finite. Free variables, idle quantifiers and needless brackets can all arise, which leads
// the checkers to their refusals as well as their acceptances.
std::string randomsentence(std::mt19937& g, int depth = 0) {
  std::uniform_int_distribution<int> k(0, 12);
  switch (depth > 3 ? k(g) % 4 : k(g)) {
    case 0: return "P";
    case 1: return "Q";
    case 2: return "Fa";
    case 3: return "Gx";
    case 4: return NEG + randomsentence(g, depth + 1);
    case 5: return "(" + ALL + "x)" + randomsentence(g, depth + 1);
    case 6: return "(" + SOME + "y)" + randomsentence(g, depth + 1);
    case 7: return "(" + randomsentence(g, depth + 1) + "&" + randomsentence(g, depth + 1) + ")";
    case 8: return "(" + randomsentence(g, depth + 1) + IF + randomsentence(g, depth + 1) + ")";
    case 9: return "[" + randomsentence(g, depth + 1) + "v" + randomsentence(g, depth + 1) + "]";
    case 10: return "Hxy";
    case 11: return LM + "P" + RM;
    default: return "(" + randomsentence(g, depth + 1) + ")";
  }
}

// A sentence with a few characters dropped, doubled or swapped in.
std::string mutated(std::mt19937& g, std::string s) {
  static const std::string extra = "()[]&vPQxyab-%=" + NEG + ALL + SOME + IF;
  std::uniform_int_distribution<int> n(0, 3);
  // Erasing can empty the text. The loop must end then, because size() - 1 would wrap around to a
  // huge position.
  for (int k = n(g); k > 0 && !s.empty(); --k) {
    std::uniform_int_distribution<std::size_t> pos(0, s.size() - 1);
    std::uniform_int_distribution<std::size_t> ch(0, extra.size() - 1);
    switch (n(g)) {
      case 0: s.erase(pos(g), 1); break;
      case 1: s.insert(pos(g), 1, extra[ch(g)]); break;
      default: s[pos(g)] = extra[ch(g)]; break;
    }
  }
  return s;
}

TEST_F(Model, SyntaxCheckerAgreesWithItsModel) {
  std::mt19937 g(11);
  int shown = 0;
  int mended = 0;
  for (int round = 0; round < 60000 && shown < 40; ++round) {
    std::string s = mutated(g, randomsentence(g));
    if (s.empty()) continue;
    std::string blankless = s;
    // The syntax model would call a blank an illegal symbol, so both sides get the text without
    // blanks.
    removeblanks(blankless);
    const syn::Result want = syn::check(blankless);
    std::string got = blankless;
    MessageStr status, message;
    checksyntax(got, status, message);
    takediagnostics();
    const bool agree = want.statusword == status.str() && want.message == message.str() &&
                       (want.statusword == "ERROR" || want.sentence == got);
    // A sentence whose brackets pass the counts but not the nesting (a pair
    // without a connective paying for one with two, a bracket closed too
    // early) is refused by the code: the sound reading.
    const std::string m = message.str();
    const bool nesting = m == "Error:  too many parentheses." ||
                         m == "Error:  binary connectives need grouping with parentheses." ||
                         m == "Error:  unbalanced parentheses.";
    // Limited to sentences that passed the model's own scan and counts and to these three
    // messages; other differences are still reported.
    if (!agree && want.scanned && nesting) {
      ++mended;
      continue;
    }
    if (!agree) {
      ++shown;
      ADD_FAILURE() << "sentence [" << blankless << "]\n model [" << want.sentence << "] "
                    << want.statusword << " / " << want.message << "\n ours  [" << got << "] "
                    << status.str() << " / " << message.str();
    }
  }  RecordProperty("mended", mended);
}


// Gives the form the syntax checker leaves, or an empty string for a text that is no sentence.
// Callers use the empty result as their test.
std::string stored(const std::string& internal) {
  std::string s = internal;
  todisplayform(s);
  MessageStr status, message;
  checksyntax(s, status, message);
  return status.empty() ? s : std::string();
}

std::string answerhook() { return mat::answer; }

TEST_F(Model, MatcherAgreesWithItsModel) {
  quantifierhooks.ask = answerhook;
  quantifierhooks.clear = nullptr;
  const std::vector<std::string> base = {"P", "Q", "(P&Q)", "Fa", "Gb", "(Fa>Ga)", "-P", "(Q<P)"};
  const std::vector<std::string> quantified = {
      "(Vx)Fx", "(]x)(Fx&Gx)", "(Vx)(Fx>Ga)", "Fa", "(Fa>Ga)", "(Fa&Ga)", "Ga", "(Vy)(Fy>Gy)",
      "-(Vx)Fx", "(]x)-Fx", "(Vx)-Fx", "-(]x)Fx", "(Vx)(]y)Hxy", "(]y)Hay", "Haa", "(Fa&Gb)",
      "(Vx)(Fx&-(]y)Gy)", "--(Vx)Fx", "(Vx)Hxa", "Hba", "(Fb&Gb)", "(]x)Fx"};
  const std::vector<std::string> shapes = {
      "A", "(A&B)", "(A>B)", "(AvB)", "-A", "--A", "-(A&B)", "(-Av-B)", "(A<B)", "((A&B)vC)",
      "(A&(BvC))", "((AvB)&(AvC))", "((A>B)&(B>A))", "(-B>-A)", "(A>(B>C))", "((A&B)>C)",
      "-(AvB)", "(-A&-B)", "(A&A)", "(AvA)", "-B", "(-AvB)", "((A&B)v(-A&-B))", "(A&--B)",
      "(B&A)", "(Av(BvC))", "((AvB)vC)", "(A&(B&C))", "((A&B)&C)", "(B>C)", "(A>C)", "-(Vx)Fx",
      "(]x)-Fx", "(Vx)-Fx", "-(]x)Fx"};
  std::mt19937 g(5);
  std::uniform_int_distribution<int> coin(0, 1);
  int shown = 0, mended = 0, accepted = 0;
  for (int round = 0; round < 6000 && shown < 30; ++round) {
    // Five lines made of a few components, shaped as the rules' forms are.
    std::vector<std::string> lines;
    const std::vector<std::string>& pool = coin(g) ? base : quantified;
    std::uniform_int_distribution<std::size_t> pickpool(0, pool.size() - 1);
    std::uniform_int_distribution<std::size_t> pickshape(0, shapes.size() - 1);
    const std::string a = pool[pickpool(g)], b = pool[pickpool(g)], c = pool[pickpool(g)];
    for (int k = 0; k < 5; ++k) {
      std::string shape = coin(g) ? shapes[pickshape(g)] : pool[pickpool(g)];
      std::string l;
      // Letters of the shape are replaced by shared components, so that the lines have parts in
      // common and the rules find something to work on. With Fa and Ga for A and B, (A>B) becomes
      // (Fa>Ga). A result that is no sentence, or longer than 60 characters, becomes P.
      for (char ch : shape) l += ch == 'A' ? a : ch == 'B' ? b : ch == 'C' ? c : std::string(1, ch);
      if (stored(l).empty() || l.size() > 60) l = "P";
      lines.push_back(l);
    }
    makeproof({{lines[0]}, {lines[1]}, {lines[2]}, {lines[3]}, {lines[4]}});
    std::uniform_int_distribution<int> pickrule(3, 32);
    const int rule = pickrule(g);
    std::uniform_int_distribution<int> pickline(1, 5);
    // A subderivation is cited by its first and last line and so counts twice. Positive numbers
    // will do here, since the premise text uses absolute values.
    const int count = rules.premisecount[rule] + 2 * rules.subderivationcount[rule];
    std::vector<int> cited;
    for (int k = 0; k < count; ++k) cited.push_back(pickline(g));
    std::string t;
    for (int k : cited) t += proof.lines[k]->sentence.str();
    // The sentence typed: what the rule gives (empty), one of the lines, a
    // shape over the components, or what the model fills in.
    std::vector<std::string> candidates = {""};
    for (int k = 1; k <= 5; ++k) candidates.push_back(proof.lines[k]->sentence);
    for (int k = 0; k < 4; ++k) {
      std::string l;
      for (char ch : shapes[pickshape(g)]) l += ch == 'A' ? a : ch == 'B' ? b : ch == 'C' ? c : std::string(1, ch);
      candidates.push_back(stored(l));
    }
    static const std::vector<std::string> answers = {"a/x", "b/y", "a/y", "", "x", "c/x", "a/z"};
    std::uniform_int_distribution<std::size_t> pickanswer(0, answers.size() - 1);
    mat::answer = answers[pickanswer(g)];
    resetmessages();
    // The model is first asked what the rule yields. That text joins the candidates, as sentences
    // picked at random would seldom be correct conclusions.
    const mat::Result slash = mat::match(t, rule, "");
    if (slash.statusword == "SLASH CONVENTION") candidates.push_back(stored(slash.sentence));
    for (const std::string& sentence : candidates) {
      // Candidates that failed the syntax check are empty too. The address tells them from the
      // first candidate, the one that is meant to ask for the slash convention.
      if (sentence.empty() && &sentence != &candidates[0]) continue;
      if (sentence.empty() && rule == ruleOrI) continue;  // refused before the matcher runs
      // The lines are set again for each candidate, so the program starts from the same sentences
      // that t was joined from.
      for (int k = 1; k <= 5; ++k) proof.lines[k]->sentence = stored(lines[static_cast<std::size_t>(k - 1)]);
      resetmessages();
      const mat::Result want = mat::match(t, rule, sentence);
      resetinput();
      input.rulenumber = static_cast<std::int16_t>(rule);
      // matchrule is called without the steps that normally precede it, so the input they would
      // fill is set by hand after the reset.
      input.rulename = rules.rulenames[rule];
      input.sentencepart = sentence;
      input.citationcount = static_cast<std::int16_t>(cited.size());
      for (std::size_t k = 0; k < cited.size(); ++k) input.citations[k + 1] = static_cast<std::int16_t>(cited[k]);
      resetmessages();
      matchrule();
      takediagnostics();
      const std::string gotstatus = msg.statusword, gotmessage = msg.message;
      const std::string gotsentence = input.sentencepart;
      bool agree = want.statusword == gotstatus && want.message == gotmessage;
      // The model returns the text as computed and the program the form after the syntax check, so
      // the model's text is put through the same check first.
      if (agree && want.statusword == "SLASH CONVENTION") agree = stored(want.sentence) == gotsentence;
      if (want.statusword.empty()) ++accepted;
      // The slash convention refuses a computed text that is no sentence,
      // and vI wants the disjunction as the main connective.
      const bool mend = (want.statusword == "SLASH CONVENTION" && stored(want.sentence).empty() &&
                         gotmessage == "Misapplication of rule") ||
                        (want.statusword == "SLASH CONVENTION" && gotmessage == toolongmessage) ||
                        (rule == ruleOrI && want.statusword.empty() && gotmessage == "Misapplication of rule");
      if (!agree && mend) {
        ++mended;
        continue;
      }
      if (!agree) {
        ++shown;
        std::string cites;
        for (int k : cited) cites += std::to_string(k) + " ";
        ADD_FAILURE() << "rule " << rules.rulenames[rule].str() << " citing " << cites << "T [" << t
                      << "] sentence [" << sentence << "] answer [" << mat::answer << "]\n model "
                      << want.statusword << " / " << want.message << " [" << want.sentence << "]\n ours  "
                      << gotstatus << " / " << gotmessage << " [" << gotsentence << "]";
      }
    }
  }
  // Agreement on refusals alone would show little, so a fair number of accepted lines is required.
  EXPECT_GT(accepted, 500);
  RecordProperty("accepted", accepted);
  RecordProperty("mended", mended);
  // The hooks are global and would otherwise still answer for tests that run later.
  quantifierhooks = QuantifierHooks();
}


// ---------------------------------------------------------------------------
// The justification checker, modelled.

namespace jus {

struct Result {
  std::string statusword, message, dischargemode, scope;
  int rulenumber = 0;
};

std::string S(int k) { return proof.lines[k] ? proof.lines[k]->scope.str() : std::string(); }
// Each open subderivation adds two digits to a scope, so a prefix is an enclosing level: 00 and
// 0002 enclose 000205, and 0005 does not.
bool prefix(const std::string& s, const std::string& p) { return s.substr(0, p.size()) == p; }

// Tests run in a fixed order and the first failure gives the message. sn is the scope at which the
// line will stand; it starts as the inherited one and is shortened when a subderivation is closed.
Result check(const std::string& rulename, const std::string& sentence, const std::vector<int>& cit,
             bool spelledout) {
  Result r;
  const int n = proof.linecount;
  std::string sn = S(n);
  const std::string inherited = S(n);
  auto fail = [&](const std::string& m) {
    r.message = m.substr(0, 80);
    r.statusword = "ERROR";
    // A refusal after the discharge gives the line its inherited scope back.
    if (r.dischargemode == "PROVISIONAL DISCHARGE") sn = inherited;
    r.scope = sn;
    return r;
  };
  int rule = 0;
  for (int k = 1; k <= 32 && !rule; ++k)
    if (rules.rulenames[k] == rulename) rule = k;
  r.rulenumber = rule;
  if (!rule) {
    if (rulename.substr(0, 3) == "ASS")
      return fail("Use \"P\" for primary assumptions and \"A\" for auxiliary assumptions.");
    return fail("I do not find a legal rule name in what you have typed.");
  }
  if (!(proof.ruleset == "PLUS") && rule > 18) return fail("This rule is in SD+ or PD+.  Use the PLUS command.");
  const int count = static_cast<int>(cit.size());
  int subcount = 0;
  // A line without citations skips these tests unless spelledout is set; with it, the missing
  // citations are counted as too few.
  if (count > 0 || spelledout) {
    for (int c : cit)
      if (c == 0 || std::abs(c) >= n) return fail("Lines cited must be between 1 and " + std::to_string(n - 1));
    for (int i = 0; i < count; ++i) {
      if (cit[i] >= 0) continue;
      const int c = i > 0 ? cit[i - 1] : 0, e = -cit[i];
      // A range end needs a plain number just before it. At the head of the list, or after another
      // range end, there is none.
      if (c <= 0) return fail("More numbers or fewer hyphens needed");
      if (e < c) return fail("You must cite the first line of the subderivation first, and last line second.");
      if (!(proof.lines[c]->justification == assumptionjustification))
        return fail("A subderivation must begin with an auxiliary assumption.");
      if (S(c) == "00") return fail("A subderivation cannot begin with a primary assumption.");
      // Each line of the range must lie at or inside the level of its assumption, the last one
      // exactly at it, and the line after must have left it. The line being typed is exempt from
      // this, as it may be the one that closes the subderivation.
      for (int k = c; k <= e; ++k)
        if (!prefix(S(k), S(c))) return fail("You have not cited a proper subderivation.");
      if (S(e) != S(c)) return fail("You have not cited a proper subderivation.");
      if (e + 1 != n && S(e + 1) == S(e)) return fail("You have not cited a proper subderivation.");
      ++subcount;
    }
    const bool needs = rule == 7 || rule == 9 || rule == 10 || rule == 12 || rule == 13 || rule == 17;
    if (needs && subcount == 0) return fail("For that rule you need to cite a subderivation, using a hyphen: <i> - <j>.");
    if (subcount > 0 && !needs) return fail("You seem to have cited a subderivation for a rule that does not require one.");
    if (subcount != rules.subderivationcount[rule])
      return fail("You have not cited the required number of subderivations for that rule.");
    const int sentences = count - 2 * subcount;
    if (sentences < rules.premisecount[rule]) return fail("You need to cite at least one more sentence as well.");
    if (sentences > rules.premisecount[rule]) return fail("You have cited too many sentences for that rule.");
    for (int i = 0; i < count; ++i) {
      const int c = cit[i];
      if (c <= 0) continue;
      // A positive number followed by another, or by nothing, is a single line and must stand at a
      // level that encloses the typed one. Otherwise it begins a range.
      if (i == count - 1 || cit[i + 1] > 0) {
        if (!prefix(sn, S(c))) return fail("Line " + std::to_string(c) + " is not accessible.");
      } else if (subcount > 0 && sn == S(c) && r.dischargemode.empty()) {
        // The range at the typed line's own level is the one being closed: 000205 becomes 0002.
        // The mode is set once, so a second range cannot close a further level.
        sn = sn.substr(0, sn.size() - 2);
        r.dischargemode = "PROVISIONAL DISCHARGE";
      } else {
        // Other ranges may be closed already, but the level around them must enclose the typed
        // line.
        const std::string enclosing = S(c).substr(0, S(c).size() - 2);
        if (!prefix(sn, enclosing))
          return fail("Subderivation " + std::to_string(c) + "-" + std::to_string(-cit[i + 1]) + " is not accessible.");
      }
    }
    // The last cited line must contradict an earlier line at the same level, one being the other
    // with a negation sign in front. The search starts behind the assumption, so the assumption
    // itself does not serve as a partner.
    if (rule == 9 || rule == 10) {
      const int first = cit[0], e = -cit[1];
      const std::string neg(1, static_cast<char>(settings.negationsign));
      for (int k = first + 1; k <= e - 1; ++k) {
        const std::string a = proof.lines[k]->sentence, b = proof.lines[e]->sentence;
        if (S(k) == S(e) && (a == neg + b || neg + a == b)) {
          r.scope = sn;
          return r;
        }
      }
      return fail("I do not find a CONTRADICTION in the subderivation you have cited.");
    }
  }
  if (rulename == "P" && n != 1 &&
      !(proof.lines[n - 1]->justification == assumptionjustification && S(n - 1) == "00"))
    return fail("Sorry, it is Too Late for a primary assumption.");
  if ((rulename == "P" || rulename == "A" || rule == 11) && sentence.empty())
    return fail("The slash convention is not available for that rule.");
  if (rule == 1 && sn == "00" && (proof.goal == sentence || proof.goal == proof.lines[n]->sentence))
    return fail("You cannot enter a PRIMARY assumption identical to the goal sentence!");
  r.scope = sn;
  return r;
}

}  // namespace jus

// Pads to two places, so 7 gives 07 and a level keeps its width in a scope.
std::string twodigits(int k) { return std::string(1, static_cast<char>('0' + k / 10)) + static_cast<char>('0' + k % 10); }

TEST_F(Model, JustificationCheckerAgreesWithItsModel) {
  std::mt19937 g(3);
  std::uniform_int_distribution<int> d6(0, 5);
  const std::vector<std::string> letters = {"A", "-A", "B", "-B", "--A", "C"};
  std::vector<std::string> names;
  for (int k = 1; k <= 32; ++k) names.push_back(rules.rulenames[k]);
  for (const char* w : {"ASSUMPTION", "XY", "ASSOC", "P", "A", "-I", "-E", "vE", ">I"}) names.push_back(rule(w));
  std::uniform_int_distribution<std::size_t> pickname(0, names.size() - 1);
  int shown = 0, mended = 0, accepted = 0;
  for (int round = 0; round < 20000 && shown < 30; ++round) {
    // A proof of up to eight lines: primary assumptions, then lines that open,
    // continue or leave subderivations.
    std::uniform_int_distribution<int> size(0, 8);
    const int lines = size(g);
    std::vector<Line> proofl;
    std::vector<std::string> open;  // scopes
    std::string scope = "00";
    bool primaries = true;
    for (int k = 1; k <= lines; ++k) {
      const int act = d6(g);
      Line l;
      l.sentence = letters[static_cast<std::size_t>(d6(g))];
      if (primaries && act < 2) {
        l.justification = "P";
      } else {
        primaries = false;
        // The limit on the length allows four levels below 00.
        if (act < 2 && scope.size() < 10) {
          scope += twodigits(k);
          l.justification = "A";
        } else if (act == 2 && scope.size() > 2) {
          scope = scope.substr(0, scope.size() - 2);
          l.justification = "1 R";
        } else {
          l.justification = "1 R";
        }
      }
      l.scope = scope;
      proofl.push_back(l);
    }
    std::string inscope = scope;
    // In about one proof of six the typed line starts one level further out than the last line.
    if (d6(g) == 0 && inscope.size() > 2) inscope = inscope.substr(0, inscope.size() - 2);
    makeproof(proofl, letters[static_cast<std::size_t>(d6(g))], &inscope);
    proof.ruleset = d6(g) == 0 ? "" : "PLUS";
    const int n = proof.linecount;
    // Citations: numbers, ranges over assumptions, now and then out of range.
    std::vector<int> cit;
    std::uniform_int_distribution<int> many(0, 4);
    std::uniform_int_distribution<int> anyline(0, n + 1);
    for (int k = many(g); k > 0 && cit.size() < 5; --k) {
      const int c = anyline(g);
      // A range takes two entries, hence the tighter limit of 4 where a single number has 5. Its
      // end is drawn at random, so many ranges are not proper subderivations and reach the
      // refusals.
      if (d6(g) < 2 && cit.size() < 4 && c >= 1 && c < n) {
        std::uniform_int_distribution<int> end(c, n - 1 > c ? n - 1 : c);
        cit.push_back(c);
        cit.push_back(-end(g));
      } else {
        cit.push_back(c);
      }
    }
    const std::string name = names[pickname(g)];
    const std::string sentence = d6(g) == 0 ? std::string() : S(letters[static_cast<std::size_t>(d6(g))]);
    // The model must run first: it reads the scope of the last line from the proof, and
    // checkjustification may change that scope.
    const jus::Result want = jus::check(name, sentence, cit, true);
    resetinput();
    resetmessages();
    input.rulename = name;
    input.sentencepart = sentence;
    input.citationcount = static_cast<std::int16_t>(cit.size());
    for (std::size_t k = 0; k < cit.size(); ++k) input.citations[k + 1] = static_cast<std::int16_t>(cit[k]);
    checkjustification();
    takediagnostics();
    const std::string gotscope = proof.lines[n]->scope;
    const bool agree = want.statusword == msg.statusword.str() && want.message == msg.message.str() &&
                       // after a refusal the mode is read by nothing
                       (want.statusword == "ERROR" || want.dischargemode == input.dischargemode.str()) &&
                       want.scope == gotscope;
    if (want.statusword.empty()) ++accepted;
    // Every citation is judged from the level at which the line will stand:
    // a line or subderivation inside the one being closed is not accessible.
    const std::string m = msg.message;
    if (!agree && want.statusword.empty() && want.dischargemode == "PROVISIONAL DISCHARGE" &&
        ((m.rfind("Line ", 0) == 0 || m.rfind("Subderivation ", 0) == 0) &&
         m.find(" is not accessible.") != std::string::npos)) {
      ++mended;
      continue;
    }
    if (!agree) {
      ++shown;
      std::string cites, shape;
      for (int c : cit) cites += std::to_string(c) + " ";
      for (int k = 1; k <= n; ++k)
        shape += std::to_string(k) + ":" + proof.lines[k]->sentence.str() + "@" + proof.lines[k]->scope.str() +
                 (proof.lines[k]->justification == assumptionjustification ? "A " : " ");
      ADD_FAILURE() << "proof " << shape << " goal " << proof.goal.str() << " ruleset " << proof.ruleset.str()
                    << "\n line [" << sentence << "] " << name << " citing " << cites << "\n model "
                    << want.statusword << " / " << want.message << " / " << want.dischargemode << " / "
                    << want.scope << "\n ours  " << msg.statusword.str() << " / " << msg.message.str() << " / "
                    << input.dischargemode.str() << " / " << gotscope;
    }
  }
  EXPECT_GT(accepted, 200);
  RecordProperty("accepted", accepted);
  RecordProperty("mended", mended);
}


// ---------------------------------------------------------------------------
// Components and the main connective, modelled, on any text.

namespace con {

using tok::at;
using tok::len;

// mc stays blank where no main connective is found. A negation or quantifier fills first alone; a
// binary connective fills both parts.
struct Result {
  char mc = ' ';
  std::string first, second, message, status;
};

// A leading negation or quantifier is the main connective if its component reaches the end, as in
// -(P&Q). In -P&Q the component ends at P, so the first part is -P and the sign behind it decides.
Result main(const std::string& s) {
  Result r;
  std::string t;
  for (char c : s)
    if (c != ' ') t += c;
  if ((at(t, 1) == '(' || at(t, 1) == '[') && t.size() >= 2 && syn::matchingbracket(t, 1) == len(t))
    t = t.substr(1, t.size() - 2);
  int p = 0;
  char c = tok::nextnb(t, p);
  int start = 1;
  if (isnegation(c)) start = p + 1;
  else if (isquantifier(c)) start = p + 2;
  else if (at(t, 1) == '(' && (at(t, 2) == (char)settings.existentialsign || at(t, 2) == (char)settings.universalsign) &&
           syn::matchingbracket(t, 1) == 4) {
    c = at(t, 2);
    start = 5;
  }
  int end = syn::componentend(t, start);
  if (end > len(t)) end = len(t);
  r.first = mat::sub(t, start, end);
  if (isnegation(c) && end >= len(t)) {
    r.mc = todisplaysign(c);
    return r;
  }
  if (isquantifier(c) && end >= len(t)) {
    r.mc = c;
    return r;
  }
  r.first = mat::sub(t, 1, end);
  // nextnb moves end onto the connective, so the second component begins one place behind it.
  const char h = tok::nextnb(t, end);
  const char k = todisplaysign(h);
  start = end + 1;
  if (h == ' ') return r;
  if (!islogicalsign(h)) {
    r.message = "The sentence lacks a needed binary connective.";
    r.status = "ERROR";
    return r;
  }
  if (start > len(t)) {
    r.message = "The sentence has a binary connective, but no second component.";
    r.status = "ERROR";
    return r;
  }
  int end2 = syn::componentend(t, start);
  if (end2 > len(t)) end2 = len(t);
  r.second = mat::sub(t, start, end2);
  if (end2 >= len(t)) r.mc = k;
  else if (start >= len(t)) r.mc = ' ';
  else {
    r.message = "The sentence is syntactically malformed.";
    r.status = "ERROR";
  }
  return r;
}

}  // namespace con

TEST_F(Model, ComponentsAndMainConnectiveAgreeWithTheirModels) {
  std::mt19937 g(17);
  const std::string alphabet = "PQFGabxyv V()[]&-" + NEG + ALL + SOME + IF + LM + RM + "]";
  std::uniform_int_distribution<int> size(1, 14);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  int shown = 0;
  for (int round = 0; round < 30000 && shown < 20; ++round) {
    std::string s;
    if (round % 2) {
      s = mutated(g, randomsentence(g));
    } else {
      for (int k = size(g); k > 0; --k) s += alphabet[pick(g)];
    }
    std::uniform_int_distribution<int> startat(1, static_cast<int>(s.size()) + 1);
    const int start = startat(g);
    const int want = syn::componentend(s, start);
    // The model has no answer for such a text, so the round is left, the main connective included.
    if (want < 0) continue;  // the model's own loop guard
    const int got = componentend(s, start);
    if (want != got) {
      ++shown;
      ADD_FAILURE() << "componentend [" << s << "] from " << start << ": model " << want << ", ours " << got;
    }
    const con::Result m = con::main(s);
    // A value the model does not return, so a call that leaves it unset would show as a
    // difference.
    char mc = '?';
    std::string first, second;
    MessageStr message, status;
    mainconnective(s, mc, first, second, message, status);
    takediagnostics();
    if (m.mc != mc || m.first != first || m.second != second || m.message != message.str() ||
        m.status != status.str()) {
      ++shown;
      ADD_FAILURE() << "mainconnective [" << s << "]: model [" << m.mc << "] [" << m.first << "] ["
                    << m.second << "] " << m.message << "\n ours [" << mc << "] [" << first << "] [" << second
                    << "] " << message.str();
    }
  }
}


// ---------------------------------------------------------------------------
// Display forms and bracket normalisation, modelled.

namespace dis {

using tok::at;
using tok::len;

// The first bracket must be matched by the last character: (P&Q)v(R&S) begins and ends with
// brackets but keeps them.
std::string stripouter(std::string s) {
  if ((at(s, 1) == '(' || at(s, 1) == '[') && s.size() >= 2 && syn::matchingbracket(s, 1) == len(s))
    s = s.substr(1, s.size() - 2);
  return s;
}

std::string displayform(const std::string& s0) {
  std::string s;
  for (char c : s0)
    if (c != ' ') s += c;
  std::string r;
  for (int i = 1; i <= len(s); ++i) {
    const char c = at(s, i);
    if (isbinary(c) || isidentity(c)) r += std::string(" ") + todisplaysign(c) + " ";
    else if (isnegation(c)) r += (char)settings.negationsign;
    else if (isquantifier(c) && isvariable(at(s, i + 1))) {
      // Brackets around the quantifier are copied as ordinary characters, so they are added only
      // when one is missing on either side. A bare Vx thus becomes (Vx), and the variable is
      // stepped over because it has been written.
      const bool kept = at(s, i - 1) == '(' && at(s, i + 2) == ')';
      r += std::string(kept ? "" : "(") + todisplaysign(c) + at(s, i + 1) + (kept ? "" : ")");
      ++i;
    } else r += c;
  }
  return stripouter(r);
}

// Unlike displayform it adds no brackets around a bare quantifier; the spacing and the outer
// brackets are handled alike.
std::string spacedform(const std::string& s0) {
  std::string r;
  for (char c : s0) {
    if (c == ' ') continue;
    if (isbinary(c) || isidentity(c)) r += std::string(" ") + todisplaysign(c) + " ";
    else if (islogicalsign(c)) r += todisplaysign(c);
    else r += c;
  }
  return stripouter(r);
}

// A sentence with a binary main connective gets an outer pair if it has none, and another sentence
// loses one: P & Q becomes (P & Q) and (P) becomes P.
std::string normalise(std::string s) {
  int p = 0;
  const char c = tok::nextnb(s, p);
  const bool w = (c == '(' || c == '[') && syn::matchingbracket(s, p) == len(s);
  s = mat::sub(s, p, len(s));
  const con::Result m = con::main(s);
  if (w && !isbinary(m.mc)) s = s.substr(1, s.size() - 2);
  else if (!w && isbinary(m.mc)) s = "(" + s + ")";
  return s;
}

}  // namespace dis

TEST_F(Model, DisplayFormsAgreeWithTheirModels) {
  std::mt19937 g(23);
  int shown = 0;
  for (int round = 0; round < 20000 && shown < 20; ++round) {
    std::string s = randomsentence(g);
    // One round in three alters the sentence, one puts it in internal form and one leaves it as
    // generated.
    if (round % 3 == 0) s = mutated(g, s);
    if (round % 3 == 1) tointernalform(s);
    resetmessages();
    const std::string d1 = dis::displayform(s), d2 = displayform(s);
    const std::string s1 = dis::spacedform(s), s2 = spacedform(s);
    const std::string n1 = dis::normalise(d1);
    // Both normalisers start from the model's display form, so a difference in displayform does
    // not carry over into this comparison.
    std::string n2 = d1;
    normaliseouterbrackets(n2);
    takediagnostics();
    if (d1 != d2 || s1 != s2 || n1 != n2) {
      ++shown;
      ADD_FAILURE() << "[" << s << "]\n displayform model [" << d1 << "] ours [" << d2 << "]\n spacedform model ["
                    << s1 << "] ours [" << s2 << "]\n normalised model [" << n1 << "] ours [" << n2 << "]";
    }
  }
}

}  // namespace
