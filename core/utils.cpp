// Sentence utilities: sign classes, sign conversions, scanning routines and
// display forms. Every routine works on a copy of its string and reads
// characters through charat, so a look past either end reads '\0'.
#include "core/utils.h"

#include <algorithm>

namespace {

// A sign configured as 0 must stay out because charat yields '\0' past either end of a string.
// Were it in a class, a look beyond the end would test as a logical sign.
constexpr void add(bool (&set)[256], unsigned char c) {
  if (c != 0) set[c] = true;  // '\0' stays in no class
}

// Builds the whole table from one Settings value. Each class holds fixed typing characters plus
// the configured screen sign, so typed and displayed forms of a sentence test alike.
constexpr SignClasses classesfor(const Settings& s) {
  SignClasses k;
  add(k.existential, ']');
  add(k.existential, s.existentialsign);
  add(k.universal, 'V');
  add(k.universal, s.universalsign);
  // The letter v is missing from both ranges: w to z are variables, a to u constants, and v is the
  // disjunction sign.
  for (unsigned char c = 'w'; c <= 'z'; ++c) add(k.variable, c);
  for (unsigned char c = 'a'; c <= 'u'; ++c) add(k.constant, c);
  add(k.conjunction, '&');
  add(k.conjunction, s.conjunctionsign);
  add(k.disjunction, 'v');
  add(k.disjunction, s.disjunctionsign);
  add(k.conditional, '.');
  add(k.conditional, '>');
  add(k.conditional, s.conditionalsign);
  add(k.biconditional, '<');
  add(k.biconditional, s.biconditionalsign);
  add(k.identity, '=');
  add(k.identity, s.identitysign);
  add(k.negation, '-');
  add(k.negation, '~');
  add(k.negation, s.negationsign);
  // The combined classes are unions, so this loop has to follow all the add calls. The counter is
  // an int because an unsigned char would wrap from 255 to 0 and the loop would not end.
  for (int c = 0; c < 256; ++c) {
    k.quantifier[c] = k.existential[c] || k.universal[c];
    k.binary[c] = k.conjunction[c] || k.disjunction[c] || k.conditional[c] || k.biconditional[c];
    k.logicalsign[c] = k.binary[c] || k.negation[c] || k.quantifier[c] || k.identity[c];
  }
  // Slots are read by fixed number elsewhere in this file, for instance 8 and 9 for the
  // quantifiers. The numbering is not that of connectivecode, where 6 and 7 are the quantifiers
  // and 8 and 9 the brackets.
  k.displaysigns[1] = static_cast<char>(s.negationsign);
  k.displaysigns[2] = static_cast<char>(s.conjunctionsign);
  k.displaysigns[3] = static_cast<char>(s.disjunctionsign);
  k.displaysigns[4] = static_cast<char>(s.conditionalsign);
  k.displaysigns[5] = static_cast<char>(s.biconditionalsign);
  k.displaysigns[6] = '(';
  k.displaysigns[7] = ')';
  k.displaysigns[8] = static_cast<char>(s.universalsign);
  k.displaysigns[9] = static_cast<char>(s.existentialsign);
  k.displaysigns[10] = static_cast<char>(s.identitysign);
  return k;
}

// Screen signs lie above 127, where a signed char is negative and would index before the start of
// a class table.
inline unsigned char u(char c) { return static_cast<unsigned char>(c); }

// Screen signs by class, read from displaysigns.
inline char negationscreen() { return classes.displaysigns[1]; }

}  // namespace

// Constant initialisation makes the default classes usable even by code that runs during the
// start-up of other static objects.
constinit SignClasses classes = classesfor(Settings{});

// The table is a snapshot: after a sign in settings changes, the class tests keep the old one
// until this is called. The metavariable brackets are the exception, being read from settings
// directly.
void buildclasses() { classes = classesfor(settings); }
void resetclasses() { classes = classesfor(Settings{}); }

