// The proof display: where everything stands on the screen and how each kind
// of line is drawn.
#include "screen/display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/problems.h"
#include "config/settings.h"
#include "core/utils.h"
#include "screen/screener.h"

// Shared drawing state: the characters of the frame, and whether the status corner is on the
// screen at present.
ScreenGeometry geometry;

const char* const standardprompt =
    "Enter a sentence, a slash, and a justification.  F1 = Help, F10 = Menus.";

namespace {

// Four cells: a blank, the vertical line of the PC character set and two blanks. The column
// arithmetic for spacer lines counts on this width.
const std::string scopebar = std::string(" ") + static_cast<char>(179) + "  ";

std::string bars(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += scopebar;
  return s;
}

// Scope bars shown for a scope: one per two characters, at least one.
int barcount(const std::string& scope) {
  // A six-character scope gives 3 bars; an empty one still gives 1, so the outermost bar is never
  // missing.
  int d = static_cast<int>(scope.size()) / 2;
  return d < 1 ? 1 : d;
}

void colour(int c) { kit::textcolor(c); }

int windowwidth() {
  kit::Rect w = kit::currentwindow();
  return w.x2 - w.x1 + 1;
}

int windowheight() {
  kit::Rect w = kit::currentwindow();
  return w.y2 - w.y1 + 1;
}

void put(const std::string& text) { putclipped(text); }

}  // namespace

// Nothing may wrap onto the next row, and on the window's last row the last
// cell stays unwritten, because writing it would scroll the window.
void putclipped(const std::string& text) {
  // In a window 78 wide with the cursor at column 75, room is 78 - 75 + 1 = 4 cells, or 3 on the
  // last row.
  int room = windowwidth() - kit::wherex() + 1;
  if (kit::wherey() == windowheight()) room -= 1;
  if (room <= 0) return;
  if (static_cast<int>(text.size()) <= room) {
    kit::write(text);
  } else {
    kit::write(text.substr(0, static_cast<std::size_t>(room)));
  }
}

namespace {

void cursorback() { kit::gotoxy(proof.cursorcolumn, proof.cursorrow); }

// The number column for a line number or a template letter code.
std::string numbertext(int n) {
  if (n >= 1 && n <= 9) return "  " + std::to_string(n) + "  ";
  if (n >= 10 && n <= 96) return " " + std::to_string(n) + "  ";
  if (n >= 97 && n <= 122) return std::string("  ") + static_cast<char>(n) + "  ";
  return "     ";
}

bool primaryoutermost(const LineDescriptor* d) {
  return d && d->justification == assumptionjustification && d->scope == outerscope;
}

LineDescriptor* lineat(int n) {
  // The range check lets callers ask for a neighbour such as n + 1 or n - 1 without testing the
  // table's ends; they get a null pointer there and must test for it.
  if (n < 1 || n > linetablesize) return nullptr;
  return proof.lines[n];
}

LineDescriptor* inputdescriptor() { return proof.linecount > 0 ? lineat(proof.linecount) : nullptr; }

bool onproofrow(const LineDescriptor* d) {
  return d && d->screenrow >= 1 && d->screenrow <= proofrows;
}

// The last proof row belongs to the goal line unless the last entered line is
// a primary assumption of the outermost level that is the goal line itself or
// has the goal's sentence.
bool goalkeepsownrow() {
  if (proof.linecount < 2) return false;
  // linecount is the number of the open input line, so the line entered last is one below it.
  LineDescriptor* e = lineat(proof.linecount - 1);
  return primaryoutermost(e) && (e == proof.goalline || e->sentence == proof.goal);
}

}  // namespace

void resetgeometry() { geometry = ScreenGeometry(); }

std::string templatehint() {
  // Codes 24 and 25 are the up and down arrows of the PC character set.
  return std::string(1, static_cast<char>(24)) + static_cast<char>(25) + " PgUp PgDn move.  " +
         "/<rule>, /<j><rule> make templates.  Home (twice) adds line";
}

