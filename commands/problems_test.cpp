// The problem file format, loading, and installing a stored problem.
#include "commands/problems.h"

#include "tests/testsupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/startup.h"
#include "core/state.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "screen/display.h"
#include "screen/screener.h"

namespace {

namespace fs = std::filesystem;

const char* const toobig =
    "Some problems were loaded, but the file is too big to fit entirely in memory.";

class ProblemsTest : public testsupport::ProgramInDir {};

// Screen row r as text, trailing blanks removed.
std::string screenrow(int r) {
  // Reads one cell per column, columns counting from 1. On a blank row find_last_not_of gives
  // npos, and npos + 1 wraps to 0, so the result is the empty string. Leading blanks stay, so a
  // comparison also checks the starting column.
  std::string text;
  for (int c = 1; c <= kit::screencols(); ++c) text += static_cast<char>(kit::cellat(r, c).ch);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
std::string messagerow(int m) { return screenrow(kit::screenrows() - 2 + m); }

// The lines of problem k in the store.
std::vector<std::string> problemlines(int k) {
  std::vector<std::string> lines;
  for (int j = problemstore.problemstart[k]; j < problemstore.problemstart[k + 1]; ++j)
    lines.push_back(problemstore.problemtext[j]);
  return lines;
}

using testsupport::crlf;
using testsupport::takediagnostics;

// A problem with its goal, solution lines and hints, closed by the separator.
std::string problem(const std::string& goal, const std::vector<std::string>& solution,
                    const std::vector<std::string>& hints = {}) {
  // The closing line is added even when there are no hints, so each problem ends in a star block.
  // Without one the reader does not count the problem.
  std::vector<std::string> lines{goal};
  lines.insert(lines.end(), solution.begin(), solution.end());
  for (const auto& h : hints) lines.push_back("*" + h);
  lines.push_back("*****,*****,*****");
  return crlf(lines);
}

// Goal and solution of this problem take 4 lines, and those of the next one 4 more, which gives
// the starts 1, 5 and 9 expected in the load cases.
const std::string first = problem("(P&Q)", {"P,Assumption,00", "Q,Assumption,00", "(P&Q),1 2 &I,00"},
                                  {"Use &I.", "Cite lines 1 and 2.", "(P&Q) /1 2 &I"});
const std::string second = problem("Q", {"(P>Q),Assumption,00", "P,Assumption,00", "Q,1 2 >E,00"},
                                   {"Only one hint."});

// The proof on the screen is one consistent list: links agree both ways, the
// line table names the numbered lines in order, the goal line ends the list,
// rows rise from top to bottom and every scope is a scope path.
void expectconsistent() {
  // The ASSERT macros return from this helper only, not from the calling test. A caller that loops
  // has to ask for failures itself if it wants to stop.
  LineDescriptor* d = firstdescriptor();
  ASSERT_NE(d, nullptr);
  int number = 0;
  int guard = 0;
  for (; d; d = d->next) {
    // Bounds the walk, so that a list linked into a ring fails here instead of running forever.
    ASSERT_LT(++guard, 500);
    if (d->next) {
      EXPECT_EQ(d->next->prev, d);
      EXPECT_LT(d->screenrow, d->next->screenrow);
    }
    EXPECT_TRUE(isscopepath(d->scope)) << "scope \"" << d->scope.str() << "\"";
    EXPECT_EQ(d->column, 4 * (d->scope.length() / 2) + 6);
    // The input line has a kind of its own but also takes a number, so it is recognised as the
    // last entry of the line table. Bars, spacers and the goal line take no number.
    if (d->kind == LineKind::numbered || d == proof.lines[proof.linecount]) {
      ++number;
      EXPECT_EQ(d->linenumber, number);
      EXPECT_EQ(proof.lines[number], d);
      // Only the upper bound is checked. A stored citation such as 200 or 999 must not survive as
      // an index beyond the line table.
      for (int c = 1; c <= 5; ++c) EXPECT_LE(d->cited[c], maxnumberedlines);
    }
    if (!d->next) {
      EXPECT_EQ(d, proof.goalline);
    }
  }
  EXPECT_EQ(number, proof.linecount);
  EXPECT_LE(proof.linecount, maxnumberedlines);
  // Tests install several problems one after another, so an entry left over from a longer earlier
  // proof would show up here as a non-null pointer.
  for (int i = proof.linecount + 1; i <= maxnumberedlines; ++i) EXPECT_EQ(proof.lines[i], nullptr);
}

// ---------------------------------------------------------------------------
// Reading problem files.

struct LoadCase {
  // Also becomes the suffix of the generated test name, so it must be unique among the cases and
  // made of letters and digits.
  const char* name;
  std::string bytes;
  int problems;
  std::vector<int> starts;  // problemstart[1..problems+1]
  // The flag, not the message text: within the test c.toobig is this member, while plain toobig is
  // the constant above.
  bool toobig;
};

// A case is shown by its name, not as the bytes of the record.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTable : public ProblemsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTable, ReadsProblemsAndBoundaries) {
  const LoadCase& c = GetParam();
  writefile("set.kel", c.bytes);
  loadproblemfile("set.kel");
  EXPECT_EQ(problemstore.problemcount, c.problems);
  // starts counts from 0 and problemstart from 1. The list has one entry more than there are
  // problems, so the end of the last problem is checked as well.
  for (std::size_t k = 0; k < c.starts.size(); ++k)
    EXPECT_EQ(problemstore.problemstart[k + 1], c.starts[k]) << "problemstart[" << k + 1 << "]";
  if (c.toobig) {
    EXPECT_EQ(msg.statusword, "ERROR");
    EXPECT_EQ(msg.message, toobig);
    EXPECT_EQ(messagerow(1), toobig);
  } else {
    // A file without any problem still counts as a successful load, with the text "0 problems
    // loaded successfully."
    EXPECT_EQ(msg.statusword, "restart");
    EXPECT_EQ(messagerow(1), std::to_string(c.problems) + " problems loaded successfully.");
  }
  // Nothing is stored beyond the last problem counted.
  int last = problemstore.problemstart[problemstore.problemcount + 1] - 1;
  // With no problems problemstart[1] is 1, so last is 0 and the whole store must be empty. In the
  // case "noclosingblock" last is 4: the lines of the unfinished run after problem 1 must have
  // been taken out again.
  EXPECT_EQ(problemstore.linecountofstore, last);
  for (int j = last + 1; j <= maxproblemlines; ++j) EXPECT_TRUE(problemstore.problemtext[j].empty());
}

std::string manyproblems(int n) {
  std::string text;
  // Each problem takes 2 lines of the store, so 55 of them use only 110 lines and the limit on
  // problems is reached long before the limit on lines.
  for (int k = 0; k < n; ++k) text += problem("P", {"P,Assumption,00"});
  return text;
}

std::string longproblem(int lines) {
  // The argument counts solution lines only. The goal adds one, so longproblem(199) fills 200
  // lines.
  std::vector<std::string> solution(static_cast<std::size_t>(lines), "P,Assumption,00");
  return problem("P", solution);
}

std::vector<int> everytwo(int n) {
  std::vector<int> starts;
  // Runs to n inclusive to add the end of the last problem: for n = 55 the final entry is 111.
  for (int k = 0; k <= n; ++k) starts.push_back(1 + 2 * k);
  return starts;
}

// The cases fix these rules. Star lines before any ordinary line make no problem, and a single
// star, even without a line end, is enough to close one. An empty line counts as a line, so
// "emptyproblem" holds one problem with an empty goal. The 55th problem stops the load even when
// nothing follows it, whereas exactly 600 lines load normally. A problem that does not fit is
// dropped whole: "onehugeproblem" leaves none at all.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTable,
    ::testing::Values(
        LoadCase{"two", first + second, 2, {1, 5, 9}, false},
        LoadCase{"leadingseparator", "*****,*****,*****\r\n*not a hint\r\n" + first + second, 2,
                 {1, 5, 9}, false},
        LoadCase{"linefeedsonly", "(P&Q)\nP,Assumption,00\n*****\nQ\n*****\n", 2, {1, 3, 4}, false},
        LoadCase{"carriagereturnsonly", "(P&Q)\rP,Assumption,00\r*****\rQ\r*****\r", 2, {1, 3, 4},
                 false},
        LoadCase{"mixedlineends", "(P&Q)\r\nP,Assumption,00\r*****\nQ\r\n*****", 2, {1, 3, 4}, false},
        LoadCase{"noclosingblock", first + "Q\nQ,Assumption,00\n", 1, {1, 5}, false},
        LoadCase{"lastlineordinary", first + "Q", 1, {1, 5}, false},
        LoadCase{"empty", "", 0, {1}, false},
        LoadCase{"onlystars", "*\r\n**\r\n*hint\r\n", 0, {1}, false},
        LoadCase{"starlinelast", "P\r\nP,Assumption,00\r\n*", 1, {1, 3}, false},
        LoadCase{"emptyproblem", "*****\r\n\r\n*****\r\n", 1, {1, 2}, false},
        LoadCase{"fiftyfour", manyproblems(54), 54, everytwo(54), false},
        LoadCase{"fiftyfive", manyproblems(55), 55, everytwo(55), true},
        LoadCase{"sixty", manyproblems(60), 55, everytwo(55), true},
        // 3 problems of 200 lines fill 600 lines; the fourth does not fit.
        LoadCase{"sixhundredlines", longproblem(199) + longproblem(199) + longproblem(199), 3,
                 {1, 201, 401, 601}, false},
        LoadCase{"overlines", longproblem(199) + longproblem(199) + longproblem(199) +
                                  longproblem(5),
                 3, {1, 201, 401, 601}, true},
        LoadCase{"onehugeproblem", longproblem(700), 0, {1}, true},
        // A closing run without a star block is no problem, however long.
        LoadCase{"longtail", first + crlf(std::vector<std::string>(700, "x")), 1, {1, 5}, false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(ProblemsTest, FieldsOfTheStoreFromOneFile) {
  // Twenty characters longer than a line may be, to show the cut. It has no comma either, which
  // does not matter to the reader.
  const std::string longline(100, 'A');
  std::string bytes = "*leading hint, skipped\r\n" + first +
                      problem("Q", {longline, "Q,Assumption,00"},
                              {"one", "two", "three", "four", "five"}) +
                      problem("R", {}, {std::string(90, 'h')});
  writefile("set.kel", bytes);
  loadproblemfile("set.kel");
  // Must stop the test on failure, because the checks below index the lines of problems 1 to 3.
  ASSERT_EQ(problemstore.problemcount, 3);
  EXPECT_EQ(problemlines(1),
            (std::vector<std::string>{"(P&Q)", "P,Assumption,00", "Q,Assumption,00", "(P&Q),1 2 &I,00"}));
  EXPECT_EQ(problemlines(2)[1], std::string(80, 'A'));  // cut at 80
  EXPECT_EQ(problemlines(3), std::vector<std::string>{"R"});
  // Problem k owns the three hint slots 3k - 2 to 3k, whether it fills them or not: problem 2 has
  // slots 4 to 6 and problem 3 starts at 7. Hints beyond the third are dropped, so they cannot run
  // into the next problem's slots.
  EXPECT_EQ(problemstore.problemhints[1], "Use &I.");
  EXPECT_EQ(problemstore.problemhints[3], "(P&Q) /1 2 &I");
  EXPECT_EQ(problemstore.problemhints[4], "one");   // the first three of five
  EXPECT_EQ(problemstore.problemhints[6], "three");
  // The cut of the line at 80 would leave 79 characters after the star, so the 75 comes from a
  // separate limit on the hint itself.
  EXPECT_EQ(problemstore.problemhints[7], std::string(75, 'h'));  // cut at 75
  EXPECT_TRUE(problemstore.problemhints[8].empty());
  EXPECT_EQ(problemstore.lastproblem, 0);
}

TEST_F(ProblemsTest, LoadBySetNumberRecordsTheFamily) {
  // Entry 0 only fills the place, so that the set number can be the index.
  const char* families[] = {"", "SD", "SD+", "PD", "PD+"};
  for (int n = 1; n <= 4; ++n) {
    // All four sets get the same contents, whose solution needs no more than SD. The family can
    // therefore only come from the set number.
    writefile(problemsetname(n), first);
    loadproblemset(n);
    EXPECT_EQ(problemstore.problemset, n);
    EXPECT_EQ(problemstore.setrules, families[n]);
    EXPECT_EQ(problemstore.problemcount, 1);
  }
  EXPECT_EQ(problemsetname(3), "PROBS3.KEL");
}

TEST_F(ProblemsTest, OwnFileFamilyFollowsItsSolutions) {
  // The first case stays within SD. MT alone raises it to SD+, and VE together with a quantified
  // sentence gives PD. "a=a" has no solution lines, so its goal alone must lead to PD. QN calls
  // for both extensions at once and gives PD+.
  struct {
    std::string bytes;
    const char* family;
  } cases[] = {
      {first, "SD"},
      {problem("-P", {"(P>Q),Assumption,00", "-Q,Assumption,00", "-P,1 2 MT,00"}), "SD+"},
      {problem("Fa", {"VxFx,Assumption,00", "Fa,1 VE,00"}), "PD"},
      {problem("a=a", {}), "PD"},
      {problem("-]xFx", {"Vx-Fx,Assumption,00", "-]xFx,1 QN,00"}), "PD+"},
  };
  for (const auto& c : cases) {
    writefile("own.kel", c.bytes);
    loadproblemfile("own.kel");
    EXPECT_EQ(problemstore.setrules, c.family) << c.bytes;
  }
}

TEST_F(ProblemsTest, MissingFileEmptiesTheStore) {
  // The store is filled first, since otherwise the checks for emptiness would pass without the
  // failed load having cleared anything.
  writefile("PROBS1.KEL", first + second);
  loadproblemset(1);
  ASSERT_EQ(problemstore.problemcount, 2);
  loadproblemset(7);
  EXPECT_EQ(msg.statusword, "ERROR");
  const std::string text = "I could not find the problems file \"PROBS7.KEL\".  Please check your disk.";
  EXPECT_EQ(msg.message, text);
  EXPECT_EQ(messagerow(1), text);
  EXPECT_EQ(problemstore.problemcount, 0);
  // Was 5 after the first load, the start of the second problem.
  EXPECT_EQ(problemstore.problemstart[2], 0);
  EXPECT_TRUE(problemstore.problemtext[1].empty());
  EXPECT_TRUE(problemstore.problemhints[1].empty());
}

TEST_F(ProblemsTest, ProgressCountOnMessageLine) {
  // The count is written as the problems are read; after a stopped load the
  // too-big message replaces the line, so watch a load that stops early:
  // the count stands at column 38 before the final message.
  writefile("set.kel", first + second);
  // readproblemfile expects an emptied store. It is called directly because loadproblemfile would
  // replace the progress line with its final message.
  emptyproblemstore();
  messagetext(1, 2, "Please stand by.  Loading problem # ", settings.okmessagecolor, false);
  readproblemfile(first + second);
  // The text fills columns 2 to 37. The count is right-aligned in two columns from 38 on, so a
  // single digit stands in column 39, where the colour is checked next.
  EXPECT_EQ(messagerow(1), " Please stand by.  Loading problem #  2");
  EXPECT_EQ(kit::cellat(kit::screenrows() - 1, 39).attr & 0x0F, settings.okmessagecolor & 0x0F);
}

TEST_F(ProblemsTest, BytesOfEveryValueLoadAndInstall) {
  std::string noise;
  // LF and CR are left out because they would end the line, which leaves 254 bytes. The first is
  // byte 0, not a star, so the noise is read as an ordinary line.
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\r') noise += static_cast<char>(b);
  std::string bytes = noise + "\r\n" + noise + "," + noise + "," + noise + "\r\n" + "*" + noise +
                      "\r\n*****\r\n" + "P\r\n,,\r\n,\r\n" + noise.substr(0, 40) + "\r\n*****\r\n";
  writefile("noise.kel", bytes);
  loadproblemfile("noise.kel");
  ASSERT_EQ(problemstore.problemcount, 2);
  for (int k = 1; k <= 2; ++k) {
    // 1000 is more than a problem can have lines, so the whole solution is revealed.
    installproblem(k, 1000);
    expectconsistent();
  }
}

// ---------------------------------------------------------------------------
// Solution lines read back into proof lines.

TEST_F(ProblemsTest, SolutionLineFields) {
  struct {
    std::string text;
    // Expected in screen form: the ASCII signs for connectives and quantifiers become single
    // screen characters, while the V in "EQUIV" stays a letter. The literal with \xAA is split in
    // two because the F after it would otherwise be read as part of the hex escape.
    std::string sentence, justification, scope;
    // Decides which fields are filled: none without a comma, the sentence alone with one, all
    // three with two. Further commas are not counted and stay in the scope, as in "2,3".
    int commas;
  } cases[] = {
      {"", "", "", "", 0},
      {"(P&Q)", "", "", "", 0},
      {"(P&Q),1 2 &I", "(P&Q)", "", "", 1},
      {"(P&Q),1 2 &I,00", "(P&Q)", "1 2 &I", "00", 2},
      {"Q,3-5 >I, 00 03 ", "Q", "3-5 \x1AI", "0003", 2},
      {"(PvQ),1 2-3 4-5 vE,00", "(PvQ)", "1 2-3 4-5 vE", "00", 2},
      {"VxFx,1 VI,00", "(\xE3x)Fx", "1 \xE3I", "00", 2},
      {"]x-Fx,1 ]I,00", "(\xE4x)\xAA" "Fx", "1 \xE4I", "00", 2},
      {"(P<Q),1 EQUIV,00", "(P\xF0Q)", "1 EQUIV", "00", 2},
      {"P,Assumption,0003", "P", "Assumption", "0003", 2},
      // 26 characters of justification are kept, the 27th dropped.
      {"P,1 2 3 4 5 6 7 8 9 10 11 RX,00", "P", "1 2 3 4 5 6 7 8 9 10 11 RX", "00", 2},
      {"P,1 2 3 4 5 6 7 8 9 10 11 RXY,00", "P", "1 2 3 4 5 6 7 8 9 10 11 RX", "00", 2},
      {"P,1 R,2,3", "P", "1 R", "2,3", 2},
  };
  for (const auto& c : cases) {
    SolutionFields f = splitsolutionline(c.text);
    EXPECT_EQ(f.commas, c.commas) << c.text;
    EXPECT_EQ(f.sentence, c.sentence) << c.text;
    EXPECT_EQ(f.justification, c.justification) << c.text;
    EXPECT_EQ(f.scope, c.scope) << c.text;
  }
}

TEST_F(ProblemsTest, ScopePaths) {
  EXPECT_TRUE(isscopepath("00"));
  EXPECT_TRUE(isscopepath("000312"));
  // 40 characters, the longest scope allowed. The string of 42 below must be refused.
  EXPECT_TRUE(isscopepath("00" + std::string(38, '1')));
  for (const char* bad : {"", "0", "001", "0a", "01", "00 3", "0003x1", "\xFF\xFF"})
    EXPECT_FALSE(isscopepath(bad)) << bad;
  EXPECT_FALSE(isscopepath("00" + std::string(40, '1')));
}

// ---------------------------------------------------------------------------
// Installing a problem.

// Two adjacent subderivations: the second one opens directly below the
// first, so the first is left with DIS.
const std::string withsubproofs = problem(
    "((P>P)&(Q>Q))",
    {"R,Assumption,00", "S,Assumption,00", "P,Assumption,0003", "P,3 R,0003", "Q,Assumption,0005",
     "Q,5 R,0005", "(P>P),3-4 >I,00", "(Q>Q),5-6 >I,00", "((P>P)&(Q>Q)),7 8 &I,00"});

TEST_F(ProblemsTest, InstallShowsGoalPrimariesAndInputLine) {
  writefile("set.kel", withsubproofs);
  loadproblemfile("set.kel");
  // With r = 0 only the two primary assumptions R and S appear, and the empty input line makes the
  // third numbered line.
  installproblem(1, 0);
  expectconsistent();
  EXPECT_EQ(proof.goal, "((P\x1AP)&(Q\x1AQ))");
  ASSERT_EQ(proof.linecount, 3);
  EXPECT_EQ(proof.lines[1]->sentence, "R");
  EXPECT_EQ(proof.lines[2]->justification, "Assumption");
  EXPECT_EQ(proof.lines[2]->kind, LineKind::numbered);
  EXPECT_EQ(proof.lines[2]->rule, 1);
  LineDescriptor* in = proof.lines[3];
  EXPECT_EQ(in->kind, LineKind::input);
  EXPECT_TRUE(in->sentence.empty());
  EXPECT_TRUE(in->justification.empty());
  EXPECT_EQ(in->scope, "00");
  ASSERT_NE(proof.lines[2]->next, nullptr);
  EXPECT_EQ(proof.lines[2]->next->kind, LineKind::bar);
  EXPECT_EQ(proof.currentline, proof.goalline);
  EXPECT_EQ(problemstore.hintsshown, 0);
  // On the screen: lines 1 and 2, the bar, the goal on the last proof row.
  const int top = proofwindow.y1;
  EXPECT_EQ(screenrow(top).substr(1, 10), "  1   \xB3  R");
  EXPECT_EQ(screenrow(top + 1).substr(1, 10), "  2   \xB3  S");
  EXPECT_EQ(screenrow(top + 2).substr(1, 12), "      \xC3\xC4\xC4\xC4\xC4\xC4");
  EXPECT_NE(screenrow(proofwindow.y2).find(" ??   \xB3  (P \x1A P) & (Q \x1A Q)"), std::string::npos)
      << screenrow(proofwindow.y2);
}

TEST_F(ProblemsTest, InstallRevealsLinesBeyondThePrimaries) {
  writefile("set.kel", withsubproofs);
  loadproblemfile("set.kel");
  struct {
    int r;
    int linecount;
    const char* inputscope;
  } cases[] = {{0, 3, "00"},   {1, 4, "0003"}, {2, 5, "0003"}, {3, 6, "0005"},
               {4, 7, "0005"}, {5, 8, "00"},   {7, 10, "00"},  {1000, 10, "00"}};
  for (const auto& c : cases) {
    installproblem(1, c.r);
    expectconsistent();
    EXPECT_EQ(proof.linecount, c.linecount) << "r = " << c.r;
    EXPECT_EQ(proof.lines[proof.linecount]->scope, c.inputscope) << "r = " << c.r;
    EXPECT_TRUE(proof.lines[proof.linecount]->sentence.empty());
  }
  // The whole solution: the auxiliary assumptions have their bar lines and
  // the two adjacent subderivations a spacer line between them.
  installproblem(1, 1000);
  EXPECT_EQ(proof.lines[3]->next->kind, LineKind::bar);
  EXPECT_EQ(proof.lines[5]->prev->kind, LineKind::spacer);
  // The spacer belongs to the level around both subderivations, not to either of them, which keeps
  // their scope lines apart.
  EXPECT_EQ(proof.lines[5]->prev->scope, "00");
  EXPECT_EQ(proof.lines[5]->next->kind, LineKind::bar);
  EXPECT_EQ(proof.lines[7]->justification, "3-4 \x1AI");
  EXPECT_EQ(proof.lines[7]->rule, 7);
  // The range "3-4" is stored as two citations in neighbouring slots, counted from 1.
  EXPECT_EQ(proof.lines[7]->cited[1], 3);
  EXPECT_EQ(proof.lines[7]->cited[2], 4);
}

TEST_F(ProblemsTest, InstallOnlyPrimaries) {
  writefile("set.kel", problem("Q", {"P,Assumption,00", "(P>Q),Assumption,00"}));
  loadproblemfile("set.kel");
  // There is nothing beyond the primaries to reveal, so r = 5 gives the same proof as r = 0, with
  // the input line at the outermost level.
  installproblem(1, 5);
  expectconsistent();
  EXPECT_EQ(proof.linecount, 3);
  EXPECT_EQ(proof.lines[3]->scope, "00");
}

TEST_F(ProblemsTest, HostileSolutionLinesGiveAConsistentProof) {
  std::vector<std::string> solution{
      "P,Assumption,00",
      "no comma at all",
      "Q,one comma only",
      "R,1 200 999 &I,00",             // citations that do not exist
      "S,7 8 &I,00",                   // citations of later lines
      "T,3 R,0a",                      // not digit pairs
      "U,3 R,0012",                    // a group naming a later line
      "V,3 R,001",                     // odd length
      "W,3 R," + std::string(60, '0'),  // longer than 40
      "X,3 R,12",                      // not from the outermost level
      "Y,3 R,000302",                  // groups out of order
  };
  // Together with the 11 lines above this makes 111 solution lines. They fit the store easily but
  // not the proof, so the installing has to stop in time and still leave room for the input line.
  for (int i = 0; i < 100; ++i) solution.push_back("P,1 R,00");  // beyond 96 lines
  writefile("set.kel", problem("Z", solution));
  loadproblemfile("set.kel");
  ASSERT_EQ(problemstore.problemcount, 1);
  // The order matters: 1000 comes last, and the line count checked after the loop is that of this
  // final install.
  for (int r : {0, 1, 3, 5, 9, 1000}) {
    installproblem(1, r);
    expectconsistent();
  }
  EXPECT_EQ(proof.linecount, maxnumberedlines);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(diagnostics().empty()) << diagnostics().front();
}

TEST_F(ProblemsTest, InstallRefusesAProblemThatIsNotLoaded) {
  installproblem(1, 0);
  const std::vector<std::string> d = takediagnostics();
  // Stops the test before d[0] is read from an empty list.
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0], "Problems.installproblem called for a problem that is not loaded");
  // Not even an input line may be created when the problem is refused.
  EXPECT_EQ(proof.linecount, 0);
}

TEST_F(ProblemsTest, DataFilesFallBackToTheDataDirectory) {
  testsupport::TempDir installed;
  installed.write("PROBS1.KEL", "x");
  installed.write("here.kel", "x");
  kit::datafiles.directory = installed.path.string();
  // A name found in neither place comes back unchanged.
  EXPECT_EQ(kit::datafilepath("no-such-file.kel"), "no-such-file.kel");
  // From here on the file exists in both directories, and the one in the current directory must
  // win.
  writefile("here.kel", "x");
  EXPECT_EQ(kit::datafilepath("here.kel"), "here.kel");
  EXPECT_EQ(kit::datafilepath("PROBS1.KEL"), installed.path.string() + "/PROBS1.KEL");
  // A path is opened as given, never looked for in the data directory.
  EXPECT_EQ(kit::datafilepath("sub/PROBS1.KEL"), "sub/PROBS1.KEL");
  // A directory is no data file.
  fs::create_directory("PROBS1.KEL.d");
  installed.write("PROBS1.KEL.d", "x");
  EXPECT_EQ(kit::datafilepath("PROBS1.KEL.d"), installed.path.string() + "/PROBS1.KEL.d");
  // The data directory is global state and would otherwise point later tests to a temporary
  // directory. The checks above are all EXPECT, so a failed one does not skip this call.
  kit::resetdatafiles();
}

}  // namespace

