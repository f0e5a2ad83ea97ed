// A page, as the writer lays it out, line by line:
//   (empty)  [form feed]  TITLE  Produced by KELVOR3 at ...  (empty) (empty)
//   proof lines, none of them empty  (empty) (empty)
// A proof line begins with its number column (five characters) and its scope
// bars (" |  " each), except bar lines ("     " bars " +-----"), filler and
// spacer lines (five blanks, then bars or " | "), and the goal line (" ??   |  "
// and its text). The justification stands at column 47, 52, ... 72 after the
// sentence, or right after a sentence that reaches 72.
#include "commands/savedpage.h"

#include <cstddef>

#include "commands/proofpage.h"
#include "config/settings.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/utils.h"
#include "screen/display.h"

namespace {

// A page line is never longer than this: number column, 20 bars, the display
// form of a sentence of 80 (at most three characters for each, a binary
// connective with its blanks) and a justification of 26 placed at column 72
// at the latest.
constexpr std::size_t longestpageline = 5 + 4 * 20 + 3 * 80 + 26 + 72;

std::string vertical() { return std::string(1, static_cast<char>(settings.verticalprint)); }

// The file's lines without their line ends; a printed page's overstrikes
// (backspace and the character struck over) taken out.
std::vector<std::string> filelines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else if (c == '\b') {
      if (i + 1 < bytes.size() && bytes[i + 1] != '\n' && bytes[i + 1] != '\r') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool isdigit(char c) { return c >= '0' && c <= '9'; }

bool blankline(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Empty lines and the form feed line between pages.
bool betweenpages(const std::string& s) { return s.empty() || s == "\f"; }

// Counts the scope bars " |  " from position at; the last may have lost its
// trailing blanks. Returns the position after them.
std::size_t readbars(const std::string& s, std::size_t at, int& count) {
  const std::string bar = " " + vertical() + "  ";
  count = 0;
  while (at < s.size()) {
    if (s.compare(at, bar.size(), bar) == 0) {
      at += bar.size();
      ++count;
    } else if (s.size() - at <= 3 && bar.compare(0, s.size() - at, s, at, s.size() - at) == 0 &&
               s.size() - at >= 2) {
      at = s.size();
      ++count;
    } else {
      break;
    }
  }
  return at;
}

// A printed justification: citations (digits, blanks, commas, printed
// hyphens) and a rule name or "Assumption".
bool looksjustification(const std::string& s) {
  std::size_t blank = s.find_last_of(' ');
  std::string name = blank == std::string::npos ? s : s.substr(blank + 1);
  if (name.empty()) return false;
  std::string citations = blank == std::string::npos ? std::string() : s.substr(0, blank);
  for (char c : citations)
    if (!isdigit(c) && c != ' ' && c != ',' && c != '-' &&
        static_cast<unsigned char>(c) != settings.negationprint)
      return false;
  if (name == printsigns(assumptionjustification, false)) return true;
  for (int k = 1; k <= rules.rulecount && k <= numberofrules; ++k)
    if (name == printsigns(rules.rulenames[k], false)) return true;
  return false;
}

// Splits the text behind the bars (starting at position from) into the
// sentence and the justification, by the columns the writer uses. The
// padding before a justification is two blanks or more, except behind a
// sentence that ends one column short of it; a display text has single
// blanks only, so a single blank splits only before a justification's shape.
void splittext(const std::string& s, std::size_t from, std::string& sentence,
               std::string& justification) {
  auto rest = [&s](std::size_t j) {
    std::string r = s.substr(j);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
  };
  for (std::size_t j = from + 1; j < s.size(); ++j) {
    if (s[j] == ' ' || s[j - 1] != ' ') continue;
    std::size_t e = s.find_last_not_of(' ', j - 1);
    if (e == std::string::npos || e < from) continue;
    if (static_cast<std::size_t>(justificationstart(static_cast<int>(e + 1))) != j) continue;
    if (j - e - 1 < 2 && !looksjustification(rest(j))) continue;
    sentence = s.substr(from, e + 1 - from);
    justification = rest(j);
    return;
  }
  // A sentence that reaches the last column has its justification right
  // behind it.
  const std::size_t widest = static_cast<std::size_t>(screencols) - 10;
  for (std::size_t j = widest; j < s.size(); ++j) {
    if (j <= from || s[j] == ' ' || s[j - 1] == ' ') continue;
    if (looksjustification(rest(j))) {
      sentence = s.substr(from, j - from);
      justification = rest(j);
      return;
    }
  }
  sentence = rest(from);
  justification.clear();
}

bool isbarline(const std::string& s) {
  if (s.compare(0, 5, "     ") != 0) return false;
  int count = 0;
  std::size_t at = 5;
  const std::string bar = " " + vertical() + "  ";
  while (s.compare(at, bar.size(), bar) == 0) {
    at += bar.size();
    ++count;
  }
  const std::string corner = std::string(" ") + static_cast<char>(settings.cornerprint) +
                             std::string(5, static_cast<char>(settings.horizontalprint));
  if (s.compare(at, corner.size(), corner) != 0) return false;
  return blankline(s.substr(at + corner.size()));
}

// Filler and spacer lines: five blanks, then bars, or the single " | ".
bool isemptyproofline(const std::string& s) {
  if (s.compare(0, 5, "     ") != 0 || s.size() < 5) return false;
  int count = 0;
  std::size_t at = readbars(s, 5, count);
  if (blankline(s.substr(at))) return true;
  const std::string single = " " + vertical() + " ";
  return s.compare(5, single.size(), single) == 0 && blankline(s.substr(5 + single.size()));
}

enum class Shape { goal, bar, blank, numbered, lettered, other };

struct Parsed {
  Shape shape = Shape::other;
  int number = 0;
  int bars = 0;
  std::string sentence;
  std::string justification;
};

Parsed parseline(const std::string& s) {
  Parsed p;
  if (s.size() > longestpageline) return p;
  const std::string goalhead = " ??   " + vertical();
  if (s.compare(0, goalhead.size(), goalhead) == 0) {
    std::size_t at = goalhead.size();
    if (s.compare(at, 2, "  ") == 0) at += 2;
    else if (at < s.size()) return p;
    p.shape = Shape::goal;
    p.bars = 1;
    if (at < s.size()) splittext(s, at, p.sentence, p.justification);
    return p;
  }
  if (isbarline(s)) {
    p.shape = Shape::bar;
    return p;
  }
  if (isemptyproofline(s)) {
    p.shape = Shape::blank;
    return p;
  }
  if (s.size() < 6) return p;
  const std::string column = s.substr(0, 5);
  if (column.compare(3, 2, "  ") != 0) return p;
  if (column[0] == ' ' && column[1] == ' ' && isdigit(column[2]) && column[2] != '0') {
    p.number = column[2] - '0';
    p.shape = Shape::numbered;
  } else if (column[0] == ' ' && isdigit(column[1]) && column[1] != '0' && isdigit(column[2])) {
    p.number = (column[1] - '0') * 10 + (column[2] - '0');
    p.shape = Shape::numbered;
  } else if (column[0] == ' ' && column[1] == ' ' && column[2] >= 'a' && column[2] <= 'z') {
    p.shape = Shape::lettered;
  } else {
    return p;
  }
  std::size_t at = readbars(s, 5, p.bars);
  if (p.bars == 0) {
    p.shape = Shape::other;
    return p;
  }
  if (at < s.size()) splittext(s, at, p.sentence, p.justification);
  return p;
}

// What a print sign stands for: each class whose print sign the byte is.
struct Reading {
  bool negation = false, conjunction = false, disjunction = false, conditional = false,
       biconditional = false, universal = false, existential = false, identity = false,
       leftmeta = false, rightmeta = false;
};

Reading readingof(unsigned char c) {
  Reading r;
  r.negation = c == settings.negationprint;
  r.conjunction = c == settings.conjunctionprint;
  r.disjunction = c == settings.disjunctionprint;
  r.conditional = c == settings.conditionalprint;
  r.biconditional = c == settings.biconditionalprint;
  r.universal = c == settings.universalprint;
  r.existential = c == settings.existentialprint;
  r.identity = c == settings.identityprint;
  r.leftmeta = c == settings.leftmetaprint;
  r.rightmeta = c == settings.rightmetaprint;
  return r;
}

bool isterm(char c) { return isconstant(c) || isvariable(c); }

}  // namespace

bool SavedLine::assumption() const { return justification == assumptionjustification; }

bool isproductionline(const std::string& s) {
  const std::string head = "Produced by KELVOR3 at ";
  // HH:MM on MM/DD/YY
  const std::string shape = "99:99 on 99/99/99";
  if (s.size() != head.size() + shape.size() || s.compare(0, head.size(), head) != 0) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    char c = s[head.size() + i];
    if (shape[i] == '9' ? !isdigit(c) : c != shape[i]) return false;
  }
  return true;
}

std::string typedsentence(const std::string& printed) {
  std::string s = printed;
  removeblanks(s);
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const Reading r = readingof(c);
    const char before = i > 0 ? s[i - 1] : '\0';
    const char after = i + 1 < s.size() ? s[i + 1] : '\0';
    char sign = static_cast<char>(c);
    if (r.identity && r.biconditional) {
      // A biconditional joins sentences, an identity terms: a term stands on
      // both sides of an identity and never to the right of a biconditional.
      sign = isterm(before) && isterm(after) ? '=' : '<';
    } else if (r.negation) {
      sign = '-';
    } else if (r.conjunction) {
      sign = '&';
    } else if (r.disjunction) {
      sign = 'v';
    } else if (r.conditional) {
      sign = '>';
    } else if (r.biconditional) {
      sign = '<';
    } else if (r.universal) {
      sign = 'V';
    } else if (r.existential) {
      sign = ']';
    } else if (r.identity) {
      sign = '=';
    } else if (r.leftmeta) {
      out += static_cast<char>(settings.leftmetasign);
      continue;
    } else if (r.rightmeta) {
      out += static_cast<char>(settings.rightmetasign);
      continue;
    } else {
      out += static_cast<char>(c);
      continue;
    }
    out += todisplaysign(sign);
  }
  return out;
}

