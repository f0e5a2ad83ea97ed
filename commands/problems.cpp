// The problem store, the problem file format and the installing of a stored
// problem as the proof on the screen.
//
// Problem files come from students and others: every line is cut to its
// field widths, every index into the store is bounded, and a file that does
// not fit stops loading with the too-big message instead of overrunning.
#include "commands/problems.h"

#include <string>

#include "config/settings.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/textfile.h"
#include "screen/display.h"
#include "screen/screener.h"

ProblemStore problemstore;

namespace {

// The rule families of the built-in sets 1..4.
const char* const setfamilies[] = {"", "SD", "SD+", "PD", "PD+"};

const char* const toobigmessage =
    "Some problems were loaded, but the file is too big to fit entirely in memory.";

bool isstarline(const std::string& line) { return charat(line, 1) == '*'; }

// The running count of problems at column 38 of message line 1, two columns
// wide, right-aligned.
void showcount(int count) {
  std::string text = std::to_string(count);
  if (text.size() < 2) text = " " + text;
  messagetext(1, 38, text, settings.okmessagecolor, false);
}

// The rule family that the stored solutions of a file not among the
// built-in sets need: "+" when a solution uses a derived or replacement rule,
// predicate logic when one uses a quantifier rule or a quantified or
// identity sentence appears.
std::string familyofstore() {
  bool plus = false;
  bool predicate = false;
  for (int j = 1; j <= problemstore.linecountofstore && j <= maxproblemlines; ++j) {
    const std::string& text = problemstore.problemtext[j];
    std::string::size_type comma = text.find(',');
    std::string sentence = text.substr(0, comma);
    for (std::size_t p = 0; p < sentence.size(); ++p) {
      char c = sentence[p];
      char after = p + 1 < sentence.size() ? sentence[p + 1] : '\0';
      if (c == '=' || ((c == 'V' || c == ']') && isvariable(after))) predicate = true;
    }
    if (comma == std::string::npos) continue;
    SolutionFields f = splitsolutionline(text);
    if (f.commas < 2) continue;
    std::string numbers;
    WordStr name;
    splitjustification(f.justification, numbers, name);
    int rule = 0;
    if (!findrule(name, rule)) continue;
    if (rule > rules.lastplainrule) plus = true;
    if ((rule >= ruleUnivE && rule <= ruleExistI) || rule == ruleQN) predicate = true;
  }
  return std::string(predicate ? "PD" : "SD") + (plus ? "+" : "");
}

// The common load of a file under the given name; builtin selects whether
// setrules comes from the set number or from the solutions.
void commonload(const std::string& filename, bool builtin) {
  emptyproblemstore();
  messagetext(1, 1, " ", settings.okmessagecolor, true);

  std::string bytes;
  if (!kit::readfile(kit::datafilepath(filename), bytes)) {
    seterror("I could not find the problems file \"" + filename + "\".  Please check your disk.");
    messagetext(1, 1, msg.message, settings.notokmessagecolor, true);
    return;
  }
  messagetext(1, 2, "Please stand by.  Loading problem # ", settings.okmessagecolor, false);
  readproblemfile(bytes);

  if (builtin && problemstore.problemset >= 1 && problemstore.problemset <= 4) {
    problemstore.setrules = setfamilies[problemstore.problemset];
  } else {
    problemstore.setrules = familyofstore();
  }
  problemstore.lastproblem = 0;
  if (failed()) return;

  // A loaded set gives the proof on the screen up: its lines leave the list
  // and the line table, and the proof area is cleared.
  resetproof();
  clearproofarea();
  messagetext(1, 1, std::to_string(problemstore.problemcount) + " problems loaded successfully. ",
              settings.okmessagecolor, true);
  problemstore.linesshown = 0;
  problemstore.currentproblem = 0;
  msg.statusword = statusrestart;
}

// The citation numbers of a justification's citation part, in order, that
// can name a numbered line.
void citednumbers(const std::string& numbers, std::uint8_t* cited) {
  int count = 0;
  int value = -1;
  auto flush = [&]() {
    if (value >= 1 && value <= maxnumberedlines && count < 5)
      cited[++count] = static_cast<std::uint8_t>(value);
    value = -1;
  };
  for (char c : numbers) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 9999) value = 9999;
    } else {
      flush();
    }
  }
  flush();
}

// A scope path that line n can stand in: each group names an earlier line
// (or n itself, for the assumption that opens it), innermost last.
bool scopeforline(const std::string& scope, int n) {
  if (!isscopepath(scope)) return false;
  int previous = 0;
  for (std::size_t p = 2; p + 1 < scope.size(); p += 2) {
    int group = (scope[p] - '0') * 10 + (scope[p + 1] - '0');
    if (group <= previous || group > n) return false;
    previous = group;
  }
  return true;
}