bool isnegation(char c) { return classes.negation[u(c)]; }
bool isconjunction(char c) { return classes.conjunction[u(c)]; }
bool isdisjunction(char c) { return classes.disjunction[u(c)]; }
bool isconditional(char c) { return classes.conditional[u(c)]; }
bool isbiconditional(char c) { return classes.biconditional[u(c)]; }
bool isidentity(char c) { return classes.identity[u(c)]; }
bool isexistential(char c) { return classes.existential[u(c)]; }
bool isuniversal(char c) { return classes.universal[u(c)]; }
bool isquantifier(char c) { return classes.quantifier[u(c)]; }
bool isbinary(char c) { return classes.binary[u(c)]; }
bool islogicalsign(char c) { return classes.logicalsign[u(c)]; }
bool isvariable(char c) { return classes.variable[u(c)]; }
bool isconstant(char c) { return classes.constant[u(c)]; }
bool iscapital(char c) { return c >= 'A' && c <= 'Z'; }
bool islowercase(char c) { return c >= 'a' && c <= 'z'; }

bool isopeningbracket(char c) {
  // The '\0' test keeps a look past the end from counting as a bracket when the configured sign is
  // 0.
  return c == '(' || c == '[' || (c != '\0' && u(c) == settings.leftmetasign);
}

bool isclosingbracket(char c) {
  return c == ')' || c == ']' || (c != '\0' && u(c) == settings.rightmetasign);
}

// ---------------------------------------------------------------------------

char todisplaysign(char c) {
  // The tests run in a fixed order, so a character that settings put into two classes takes the
  // first match. A blank result means that c is no logical sign.
  if (isconditional(c)) return classes.displaysigns[4];
  if (isbiconditional(c)) return classes.displaysigns[5];
  if (isconjunction(c)) return classes.displaysigns[2];
  if (isdisjunction(c)) return classes.displaysigns[3];
  if (isnegation(c)) return classes.displaysigns[1];
  if (isexistential(c)) return classes.displaysigns[9];
  if (isuniversal(c)) return classes.displaysigns[8];
  if (isidentity(c)) return classes.displaysigns[10];
  return ' ';
}

char tointernalsign(char c) {
  // Several characters fold into one: '.', '>' and the screen sign all give '>'. The internal
  // signs map to themselves, so a second conversion changes nothing.
  if (isconditional(c)) return '>';
  if (isbiconditional(c)) return '<';
  if (isconjunction(c)) return '&';
  if (isdisjunction(c)) return 'v';
  if (isnegation(c)) return '-';
  if (isexistential(c)) return ']';
  if (isuniversal(c)) return 'V';
  if (isidentity(c)) return '=';
  return ' ';
}

int connectivecode(char c) {
  if (isconditional(c)) return 4;
  if (isbiconditional(c)) return 5;
  if (isconjunction(c)) return 2;
  if (isdisjunction(c)) return 3;
  if (isnegation(c)) return 1;
  if (isexistential(c)) return 6;
  if (isuniversal(c)) return 7;
  if (isidentity(c)) return 10;
  // The existential test above has already taken ']', so that character gives 6 here and not the
  // closing bracket code 9.
  if (isopeningbracket(c)) return 8;
  if (isclosingbracket(c)) return 9;
  return 0;
}

void todisplayform(std::string& s) {
  std::string r;
  const int n = static_cast<int>(s.size());
  for (int i = 1; i <= n; ++i) {
    const char c = charat(s, i);
    // ']' is both a closing bracket and the typed existential sign; only a variable after it makes
    // it a quantifier. In "[P&Q]" it is copied, in "]xFx" it is converted.
    if (c == ']' && !isquantifierat(s, i)) {
      r += c;  // a closing bracket, not the existential quantifier
    } else if (isquantifier(c) && lacksquantifierparens(s, i) && isvariable(charat(s, i + 1))) {
      // An unbracketed quantifier gains its brackets here, and the extra step of i skips the
      // variable just written. One already bracketed falls to the next branch, as its brackets are
      // copied like other characters.
      r += '(';
      r += todisplaysign(c);
      r += charat(s, i + 1);
      r += ')';
      ++i;
    } else if (islogicalsign(c)) {
      r += todisplaysign(c);
    } else {
      r += c;
    }
  }
  s = r;
}

