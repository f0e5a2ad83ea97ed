// The batch checker of problem files (kelvor3 --check): every stored solution
// of every problem is typed, line by line, through the same main cycle as a
// student's input, on the headless screen, and each problem is reported as ok
// or with the first line the system refuses. The saved-page checker
// (commands/verifyfile.h) types the lines of a page the same way.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/problems.h"

// What the checker found for one problem or page.
struct Verdict {
  enum class Kind {
    ok,           // a correct, finished derivation
    refused,      // line `line` was refused with `message`
    goalrefused,  // the goal itself was refused with `message`
    notcomplete,  // every line accepted, the goal not reached
    unreadable,   // line `line` of the file is no page line
    truncated,    // the page stops before its end
    empty,        // a page without a proof
  };
  Kind kind = Kind::notcomplete;
  int line = 0;
  std::string message;                // code page 437
  std::vector<std::string> premises;  // the primary assumptions as shown
  std::string conclusion;             // the goal as shown
};

// The verdict in the words of the report lines, without the "FILE: problem
// N: " prefix: "ok" (with argument "ok: P, Q therefore R"), "line 4: Misapplication of rule", "goal: ...", "not
// complete", "unreadable line 12", "truncated", "no proof on this page".
// Code page 437.
std::string verdicttext(const Verdict& v, bool argument);
// The status word of the JSON report: "ok", "refused", "goal refused", "not
// complete", "unreadable", "truncated", "empty".
const char* verdictstatus(Verdict::Kind kind);

// Checks every problem of each file under the rule sets SD+ and PD+, or SD and
// PD when plainrules is set. One line per problem goes to out:
//   FILE: problem N: ok
//   FILE: problem N: line K: MESSAGE       (the exact refusal of line K)
//   FILE: problem N: line K: scope differs (entered at another level)
//   FILE: problem N: goal: MESSAGE         (the goal itself was refused)
//   FILE: problem N: not complete          (all accepted, goal not reached)
// then "FILE: P problems, Q ok", or "FILE: no problems in this file" for a
// file that holds none. A file that cannot be read is named on err. With
// json, one JSON document with the same facts goes to out instead.
// Returns 0 when every problem of every file is ok, 1 when one is not or a
// file holds no problem, 2 when a file cannot be read.
int checkproblemfiles(const std::vector<std::string>& files, bool plainrules, std::ostream& out,
                      std::ostream& err, bool json = false);

// The verdict on problem k of the loaded store. The program state must be
// running on a screen (headless or terminal); the proof on it is replaced.
Verdict checkstoredproblem(int k, bool plainrules);

// Types a derivation through the main cycle: NEW, the goal (screen form),
// then every line with its sentence (screen form), its justification
// ("Assumption" for assumptions, or citations and rule name in screen signs)
// and the scope it must be entered at. The proof on the screen is replaced.
Verdict checkderivation(const std::string& goal, const std::vector<SolutionFields>& lines,
                        bool plainrules);

// Starts the kit on a headless screen and the program state as start-up
// does, without the welcome screen: the built-in signs and colours, or with
// readconfig those of "kconfig.kel" as the program reads it. Returns false
// when the configuration file was there but could not be read whole.
bool startchecking(bool readconfig);