// On an 80 by 25 screen the messages take rows 24 and 25. The framed proof window covers columns 2
// to 79 and rows 3 to 22, which is 20 rows; unframed it covers columns 2 to 80 and rows 2 to 23,
// which is 22. The other drawing code reads these variables, so this has to run after a change of
// font or frame and before anything is drawn again.
void setwindows(bool framed) {
  screencols = kit::screencols();
  screenrows = kit::screenrows();
  messagewindow = kit::Rect{1, screenrows - 1, screencols, screenrows};
  if (framed) {
    proofwindow = kit::Rect{2, 3, screencols - 1, screenrows - 3};
  } else {
    proofwindow = kit::Rect{2, 2, screencols, screenrows - 2};
  }
  proofrows = proofwindow.y2 - proofwindow.y1 + 1;
  geometry.framechars = kit::FrameChars();
}

void selectproofwindow() {
  kit::window(proofwindow.x1, proofwindow.y1, proofwindow.x2, proofwindow.y2);
}

void selectmessagewindow() {
  kit::window(messagewindow.x1, messagewindow.y1, messagewindow.x2, messagewindow.y2);
}

void drawframe() {
  // The frame lies one cell outside the window on every side, so clearing the window leaves it
  // standing.
  kit::frame(proofwindow.x1 - 1, proofwindow.y1 - 1, proofwindow.x2 + 1, proofwindow.y2 + 1,
             settings.framecolor, geometry.framechars);
}

void clearproofarea() {
  // With no proof line on the screen there are no spacer or bar rows to count, and none scrolled
  // off above.
  screener.extrarows = 0;
  screener.linesabove = 0;
  if (settings.framing) drawframe();
  selectproofwindow();
  kit::clrscr();
  // The clearing has erased the corner; a flag left true would make cleartoend bring it back.
  geometry.statusshown = false;
  colour(settings.linecolor);
  for (int row = 1; row <= proofrows; ++row) {
    kit::gotoxy(1, row);
    // Six blanks put the line in column 7, where the first scope bar falls after the five-cell
    // number column.
    put(std::string(6, ' ') + static_cast<char>(179));
  }
  showprompt();
  colour(settings.messbackgroundcolor);
}

constexpr int statuswidth = 11;

void drawstatus() {
  selectproofwindow();
  std::uint8_t saved = kit::textattr();
  // Written by absolute writes: the text of row 2 may fill the row up to the
  // window's edge, where writing at the cursor would wrap onto row 3.
  // The corner has its own columns only, as wide as its longest text ("New
  // problem", "PD+ Pro #55"): both rows are written that wide, so that a
  // shorter text (or a row scrolled up into the corner) leaves nothing
  // behind, and no column beyond them is blanked.
  const int column = proofwindow.x1 + 68 - 1;
  // The corner starts at screen column 69. On 80 columns both layouts leave at least 11 cells
  // there, so the full width is used; the outer max keeps room from going negative, which would
  // break the substr calls.
  const int room = std::max(0, std::min(proofwindow.x2 - column + 1, statuswidth));
  colour(15);
  kit::fastwrite(std::string("KELVOR3" + std::string(statuswidth - 7, ' ')).substr(0, static_cast<std::size_t>(room)),
                 proofwindow.y1, column, kit::textattr());
  std::string text = "New problem";
  if (problemstore.currentproblem != 0) {
    switch (problemstore.problemset) {
      case 1: text = "SD Pro #"; break;
      case 2: text = "SD+ Pro #"; break;
      case 3: text = "PD Pro #"; break;
      case 4: text = "PD+ Pro #"; break;
      default: text = "Your #"; break;
    }
    text += std::to_string(problemstore.lastproblem);
  }
  // "SD Pro #5" has 9 characters and gets 2 blanks, which wipe the end of a longer earlier text.
  if (static_cast<int>(text.size()) < room) text += std::string(room - text.size(), ' ');
  colour(settings.sentencecolor);
  kit::fastwrite(text.substr(0, static_cast<std::size_t>(room)), proofwindow.y1 + 1, column,
                 kit::textattr());
  // Callers may be in the middle of writing in a colour of their own, so the attribute is put back
  // before the cursor.
  kit::textattr(saved);
  geometry.statusshown = true;
  cursorback();
}