void tointernalform(std::string& s) {
  // This has to come before the conversion: the stripping searches for the screen signs of the
  // quantifiers, which the loop below replaces.
  stripquantifierparens(s);
  for (char& c : s)
    if (islogicalsign(c)) c = tointernalsign(c);
}

// ---------------------------------------------------------------------------

std::string leftpart(const std::string& s, int n) {
  if (n <= 0) return std::string();
  return copystr(s, 1, n);
}

std::string rightpart(const std::string& s, int n) {
  const int len = static_cast<int>(s.size());
  if (n <= 0) return std::string();
  if (n >= len) return s;
  // For "abcde" and n = 2 the copy starts at 5 - 2 + 1 = 4 and gives "de".
  return copystr(s, len - n + 1, n);
}

// Moves p at least one place, so a scan starts with p = 0 to see the first character. At the end p
// rests on length + 1 and the result is a blank, which callers read as nothing left.
char nextnonblank(const std::string& s, int& p) {
  const int len = static_cast<int>(s.size());
  if (p < 0) p = 0;
  if (p <= len) ++p;
  while (p <= len && charat(s, p) == ' ') ++p;
  return p <= len ? charat(s, p) : ' ';
}

void removeblanks(std::string& s) { std::erase(s, ' '); }

// ---------------------------------------------------------------------------

int matchingbracket(const std::string& s, int a) {
  const int len = static_cast<int>(s.size());
  // The bracket at a is counted in advance and the scan starts after it. In "(P&(QvR))" from 1,
  // the "(" at 4 makes two openings, the ")" at 8 one closing and the ")" at 9 the second, so 9 is
  // returned. Bracket shapes are not compared, and a "]" before a variable is a quantifier, not a
  // closing.
  int openings = 1;
  int closings = 0;
  for (int i = std::max(a + 1, 1); i <= len; ++i) {
    const char c = charat(s, i);
    if (isopeningbracket(c)) {
      ++openings;
    } else if (isclosingbracket(c) && !(isquantifier(c) && isvariable(charat(s, i + 1)))) {
      ++closings;
    }
    if (closings == openings) return i;
  }
  // Positions count from 1, so 0 can stand for no match.
  return 0;
}

void stripouterbrackets(std::string& s) {
  const char c = charat(s, 1);
  // The first bracket must close at the very end: "(P)&(Q)" keeps its brackets because the match
  // is at 3, not 7. One pair is removed per call.
  if ((c == '(' || c == '[') && s.size() >= 2 &&
      matchingbracket(s, 1) == static_cast<int>(s.size())) {
    s = s.substr(1, s.size() - 2);
  }
}

// Leaves outer brackets exactly where the main connective is binary: "P&Q" becomes "(P&Q)" and
// "(Fa)" becomes "Fa".
void normaliseouterbrackets(std::string& s) {
  int p = 0;
  const char c = nextnonblank(s, p);
  // Must be settled before the next statement drops leading blanks, since p and the size refer to
  // the string as it came in.
  const bool w = (c == '(' || c == '[') && matchingbracket(s, p) == static_cast<int>(s.size());
  s = copystr(s, p, static_cast<int>(s.size()));
  char mc = ' ';
  std::string first, second;
  // This overload reports to the global msg, so a malformed sentence sets an error there and
  // leaves mc blank.
  mainconnective(s, mc, first, second);
  if (w && !isbinary(mc)) {
    if (s.size() >= 2) s = s.substr(1, s.size() - 2);
  } else if (!w && isbinary(mc)) {
    s = "(" + s + ")";
  }
}

// ---------------------------------------------------------------------------

