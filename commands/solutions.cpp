// Stored solutions: HINT, LINES and UNCLE on the stored problem on the
// screen.
#include "commands/solutions.h"

#include <string>

#include "commands/problems.h"
#include "config/settings.h"
#include "core/rules.h"
#include "core/state.h"
#include "kit/crt.h"
#include "screen/display.h"

namespace {

const char* const onlythreehints =
    "Only three hints are available; use hint <n> to get the nth hint, n := 1-3.";

// A stored problem is on the screen. A problem number left over from a set
// that a failed load has emptied since counts as none.
bool storedproblemup() {
  return problemstore.currentproblem >= 1 &&
         problemstore.currentproblem <= problemstore.problemcount &&
         problemstore.currentproblem <= maxproblems;
}

const HintStr& hintof(int problem, int m) {
  return problemstore.problemhints[3 * (problem - 1) + m];
}

}  // namespace

void solutionruleset() {
  if (proof.ruleset == "PLUS") return;
  const std::string& family = problemstore.setrules;
  if (family == "SD" || family == "PD") return;
  seterror(family == "SD+" ? "My solution is in SD+; use PLUS command first."
                           : "My solution is in PD+; use PLUS command first.");
}

void hintcommand(int citationcount, int n) {
  if (!storedproblemup()) {
    seterror("In KELVOR, hints are only available for stored problems");
    return;
  }
  const int k = problemstore.currentproblem;
  if (citationcount == 0) {
    const int next = problemstore.hintsshown + 1;
    if (problemstore.hintsshown >= 3 || problemstore.hintsshown < 0 || hintof(k, next).empty()) {
      seterror(onlythreehints);
      return;
    }
    messagetext(1, 1, "Hint #" + std::to_string(next) + ":  " + hintof(k, next).str(),
                settings.okmessagecolor, true);
    showinputprompt();
    problemstore.hintsshown = static_cast<std::int16_t>(next);
    return;
  }
  if (n < 1 || n > 3 || hintof(k, n).empty()) {
    seterror(onlythreehints);
    return;
  }
  messagetext(1, 1, "Hint #" + std::to_string(n) + ": " + hintof(k, n).str(),
              settings.okmessagecolor, true);
  problemstore.hintsshown = static_cast<std::int16_t>(n);
}

void linescommand(int citationcount, int n) {
  if (!storedproblemup()) {
    seterror("LINES command available only on stored problems.");
    return;
  }
  if (citationcount != 1) {
    seterror("LINES command is ; \"LINES n\" where n is number of lines requested.");
    return;
  }
  solutionruleset();
  if (failed()) return;
  // A reference that ends a range is stored negated; it counts by its value.
  // The sum is held below what a 16-bit counter takes: beyond the stored
  // lines every count shows the whole solution.
  int more = n < 0 ? -n : n;
  int shown = problemstore.linesshown + more;
  if (shown > 30000) shown = 30000;
  problemstore.linesshown = static_cast<std::int16_t>(shown);
  installproblem(problemstore.currentproblem, problemstore.linesshown);
  showinputprompt();
}

void unclecommand() {
  if (!storedproblemup()) {
    seterror("UNCLE available only on stored problems.");
    return;
  }
  solutionruleset();
  if (!failed()) {
    problemstore.linesshown = 1000;
    installproblem(problemstore.currentproblem, 1000);
  }
  LineDescriptor* in = proof.linecount >= 1 && proof.linecount <= maxnumberedlines
                           ? proof.lines[proof.linecount]
                           : nullptr;
  if (!in) return;
  proof.currentline = in;
  proof.cursorcolumn = in->column;
  proof.cursorrow = static_cast<std::uint8_t>(in->screenrow < 1 ? 1 : in->screenrow);
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}