std::string typedjustification(const std::string& printed) {
  std::string s = printed;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t blank = s.find_last_of(' ');
  std::string name = blank == std::string::npos ? s : s.substr(blank + 1);
  std::string citations = blank == std::string::npos ? std::string() : s.substr(0, blank + 1);
  for (char& c : citations)
    if (static_cast<unsigned char>(c) == settings.negationprint) c = '-';
  if (name == printsigns(assumptionjustification, false)) return citations + assumptionjustification;
  for (int k = 1; k <= rules.rulecount && k <= numberofrules; ++k)
    if (name == printsigns(rules.rulenames[k], false)) return citations + rules.rulenames[k].str();
  // No rule prints so: the name stands as printed, for the checker to refuse.
  return citations + name;
}

std::vector<SavedPage> readsavedpages(const std::string& bytes, int* leading) {
  const std::vector<std::string> lines = filelines(bytes);
  const std::size_t n = lines.size();
  std::vector<std::size_t> anchors;
  for (std::size_t i = 0; i < n; ++i)
    if (isproductionline(lines[i])) anchors.push_back(i);

  if (leading) {
    *leading = 0;
    const std::size_t start = anchors.empty() ? 0 : (anchors[0] >= 1 ? anchors[0] - 1 : 0);
    for (std::size_t i = 0; i < start && *leading == 0; ++i)
      if (!betweenpages(lines[i])) *leading = static_cast<int>(i) + 1;
  }
  std::vector<SavedPage> pages;
  for (std::size_t p = 0; p < anchors.size(); ++p) {
    SavedPage page;
    const std::size_t anchor = anchors[p];
    page.fileline = static_cast<int>(anchor) + 1;
    if (anchor > 0) page.title = lines[anchor - 1];
    auto unreadable = [&page](std::size_t i) {
      if (page.unreadable == 0) page.unreadable = static_cast<int>(i) + 1;
    };
    // The page ends where the next one's title stands.
    const std::size_t limit = p + 1 < anchors.size() ? anchors[p + 1] - 1 : n;

    // Two empty lines stand between the production line and the proof.
    std::size_t i = anchor + 1;
    std::size_t skipped = 0;
    for (; i < limit && lines[i].empty(); ++i) ++skipped;
    bool metgoal = false;
    for (; i < limit && !lines[i].empty(); ++i) {
      const Parsed parsed = metgoal ? Parsed() : parseline(lines[i]);
      switch (parsed.shape) {
        case Shape::goal:
          metgoal = true;
          page.hasgoal = true;
          page.goal = typedsentence(parsed.sentence);
          break;
        case Shape::numbered: {
          SavedLine line;
          line.fileline = static_cast<int>(i) + 1;
          line.number = parsed.number;
          line.bars = parsed.bars;
          line.sentence = typedsentence(parsed.sentence);
          line.justification = typedjustification(parsed.justification);
          page.lines.push_back(line);
          break;
        }
        case Shape::bar:
        case Shape::blank:
        case Shape::lettered:
          break;
        case Shape::other:
          unreadable(i);
          break;
      }
    }
    // A page without a proof has its four empty lines together.
    std::size_t trailing = page.lines.empty() && !page.hasgoal && skipped > 2 ? skipped - 2 : 0;
    for (; i < limit; ++i) {
      if (lines[i].empty()) ++trailing;
      else if (!betweenpages(lines[i])) unreadable(i);
    }
    // A page ends with two empty lines: without them the file stops inside
    // the page (and a page that has lost its goal line would look finished).
    if (trailing < 2) page.truncated = true;

    // The input line of an unfinished page: its last numbered line when that
    // has no justification.
    if (page.hasgoal && !page.lines.empty() && page.lines.back().justification.empty())
      page.lines.pop_back();
    pages.push_back(page);
  }
  return pages;
}