// Fills d from a stored solution line. The scope it got when it was made
// (the scope of the line above) stays when the stored one is not a scope
// path the line can stand in.
void fillsolutionline(LineDescriptor* d, const std::string& text) {
  SolutionFields f = splitsolutionline(text);
  d->sentence = f.sentence;
  d->justification = f.justification;
  if (f.commas >= 2 && scopeforline(f.scope, d->linenumber)) d->scope = f.scope;
  d->column = static_cast<std::uint8_t>(4 * (d->scope.length() / 2) + 6);
  d->kind = LineKind::numbered;
  d->hasdisplay = false;
  d->displaytext.clear();
  d->displaylength = 0;
  for (auto& c : d->cited) c = 0;
  d->rule = 0;
  if (d->justification == assumptionjustification) {
    d->rule = d->scope == outerscope ? ruleP : ruleA;
  } else if (!d->justification.empty()) {
    std::string numbers;
    WordStr name;
    splitjustification(d->justification, numbers, name);
    int rule = 0;
    if (findrule(name, rule)) d->rule = static_cast<std::uint8_t>(rule);
    citednumbers(numbers, d->cited);
  }
}

bool isprimary(const LineDescriptor* d) {
  return d->scope == outerscope && d->justification == assumptionjustification;
}

// Links a fresh descriptor of the given kind between d's predecessor and d
// (before) or between d and its successor (after).
LineDescriptor* linknew(LineDescriptor* d, bool before, LineKind kind, const std::string& scope) {
  LineDescriptor* n = nullptr;
  if (!newdescriptor(n) || !n) return nullptr;
  n->kind = kind;
  n->scope = scope;
  n->column = static_cast<std::uint8_t>(4 * (n->scope.length() / 2) + 6);
  if (before) {
    n->prev = d->prev;
    n->next = d;
    if (d->prev) d->prev->next = n;
    d->prev = n;
  } else {
    n->next = d->next;
    n->prev = d;
    if (d->next) d->next->prev = n;
    d->next = n;
  }
  return n;
}

// Bar lines below assumptions and spacer lines between adjacent sibling
// subderivations, as the display puts them in while lines are entered.
void addbarsandspacers() {
  for (int i = 1; i < proof.linecount; ++i) {
    LineDescriptor* d = proof.lines[i];
    if (!d) continue;
    LineDescriptor* p = d->prev;
    if (p && p->kind != LineKind::spacer && siblingscopes(d, p)) {
      LineDescriptor* s = linknew(d, true, LineKind::spacer, copystr(d->scope, 1, d->scope.length() - 2));
      if (!s) return;
      s->label = " ";
    }
    if (needsbarline(i) && !(d->next && d->next->kind == LineKind::bar)) {
      if (!linknew(d, false, LineKind::bar, d->scope)) return;
    }
  }
}

}  // namespace

void messagetext(int row, int col, const std::string& text, int colour, bool clearrest) {
  selectmessagewindow();
  kit::Rect w = kit::currentwindow();
  int width = w.x2 - w.x1 + 1;
  kit::textcolor(colour);
  if (col >= 1 && col <= width) {
    std::string shown = cut(text, static_cast<std::size_t>(width - col + 1));
    // Absolute cells, so that no byte of a file acts as a control code.
    kit::fastwrite(shown, w.y1 + row - 1, w.x1 + col - 1, kit::textattr());
    int after = col + static_cast<int>(shown.size());
    if (clearrest && after <= width) {
      kit::gotoxy(after, row);
      kit::clreol();
    }
  }
  kit::textcolor(settings.messbackgroundcolor);
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}

void resetproblemstore() { problemstore = ProblemStore(); }

void emptyproblemstore() {
  for (auto& line : problemstore.problemtext) line.clear();
  for (auto& start : problemstore.problemstart) start = 0;
  for (auto& hint : problemstore.problemhints) hint.clear();
  problemstore.problemcount = 0;
  problemstore.lastproblem = 0;
  problemstore.linecountofstore = 0;
}

std::string problemsetname(int n) { return "PROBS" + std::to_string(n) + ".KEL"; }

ProblemFileResult readproblemfile(const std::string& bytes) {
  ProblemFileResult result;
  kit::TextReader reader{bytes};
  ProblemStore& ps = problemstore;
  int count = 0;  // problems counted; -1 while a leading star block is read
  int j = 0;      // lines stored
  int i = 0;      // lines read
  int h = 0;      // hints of the block being read
  bool loading = true;
  ps.problemcount = 0;
  ps.problemstart[1] = 1;

  while (loading && !reader.atend()) {
    std::string line = reader.nextline(SentenceStr::capacity);
    ++i;
    if (isstarline(line)) {
      if (i == 1) count = -1;
      while (isstarline(line) && !reader.atend()) {
        if (charat(line, 2) != '*' && count >= 0 && h < 3) {
          ps.problemhints[3 * count + h + 1] = copystr(line, 2, static_cast<int>(HintStr::capacity));
          ++h;
        }
        line = reader.nextline(SentenceStr::capacity);
        ++i;
      }
      ++count;
      ps.problemcount = static_cast<std::int16_t>(count);
      showcount(count);
      h = 0;
      ps.problemstart[count + 1] = static_cast<std::int16_t>(j + 1);
      if (count >= maxproblems) {
        loading = false;
        result.stopped = true;
      }
    }
    if (loading && !reader.atend()) {
      if (j >= maxproblemlines) {
        // The store is full. Only a star block further on makes these lines
        // a problem that is lost; a closing run without one is no problem.
        loading = false;
        result.stopped = false;
      } else {
        ++j;
        ps.problemtext[j] = line;
      }
    }
  }
  if (!loading) {
    // Is anything left that would have been a problem?
    bool more = false;
    while (!reader.atend()) {
      if (isstarline(reader.nextline(SentenceStr::capacity))) more = true;
    }
    result.lost = more;
    if (more) result.stopped = true;
  }
  if (result.stopped) {
    seterror(toobigmessage);
    messagetext(1, 1, msg.message, settings.notokmessagecolor, true);
  }

  // Lines after the last star block belong to no problem: the store ends
  // with the last problem counted.
  int last = ps.problemstart[ps.problemcount + 1] - 1;
  if (last < 0) last = 0;
  for (int k = last + 1; k <= maxproblemlines; ++k) ps.problemtext[k].clear();
  ps.linecountofstore = static_cast<std::int16_t>(last);
  return result;
}

