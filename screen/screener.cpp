// Module Screener: the rows of the line list and scrolling.
#include "screen/screener.h"

#include <string>

#include "config/settings.h"
#include "kit/crt.h"
#include "screen/display.h"

// Assigns window rows to a linked list of lines that may be longer than the window, so rows below
// 1 or past the foot are legal and mean out of view. Edits relink the list first and then repair
// rows around the change; fitrows recomputes the whole list when a line has to be brought into
// view. Cursor moves go straight to a target that is already visible, and otherwise refit and
// redraw. The counters held here describe what has scrolled off the top, and must be kept in step
// with every scroll because scrollone and preparerow decide from them.
ScreenerCounters screener;

void resetscreener() { screener = ScreenerCounters(); }

namespace {

// Null covers both a number outside 1..linetablesize and an unfilled table entry, so callers test
// the result once.
LineDescriptor* lineat(int n) {
  if (n < 1 || n > linetablesize) return nullptr;
  return proof.lines[n];
}

LineDescriptor* inputdescriptor() { return proof.linecount > 0 ? lineat(proof.linecount) : nullptr; }

bool isbarorspacer(const LineDescriptor* d) {
  return d && (d->kind == LineKind::bar || d->kind == LineKind::spacer);
}

void setrow(LineDescriptor* d, int row) { d->screenrow = static_cast<std::int16_t>(row); }

LineDescriptor* headof(LineDescriptor* d) {
  while (d && d->prev) d = d->prev;
  return d;
}

// The tracked descriptor follows a line that moved above it.
void trackhigher(LineDescriptor*& t, LineDescriptor* d) {
  // An empty t stays empty here, which is how a caller switches tracking off; pushrowsdown differs
  // and fills an empty t itself.
  if (t && d->screenrow < t->screenrow) t = d;
}

bool linefirstontop() {
  LineDescriptor* first = lineat(1);
  return first && first->screenrow == 1;
}

// The proof shown from its start, the cursor staying on the input line.
void showfromstart(LineDescriptor*& c, const char* fault) {
  LineDescriptor* first = lineat(1);
  // The first line has nothing above it, so fitting round it keeps the head of a long list on row
  // 1 and lets the end run past the foot. The count above must then be 0, which the diagnostic
  // below checks.
  fitrows(first);
  redrawandplace(first, c);
  countabove(first);
  if (screener.linesabove != 0) diagnose(fault);
  screener.extrarows = static_cast<std::int16_t>(countextrarows(proofrows));
}

void placecursor() {
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}

}  // namespace

// On failure d keeps its old value, so callers return before touching any link or row and the list
// stays intact.
bool newdescriptor(LineDescriptor*& d) {
  LineDescriptor* fresh = allocdescriptor();
  if (!fresh) {
    seterror("You are out of memory.");
    return false;
  }
  d = fresh;
  return true;
}

void Makenewline(int n, LineDescriptor*& l, LineDescriptor*& t) {
  LineDescriptor* p = nullptr;
  LineDescriptor* q = nullptr;
  if (n > 1 && l) {
    p = l;
    q = l->next;
  } else {
    // With no line to follow, the new one goes in front of the whole list, whose head is found by
    // walking up from the goal line.
    q = headof(proof.goalline);
  }
  LineDescriptor* nd = nullptr;
  if (!newdescriptor(nd)) return;
  if (n >= 1 && n <= linetablesize) proof.lines[n] = nd;
  nd->linenumber = static_cast<std::uint8_t>(n);
  nd->label = std::to_string(n);
  if (p) {
    setrow(nd, p->screenrow + 1);
  } else {
    setrow(nd, 1);
    if (q && n != 1) diagnose("Screener.Makenewline set screenrow as 1 for linenumber <> 1");
  }
  nd->prev = p;
  nd->next = q;
  if (p) p->next = nd;
  if (q) q->prev = nd;
  // Scope comes from the table entry n - 1, not from the list predecessor, which may be a bar
  // line.
  LineDescriptor* above = lineat(n - 1);
  nd->scope = (n < 2 || !above) ? std::string(outerscope) : std::string(above->scope);
  // Two scope characters stand for one level of four columns: "00" gives 4 * 1 + 6 = 10, and
  // "0002" gives 4 * 2 + 6 = 14.
  nd->column = static_cast<std::uint8_t>(4 * (nd->scope.length() / 2) + 6);
  t = nullptr;
  // The successor is pushed just far enough to stand one row below: new line and successor both on
  // row 2 give a push of 1.
  if (nd->next && nd->screenrow >= nd->next->screenrow)
    pushrowsdown(nd->next, nd->screenrow - nd->next->screenrow + 1, t);
  l = nd;
}

