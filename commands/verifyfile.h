// The checker of saved proof pages (kelvor3 --verify): every page of a save
// file is rebuilt from its lines and typed, line by line, through the same
// main cycle as a student's input, so that a page passes exactly when the
// system accepts every line of it. A page edited by hand after it was saved
// shows the refusal of the line that was changed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/checkfile.h"
#include "commands/savedpage.h"

// Checks every page of each save file under the rule sets SD+ and PD+, or SD
// and PD when plainrules is set, with the print signs of "kconfig.kel" (or
// the defaults). One line per page goes to out:
//   FILE: page N: ok: PREMISES therefore CONCLUSION
//   FILE: page N: line K: MESSAGE        (the exact refusal of line K)
//   FILE: page N: goal: MESSAGE          (the goal itself was refused)
//   FILE: page N: not complete           (all accepted, goal not reached)
//   FILE: page N: unreadable line K      (line K of the file is no page line)
//   FILE: page N: truncated              (the file ends inside the page)
//   FILE: page N: no proof on this page
// then "FILE: P pages, Q ok", or "FILE: no pages in this file". A file that
// cannot be read is named on err. With json, one JSON document with the same
// facts goes to out instead.
// Returns 0 when every page of every file is ok, 1 when one is not or a file
// holds no page, 2 when a file cannot be read.
int verifysavefiles(const std::vector<std::string>& files, bool plainrules, std::ostream& out,
                    std::ostream& err, bool json = false);

// The verdict on one page. The program state must be running on a screen
// (startchecking); the proof on it is replaced.
Verdict verifypage(const SavedPage& page, bool plainrules);