void loadproblemfile(const std::string& filename) { commonload(filename, false); }

void loadproblemset(int n) {
  problemstore.problemset = static_cast<std::int16_t>(n);
  commonload(problemsetname(n), true);
}

SolutionFields splitsolutionline(const std::string& text) {
  SolutionFields f;
  std::string::size_type first = text.find(',');
  if (first == std::string::npos) return f;
  f.commas = 1;
  std::string sentence = text.substr(0, first);
  todisplayform(sentence);
  f.sentence = sentence;

  std::string::size_type second = text.find(',', first + 1);
  if (second == std::string::npos) return f;
  f.commas = 2;
  std::string numbers;
  WordStr name;
  splitjustification(cut(text.substr(first + 1, second - first - 1), JustificationStr::capacity),
                     numbers, name);
  std::string rulename = name;
  if (rulename != "EQUIV") {
    for (char& c : rulename)
      if (islogicalsign(c)) c = todisplaysign(c);
  }
  f.justification = numbers + rulename;

  std::string scope = text.substr(second + 1);
  removeblanks(scope);
  f.scope = scope;
  return f;
}

bool isscopepath(const std::string& scope) {
  if (scope.size() < 2 || scope.size() % 2 != 0 || scope.size() > ScopeStr::capacity) return false;
  if (scope[0] != '0' || scope[1] != '0') return false;
  for (char c : scope)
    if (c < '0' || c > '9') return false;
  return true;
}

ProblemLines problemlines(int k) {
  const ProblemStore& ps = problemstore;
  ProblemLines span;
  span.first = ps.problemstart[k];
  span.end = ps.problemstart[k + 1];
  if (span.first < 1) span.first = 1;
  if (span.end > maxproblemlines + 1) span.end = maxproblemlines + 1;
  if (span.first < span.end) span.goal = ps.problemtext[span.first].str();
  todisplayform(span.goal);
  return span;
}

void installproblem(int k, int r) {
  ProblemStore& ps = problemstore;
  if (k < 1 || k > ps.problemcount || k > maxproblems) {
    diagnose("Problems.installproblem called for a problem that is not loaded");
    return;
  }
  if (r < 0) r = 0;
  resetproof();
  ps.hintsshown = 0;

  const ProblemLines span = problemlines(k);
  proof.goal = span.goal;

  int s = span.first + 1;
  int revealed = 0;
  bool finished = false;
  LineDescriptor* l = nullptr;
  LineDescriptor* t = nullptr;
  // A stored solution longer than the numbered lines of a proof stops at the
  // last number, which becomes the input line.
  while (revealed <= r && !finished && proof.linecount < maxnumberedlines) {
    LineDescriptor* before = l;
    ++proof.linecount;
    Makenewline(proof.linecount, l, t);
    if (!l || l == before) {
      --proof.linecount;
      break;
    }
    ps.hintsshown = 0;
    if (s >= span.end) {
      finished = true;
      ++s;
      continue;
    }
    fillsolutionline(l, ps.problemtext[s]);
    ++s;
    if (!isprimary(l)) ++revealed;
  }
  if (!l) {
    diagnose("Problems.installproblem could not make an input line");
    return;
  }

  // The last line made is the input line.
  l->sentence.clear();
  l->justification.clear();
  l->rule = 0;
  for (auto& c : l->cited) c = 0;
  l->scope = proof.linecount > 1 && proof.lines[proof.linecount - 1]
                 ? proof.lines[proof.linecount - 1]->scope
                 : ScopeStr(outerscope);
  l->column = static_cast<std::uint8_t>(4 * (l->scope.length() / 2) + 6);
  l->kind = LineKind::input;
  l->hasdisplay = false;
  l->displaytext.clear();
  l->displaylength = 0;
  if (!proof.goalline) addgoaldescriptor(l, proof.goal, proofrows);

  clearproofarea();
  addbarsandspacers();
  LineDescriptor* top = firstdescriptor();
  if (top) replacescreenrows(top, 1);
  fitrows(l);
  redrawandplace(topscreenline(l), l);
  proof.currentline = proof.goalline;
}
