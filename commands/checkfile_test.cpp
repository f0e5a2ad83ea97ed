// The batch checker: stored solutions typed through the main cycle.
#include "commands/checkfile.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Ends every line with CR LF, the last one included.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Makes one stored problem: the first element is the goal, the others are
// "sentence,justification,scope". The hint and the star line are added here, so a list holds just
// the goal and its solution. The star line matters: without it the same text counts as no problem
// at all.
std::string problem(const std::vector<std::string>& lines) {
  std::vector<std::string> all = lines;
  all.push_back("*a hint");
  all.push_back("*****,*****,*****");
  return crlf(all);
}

// Two correct problems: one with primaries and >E, one with two adjacent
// subderivations (the first is left with DIS, each is closed by citing it)
// and a quantifier.
const std::string goodset =
    problem({"Q", "(P>Q),Assumption,00", "P,Assumption,00", "Q,1 2 >E,00"}) +
    problem({"((P>P)&(Q>Q))", "R,Assumption,00", "P,Assumption,0002", "P,2 R,0002",
             "Q,Assumption,0004", "Q,4 R,0004", "(P>P),2-3 >I,00", "(Q>Q),4-5 >I,00",
             "((P>P)&(Q>Q)),6 7 &I,00"}) +
    problem({"Fa", "VxFx,Assumption,00", "Fa,1 VE,00"});

