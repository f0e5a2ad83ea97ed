// The problem-file reader on arbitrary file contents, loaded as an own file
// is (LOY): the store filled, the rule family found, and then each of the
// first problems fetched and installed, its stored solution revealed with
// LINES and UNCLE and its hints asked for, as a student would.
#include <cstddef>
#include <cstdint>

#include "commands/problems.h"
#include "commands/solutions.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::workinfreshdirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshprogram();
  fuzz::writefile("own.kel", data, size);
  if (size % 2 == 1) proof.ruleset.clear();
  loadproblemfile("own.kel");
  fuzz::nodiagnostics();

  int count = problemstore.problemcount;
  for (int k = 1; k <= count && k <= 4; ++k) {
    resetmessages();
    problemstore.currentproblem = problemstore.lastproblem = static_cast<std::int16_t>(k);
    problemstore.linesshown = 0;
    installproblem(k, 0);
    fuzz::nodiagnostics();
    fuzz::checklinelist();
    for (int n : {1, 2, 40}) {
      resetmessages();
      linescommand(1, n);
      fuzz::nodiagnostics();
      fuzz::checklinelist();
    }
    resetmessages();
    unclecommand();
    fuzz::nodiagnostics();
    fuzz::checklinelist();
    for (int h = 0; h < 4; ++h) {
      resetmessages();
      hintcommand(0, 0);
    }
    resetmessages();
    hintcommand(1, 2);
    fuzz::nodiagnostics();
  }
  return 0;
}
