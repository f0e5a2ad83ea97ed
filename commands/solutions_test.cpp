// HINT, LINES and UNCLE on a stored problem.
#include "commands/solutions.h"

#include "tests/testsupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/problems.h"
#include "config/settings.h"
#include "config/startup.h"
#include "core/state.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "screen/display.h"
#include "screen/screener.h"

namespace {

namespace fs = std::filesystem;

// Repeats the refusal text of solutions.cpp word for word; the tests compare whole strings, so the
// two must change together.
const char* const onlythree =
    "Only three hints are available; use hint <n> to get the nth hint, n := 1-3.";

using testsupport::crlf;

// Problem 1: two primaries, three hints, a solution of six further lines
// with a subderivation. Problem 2: one hint. Problem 3: no solution lines.
const std::string set = crlf({
    "(P>(Q&P))",
    "P,Assumption,00",
    "R,Assumption,00",
    "Q,Assumption,0003",
    "P,1 R,0003",
    "(Q&P),3 4 &I,0003",
    "(Q>(Q&P)),3-5 >I,00",
    "-(Q&-Q),2 R,00",
    "(P>(Q&P)),1 R,00",
    "*Hint one",
    "*Hint two",
    "*Hint three",
    "*****,*****,*****",
    "Q",
    "Q,Assumption,00",
    "*The only hint",
    "*****,*****,*****",
    "R",
    "*****,*****,*****",
});

class SolutionsTest : public testsupport::ProgramInDir {
 protected:
  void SetUp() override {
    testsupport::ProgramInDir::SetUp();
    // The same bytes go out under four set names, so the rule family that RuleFamilyCheck sees
    // differ from set to set comes from the set loaded, not from the file's text.
    for (int n = 1; n <= 4; ++n) writefile(problemsetname(n), set);
    loadset(1);
  }
  void loadset(int n) {
    loadproblemset(n);
    ASSERT_EQ(problemstore.problemcount, 3);
    resetmessages();
  }
  // Fetches problem k as GET does.
  void fetch(int k) {
    resetproof();
    problemstore.currentproblem = static_cast<std::int16_t>(k);
    problemstore.lastproblem = static_cast<std::int16_t>(k);
    // LINES adds to this count, so a value left from an earlier fetch would reveal too many lines.
    problemstore.linesshown = 0;
    installproblem(k, 0);
    resetmessages();
  }
};

std::string messagerow(int m) {
  std::string text;
  // With 25 screen rows, m = 1 reads row 24 and m = 2 reads row 25, the last.
  int row = kit::screenrows() - 2 + m;
  for (int c = 1; c <= kit::screencols(); ++c) text += static_cast<char>(kit::cellat(row, c).ch);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty
  // string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The numbered lines above the input line that are not primary assumptions.
int revealedlines() {
  int n = 0;
  // Stops short of linecount because the line at that index is the empty input line.
  for (int i = 1; i < proof.linecount; ++i) {
    const LineDescriptor* d = proof.lines[i];
    // Both conditions are needed: an assumption with scope "0003" opens a subderivation and counts
    // as a solution line.
    if (!(d->scope == "00" && d->justification == "Assumption")) ++n;
  }
  return n;
}

TEST_F(SolutionsTest, HintThreeTimesThenRefused) {
  fetch(1);
  const char* names[] = {"one", "two", "three"};
  for (int m = 1; m <= 3; ++m) {
    hintcommand(0, 0);
    EXPECT_TRUE(msg.statusword.empty());
    // HINT without a number prints two blanks after the colon, HINT n prints one; the expected
    // strings here and in the next test keep that difference.
    EXPECT_EQ(messagerow(1), "Hint #" + std::to_string(m) + ":  Hint " + names[m - 1]);
    EXPECT_EQ(messagerow(2), standardprompt);
  }
  hintcommand(0, 0);
  EXPECT_EQ(msg.statusword, "ERROR");
  EXPECT_EQ(msg.message, onlythree);
}

TEST_F(SolutionsTest, HintByNumberSetsTheNextOne) {
  fetch(1);
  hintcommand(1, 2);
  EXPECT_EQ(messagerow(1), "Hint #2: Hint two");
  EXPECT_EQ(problemstore.hintsshown, 2);
  hintcommand(0, 0);
  EXPECT_EQ(messagerow(1), "Hint #3:  Hint three");
  // The range test has to come before the lookup: hints lie three to a problem in one array, so
  // hint 4 of problem 1 would be hint 1 of problem 2.
  for (int bad : {0, 4, -1}) {
    resetmessages();
    hintcommand(1, bad);
    EXPECT_EQ(msg.message, onlythree) << bad;
  }
}

TEST_F(SolutionsTest, MissingHintsAndNoStoredProblem) {
  fetch(2);
  hintcommand(0, 0);
  EXPECT_TRUE(msg.statusword.empty());
  // Refused although just one hint has been shown: the second hint of problem 2 is empty, which
  // ends the series before the count reaches 3.
  hintcommand(0, 0);
  EXPECT_EQ(msg.message, onlythree);
  resetmessages();
  hintcommand(1, 2);
  EXPECT_EQ(msg.message, onlythree);

  problemstore.currentproblem = 0;  // as after NEW
  struct {
    // Lambdas without captures convert to this plain function pointer, so commands with different
    // parameters fit one table.
    void (*run)();
    const char* message;
  } refusals[] = {
      {[] { hintcommand(0, 0); }, "In KELVOR, hints are only available for stored problems"},
      {[] { linescommand(1, 2); }, "LINES command available only on stored problems."},
      {[] { unclecommand(); }, "UNCLE available only on stored problems."},
  };
  for (const auto& r : refusals) {
    resetmessages();
    r.run();
    EXPECT_EQ(msg.statusword, "ERROR");
    EXPECT_EQ(msg.message, r.message);
  }
}

TEST_F(SolutionsTest, LinesTwoThenThree) {
  fetch(1);
  linescommand(1, 2);
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(revealedlines(), 2);
  // The two lines shown are the assumption Q and P by 1 R, both in scope 0003, so the input line
  // stands inside the open subderivation.
  EXPECT_EQ(proof.lines[proof.linecount]->scope, "0003");
  linescommand(1, 3);
  EXPECT_EQ(problemstore.linesshown, 5);
  EXPECT_EQ(revealedlines(), 5);  // the auxiliary assumption counts as a line
  EXPECT_EQ(proof.lines[4]->sentence, "P");
  // The stored "-" comes back as the screen sign 0xAA. Neither "(" nor "Q" is a hex digit, so each
  // escape ends where it should.
  EXPECT_EQ(proof.lines[7]->sentence, "\xAA(Q&\xAAQ)");
  EXPECT_TRUE(proof.lines[proof.linecount]->sentence.empty());
  EXPECT_EQ(problemstore.hintsshown, 0);
  EXPECT_EQ(messagerow(2), standardprompt);
}

TEST_F(SolutionsTest, LinesNeedsExactlyOneNumber) {
  fetch(1);
  const char* usage = "LINES command is ; \"LINES n\" where n is number of lines requested.";
  for (int count : {0, 2}) {
    resetmessages();
    linescommand(count, 1);
    EXPECT_EQ(msg.statusword, "ERROR");
    EXPECT_EQ(msg.message, usage);
  }
  // The refusal returns before the count or the proof is touched.
  EXPECT_EQ(revealedlines(), 0);
}

TEST_F(SolutionsTest, UncleShowsTheWholeSolution) {
  fetch(1);
  unclecommand();
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(problemstore.linesshown, 1000);
  // Two primaries, six further lines and the input line.
  EXPECT_EQ(proof.linecount, 9);
  EXPECT_EQ(revealedlines(), 6);
  LineDescriptor* in = proof.lines[9];
  EXPECT_EQ(proof.currentline, in);
  EXPECT_TRUE(in->sentence.empty());
  EXPECT_EQ(proof.cursorrow, in->screenrow);
  EXPECT_EQ(proof.cursorcolumn, in->column);
  // LINES after UNCLE adds to 1000 and still shows the whole solution.
  linescommand(1, 1);
  EXPECT_EQ(problemstore.linesshown, 1001);
  EXPECT_EQ(revealedlines(), 6);
}

TEST_F(SolutionsTest, SolutionOnlyOfPrimariesOrOfNothing) {
  fetch(2);
  linescommand(1, 4);
  // Four lines were asked for, but the solution holds just its primary Q; the input line makes
  // two.
  EXPECT_EQ(proof.linecount, 2);
  fetch(3);
  unclecommand();
  EXPECT_EQ(proof.linecount, 1);
  EXPECT_EQ(proof.goal, "R");
}

TEST_F(SolutionsTest, RuleFamilyCheck) {
  struct {
    int set;
    const char* refusal;  // under SD and PD; empty when allowed
  } cases[] = {{1, ""}, {2, "My solution is in SD+; use PLUS command first."}, {3, ""},
               {4, "My solution is in PD+; use PLUS command first."}};
  for (const auto& c : cases) {
    loadset(c.set);
    fetch(1);
    // Under PLUS solutionruleset returns before it looks at the family, so the refusals need
    // another rule set here.
    proof.ruleset.clear();  // MIN
    linescommand(1, 2);
    EXPECT_EQ(msg.message, c.refusal) << "set " << c.set;
    EXPECT_EQ(revealedlines(), c.refusal[0] ? 0 : 2) << "set " << c.set;
    // Without this the refusal of LINES would still stand and could pass for that of UNCLE.
    resetmessages();
    unclecommand();
    EXPECT_EQ(msg.message, c.refusal) << "set " << c.set;
    // UNCLE puts the cursor on the input line even when it refuses.
    EXPECT_EQ(proof.currentline, proof.lines[proof.linecount]);
    proof.ruleset = "PLUS";  // PLUS
    resetmessages();
    linescommand(1, 2);
    EXPECT_TRUE(msg.statusword.empty()) << "set " << c.set;
    EXPECT_GE(revealedlines(), 2);
  }
}

TEST_F(SolutionsTest, AFailedLoadLeavesNoStoredProblem) {
  fetch(1);
  loadproblemset(9);
  // With a count of 0 no problem number can be both at least 1 and at most the count, so
  // storedproblemup fails whatever number is left over.
  ASSERT_EQ(problemstore.problemcount, 0);
  resetmessages();
  linescommand(1, 1);
  EXPECT_EQ(msg.message, "LINES command available only on stored problems.");
  resetmessages();
  hintcommand(0, 0);
  EXPECT_EQ(msg.message, "In KELVOR, hints are only available for stored problems");
}

TEST_F(SolutionsTest, SolutionRuleSet) {
  struct Case {
    const char* ruleset;
    const char* family;
    const char* message;
  };
  // The last case shows that a family matching none of the names falls to the PD+ message, since
  // just "SD+" selects the other text.
  const Case cases[] = {
      {"PLUS", "SD+", ""},
      {"PLUS", "PD+", ""},
      {"", "SD", ""},
      {"", "PD", ""},
      {"", "SD+", "My solution is in SD+; use PLUS command first."},
      {"", "PD+", "My solution is in PD+; use PLUS command first."},
      {"", "", "My solution is in PD+; use PLUS command first."},
  };
  for (const Case& c : cases) {
    // An allowed case writes no message, so the one from the case before has to be cleared first.
    resetmessages();
    proof.ruleset = c.ruleset;
    problemstore.setrules = c.family;
    solutionruleset();
    EXPECT_EQ(msg.message, c.message) << c.ruleset << " " << c.family;
    EXPECT_EQ(msg.statusword, *c.message ? "ERROR" : "") << c.ruleset << " " << c.family;
  }
}

}  // namespace
