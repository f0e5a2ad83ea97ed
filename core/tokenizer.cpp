#include "core/tokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/rules.h"
#include "core/utils.h"

bool (*commandtest)(const std::string& s) = nullptr;

namespace {

bool iscommandword(const std::string& s) { return commandtest && commandtest(s); }

constexpr int maxcitations = 5;
constexpr int maxtemplaterefs = 5;
constexpr int firstrulenamerule = 19;  // MT .. QN may start a justification unslashed
constexpr int maxvalue = 32767;

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }
bool isseparator(char c) { return c == ' ' || c == ',' || c == '-'; }
char upcase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The run of digits starting at i as a number; false when it is no valid
// 16-bit number. end receives the position of the run's last digit.
bool readnumber(const std::string& s, int i, int& value, int& end) {
  long n = 0;
  bool valid = true;
  end = i - 1;
  while (isdigitchar(charat(s, end + 1))) {
    ++end;
    n = n * 10 + (charat(s, end) - '0');
    if (n > maxvalue) {
      valid = false;
      n = maxvalue;
    }
  }
  value = static_cast<int>(n);
  return valid && end >= i;
}

// Marks the next citation slot as the end of a range, unless it is already.
void markrangeend() {
  std::int16_t& slot = input.citations[input.citationcount + 1];
  if (slot >= 0) slot = -1;
}

// Removes the entry at k of a list of count entries: the last entry moves
// into the freed slot and the last slot is cleared.
template <typename T>
void removeentry(T* list, std::int16_t& count, int k, T cleared) {
  list[k] = list[count];
  list[count] = cleared;
  --count;
}

// A single template letter after the scan reads as the rule A, P or R.
void readletterrule() {
  if (!input.rulename.empty() || input.templaterefcount < 1) return;
  if (input.templaterefcount == 1 && (input.templaterefs[1] == 'a' || input.templaterefs[1] == 'p')) {
    char letter = input.templaterefs[1];
    input.rulename = letter == 'a' ? "A" : "P";
    for (int k = 1; k <= maxtemplaterefs; ++k) input.templaterefs[k] = ' ';
    input.templaterefcount = 0;
    if (input.citations[1] == letter) {
      input.citations[1] = 0;
      --input.citationcount;
    }
    return;
  }
  int r = 0;
  for (int k = 1; k <= input.templaterefcount; ++k)
    if (input.templaterefs[k] == 'r') r = k;
  if (r == 0 || input.citationcount < 2) return;
  input.rulename = "R";
  removeentry(input.templaterefs, input.templaterefcount, r, ' ');
  for (int k = 1; k <= input.citationcount; ++k) {
    if (std::abs(input.citations[k]) == 'r') {
      removeentry(input.citations, input.citationcount, k, std::int16_t{0});
      break;
    }
  }
}

void normaliseword() {
  const std::string& w = input.rulename;
  if (w == "?VX" || w == "?V") input.rulename = "?Vx";
  else if (w == "?]X" || w == "?]") input.rulename = "?]x";
  else if (w.find("EQUIv") != std::string::npos) input.rulename = "EQUIV";
}

}  // namespace

bool standsalone(const std::string& s, int a) {
  int length = static_cast<int>(s.size());
  if (a < 1 || a > length) return false;
  bool nextfree = length == 1 || isseparator(charat(s, a + 1));
  char before = charat(s, a - 1);
  bool prevfree = isseparator(before) || before == '/';
  if (a == 1) return nextfree;
  if (a == length) return prevfree;
  return nextfree && prevfree;
}

bool isreferenceletter(const std::string& s, int a) {
  char c = charat(s, a);
  if (!standsalone(s, a)) return false;
  if (c >= 'a' && c <= 'z' && c != 'v') return true;
  if (c != 'v') return false;
  // A lone v before a rule letter or a sentence is the disjunction sign.
  int p = a;
  char next = nextnonblank(s, p);
  // Before a bracket (a metavariable's too) the sentence goes on.
  return !islogicalsign(next) && !iscapital(next) && next != 'e' && next != 'i' &&
         !isopeningbracket(next);
}

