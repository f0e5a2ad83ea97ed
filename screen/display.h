// The screen layout and the drawing of the proof: the framed proof window,
// the status corner, the two message rows, proof lines with their number
// column, scope bars, sentence and justification, bar lines, spacer lines,
// the goal line, the prompt line, colours by role and the sounds.
//
// Rows and columns are 1-based and, unless said otherwise, relative to the
// proof window. All drawing goes through kit/crt.h.
#pragma once

#include <string>

#include "core/state.h"
#include "kit/crt.h"

// Screen geometry, recomputed by setwindows.
struct ScreenGeometry {
  int screencols = 80;
  int screenrows = 25;
  kit::Rect messagewindow{1, 24, 80, 25};
  kit::Rect proofwindow{2, 3, 79, 22};
  int proofrows = 20;
  kit::FrameChars framechars;  // the single-line frame round the proof window
  bool statusshown = false;     // the status corner stands on proof rows 1 and 2
};

extern ScreenGeometry geometry;

// The geometry fields under their own names.
inline int& screencols = geometry.screencols;
inline int& screenrows = geometry.screenrows;
inline kit::Rect& proofwindow = geometry.proofwindow;
inline kit::Rect& messagewindow = geometry.messagewindow;
inline int& proofrows = geometry.proofrows;

// Geometry back to a framed 80 x 25 screen.
void resetgeometry();

// Column of the justification when nothing forces it further right.
constexpr int justificationcolumn = 47;

// Fixed texts of the display.
extern const char* const standardprompt;  // message row 2 after the proof area is cleared
std::string templatehint();               // message row 2 in the template region, 79 characters

// Geometry and windows.
void setwindows(bool framed);       // messagewindow, proofwindow, proofrows from the screen size
void selectproofwindow();           // make proofwindow the kit's current window
void selectmessagewindow();         // make messagewindow the kit's current window
void drawframe();                   // the frame round proofwindow in framecolor

// Writes text at the cursor in the current colour, cut at the window's right
// edge (nothing wraps; the last cell of the window's last row stays unwritten).
void putclipped(const std::string& text);

// The proof area.
void clearproofarea();              // counters to 0, frame, cleared window, left margin, prompt
void drawstatus();                  // the status corner; cursor back to (cursorcolumn, cursorrow)
void drawnumberarea(LineDescriptor* d);      // at the cursor: number column and scope bars of d
void drawbars(int n);                        // at the cursor: the scope bars of lines[n]
void drawbarline(LineDescriptor* d);         // at the cursor: the bar line for d's scope, row cleared
void drawbarlineof(int n);                   // at the cursor: the bar line for the scope of lines[n]
void drawnumberedline(int n, int row);       // clears row and draws lines[n] there
void drawline(LineDescriptor* d);            // draws d on its own screenrow
void drawgoalline(const std::string& g);     // the goal line on the last proof row (or its own row)
void placejustification(int row, int x, const std::string& text);  // justification at its column
int justificationcol(int x);                 // the column placejustification chooses after x
void fillrows(int first, int last, const std::string& upper, const std::string& lower);  // bars on empty rows
void drawlines(const std::string& g, int first, int last, int limit, LineDescriptor*& l);  // entered lines
void drawbykind(LineDescriptor* d);          // one descriptor by its kind at its row, then the gap below
void redrawfrom(LineDescriptor* start, LineDescriptor* stop);  // the list from start through stop
void redrawscreen(LineDescriptor* top);      // the whole visible list from top, then the goal line
void redrawandplace(LineDescriptor* top, LineDescriptor* c);   // redrawscreen, cursor behind c's text
bool needsbarline(int i);                    // line i is followed by a bar line

// The message rows.
void showprompt();          // standard prompt on message row 2 in okmessagecolor
void showinputprompt();     // the same in messbackgroundcolor, input line number written again
void showtemplatehint();    // template-region hint on message row 2, input line number hidden
void choosehint();          // hint and cursor shape for where the cursor stands
void clearmessages();       // clears both message rows
void clearmessagerow(int row);               // clears message row 1 or 2; proofwindow selected again
void showmessage(const std::string& text, bool error);  // message row 1 (error: tone and notok colour)
void showquestion(const std::string& question);  // message row 1 in okmessagecolor, cursor left behind it
void cleartoend();          // clears the row from the cursor; on rows 1 and 2 the status corner written again

// Frame and rows, for the commands FRY, FRN and ZOO. The menu bar and the
// menu tree (painted and rebuilt by the menu module) are the caller's part.
void frameon();             // framing on (when off): frame drawn, rows fitted and redrawn
void frameoff();            // framing off (when on): frame erased, rows fitted and redrawn
void togglerows();          // 25 rows against 43/50 rows; refused below EGA

// Sounds (silent while sounding is off).
int tonemilliseconds(int ticks);             // round(ticks / 18.2 * 1000)
void tone(int frequency, int ticks);         // frequency for the given clock ticks
void shortbeep();                            // 2000 Hz for 40 ms
void lowbuzz();                              // 30 Hz for 400 ms
