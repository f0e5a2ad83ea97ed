// Structural edits of the proof: deleting a range of lines with every line
// that depends on them, inserting a blank line, discharging the innermost
// subderivation for the input line, and the renumbering that follows a
// deletion (citations and scope paths rewritten, screen rows reassigned).
#pragma once

#include <string>

#include "core/state.h"

// DELETE: removes the lines from `input.citations`[1] to `input.citations`[2]
// (either order, a range end stored negated counts by its value) and, after
// the student confirms, every line that depends on them. `currentline` is
// moved to where the cursor belongs afterwards. Refusals through `msg`.
void deletelines(LineDescriptor*& currentline);

// INSERT: a blank line above line n (a number 1..96 or a letter code 97..122
// that names a line; the dispatcher checks this). In the template region it
// becomes a lettered template line with the cursor on it, elsewhere an
// unnumbered spacer line.
void insertline(int n, LineDescriptor*& currentline);

// DISCHARGE: the input line leaves its innermost subderivation (its scope
// loses its last group). Draws nothing. Refused with "No auxiliary
// assumptions to discharge" when there is no problem or the input line is at
// the outermost level. Returns whether it discharged.
bool discharge();

// Rewrites, from line first to the end of the list, every citation of the
// line labelled oldlabel as newlabel (whole numbers or letters, also as an
// end of a range) and every scope group of it; visible lines whose
// justification changed get it written again.
void replacereference(LineDescriptor* first, const std::string& oldlabel,
                      const std::string& newlabel);

// Screen rows from origin down, starting at row: consecutive until the first
// template line, only raised from there on; the goal line at least on the
// last proof row.
void renumberdownwards(LineDescriptor* origin, int row);

// Screen rows from origin up, starting at row, so that the top line ends on
// row 1 or below.
void renumberupwards(LineDescriptor* origin, int row);
