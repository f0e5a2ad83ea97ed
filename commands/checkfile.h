// The batch checker of problem files (kelvor3 --check): every stored solution
// of every problem is typed, line by line, through the same main cycle as a
// student's input, on the headless screen, and each problem is reported as ok
// or with the first line the system refuses.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Checks every problem of each file under the rule sets SD+ and PD+, or SD and
// PD when plainrules is set. One line per problem goes to out:
//   FILE: problem N: ok
//   FILE: problem N: line K: MESSAGE       (the exact refusal of line K)
//   FILE: problem N: line K: scope differs (entered at another level)
//   FILE: problem N: goal: MESSAGE         (the goal itself was refused)
//   FILE: problem N: not complete          (all accepted, goal not reached)
// then "FILE: P problems, Q ok", or "FILE: no problems in this file" for a
// file that holds none. A file that cannot be read is named on err.
// Returns 0 when every problem of every file is ok, 1 when one is not or a
// file holds no problem, 2 when a file cannot be read.
int checkproblemfiles(const std::vector<std::string>& files, bool plainrules, std::ostream& out,
                      std::ostream& err);

// The verdict on problem k of the loaded store, in the words of the line above
// without the "FILE: problem N: " prefix ("ok", "line 4: Misapplication of
// rule", ...). The program state must be running on a screen (headless or
// terminal); the proof on it is replaced.
std::string checkstoredproblem(int k, bool plainrules);