void drawnumberarea(LineDescriptor* d) {
  if (!d) return;
  colour(settings.numbercolor);
  // An input line that is not the current one shows no number. Otherwise a label wins over the
  // line number, and the padding keeps one- and two-character labels at five cells.
  if (d->kind == LineKind::input && d != proof.currentline) {
    put("     ");
  } else if (!d->label.empty()) {
    if (d->label.length() == 1) {
      put("  " + d->label + "  ");
    } else {
      put(" " + d->label + "  ");
    }
  } else {
    int n = d->linenumber;
    put(numbertext(n));
    // The letter is stored as the label, so the next drawing takes the label branch and no longer
    // depends on the number.
    if (n >= 97 && n <= 122) d->label = static_cast<char>(n);
  }
  colour(settings.linecolor);
  put(bars(barcount(d->scope)));
}

void drawbars(int n) {
  colour(settings.linecolor);
  LineDescriptor* d = lineat(n);
  put(bars(d ? barcount(d->scope) : 1));
}

namespace {

void barlinefor(const std::string& scope) {
  colour(settings.linecolor);
  int d = static_cast<int>(scope.size()) / 2;
  std::string text = "     ";
  // One bar fewer than the depth, because the tee takes the innermost bar's place. A scope of four
  // characters gives one bar, then the tee and five dashes.
  if (d > 1) text += bars(d - 1);
  text += std::string(" ") + static_cast<char>(195) + std::string(5, static_cast<char>(196));
  put(text);
}

}  // namespace

void drawbarline(LineDescriptor* d) {
  barlinefor(d ? std::string(d->scope) : std::string(outerscope));
  kit::clreol();
}

void drawbarlineof(int n) {
  LineDescriptor* d = lineat(n);
  barlinefor(d ? std::string(d->scope) : std::string(outerscope));
}

void drawnumberedline(int n, int row) {
  kit::gotoxy(1, row);
  kit::clreol();
  kit::gotoxy(1, row);
  LineDescriptor* d = lineat(n);
  // A line without a sentence, such as a fresh input line, shows only its bars; its row and column
  // fields are left as they were.
  if (!d || d->sentence.empty()) {
    colour(settings.numbercolor);
    put("     ");
    drawbars(n);
    return;
  }
  colour(settings.numbercolor);
  put(numbertext(n));
  drawbars(n);
  // The display text is made once and reused by later drawings, so code that changes the sentence
  // has to renew the display text too.
  if (!d->hasdisplay) {
    setdisplaytext(d, displayform(d->sentence));
    d->kind = LineKind::numbered;
  }
  d->screenrow = static_cast<std::int16_t>(row);
  // Read from the cursor after the bars are written, so it is right at any depth. The editor's
  // cursor and the justification's place are both worked out from it.
  d->column = static_cast<std::uint8_t>(kit::wherex());
  colour(settings.sentencecolor);
  put(d->displaytext);
  placejustification(row, d->column + static_cast<int>(d->displaytext.size()), d->justification);
}

void drawline(LineDescriptor* d) {
  if (!d) return;
  kit::gotoxy(1, d->screenrow);
  drawnumberarea(d);
  std::string text = d->hasdisplay ? d->displaytext : spacedform(d->sentence);
  // With no text the function ends before clearing, so whatever stood to the right of the bars
  // stays.
  if (text.empty()) return;
  if (!d->hasdisplay || d->displaytext != text) setdisplaytext(d, text);
  d->column = static_cast<std::uint8_t>(kit::wherex());
  colour(settings.sentencecolor);
  put(text);
  kit::clreol();
  placejustification(d->screenrow, d->column + static_cast<int>(text.size()), d->justification);
  // The row's clearing took the status corner with it.
  if (d->screenrow == 1 || d->screenrow == 2) drawstatus();
}