void checkbarline(LineDescriptor*& d) {
  if (!d) {
    diagnose("Utils.checkbarline called with a nil line descriptor");
    return;
  }
  // An existing bar line is reused, so repeated calls do not stack bars.
  if (d->next && d->next->kind == LineKind::bar) {
    d = d->next;
    return;
  }
  LineDescriptor* b = nullptr;
  if (!newdescriptor(b)) return;
  b->kind = LineKind::bar;
  b->prev = d;
  b->next = d->next;
  if (d->next) d->next->prev = b;
  d->next = b;
  setrow(b, d->screenrow + 1);
  b->scope = d->scope;
  if (b->next) {
    // Positive when the bar lands on or below its successor: both on row 3 give 1, the rows the
    // successor must move.
    int a = b->screenrow - b->next->screenrow + 1;
    if (a > 0) {
      // A local push is enough when a gap further down absorbs it; otherwise the whole list is
      // refitted round the bar, closing gaps elsewhere.
      if (roomforbar(b->next, a)) {
        LineDescriptor* t = nullptr;
        pushrowsdown(b->next, a, t);
      } else {
        fitrows(b);
      }
    }
  }
  d = b;
}

void insertabove(LineDescriptor* d, LineDescriptor*& t) {
  LineDescriptor* nd = nullptr;
  if (!newdescriptor(nd)) return;
  if (d) {
    nd->prev = d->prev;
    nd->next = d;
    if (d->prev) d->prev->next = nd;
    d->prev = nd;
    nd->scope = d->scope;
  }
  // The links must be in place first, since the row is worked out from both neighbours.
  setlineScreenrow(nd, t);
}

void setlineScreenrow(LineDescriptor* l, LineDescriptor*& t) {
  if (!l) return;
  if (!l->prev) {
    diagnose("Template.setlineScreenrow found no sentences previous to currentline");
  } else if (l->next) {
    // If no free row lies between the neighbours, the upper one is raised by one. With neighbours
    // on rows 2 and 3, the upper goes to 1 and l takes row 2.
    if (l->prev->screenrow >= l->next->screenrow - 1) raiserows(l->prev, t);
    setrow(l, l->next->screenrow - 1);
  } else {
    setrow(l, l->prev->screenrow + 1);
  }
  trackhigher(t, l);
}

void replacescreenrows(LineDescriptor* l, int row) {
  if (!l) {
    diagnose("Template.replacescreenrows called with nil origin line");
    return;
  }
  // Rows run on without gaps, except that the goal line drops to the last row when it would
  // otherwise stand higher.
  for (LineDescriptor* d = l; d; d = d->next, ++row)
    setrow(d, (d == proof.goalline && row < proofrows) ? proofrows : row);
}

// The goal line normally keeps its row while the lines above it move. It moves along when the last
// entered line is an outer-scope assumption that is the goal line itself or has the goal's
// sentence.
void shiftrows(int delta) {
  LineDescriptor* g = proof.goalline;
  if (!g) return;
  LineDescriptor* start = g->prev;
  if (proof.linecount >= 2) {
    LineDescriptor* e = lineat(proof.linecount - 1);
    if (e && e->justification == assumptionjustification && e->scope == outerscope &&
        (e == g || e->sentence == proof.goal))
      start = g;
  }
  for (LineDescriptor* d = start; d; d = d->prev) setrow(d, d->screenrow + delta);
}

void moverowsto(LineDescriptor* d, int row) {
  if (!d) return;
  int delta = row - d->screenrow;
  for (LineDescriptor* x = headof(d); x; x = x->next) setrow(x, x->screenrow + delta);
}

void raiserows(LineDescriptor* d, LineDescriptor*& t) {
  // The climb ends at the first predecessor still strictly above, so a gap absorbs the move and
  // lines beyond it keep their rows.
  while (d) {
    setrow(d, d->screenrow - 1);
    trackhigher(t, d);
    if (!d->prev || d->prev->screenrow < d->screenrow) break;
    d = d->prev;
  }
}