namespace {

// Files assembled at random from the pieces of the format and from bytes of
// any value: every one loads, and every problem of it installs with any
// number of revealed lines, as a consistent proof.
TEST_F(ProblemsTest, RandomFilesLoadAndInstallConsistently) {
  // Some pieces are listed more than once to raise their share: commas and line ends are what turn
  // loose text into fields and problems.
  const std::vector<std::string> pieces = {
      "P", "(P&Q)", "VxFx", "]y-Gy", ",", ",", "Assumption", "1 2 &I", "3-5 >I", "R", "00",
      "0003", "000305", "00 03", "*", "**", "*hint", "\r\n", "\r\n", "\r\n", "\n", "\r", "-", " ",
      "EQUIV", "a", "99", "12345678901234567890", std::string(90, 'x')};
  // A fixed seed gives the same files on every run, so a failure can be repeated from the numbers
  // in its message.
  unsigned seed = 20240601;
  auto next = [&seed]() {
    // Unsigned arithmetic wraps by definition, which the generator relies on. The result uses bits
    // 16 to 30, giving 0 to 32767, because the low bits of such a generator repeat after short
    // periods.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  int totalproblems = 0;
  for (int file = 0; file < 150; ++file) {
    std::string bytes;
    int length = static_cast<int>(next() % 400);
    for (int p = 0; p < length; ++p) {
      // About one step in five adds a byte of any value, the others a piece of the format.
      if (next() % 5 == 0) {
        bytes += static_cast<char>(next() % 256);
      } else {
        bytes += pieces[next() % pieces.size()];
      }
    }
    writefile("random.kel", bytes);
    loadproblemfile("random.kel");
    // These bounds are asserted first because the loops below index the store by them.
    ASSERT_LE(problemstore.problemcount, maxproblems);
    ASSERT_LE(problemstore.linecountofstore, maxproblemlines);
    totalproblems += problemstore.problemcount;
    for (int k = 1; k <= problemstore.problemcount; ++k) {
      for (int r : {0, 2, 1000}) {
        installproblem(k, r);
        expectconsistent();
        // A failure inside expectconsistent does not end this test. Without the check the
        // remaining files would all be tried and the first failing combination would be lost among
        // the later reports.
        if (::testing::Test::HasFailure()) {
          FAIL() << "file " << file << ", problem " << k << ", r " << r;
        }
      }
    }
  }
  // The pieces make problems often enough for the test to mean something.
  EXPECT_GT(totalproblems, 150);
}

}  // namespace
