// The problem store: the loaded problem set with its solution lines and hints,
// and the counters of the problem in progress.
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