void drawgoalline(const std::string& g) {
  selectproofwindow();
  // The goal's descriptor is made at the first drawing; if that yields none, the check below gives
  // up without drawing.
  if (!proof.goalline) addgoaldescriptor(nullptr, g, proofrows);
  LineDescriptor* goal = proof.goalline;
  if (!goal) return;
  if (!goal->hasdisplay) {
    goal->sentence = g;
    setdisplaytext(goal, displayform(g));
  }
  std::string text = goal->displaytext;
  if (text.empty()) return;
  int row = proofrows;
  // The goal goes to the last proof row unless it already stands higher and the last entered line
  // lets it stay there.
  if (goal->screenrow < proofrows && goalkeepsownrow()) row = goal->screenrow;
  kit::gotoxy(1, row);
  colour(settings.linecolor);
  if (goal->linenumber != 0) {
    drawnumberarea(goal);
  } else {
    put(" ??  " + scopebar);
  }
  colour(settings.sentencecolor);
  goal->column = static_cast<std::uint8_t>(kit::wherex());
  put(text);
  kit::clreol();
  if (!goal->justification.empty())
    placejustification(row, goal->column + static_cast<int>(text.size()), goal->justification);
  // Drawing the goal also forgets the last command, so a caller that still needs it has to read it
  // first.
  input.lastcommand.clear();
}

// Justifications line up in one column while the sentence ends left of it. Otherwise the column
// moves right in steps of 5 until it passes x or comes within 10 of the screen's width: for x
// seven past the standard column, the first step falls short and the second fits. The width limit
// also ends the loop for very large x.
int justificationcol(int x) {
  if (x < justificationcolumn) return justificationcolumn;
  int c = justificationcolumn;
  do {
    c += 5;
  } while (!(c >= screencols - 10 || c > x));
  return c;
}

void placejustification(int row, int x, const std::string& text) {
  kit::gotoxy(justificationcol(x), row);
  colour(settings.justifycolor);
  put(text);
}

// Fills the rows between two lines with the bars both share. Equal scopes keep their full depth
// and unequal lengths take the shallower one. Two different scopes of equal length are separate
// subderivations, so the innermost bar is dropped: with six characters each, 2 bars remain.
void fillrows(int first, int last, const std::string& upper, const std::string& lower) {
  if (last > proofrows) last = proofrows;
  colour(settings.linecolor);
  int count;
  if (upper.size() < 2 || lower.size() < 2) {
    count = 1;
  } else if (upper == lower) {
    count = static_cast<int>(upper.size()) / 2;
  } else if (upper.size() != lower.size()) {
    count = static_cast<int>(std::min(upper.size(), lower.size())) / 2;
  } else {
    count = static_cast<int>(upper.size()) / 2 - 1;
  }
  std::string text = "     " + bars(count);
  for (int row = first < 1 ? 1 : first; row <= last; ++row) {
    kit::gotoxy(1, row);
    put(text);
    kit::clreol();
  }
}

bool needsbarline(int i) {
  if (i < 1 || i > proof.linecount) return false;
  LineDescriptor* d = lineat(i);
  if (!d || d->justification != assumptionjustification) return false;
  return i + 1 == proof.linecount || !primaryoutermost(lineat(i + 1));
}

