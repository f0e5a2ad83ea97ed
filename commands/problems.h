// The problem store: the loaded problem set with its solution lines and hints,
// and the counters of the problem in progress. Also the problem file format
// (reading a set into the store) and the installing of a stored problem as the
// proof on the screen.
#pragma once

#include <cstdint>
#include <string>

#include "core/bstr.h"

constexpr int maxproblems = 55;
constexpr int maxproblemlines = 600;
constexpr int maxhints = 3 * maxproblems;  // 165

struct ProblemStore {
  SentenceStr problemtext[maxproblemlines + 1];  // [1..600]
  std::int16_t problemstart[maxproblems + 2] = {};  // [1..56]
  HintStr problemhints[maxhints + 1];  // [1..165]
  std::int16_t problemcount = 0;
  std::int16_t problemset = 0;     // 1..4 a built-in set, 5 an own file, 0 none
  WordStr setrules;                // "SD", "SD+", "PD" or "PD+"
  std::int16_t lastproblem = 0;
  std::int16_t currentproblem = 0;
  std::int16_t linesshown = 0;
  std::int16_t hintsshown = 0;
  std::int16_t linecountofstore = 0;  // number of problemtext lines in use
};

extern ProblemStore problemstore;

// Empties the store and its counters.
void resetproblemstore();

// Empties the store before a load: every line, start and hint, problemcount
// and lastproblem; problemset, setrules and the other counters are kept.
void emptyproblemstore();

// The file name of built-in set n: "PROBS" + n + ".KEL".
std::string problemsetname(int n);

// What reading a problem file found.
struct ProblemFileResult {
  bool stopped = false;  // loading stopped: 55 problems, or more lines than the store holds
  bool lost = false;     // a problem (a star block) followed that the store could not take
};

// Reads the bytes of a problem file into the (emptied) store, line by line
// (a line ends at LF, CR LF or a lone CR; only its first 80 characters
// count), writing the running count of problems at column 38 of message
// line 1. When loading stopped, the too-big message is set with "ERROR" and
// shown on message line 1.
ProblemFileResult readproblemfile(const std::string& bytes);

// The common load of an own problem file (LOY; looked for as kit::datafilepath
// says): the store emptied, the could-not-find message or the progress and
// the count of problems loaded on message line 1; statusword "ERROR" or
// "restart". setrules becomes the family the file's solutions need: SD+ or
// PD+ when one uses a derived or replacement rule, PD or PD+ when one uses a
// quantifier rule or a quantified or identity sentence.
void loadproblemfile(const std::string& filename);

// LOAD n: problemset := n, then the common load of problemsetname(n), with
// setrules SD, SD+, PD, PD+ for the sets 1..4 (other numbers as own files).
void loadproblemset(int n);

// One stored solution line taken apart: sentence, justification and scope
// as they are read back into a proof line.
struct SolutionFields {
  SentenceStr sentence;       // in screen form
  JustificationStr justification;  // citation part and rule name, screen signs
  ScopeStr scope;             // blanks removed, as stored
  int commas = 0;             // 0, 1, or 2 when all three fields are present
};
SolutionFields splitsolutionline(const std::string& text);

// Whether a scope is a scope path: "00" followed by two-digit groups.
bool isscopepath(const std::string& scope);

// Writes text on message line row (1 or 2) from column col in the given
// colour, cut at the right edge, each byte shown as its character; clearrest
// clears the rest of the line. The proof window and the cursor are selected
// again afterwards.
void messagetext(int row, int col, const std::string& text, int colour, bool clearrest);

// Problem k's lines in the store: problemtext[first] is its goal line and
// first + 1 up to end its solution lines, both bounds cut to the store.
// goal is the goal line in the display form (empty when there is none).
// k must be loaded.
struct ProblemLines {
  int first = 1;
  int end = 1;
  std::string goal;
};
ProblemLines problemlines(int k);

// Installs problem k of the store with r revealed solution lines as the proof
// on the screen: the goal, the primary assumptions, the first r further
// solution lines and an empty input line; currentline is the goal line.
void installproblem(int k, int r);
