// Module Screener: on which row of the proof window each line descriptor
// stands. Keeps the rows right when lines are made, inserted or given bar
// lines, fits the list into the window around a line, scrolls when a new line
// reaches the foot, and moves the cursor among the editable lines.
//
// T arguments are tracking references: operations that change rows record in
// T the descriptor their description names; pass an empty one when it does
// not matter.
#pragma once

#include <cstdint>

#include "core/state.h"

struct ScreenerCounters {
  std::int16_t extrarows = 0;   // bar and spacer lines on screen down to the input line
  std::int16_t linesabove = 0;  // numbered, template and spacer lines above the top screen line
};

extern ScreenerCounters screener;

void resetscreener();

bool newdescriptor(LineDescriptor*& d);  // a fresh descriptor, or the out-of-memory error and d unchanged
void Makenewline(int n, LineDescriptor*& l, LineDescriptor*& t);  // input line n after l (or at the top)
void checkbarline(LineDescriptor*& d);   // a bar line follows d; d becomes it
void insertabove(LineDescriptor* d, LineDescriptor*& t);  // a fresh descriptor directly above d
void setlineScreenrow(LineDescriptor* l, LineDescriptor*& t);  // l on the row above its successor
void replacescreenrows(LineDescriptor* l, int row);  // consecutive rows from l down, from row
void shiftrows(int delta);               // delta added to every row above the goal line
void moverowsto(LineDescriptor* d, int row);  // the whole list shifted so that d stands on row
void raiserows(LineDescriptor* d, LineDescriptor*& t);  // d one row up, colliding lines above too
void pushrowsdown(LineDescriptor* d, int n, LineDescriptor*& t);  // d n rows down, colliding lines too
bool roomforbar(LineDescriptor* d, int n);  // a gap of more than n rows follows from d down
void checkgapsizes(int budget, int count, LineDescriptor*& t);  // gaps closed from the goal line up
void fitrows(LineDescriptor* d);          // all rows recomputed to fit the window around d
LineDescriptor* topscreenline(LineDescriptor* d);  // the descriptor on row 1; counters recomputed
int countextrarows(int limit);            // bar and spacer lines on screen down to the input line
void countabove(LineDescriptor* top);     // recomputes linesabove
bool abovevisible(LineDescriptor* d);     // the nearest proper line above d is on screen
bool belowvisible(LineDescriptor* d);     // the nearest proper line below d is on screen
void cursortoprevline(LineDescriptor*& c);  // cursor to the previous line that is no bar or spacer
void cursortonextline(LineDescriptor*& c);  // cursor to the next line that is no bar or spacer
void showline(LineDescriptor*& c, bool upwards);  // rows fitted round c, redrawn, cursor on c
void scrollup(LineDescriptor*& c);        // the Up key
void linedown(LineDescriptor*& c);        // the Down key
void pageup(LineDescriptor*& c);          // the PgUp key
void pagedown(LineDescriptor*& c);        // the PgDn key
void preparerow();                        // before drawing on the cursor row: scroll at the foot, clear
void scrollone();                         // the proof window up by one line (two with its bar line)
void setcursor(LineDescriptor*& c);       // cursor at the start of the input line for a fresh line
void setcurrentline(LineDescriptor* d);   // currentline := d, cursor behind its text