bool rulenamestarts(const std::string& s, int a) {
  char c = charat(s, a);
  if (islogicalsign(c)) {
    // A sign rule written without a slash, such as &I 3.
    int p = a;
    char letter = nextnonblank(s, p);
    if (letter != 'E' && letter != 'I' && letter != 'e' && letter != 'i') return false;
    char after = nextnonblank(s, p);
    return isdigitchar(after) || isreferenceletter(s, p);
  }
  char u = upcase(c);
  if (iscommandword(s) || std::string("ACDEHIMQT").find(u) == std::string::npos)
    return false;
  std::string w = copystr(s, a, 5);
  for (char& ch : w) ch = upcase(ch);
  // The name is looked for from position a of w, so only a name typed at
  // the start of the line is found.
  std::string part = copystr(w, a, 5);
  for (int k = firstrulenamerule; k <= numberofrules; ++k) {
    const std::string& name = rules.rulenames[k];
    if (!name.empty() && part.compare(0, name.size(), name) == 0) return true;
  }
  return false;
}

bool justificationstarts(const std::string& s, int a) {
  char c = charat(s, a);
  if (c == '/') return true;
  if (isdigitchar(c) && !iscommandword(s)) return true;
  if (isreferenceletter(s, a) && !iscommandword(s)) return true;
  return rulenamestarts(s, a);
}

void addcitation(int n) {
  if (input.citationcount < maxcitations) {
    ++input.citationcount;
    std::int16_t& slot = input.citations[input.citationcount];
    slot = static_cast<std::int16_t>(slot < 0 ? -n : n);
  } else {
    seterror("There are too many numbers in your input.  Perhaps you have extra spaces?");
    input.citationcount = maxcitations;
  }
}

void Addnumberreference(const std::string& j, int& i) {
  int value = 0;
  int end = i;
  if (readnumber(j, i, value, end)) {
    addcitation(value);
  } else {
    msg.statusword = statuserror;
    diagnose("Addnumberreference failed to convert a purported integer!");
    // A number too big to be a line number is no silent refusal: the
    // student is told the range of lines that can be cited.
    if (msg.message.empty())
      msg.message = "Lines cited must be between 1 and " + std::to_string(std::max(proof.linecount - 1, 1));
  }
  int p = end + 1;
  while (charat(j, p) == ' ') ++p;
  if (charat(j, p) == '-') {
    i = p;
    if (input.citationcount <= maxcitations - 1) markrangeend();
  } else {
    i = p - 1;
  }
}

void addtemplateref(const std::string& j, int& i) {
  char c = charat(j, i);
  ++input.templaterefcount;
  ++i;
  if (input.templaterefcount > maxtemplaterefs) {
    seterror("I found too many template line references.  Perhaps you have extra spaces?");
    input.templaterefcount = maxtemplaterefs;
    return;
  }
  input.templaterefs[input.templaterefcount] = c;
  addcitation(static_cast<unsigned char>(c));
  if (charat(j, i) == '-' && input.citationcount < maxcitations) markrangeend();
}

void parsejustification(const std::string& j) {
  bool questionmark = false;
  // A command's word is its letters uppercased: the v of SAVE or JVA is a
  // letter there, not the disjunction sign that would swallow what follows.
  const bool commandword = iscommandword(j);
  int length = static_cast<int>(j.size());
  for (int i = 1; i <= length; ++i) {
    char c = charat(j, i);
    if (isreferenceletter(j, i)) {
      addtemplateref(j, i);
    } else if (isdigitchar(c)) {
      Addnumberreference(j, i);
    } else if (questionmark && islogicalsign(c)) {
      input.rulename += tointernalsign(c);
    } else if (commandword && (islowercase(c) || iscapital(c) || isuniversal(c) || isdisjunction(c))) {
      input.rulename += commandletter(c);
    } else if (input.rulename == "EQUI" && (isdisjunction(c) || isuniversal(c))) {
      input.rulename += 'V';
    } else if (islogicalsign(c) && c != '-') {
      // A sign rule: the sign as typed and its letter, so &i gives &I. A
      // hyphen here joins no number and is skipped.
      input.rulename += c;
      int p = i;
      char next = nextnonblank(j, p);
      if (p <= length) {
        input.rulename += upcase(next);
        i = p;
      }
    } else if (c >= 'a' && c <= 'z') {
      input.rulename += upcase(c);
    } else if (iscapital(c)) {
      input.rulename += c;
    } else if (c == '?') {
      input.rulename += c;
      questionmark = true;
    }
  }
  readletterrule();
}