// A first below 1 means a fresh screen with the goal drawn before the lines. limit is exclusive
// and cuts the range short. l receives the last line reached and is left untouched when there is
// none, so callers should set it beforehand.
void drawlines(const std::string& g, int first, int last, int limit, LineDescriptor*& l) {
  if (first < 1) {
    clearproofarea();
    drawgoalline(g);
    if (last == 0) {
      drawstatus();
      return;
    }
    first = 1;
  }
  selectproofwindow();
  for (int i = first; i <= last; ++i) {
    if (i > limit - 1) {
      drawstatus();
      return;
    }
    LineDescriptor* d = lineat(i);
    if (!d) continue;
    l = d;
    if (primaryoutermost(d) && screener.extrarows > 0) --screener.extrarows;
    proof.cursorrow = static_cast<std::uint8_t>(d->screenrow);
    LineDescriptor* p = d->prev;
    // A spacer made by an earlier drawing is drawn again, not added a second time.
    if (p && p->kind == LineKind::spacer) {
      kit::gotoxy(1, p->screenrow);
      drawnumberarea(p);
      kit::clreol();
    } else if (p && siblingscopes(d, p)) {
      // A subderivation directly below a sibling one: a spacer line between.
      LineDescriptor* s = nullptr;
      // When no descriptor can be had, the line is still drawn, only without the blank row above
      // it.
      if (newdescriptor(s)) {
        s->prev = p;
        s->next = d;
        p->next = s;
        d->prev = s;
        std::string scope = d->scope;
        // The spacer belongs to the parent level, so the last two characters, the innermost level,
        // are cut off.
        s->scope = scope.substr(0, scope.size() - 2);
        // A blank but non-empty label makes drawnumberarea write blanks instead of looking at the
        // line number.
        s->label = " ";
        s->kind = LineKind::spacer;
        // Five cells of number column and four for each bar, plus one: a scope of four characters
        // gives 4 * 2 + 6 = 14.
        s->column = static_cast<std::uint8_t>(4 * (s->scope.length() / 2) + 6);
        // The spacer takes over the row of d; d and the lines after it are then renumbered from
        // one row lower.
        s->screenrow = d->screenrow;
        kit::gotoxy(1, s->screenrow);
        drawnumberarea(s);
        kit::clreol();
        ++screener.extrarows;
        proof.cursorrow = static_cast<std::uint8_t>(proof.cursorrow + 1);
        replacescreenrows(d, proof.cursorrow);
      }
    }
    proof.cursorcolumn = 1;
    preparerow();
    drawnumberedline(i, proof.cursorrow);
    if (needsbarline(i)) {
      proof.cursorrow = static_cast<std::uint8_t>(d->screenrow + 1);
      proof.cursorcolumn = 1;
      preparerow();
      drawbarlineof(i);
      checkbarline(l);
      ++screener.extrarows;
    }
  }
  drawstatus();
}

void drawbykind(LineDescriptor* d) {
  if (!d) return;
  kit::gotoxy(1, d->screenrow);
  switch (d->kind) {
    case LineKind::bar:
      drawbarline(d);
      break;
    case LineKind::numbered:
      drawnumberedline(d->linenumber, d->screenrow);
      break;
    case LineKind::templated:
    case LineKind::goal:
      drawline(d);
      break;
    default: {
      drawnumberarea(d);
      int x = kit::wherex();
      int length = 0;
      if (!d->sentence.empty()) {
        // The sentence itself is replaced by its spaced form, and the length is stored with it,
        // because redrawandplace puts the cursor at column plus length.
        d->sentence = spacedform(d->sentence);
        d->displaylength = static_cast<std::uint8_t>(d->sentence.length());
        colour(settings.sentencecolor);
        put(d->sentence);
        length = d->sentence.length();
      } else if (d->hasdisplay) {
        colour(settings.sentencecolor);
        put(d->displaytext);
        length = static_cast<int>(d->displaytext.size());
      }
      if (!d->justification.empty()) placejustification(d->screenrow, x + length, d->justification);
      break;
    }
  }
  LineDescriptor* n = d->next;
  // Rows skipped between two lines would keep old contents; for lines on rows 5 and 8, rows 6 and
  // 7 get bars.
  if (n && n->screenrow != d->screenrow + 1)
    fillrows(d->screenrow + 1, n->screenrow - 1, d->scope, n->scope);
}

// Draws from start through stop, both included, or to the end of the list when stop is null or not
// met. Lines above the window are passed over, and a repaint that began on row 1 or 2 restores the
// status corner its clearing removed.
void redrawfrom(LineDescriptor* start, LineDescriptor* stop) {
  selectproofwindow();
  LineDescriptor* d = start;
  while (d && d->screenrow < 1) d = d->next;
  while (d) {
    // The last proof row is reserved for the goal line, so another line there or below ends the
    // loop.
    if (d->screenrow >= proofrows && d != proof.goalline) break;
    if (onproofrow(d)) {
      kit::gotoxy(1, d->screenrow);
      kit::clreol();
      drawbykind(d);
    }
    if (d == stop) break;
    d = d->next;
  }
  if (start && (start->screenrow == 1 || start->screenrow == 2)) drawstatus();
}