bool isquantifierat(const std::string& s, int p) {
  // True on every character of a quantifier, its brackets included, and on negations standing
  // before it. Scans can therefore ask from any point inside a prefix.
  const int len = static_cast<int>(s.size());
  const char c = charat(s, p);
  if (c == '\0') return false;
  // The cheap test first: the bracket search is linear and this runs at every
  // position of a scan.
  if (c == '(' && isquantifier(charat(s, p + 1)) && matchingbracket(s, p) == p + 3) return true;
  if (isquantifier(c) && p < len && isvariable(charat(s, p + 1))) return true;
  if (isvariable(c) && p > 1 && isquantifier(charat(s, p - 1))) return true;
  if (c == ')' && p > 2 && isquantifier(charat(s, p - 2)) && isvariable(charat(s, p - 1)))
    return true;
  if (isnegation(c)) {
    int q = p + 1;
    while (q <= len && (isnegation(charat(s, q)) || charat(s, q) == ' ')) ++q;
    // q is at the first character after the negations, and one further lies inside the quantifier
    // whether it is bracketed or not: the x of "-Vx", the V of "-(Vx)".
    return q < len && isquantifierat(s, q + 1);
  }
  return false;
}

// May be entered on any character of the quantifier and leaves p just after it. In "(Vx)Fx" starts
// at 1, 2, 3 and 4 add 4, 3, 2 and 1, all reaching 5. On an unexpected character p moves past
// leading negations at most, and q and v stay blank.
void readpastquantifier(const std::string& s, int& p, char& q, char& v, bool report) {
  q = ' ';
  v = ' ';
  const int len = static_cast<int>(s.size());
  char c = charat(s, p);
  while (isnegation(c)) {
    while (p <= len && (isnegation(charat(s, p)) || charat(s, p) == ' ')) ++p;
    c = charat(s, p);
  }
  if (c == '(') {
    q = charat(s, p + 1);
    v = charat(s, p + 2);
    // Without a ")" three places on, the "(" belongs to a larger group, as in "(VxFx&Q)", and only
    // the sign and variable are passed with it.
    p += charat(s, p + 3) == ')' ? 4 : 3;
  } else if (isquantifier(c) && charat(s, p - 1) == '(') {
    q = c;
    v = charat(s, p + 1);
    p += charat(s, p + 2) == ')' ? 3 : 2;
  } else if (isquantifier(c)) {
    q = c;
    v = charat(s, p + 1);
    p += 2;
  } else if (isvariable(c) && charat(s, p + 1) == ')') {
    v = c;
    q = charat(s, p - 1);
    p += 2;
  } else if (isvariable(c)) {
    v = c;
    q = charat(s, p - 1);
    p += 1;
  } else if (c == ')') {
    v = charat(s, p - 1);
    q = charat(s, p - 2);
    p += 1;
  } else if (report) {
    diagnose("Utils.readpastquantifier found an unexpected character");
  }
  if (report && (!isquantifier(q) || !isvariable(v)))
    diagnose("Utils.readpastquantifier found an illegal quantifier");
}

bool lacksquantifierparens(const std::string& s, int a) {
  // False also when there is no quantifier at a, so a false result alone does not prove that
  // brackets are present.
  if (!isquantifier(charat(s, a))) return false;
  return a == 1 || charat(s, a - 1) != '(' || charat(s, a + 2) != ')';
}

namespace {

// Deletes the brackets round every quantifier with the given sign, searching
// on from the last removal; stops at the first one not closed three further on.
void stripbracketsof(std::string& s, char sign) {
  if (sign == '\0') return;
  const std::string key = std::string("(") + sign;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(key, from);
    if (at == std::string::npos) return;
    // find counts from 0, while the bracket search counts from 1.
    const int a = static_cast<int>(at) + 1;
    if (matchingbracket(s, a) != a + 3) return;
    // The closing bracket goes first so that the index of the opening one still holds.
    // "(Vx)(Vy)Fxy" becomes "Vx(Vy)Fxy", and the next search finds the second pair at index 2.
    s.erase(at + 3, 1);
    s.erase(at, 1);
    from = at;
  }
}

}  // namespace

void stripquantifierparens(std::string& s) {
  // An outer bracket directly before a bare quantifier, as in "(VxFx&Q)", would look like a
  // quantifier bracket that does not close in time and would stop the removal early. The last call
  // puts outer brackets back round a binary sentence.
  stripouterbrackets(s);
  stripbracketsof(s, classes.displaysigns[8]);
  stripbracketsof(s, classes.displaysigns[9]);
  normaliseouterbrackets(s);
}