void pushrowsdown(LineDescriptor* d, int n, LineDescriptor*& t) {
  while (d) {
    // The goal line is never pushed, so a line can end up on its row; fitrows separates them
    // later.
    if (d != proof.goalline) setrow(d, d->screenrow + n);
    if (!t || t->screenrow < d->screenrow) t = d;
    LineDescriptor* next = d->next;
    if (!next || next->screenrow > d->screenrow) break;
    // The next push is the remaining overlap plus one, not the original n, so gaps on the way down
    // use up part of the movement. A line pushed to row 6 over one on row 5 pushes that one by 2,
    // to row 7.
    n = d->screenrow - next->screenrow + 1;
    d = next;
  }
}

// Looks only through input and spacer lines, and a gap that ends on the last row does not count. A
// line on row 5 with its successor on row 7 has room for n = 1, because 1 < 2.
bool roomforbar(LineDescriptor* d, int n) {
  bool result = false;
  while (!result && d && d->screenrow < proofrows &&
         (d->kind == LineKind::input || d->kind == LineKind::spacer)) {
    LineDescriptor* nx = d->next;
    if (nx && nx->screenrow < proofrows) result = n < nx->screenrow - d->screenrow;
    if (!result) d = nx;
  }
  return result;
}

void checkgapsizes(int budget, int count, LineDescriptor*& t) {
  LineDescriptor* g = proof.goalline;
  if (!g) return;
  // A list longer than the window puts the goal on row count, so that with no gaps left the first
  // line stands on row 1.
  setrow(g, count > proofrows ? count : proofrows);
  trackhigher(t, g);
  // The empty rows nearest the goal line stay while the budget lasts; all
  // others above are closed, and rows out of order are put right.
  for (LineDescriptor* p = g; p->prev; p = p->prev) {
    // Each row is judged against the already corrected row below it, hence the walk upwards. With
    // budget 2, goal on 20, and lines above on 20 and 16: the first goes to 19, then the gap 19 -
    // 16 - 1 = 2 is kept and the budget is spent.
    LineDescriptor* q = p->prev;
    int gap = p->screenrow - q->screenrow - 1;
    if (gap > 0 && gap <= budget) {
      budget -= gap;
    } else if (gap > budget && gap > 0) {
      setrow(q, p->screenrow - 1 - budget);
      budget = 0;
      trackhigher(t, q);
    } else if (gap < 0) {
      setrow(q, p->screenrow - 1);
      trackhigher(t, q);
    }
  }
}

namespace {

struct Counts {
  int above = 0, below = 0, total = 0, excess = 0;
};

Counts countaround(LineDescriptor* d) {
  Counts c;
  for (LineDescriptor* x = d->prev; x; x = x->prev) ++c.above;
  for (LineDescriptor* x = d->next; x; x = x->next) ++c.below;
  c.total = c.above + c.below + 1;
  c.excess = c.total - proofrows;
  return c;
}

}  // namespace

// A list that fits spends its free rows as the gap budget. A longer one is closed up completely
// and then slid as a block: end at the foot if at most 10 lines follow d, start at the top if
// fewer than 10 precede it, else d on row 10. For 30 lines in 20 rows, the 25th has 24 above and
// excess 10, so it lands on row 24 - 10 + 1 = 15.
void fitrows(LineDescriptor* d) {
  if (!d) return;
  Counts c = countaround(d);
  LineDescriptor* t = nullptr;
  if (c.excess <= 0) {
    checkgapsizes(-c.excess, c.total, t);
    return;
  }
  checkgapsizes(0, c.total, t);
  if (c.below <= 10) {
    moverowsto(d, c.above - c.excess + 1);
  } else if (c.above < 10) {
    moverowsto(d, c.above + 1);
  } else {
    moverowsto(d, 10);
  }
}

LineDescriptor* topscreenline(LineDescriptor* d) {
  if (!d) return nullptr;
  // A line above the window cannot reach row 1 by walking up, so the search restarts from the goal
  // line.
  if (d->screenrow < 1 && proof.goalline) d = proof.goalline;
  while (d->screenrow > 1 && d->prev) d = d->prev;
  if (d->screenrow == 1) {
    countabove(d);
  } else {
    // The line where the walk stopped is still returned, and linesabove keeps its old value.
    diagnose("Utils.topscreenline failed to find line with screen row = 1");
  }
  screener.extrarows = static_cast<std::int16_t>(countextrarows(proofrows));
  return d;
}

int countextrarows(int limit) {
  LineDescriptor* in = inputdescriptor();
  LineDescriptor* d = lineat(1);
  if (!in || !d) return 0;
  while (d && d->screenrow < 1) d = d->next;
  int count = 0;
  for (; d; d = d->next) {
    if (d->screenrow > in->screenrow || d->screenrow > limit) break;
    if (isbarorspacer(d)) ++count;
  }
  return count;
}

