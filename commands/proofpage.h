// The page layout of a saved or printed proof, in one place: a title, the
// line saying when the page was produced, and every line of the proof in
// fixed columns (number column, scope bars, sentence, justification) with the
// print signs of the configuration. Lines end in CR LF.
//
// A page, line by line:
//   (empty)
//   FF                      only with wantpagebreaks
//   TITLE                   as typed, empty when none
//   Produced by KELVOR3 at HH:MM on MM/DD/YY
//   (empty) (empty)
//   the proof lines         from the first line of the list to the stop line
//   (empty) (empty)
#pragma once

#include <string>

#include "core/state.h"
#include "kit/clock.h"

// The whole page for the proof on the screen. printing switches on the
// overstrikes (when canbackspace is set). Lines that have no display text
// yet get it now, as they would when drawn.
std::string proofpage(const std::string& title, const kit::DateTime& when, bool printing);

// The parts of the page, for the page and its tests.
std::string pagestart();                                   // the empty line and the form feed line
std::string productionline(const kit::DateTime& when);     // without its line end
std::string pageline(LineDescriptor* d, bool stop, bool printing);  // one line of the list, with its line end
std::string fillerlines(const LineDescriptor* upper, const LineDescriptor* lower);  // the gap below upper

// How many characters stand before a justification written behind count
// characters: it begins at the column the screen gives it (47, or 52, 57, ...
// up to 72 behind a longer text, never on the text itself).
int justificationstart(int count);
// text through the print signs; with overstrike, >, =, ] and V signs get
// their backspace and underscore or hyphen.
std::string printsigns(const std::string& text, bool overstrike);

// Where the walk of the page stops: the goal line, or for a finished proof
// the line above currentline.
LineDescriptor* stopline();