class CheckfileTest : public ::testing::Test {
 protected:
  std::string writefile(const std::string& name, const std::string& bytes) {
    return dir.write(name, bytes);
  }
  // Empties both streams first, so a test can call this repeatedly and compare the output of the
  // latest run by itself. json keeps its default, so the report lines go to out.
  int check(const std::vector<std::string>& files, bool plainrules = false) {
    out.str("");
    err.str("");
    return checkproblemfiles(files, plainrules, out, err);
  }
  testsupport::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(CheckfileTest, CorrectFileIsOk) {
  std::string file = writefile("good.kel", goodset);
  EXPECT_EQ(check({file}), 0) << out.str();
  EXPECT_EQ(out.str(), file + ": problem 1: ok\n" + file + ": problem 2: ok\n" + file +
                           ": problem 3: ok\n" + file + ": 3 problems, 3 ok\n");
  EXPECT_EQ(err.str(), "");
  // Under SD and PD as well: none of them needs a derived rule.
  EXPECT_EQ(check({file}, true), 0) << out.str();
}

// The line number in a verdict is the proof's own. An accepted goal leaves the count at 1 and each
// entered line adds one, so after two assumptions the next line is 3 and may cite 1 to 2; that is
// why citing 5 in the second case names this range.
TEST_F(CheckfileTest, FaultsAreReportedWithTheSystemsMessage) {
  struct {
    std::vector<std::string> lines;
    std::string verdict;
    // Rows that leave this out run under SD+ and PD+. The MT derivation appears twice to show both
    // sides: refused under the plain rules, ok with the derived ones.
    bool plainrules = false;
  } cases[] = {
      {{"R", "(P>Q),Assumption,00", "P,Assumption,00", "R,1 2 >E,00"},
       "line 3: Misapplication of rule"},
      {{"Q", "(P>Q),Assumption,00", "P,Assumption,00", "Q,1 5 >E,00"},
       "line 3: Lines cited must be between 1 and 2"},
      {{"-P", "(P>Q),Assumption,00", "-Q,Assumption,00", "-P,1 2 MT,00"},
       "line 3: This rule is in SD+ or PD+.  Use the PLUS command.", true},
      {{"-P", "(P>Q),Assumption,00", "-Q,Assumption,00", "-P,1 2 MT,00"}, "ok"},
      {{"Q", "(P>Q),Assumption,00", "P,Assumption,00", "Q,1 2 >E,0001"},
       "line 3: scope differs"},
      {{"Q", "(P>Q),Assumption,00", "P,Assumption,00"}, "not complete"},
      {{"P", "P,Assumption,00"},
       "line 1: You cannot enter a PRIMARY assumption identical to the goal sentence!"},
      {{"(P>P)", "P,Assumption,0001", "Q,Assumption,00"},
       "line 2: Sorry, it is Too Late for a primary assumption."},
      {{"Q", "(P>Q),Assumption,00", ",1 R,00"}, "line 2: no sentence"},
      {{"Q", "(P>Q),Assumption,00", "no commas"}, "line 2: no sentence"},
      // A line that stays inside a subderivation it should have left.
      {{"(P>P)", "P,Assumption,0001", "(P>P),1-1 >I,0001"}, "line 2: scope differs"},
      {{""}, "goal: no sentence"},
      {{"HELP"}, "goal: read as a command"},
      {{"?&"}, "goal: read as a command"},
  };
  // Each row overwrites the same file, holding a single problem, so the whole output is two lines
  // and can be compared exactly. The summary says "1 problems" because the checker doesn't adjust
  // the plural.
  for (const auto& c : cases) {
    std::string file = writefile("one.kel", problem(c.lines));
    int status = check({file}, c.plainrules);
    EXPECT_EQ(out.str(), file + ": problem 1: " + c.verdict + "\n" + file + ": 1 problems, " +
                             (c.verdict == "ok" ? "1" : "0") + " ok\n");
    EXPECT_EQ(status, c.verdict == "ok" ? 0 : 1) << c.verdict;
  }
}

TEST_F(CheckfileTest, RefusedGoalCarriesItsMessage) {
  std::string file = writefile("goal.kel", problem({"(P&&Q)"}));
  EXPECT_EQ(check({file}), 1);
  const std::string prefix = file + ": problem 1: goal: ";
  ASSERT_EQ(out.str().compare(0, prefix.size(), prefix), 0) << out.str();
  // A line end exactly at prefix.size() would mean an empty message; a later one proves that some
  // text stands between. The wording itself is left open.
  EXPECT_GT(out.str().find('\n'), prefix.size()) << "a message follows the prefix";
}

TEST_F(CheckfileTest, UnreadableFiles) {
  std::string good = writefile("good.kel", goodset);
  std::string missing = (dir.path / "missing.kel").string();
  // The good file stands between a missing one and a directory, so this shows that the run goes on
  // after a failure and that a later good file doesn't lower the status from 2.
  EXPECT_EQ(check({missing, good, dir.path.string()}), 2);
  EXPECT_NE(err.str().find("'" + missing + "'"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("'" + dir.path.string() + "'"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find(good + ": 3 problems, 3 ok\n"), std::string::npos) << out.str();
}

// A file that holds no problem (empty, bytes of anything, no star line) is
// said to hold none, and is a failure: nothing was checked.
TEST_F(CheckfileTest, FilesWithoutProblemsAreAFailure) {
  // The second text is built with an explicit length, since its zero byte would otherwise end it
  // after three bytes. The third is a correct derivation that lacks its star line.
  for (const std::string& bytes :
       {std::string(), std::string("\x01\xfe\x80\x00\r\n\xff~\x1b[2J\n", 14),
        crlf({"Q", "(P>Q),Assumption,00", "P,Assumption,00", "Q,1 2 >E,00"})}) {
    std::string file = writefile("none.kel", bytes);
    EXPECT_EQ(check({file}), 1) << out.str();
    EXPECT_EQ(out.str(), file + ": no problems in this file\n");
  }
}

TEST_F(CheckfileTest, FileTooBigIsAFailure) {
  std::string text;
  // One problem more than the 55 that get loaded. Those 55 are all ok, so the status of 1 comes
  // from the lost remainder alone.
  for (int k = 0; k < 56; ++k) text += problem({"Q", "(P>Q),Assumption,00", "P,Assumption,00", "Q,1 2 >E,00"});
  std::string file = writefile("big.kel", text);
  EXPECT_EQ(check({file}), 1);
  EXPECT_NE(out.str().find(file + ": 55 problems, 55 ok\n"), std::string::npos);
  EXPECT_EQ(err.str(), file +
                           ": Some problems were loaded, but the file is too big to fit entirely in "
                           "memory.\n");
}

// Hostile files: problems whose lines are put together at random from
// sentences, justifications and scopes (some of them of any bytes), so that
// the lines reach every check. Each problem gets exactly one verdict and the
// run ends normally.
TEST_F(CheckfileTest, RandomFilesGetOneVerdictPerProblem) {
  const std::vector<std::string> sentences = {"P", "Q", "(P&Q)", "(P>Q)", "-P", "VxFx", "Fa",
                                              "]xFx", "(PvQ)", "--P", "P Q", "", "(P"};
  const std::vector<std::string> justifications = {
      "Assumption", "Assumption", "1 R", "1 2 &I", "2 &E", "1-2 >I", "2-3 >I", "1 2 >E",
      "1 VE", "1-1 -I", "2-2 -E", "3 DN", "1 vI", "9 R", "1-9 >I", "", "1 2 3 4 5 6 R", "EQUIV"};
  const std::vector<std::string> scopes = {"00", "00", "00", "0001", "0002", "0003", "000102",
                                           "0", "", "00 02", "0099"};
  // A fixed seed gives the same sequence of numbers on every run, so a failure can be repeated.
  // Unsigned arithmetic wraps without harm, and the shift drops the low bits, which repeat quickly
  // in such a generator; the results run from 0 to 32767.
  unsigned seed = 7;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  // About one pick in twelve is noise of 0 to 5 bytes of any value, which may include commas or
  // line ends. The others come from the list, where repeated entries such as "Assumption" and "00"
  // raise the odds of a line being accepted.
  auto pick = [&](const std::vector<std::string>& from) {
    if (next() % 12 == 0) {
      std::string noise;
      for (int n = static_cast<int>(next() % 6); n > 0; --n) noise += static_cast<char>(next() % 256);
      return noise;
    }
    return from[next() % from.size()];
  };
  int verdicts = 0;
  int pastgoal = 0;
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    // 1 to 5 problems, each with 0 to 8 solution lines, which stays far below the 55 that can be
    // loaded.
    int problems = 1 + static_cast<int>(next() % 5);
    for (int k = 0; k < problems; ++k) {
      bytes += pick(sentences) + "\r\n";
      for (int n = static_cast<int>(next() % 9); n > 0; --n)
        bytes += pick(sentences) + "," + pick(justifications) + "," + pick(scopes) + "\r\n";
      bytes += "*hint\r\n*****,*****,*****\r\n";
    }
    std::string file = writefile("random.kel", bytes);
    int status = check({file});
    // 2 is kept for a file that cannot be read; strange contents must not lead to it.
    EXPECT_TRUE(status == 0 || status == 1) << status;
    std::istringstream lines(out.str());
    std::string line;
    int seen = 0;
    while (std::getline(lines, line)) {
      // 10 is the length of ": problem ". The summary line continues with a count instead, so it
      // isn't taken for a verdict.
      if (line.compare(0, file.size() + 10, file + ": problem ") != 0) continue;
      ++seen;
      if (line.find(": goal: ") == std::string::npos) ++pastgoal;
    }
    EXPECT_EQ(seen, problems) << out.str();
    EXPECT_NE(out.str().find(file + ": " + std::to_string(problems) + " problems, "),
              std::string::npos);
    verdicts += seen;
  }
  // Guards the test itself: if most goals were refused, the random justifications and scopes would
  // hardly be tried.
  EXPECT_GT(pastgoal, verdicts / 2) << "most problems reach their lines";
}

// The program itself on the four built-in sets: every stored solution must
// pass. Also measures the wall time, process start included.
TEST(CheckfileProgram, BuiltInSetsAreAllOk) {
  std::string command = std::string(KELVOR_BINARY) + " --check";
  for (int n = 1; n <= 4; ++n) {
    fs::path set = fs::path(KELVOR_SOURCE_DIR) / "data" / ("PROBS" + std::to_string(n) + ".KEL");
    ASSERT_TRUE(fs::exists(set)) << set;
    command += " " + set.string();
  }
  auto start = std::chrono::steady_clock::now();
  // Joins the error output to the pipe, so the failure message below shows complaints about
  // unreadable files too.
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  // pclose returns a wait status, not the exit code, so a normal exit has to be established before
  // the code is taken from it.
  int status = pclose(pipe);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  std::istringstream lines(output);
  std::string line;
  int problems = 0;
  while (std::getline(lines, line)) {
    if (line.find(": problem ") == std::string::npos) continue;
    ++problems;
    // The line holds ": problem ", so it is longer than four characters and the subtraction cannot
    // wrap.
    EXPECT_EQ(line.substr(line.size() - 4), ": ok") << line;
  }
  // Without this, a run that printed no verdicts and returned 0 would pass, as the loop would have
  // compared nothing.
  EXPECT_GT(problems, 0) << output;
  std::printf("--check of the four built-in sets: %d problems in %.3f s\n", problems, seconds);
}

}  // namespace