void countabove(LineDescriptor* top) {
  LineDescriptor* d = top;
  while (d && d->screenrow > 1) d = d->prev;
  int count = 0;
  if (d) {
    // Bar lines are left out of the count, which is why scrollone adds just one even when a line
    // leaves together with its bar.
    for (LineDescriptor* x = d->prev; x; x = x->prev)
      if (x->kind == LineKind::numbered || x->kind == LineKind::templated || x->kind == LineKind::spacer) ++count;
  }
  screener.linesabove = static_cast<std::int16_t>(count);
}

namespace {

bool visible(const LineDescriptor* p) {
  if (!p) return false;
  if (p->screenrow >= 1 && p->screenrow < proofrows) return true;
  // The last row belongs to the goal line; another line standing there counts as out of view, so
  // moving to it triggers a refit.
  return p->screenrow == proofrows && p == proof.goalline;
}

// Cursor and prompt for the line the cursor has just reached.
void cursoron(LineDescriptor* c) {
  proof.cursorrow = static_cast<std::uint8_t>(c->screenrow);
  proof.cursorcolumn = static_cast<std::uint8_t>(c->column + c->displaylength);
  choosehint();
  placecursor();
  kit::textcolor(settings.messbackgroundcolor);
}

}  // namespace

bool abovevisible(LineDescriptor* d) {
  if (!d) return false;
  LineDescriptor* p = d->prev;
  while (isbarorspacer(p)) p = p->prev;
  return visible(p);
}

bool belowvisible(LineDescriptor* d) {
  if (!d) return false;
  LineDescriptor* p = d->next;
  while (isbarorspacer(p)) p = p->next;
  return visible(p);
}

void cursortoprevline(LineDescriptor*& c) {
  if (!c) return;
  LineDescriptor* x = c->prev;
  while (isbarorspacer(x)) x = x->prev;
  // With no proper line above, both c and the cursor stay put.
  if (!x) return;
  c = x;
  cursoron(c);
}

void cursortonextline(LineDescriptor*& c) {
  if (!c) return;
  LineDescriptor* x = c->next ? c->next : c;
  while (isbarorspacer(x) && x->next) x = x->next;
  c = x;
  cursoron(c);
}

void showline(LineDescriptor*& c, bool upwards) {
  while (isbarorspacer(c)) {
    LineDescriptor* x = upwards ? c->prev : c->next;
    if (!x) break;
    c = x;
  }
  if (!c) return;
  fitrows(c);
  redrawandplace(topscreenline(c), c);
}

void scrollup(LineDescriptor*& c) {
  if (proof.linecount <= 0 || !c) return;
  LineDescriptor* in = inputdescriptor();
  if (c != in) {
    if (abovevisible(c)) {
      cursortoprevline(c);
    } else if (c->prev) {
      c = c->prev;
      showline(c, true);
    }
    return;
  }
  // The input line is the upper limit for the cursor, so here Up changes the view instead of the
  // current line.
  if (linefirstontop()) return;
  showfromstart(c, "Screener.scrollup found contradictory screenoffsets.");
}

void linedown(LineDescriptor*& c) {
  if (!c || c == proof.goalline || !c->next) return;
  if (belowvisible(c)) {
    cursortonextline(c);
  } else {
    c = c->next;
    showline(c, false);
  }
}

void pageup(LineDescriptor*& c) {
  if (proof.linecount <= 0 || !c) return;
  LineDescriptor* in = inputdescriptor();
  if (c == in && linefirstontop()) return;
  // One row less than a window, 19 steps in a window of 20 rows, and never past the input line.
  for (int i = 0; i < proofrows - 1 && c != in && c->prev; ++i) c = c->prev;
  if (c == in && linefirstontop()) {
    setcurrentline(c);
  } else if (c != in) {
    // Tests whether c itself is on screen by looking up from its successor. Stepping down and back
    // up then reuses cursortoprevline, which also skips a bar line if the walk stopped on one.
    if (c->next && abovevisible(c->next)) {
      LineDescriptor* x = c->next;
      cursortoprevline(x);
      c = x;
    } else {
      showline(c, true);
    }
  } else {
    showfromstart(c, "Screener.pageup found contradictory screenoffsets.");
  }
}