void parsedeleterange(const std::string& j) {
  std::size_t hyphen = j.find('-');
  std::string left = hyphen == std::string::npos ? j : j.substr(0, hyphen);
  std::string right = hyphen == std::string::npos ? std::string() : j.substr(hyphen + 1);

  int e = static_cast<int>(left.size());
  while (e >= 1 && charat(left, e) == ' ') --e;
  if (e < 1) return;
  int first = 0;
  if (isdigitchar(charat(left, e))) {
    int b = e;
    while (isdigitchar(charat(left, b - 1))) --b;
    int end = 0;
    if (!readnumber(left, b, first, end)) return;
  } else {
    first = codeat(left, e);
  }
  input.citations[1] = static_cast<std::int16_t>(first);
  input.citationcount = 1;

  int b = 1;
  while (charat(right, b) == ' ') ++b;
  if (b > static_cast<int>(right.size())) return;
  int second = 0;
  if (isdigitchar(charat(right, b))) {
    int end = 0;
    if (!readnumber(right, b, second, end)) return;
  } else {
    second = codeat(right, b);
  }
  input.citations[2] = static_cast<std::int16_t>(second);
  input.citationcount = 2;
}

void splitinput() {
  splitinput(input.inputline, msg.message, msg.statusword, input.rulename, input.sentencepart,
             input.citationcount, input.templaterefcount);
}

void splitinput(const std::string& inputline, MessageStr& message, MessageStr& statusword,
                WordStr& rulename, SentenceStr& sentencepart, std::int16_t& citationcount,
                std::int16_t& templaterefcount) {
  const std::string line = inputline;
  msg.statusword.clear();
  input.sentencepart.clear();
  input.rulename.clear();
  input.citationcount = 0;
  input.templaterefcount = 0;
  for (int k = 1; k <= maxcitations; ++k) input.citations[k] = 0;
  for (int k = 1; k <= maxtemplaterefs; ++k) input.templaterefs[k] = ' ';

  std::string j = line;
  bool refused = false;
  int length = static_cast<int>(line.size());
  int a = 1;
  while (charat(line, a) == ' ') ++a;
  for (; a <= length; ++a) {
    if (justificationstarts(line, a)) {
      if (proof.linecount < 1) {
        seterror("I was expecting a formula here, not a slash or justification.");
        refused = true;
      } else {
        msg.statusword = statusslashfound;
        j = copystr(line, a, length - a + 1);
      }
      break;
    }
    if (charat(line, a) != ' ') input.sentencepart += charat(line, a);
  }

  if (!refused) {
    parsejustification(j);
    if (copystr(input.rulename, 1, 3) == "DEL" && input.citationcount < 2) parsedeleterange(j);
    normaliseword();
  }

  message = msg.message;
  statusword = msg.statusword;
  rulename = input.rulename;
  sentencepart = input.sentencepart;
  citationcount = input.citationcount;
  templaterefcount = input.templaterefcount;
}

void splitjustification(const std::string& text, std::string& numbers, WordStr& name) {
  numbers.clear();
  name.clear();
  int length = static_cast<int>(text.size());
  int i = 1;
  while (charat(text, i) == ' ') ++i;
  if (charat(text, i) == '/') ++i;
  while (i <= length) {
    char c = charat(text, i);
    if (isreferenceletter(text, i)) {
      numbers += c;
      if (i < length) numbers += charat(text, i + 1);
      i += 2;
    } else if (isdigitchar(c)) {
      while (isdigitchar(charat(text, i))) numbers += charat(text, i++);
      if (i <= length) {
        if (isseparator(charat(text, i))) numbers += charat(text, i++);
        else numbers += ' ';
      }
    } else {
      if (c != ' ' && name.length() < 15) name += c;
      ++i;
    }
  }
}