void redrawscreen(LineDescriptor* top) {
  selectproofwindow();
  kit::clrscr();
  LineDescriptor* d = top;
  while (d && d->screenrow < 1) d = d->next;
  LineDescriptor* last = nullptr;
  while (d && d->screenrow <= proofrows) {
    drawbykind(d);
    last = d;
    d = d->next;
  }
  // Below the last visible line the bars run down to the bottom at the outermost depth, as if an
  // outer line followed.
  if (last && last->screenrow < proofrows) {
    fillrows(last->screenrow + 1, proofrows, last->scope, outerscope);
  } else if (!last) {
    fillrows(1, proofrows, outerscope, outerscope);
  }
  drawstatus();
  // The goal line stands out of view below when another line has the last
  // row; drawing it there would show the goal's text on that line.
  if (last != proof.goalline && (!last || last->screenrow < proofrows)) drawgoalline(proof.goal);
}

void redrawandplace(LineDescriptor* top, LineDescriptor* c) {
  if (!top || !c) {
    clearproofarea();
    // Without a line to stand on, the cursor goes where an outermost sentence begins: five number
    // cells and one four-cell bar put it at column 10.
    proof.cursorrow = static_cast<std::uint8_t>(proofrows);
    proof.cursorcolumn = 10;
  } else {
    // Hidden so that it does not jump about during the repaint; choosehint below sets a visible
    // shape again.
    kit::setcursor(kit::CursorShape::hidden);
    redrawscreen(top);
    if (c->screenrow < 1) {
      // When the wanted line has scrolled off the top, the cursor moves to the first visible line
      // that can hold text, or the last in the list.
      while (c->next && (c->screenrow < 1 || c->kind == LineKind::bar || c->kind == LineKind::spacer))
        c = c->next;
    }
    proof.cursorrow = static_cast<std::uint8_t>(c->screenrow);
    proof.cursorcolumn = static_cast<std::uint8_t>(c->column + c->displaylength);
  }
  choosehint();
  selectproofwindow();
  cursorback();
  colour(settings.messbackgroundcolor);
}

void showprompt() {
  selectmessagewindow();
  kit::gotoxy(1, 2);
  colour(settings.okmessagecolor);
  put(standardprompt);
  kit::clreol();
  selectproofwindow();
  cursorback();
}

void showinputprompt() {
  selectmessagewindow();
  kit::gotoxy(1, 2);
  colour(settings.messbackgroundcolor);
  put(standardprompt);
  kit::clreol();
  selectproofwindow();
  LineDescriptor* in = inputdescriptor();
  if (onproofrow(in)) {
    std::uint8_t saved = kit::textattr();
    kit::gotoxy(2, in->screenrow);
    colour(settings.numbercolor);
    // The leading blank puts a single digit in column 3, the same place numbertext gives it.
    put((proof.linecount < 10 ? " " : "") + std::to_string(proof.linecount));
    kit::textattr(saved);
  }
  cursorback();
}

void showtemplatehint() {
  selectmessagewindow();
  kit::gotoxy(1, 2);
  colour(settings.messbackgroundcolor);
  put(templatehint());
  kit::clreol();
  selectproofwindow();
  LineDescriptor* in = inputdescriptor();
  if (onproofrow(in)) {
    kit::gotoxy(2, in->screenrow);
    // The input line's number is blanked while the cursor is among the template lines;
    // showinputprompt writes it again.
    put("  ");
  }
  cursorback();
}

void choosehint() {
  LineDescriptor* in = inputdescriptor();
  // Template lines stand below the input line, so a cursor under that line's row means a template
  // is being edited. The hint and the cursor shape change together.
  if (proof.linecount != 0 && in && in->screenrow < proof.cursorrow) {
    showtemplatehint();
    kit::setcursor(kit::CursorShape::block);
  } else {
    showinputprompt();
    kit::setcursor(kit::CursorShape::normal);
  }
}

void clearmessagerow(int row) {
  std::uint8_t saved = kit::textattr();
  selectmessagewindow();
  kit::gotoxy(1, row);
  kit::clreol();
  kit::textattr(saved);
  selectproofwindow();
  cursorback();
}

void clearmessages() {
  clearmessagerow(1);
  clearmessagerow(2);
}

void showquestion(const std::string& question) {
  selectmessagewindow();
  kit::gotoxy(1, 1);
  kit::textcolor(settings.okmessagecolor);
  putclipped(question);
}