// ---------------------------------------------------------------------------

int componentend(const std::string& s, int start) {
  // Finds the last position of the component that begins at start. In "Fab&Gc" the "&" at 4 ends
  // it at 3; in "(P&Q)>R" the ")" at 5 does. A component that is still open at the end gives
  // length + 1, which callers cut back to the length.
  const int len = static_cast<int>(s.size());
  if (charat(s, start) == ' ') nextnonblank(s, start);
  // Counts openings and does not fall again; the group is balanced when closings catches up. Zero
  // therefore means that no bracket has been opened yet.
  int depth = 0;
  int closings = 0;
  bool letterseen = false;
  int e = start;
  while (e <= len) {
    const char c = charat(s, e);
    if (c == ' ') {
      ++e;
    } else if (isnegation(c) && !letterseen) {
      ++e;
    } else if (!letterseen && isquantifierat(s, e)) {
      // Skip the whole prefix; every reading moves on, so this ends.
      while (e <= len && isquantifierat(s, e)) {
        // Prefix brackets must stay uncounted: otherwise the ")" in "(Vx)Fx" would balance the
        // first "(" and end the component at 4.
        const int before = e;
        char q, v;
        readpastquantifier(s, e, q, v);
        if (e <= before) e = before + 1;
      }
    } else if (depth <= 0 && letterseen && !islowercase(c)) {
      return e - 1;
    } else if (depth <= 0 && letterseen && c == 'v') {
      // v is lower case but is no term, so it ends an atomic sentence: "Fav" stops after the a.
      return e - 1;
    } else if (depth <= 0 && letterseen) {
      ++e;
    } else if (depth <= 0 && c == 'V') {
      ++e;
    } else if (depth <= 0 && iscapital(c)) {
      // Set only outside brackets, so letters within a group do not end it; from here on lower
      // case letters are read as terms.
      letterseen = true;
      ++e;
    } else if (isopeningbracket(c)) {
      ++depth;
      ++e;
    } else if (isclosingbracket(c)) {
      ++closings;
      if (closings == depth) return e;
      // A closing bracket too many belongs to something around this component and is left out of
      // it.
      if (closings > depth) return e - 1;
      ++e;
    } else {
      ++e;
    }
  }
  return len + 1;
}

void mainconnective(const std::string& s, char& mc, std::string& first, std::string& second,
                    MessageStr& message, MessageStr& status) {
  // Works on a copy without blanks or outer brackets; first and second are cut from that copy.
  // Atomic and empty input both end with a blank mc and no error.
  std::string t = s;
  if (t.find(' ') != std::string::npos) removeblanks(t);
  stripouterbrackets(t);
  const int len = static_cast<int>(t.size());
  mc = ' ';
  first.clear();
  second.clear();

  int p = 0;
  char c = nextnonblank(t, p);
  int start = 1;
  if (isnegation(c)) {
    start = p + 1;
  } else if (isquantifier(c)) {
    start = p + 2;
  } else if (charat(t, 1) == '(' &&
             (charat(t, 2) == classes.displaysigns[9] || charat(t, 2) == classes.displaysigns[8]) &&
             matchingbracket(t, 1) == 4) {
    c = charat(t, 2);
    start = 5;
  }

  // Measures what follows a leading negation or quantifier. If it reaches the end, that sign is
  // the main connective: "-(P&Q)" is a negation, while "-P&Q" stops at 2 and goes on as a
  // conjunction.
  int end = std::min(componentend(t, start), len);
  first = copystr(t, start, end - start + 1);
  if (isnegation(c) && end >= len) {
    mc = todisplaysign(c);
    return;
  }
  if (isquantifier(c) && end >= len) {
    // The quantifier is handed back as it stands in the sentence, whereas negations and binary
    // signs come back as screen signs.
    mc = c;
    return;
  }

  // The leading sign turned out to belong to the first component only, so the component is taken
  // again from position 1 with that sign.
  first = copystr(t, 1, end);
  // This call also moves end onto the connective, which is why the second component starts at end
  // + 1.
  const char h = nextnonblank(t, end);
  const char k = todisplaysign(h);
  start = end + 1;
  if (h == ' ') return;  // atomic: nothing follows
  if (!islogicalsign(h)) {
    message = "The sentence lacks a needed binary connective.";
    status = statuserror;
    return;
  }
  if (start > len) {
    message = "The sentence has a binary connective, but no second component.";
    status = statuserror;
    return;
  }
  const int end2 = std::min(componentend(t, start), len);
  second = copystr(t, start, end2 - start + 1);
  if (end2 >= len) {
    mc = k;
  } else if (start >= len) {
    mc = ' ';
  } else {
    // Something is left after the second component: in "P&Q&R" it ends at 3 of 5. mc stays blank,
    // but first and second keep what was cut.
    message = "The sentence is syntactically malformed.";
    status = statuserror;
  }
}