void pagedown(LineDescriptor*& c) {
  if (!c) return;
  for (int i = 0; i < proofrows - 1 && c != proof.goalline && c->next; ++i) c = c->next;
  if (c->prev && belowvisible(c->prev)) {
    // The same trick mirrored: one step back, then forward onto the target, without a redraw.
    c = c->prev;
    cursortonextline(c);
  } else {
    showline(c, false);
  }
}

void preparerow() {
  placecursor();
  LineDescriptor* in = inputdescriptor();
  if (proof.cursorrow >= proofrows && in != proof.goalline &&
      proof.linecount + screener.extrarows != screener.linesabove) {
    scrollone();
    kit::textcolor(settings.messbackgroundcolor);
  }
  // The first two rows share their right end with the status corner, so blanks stop at column 66;
  // clearing to the end of the row would wipe it.
  if (proof.cursorrow < 3) {
    if (proof.cursorcolumn <= 66) kit::write(std::string(66 - proof.cursorcolumn + 1, ' '));
  } else {
    kit::clreol();
  }
  placecursor();
}

void scrollone() {
  selectproofwindow();
  // The line leaving at the top is number linesabove + 1; if it has a bar line, both rows must go
  // together or the bar would be left alone on row 1.
  if (needsbarline(screener.linesabove + 1)) {
    shiftrows(-2);
    kit::scrollup(2);
    ++screener.linesabove;
    --screener.extrarows;
    // The row freed between the line about to be drawn and the goal line
    // carries the bars of that line's scope.
    LineDescriptor* in = inputdescriptor();
    std::string scope = in ? std::string(in->scope) : std::string(outerscope);
    // Uses the cursor row from before the subtraction: with the cursor on 20, the new line goes to
    // row 18 and row 19 is filled with bars.
    fillrows(proof.cursorrow - 1, proof.cursorrow - 1, scope, scope);
    proof.cursorrow = static_cast<std::uint8_t>(proof.cursorrow - 2);
  } else {
    shiftrows(-1);
    kit::scrollup(1);
    ++screener.linesabove;
    proof.cursorrow = static_cast<std::uint8_t>(proof.cursorrow - 1);
  }
  LineDescriptor* e = proof.linecount >= 2 ? lineat(proof.linecount - 1) : nullptr;
  bool justcompleted = e && e->scope == outerscope && e->sentence == proof.goal &&
                       e->justification != assumptionjustification;
  // The goal line's text scrolled up with the rows and is drawn again, unless the line just
  // entered has proved the goal.
  if (!justcompleted) drawgoalline(proof.goal);
  // The status corner scrolled away with the rows.
  drawstatus();
  placecursor();
  kit::textcolor(settings.messbackgroundcolor);
}

void setcursor(LineDescriptor*& c) {
  selectproofwindow();
  proof.cursorrow = static_cast<std::uint8_t>(proof.linecount > 0 && c ? c->screenrow : 1);
  proof.cursorcolumn = 1;
  preparerow();
  kit::textcolor(settings.numbercolor);
  if (proof.linecount <= 0) {
    kit::write("     ");  // no problem yet: no number to show
  } else {
    // Padding keeps the number field five columns wide for one and two digits, so the bars start
    // in the same column.
    kit::write((proof.linecount <= 9 ? "  " : " ") + std::to_string(proof.linecount) + "  ");
  }
  drawbars(proof.linecount);
  kit::textcolor(settings.messbackgroundcolor);
  // The text column is taken from where drawing the bars left the cursor, and later copied to the
  // input line.
  proof.cursorcolumn = static_cast<std::uint8_t>(kit::wherex());
  kit::setcursor(kit::CursorShape::normal);
  placecursor();
  if (c && c != inputdescriptor() && c != lineat(proof.linecount + 1)) {
    setcurrentline(c);
    diagnose("Utils.setcursor called for a template line");
    return;
  }
  if (proof.linecount >= 1) {
    c = inputdescriptor();
    if (c) {
      // Preparing the row may have scrolled, so the descriptor takes the row where the cursor
      // actually ended.
      setrow(c, proof.cursorrow);
      c->column = proof.cursorcolumn;
    }
  }
}

void setcurrentline(LineDescriptor* d) {
  proof.currentline = d;
  // Without a descriptor the cursor stays where it was. The row is used as stored, so a line out
  // of view has to be fitted first.
  if (d) {
    proof.cursorcolumn = static_cast<std::uint8_t>(d->column + d->displaylength);
    proof.cursorrow = static_cast<std::uint8_t>(d->screenrow);
  }
  kit::textcolor(settings.messbackgroundcolor);
  choosehint();
  placecursor();
}