void showmessage(const std::string& text, bool error) {
  // Ten ticks last about 549 milliseconds; the buzz sounds before the text is written.
  if (error) tone(37, 10);
  selectmessagewindow();
  kit::gotoxy(1, 1);
  colour(error ? settings.notokmessagecolor : settings.okmessagecolor);
  put(text);
  kit::clreol();
  colour(settings.messbackgroundcolor);
  selectproofwindow();
  cursorback();
}

// On rows 1 and 2 a field may run under the status corner, so the whole rest
// of the row is cleared, and the corner, when it is shown and the text left
// of the cursor does not reach into it, is written again: text deleted there
// leaves nothing behind.
void cleartoend() {
  int x = kit::wherex();
  int y = kit::wherey();
  kit::clreol();
  // Comparing the top rows tells whether the proof window is the selected one. The corner begins
  // at window column 68, so a cursor at or left of 68 has no text under it.
  if (kit::currentwindow().y1 == proofwindow.y1 && y < 3 && geometry.statusshown && x <= 68)
    drawstatus();
  // drawstatus leaves the cursor at the proof's recorded position, so the caller's own is restored
  // here.
  kit::gotoxy(x, y);
}

namespace {

// After the frame or the row count changed: rows fitted round the current
// line and everything redrawn.
void refitandredraw() {
  // Rows have to be assigned before topscreenline is asked, since which line is at the top depends
  // on them.
  fitrows(proof.currentline);
  redrawandplace(topscreenline(proof.currentline), proof.currentline);
  setcurrentline(proof.currentline);
}

}  // namespace

void frameon() {
  if (settings.framing) return;
  settings.framing = 1;
  // The old unframed window is cleared while its coordinates still hold; setwindows then replaces
  // them with the smaller framed ones.
  selectproofwindow();
  kit::clrscr();
  setwindows(true);
  drawframe();
  refitandredraw();
}

void frameoff() {
  if (!settings.framing) return;
  settings.framing = 0;
  kit::window(1, 1, screencols, 1);
  kit::clrscr();
  // Widened by one cell on each side to take the frame as well. This must come before setwindows,
  // after which the old frame's position is lost.
  kit::window(proofwindow.x1 - 1, proofwindow.y1 - 1, proofwindow.x2 + 1, proofwindow.y2 + 1);
  kit::clrscr();
  setwindows(false);
  refitandredraw();
}

void togglerows() {
  if (kit::adapter() != kit::Adapter::ega && kit::adapter() != kit::Adapter::vga) {
    seterror("Sorry, that command only works on systems with enhanced graphics adapters.");
    return;
  }
  // A terminal shows the larger mode only when it has the rows for it.
  if (!settings.smallfont && kit::displayrows() < kit::font8x8rows()) {
    seterror("Sorry, zooming needs a terminal of at least " + std::to_string(kit::font8x8rows()) +
             " rows; this one has " + std::to_string(kit::displayrows()) + ".");
    return;
  }
  settings.smallfont = settings.smallfont ? 0 : 1;
  clearmessages();
  // The old area, with its frame if there is one, is cleared first, because the font change alters
  // the row count and setwindows then moves the windows.
  if (settings.framing) {
    kit::window(proofwindow.x1 - 1, proofwindow.y1 - 1, proofwindow.x2 + 1, proofwindow.y2 + 1);
  } else {
    selectproofwindow();
  }
  kit::clrscr();
  kit::setfont8x8(settings.smallfont != 0);
  // Reads the screen size afresh, so it has to follow the font change.
  setwindows(settings.framing != 0);
  if (settings.framing) drawframe();
  refitandredraw();
}

int tonemilliseconds(int ticks) {
  // The PC timer ticks about 18.2 times a second, so 3 ticks become 165 milliseconds.
  return static_cast<int>(std::lround(ticks / 18.2 * 1000.0));
}

void tone(int frequency, int ticks) {
  if (settings.sounding) kit::tone(frequency, tonemilliseconds(ticks));
}

void shortbeep() {
  // This length is in milliseconds and goes straight to the kit, unlike the ticks that tone above
  // takes.
  if (settings.sounding) kit::tone(2000, 40);
}

void lowbuzz() {
  if (settings.sounding) kit::tone(30, 400);
}