void mainconnective(const std::string& s, char& mc, std::string& first, std::string& second) {
  mainconnective(s, mc, first, second, msg.message, msg.statusword);
}

// ---------------------------------------------------------------------------

// A line keeps at most this many characters of its display text.
constexpr std::size_t keptdisplaylength = 80;

// Sets blanks round binary and identity signs, so "(P&Q)" comes out as "P & Q" with screen signs.
// Unlike displayform it adds no brackets to quantifiers.
std::string spacedform(const std::string& s) {
  std::string r;
  for (const char c : s) {
    if (c == ' ') continue;
    if (isbinary(c) || isidentity(c)) {
      r += ' ';
      r += todisplaysign(c);
      r += ' ';
    } else if (islogicalsign(c)) {
      r += todisplaysign(c);
    } else {
      r += c;
    }
  }
  stripouterbrackets(r);
  return r;
}

std::string displayform(const std::string& s) {
  std::string t = s;
  // Blanks go first because the quantifier tests below look at direct neighbours.
  removeblanks(t);
  std::string r;
  const int n = static_cast<int>(t.size());
  for (int i = 1; i <= n; ++i) {
    const char c = charat(t, i);
    if (isbinary(c) || isidentity(c)) {
      r += ' ';
      r += todisplaysign(c);
      r += ' ';
    } else if (isnegation(c)) {
      r += negationscreen();
    } else if (isquantifier(c) && isvariable(charat(t, i + 1))) {
      // Both neighbours are needed: "(Vx)Fx" keeps its own brackets, while "VxFx" gains a pair.
      const bool bracketed = charat(t, i - 1) == '(' && charat(t, i + 2) == ')';
      if (!bracketed) r += '(';
      r += todisplaysign(c);
      r += charat(t, i + 1);
      if (!bracketed) r += ')';
      ++i;
    } else {
      r += c;
    }
  }
  stripouterbrackets(r);
  return r;
}

void setdisplaytext(LineDescriptor* d, const std::string& t) {
  if (d == nullptr) return;
  d->displaytext = cut(t, keptdisplaylength);
  d->hasdisplay = true;
  // The cut to 80 characters keeps the length within eight bits.
  d->displaylength = static_cast<std::uint8_t>(d->displaytext.size());
}

std::string wholedisplaytext(const LineDescriptor* d) {
  if (d == nullptr) return std::string();
  const std::string& kept = d->displaytext;
  // A shorter text cannot have been cut. At exactly 80 it may have been, so the sentence is
  // formatted again and a longer form is accepted only if it begins with the kept text; otherwise
  // the kept text stands.
  if (kept.size() < keptdisplaylength) return kept;
  for (const std::string& whole : {displayform(d->sentence), spacedform(d->sentence)})
    if (whole.size() > kept.size() && whole.compare(0, kept.size(), kept) == 0) return whole;
  return kept;
}

char commandletter(char c) {
  // Small letters are handled first, so v becomes the letter V before it can be taken as the
  // disjunction sign.
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  // The editor may have replaced a typed V by a screen sign; turning it back lets a command word
  // such as JVA be recognised.
  if (c != 'V' && (isuniversal(c) || isdisjunction(c))) return 'V';
  return c;
}
