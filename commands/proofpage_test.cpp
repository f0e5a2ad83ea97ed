// The page of a saved or printed proof, line by line and character by
// character.
#include "commands/proofpage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/testsupport.h"

using namespace testsupport;

namespace {

std::vector<std::string> pagelines(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = page.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(page.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, page.size()) << "the page ends with a line end";
  return lines;
}

class ProofPage : public ::testing::Test {
 protected:
  void SetUp() override {
    freshscreen();
    settings.verticalprint = '|';
    settings.horizontalprint = '-';
    settings.cornerprint = '+';
  }
  // A numbered line with a display text of the given length.
  LineDescriptor* numbered(int n, int length, const std::string& justification) {
    LineDescriptor* d = allocdescriptor();
    d->kind = LineKind::numbered;
    d->linenumber = static_cast<std::uint8_t>(n);
    d->scope = "00";
    d->hasdisplay = true;
    d->displaytext = std::string(static_cast<std::size_t>(length), 'P');
    d->justification = justification;
    return d;
  }
};

TEST_F(ProofPage, HeaderTitleAndProductionLine) {
  kit::DateTime when;
  when.year = 2003;
  when.month = 1;
  when.day = 2;
  when.hour = 9;
  when.minute = 5;
  std::vector<std::string> lines = pagelines(proofpage("", when, false));
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");  // no title given
  EXPECT_EQ(lines[2], "Produced by KELVOR3 at 09:05 on 01/02/03");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "");

  settings.wantpagebreaks = 1;
  lines = pagelines(proofpage("Exercise 4", when, false));
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "\f");
  EXPECT_EQ(lines[2], "Exercise 4");
  EXPECT_EQ(productionline(kit::DateTime{1999, 12, 31, 23, 59}),
            "Produced by KELVOR3 at 23:59 on 12/31/99");
}

// Text padded to the justification column, as a page line holds it.
std::string at47(const std::string& text, const std::string& justification) {
  return text + std::string(46 - text.size(), ' ') + justification;
}

// Bars by depth, the bar lines below assumptions, the justification column
// and the goal line as the last line.
TEST_F(ProofPage, ASubderivationInsideTheProof) {
  enter("Q>P");
  enter("P", ruleP);
  enter("Q", ruleA);
  enter("P", ruleR, {1});
  std::vector<std::string> lines = pagelines(proofpage("t", kit::DateTime(), false));
  std::vector<std::string> body(lines.begin() + 5, lines.end());
  const std::vector<std::string> expected = {
      at47("  1   |  P", "Assumption"),
      "      +-----",
      at47("  2   |   |  Q", "Assumption"),
      "      |   +-----",
      at47("  3   |   |  P", "1 R"),
      "  4   |   |  ",
      // Filler lines for the empty rows down to the goal line, at most
      // three, then the goal line and the two empty lines ending the page.
      "      | ",
      "      | ",
      "      | ",
      " ??   |  Q > P",
      "",
      "",
  };
  EXPECT_EQ(body, expected);
}

TEST_F(ProofPage, JustificationColumnFollowsTheLineLength) {
  // The line holds 9 characters of number column and bar before its text.
  struct Case {
    int count;     // characters before the justification
    int padded;    // characters before it: the justification stands at the
                   // column the screen gives it (47, 52, ... 72)
  } cases[] = {{20, 46}, {46, 51}, {47, 51}, {50, 51}, {52, 56}, {66, 71}, {70, 71}, {75, 75}};
  for (const Case& c : cases) {
    LineDescriptor* d = numbered(3, c.count - 9, "1 R");
    std::string line = pageline(d, false, false);
    EXPECT_EQ(line.find("1 R"), static_cast<std::size_t>(c.padded)) << c.count;
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    freedescriptor(d);
  }
}

TEST_F(ProofPage, GapsGiveAtMostThreeFillerLines) {
  LineDescriptor* upper = numbered(1, 1, "");
  LineDescriptor* lower = numbered(2, 1, "");
  upper->screenrow = 3;
  lower->screenrow = 9;  // five empty rows between
  EXPECT_EQ(fillerlines(upper, lower), "      |  \r\n      |  \r\n      |  \r\n");
  lower->screenrow = 5;
  lower->scope = "0001";
  EXPECT_EQ(fillerlines(upper, lower), "      | \r\n");
  lower->screenrow = 4;
  EXPECT_EQ(fillerlines(upper, lower), "");
  freedescriptor(upper);
  freedescriptor(lower);
}

TEST_F(ProofPage, PrintSignsAndOverstrikes) {
  // Screen signs and internal characters alike become the print signs.
  const std::string screen = std::string("\xAA") + "(P\x1AQ)&(Q\xF0R)v(\xE3x)(\xE4y)a=b";
  EXPECT_EQ(printsigns(screen, false), "-(P>Q)&(Q=R)v(Vx)(]y)a=b");
  EXPECT_EQ(printsigns("-(P>Q)", false), "-(P>Q)");
  std::string meta = std::string("\xAE") + "P" + "\xAF";
  EXPECT_EQ(printsigns(meta, false), "<P>");

  // Saving never overstrikes; printing does with canbackspace.
  settings.canbackspace = 1;
  EXPECT_EQ(printsigns(screen, false), "-(P>Q)&(Q=R)v(Vx)(]y)a=b");
  EXPECT_EQ(printsigns(screen, true), "-(P>\b-Q)&(Q=\b_R)v(V\b-x)(]\b-y)a=b");
  EXPECT_EQ(printsigns(meta, true), "<P>");  // a metavariable's bracket is no conditional
  settings.conditionalprint = 'C';
  EXPECT_EQ(printsigns("P>Q", true), "PCQ");
}

// A citation range keeps its hyphen whatever the negation print sign; a
// negation in the rule name still becomes it.
TEST_F(ProofPage, ACitationRangeIsNoNegation) {
  settings.negationprint = '~';
  const std::string negintro = std::string("3-5 ") + "\xAA" + "I";
  struct Case {
    std::string justification, printed;
  } cases[] = {{"1-2 >I", "1-2 >I"}, {negintro, "3-5 ~I"}, {"2,3-4,6-7 vE", "2,3-4,6-7 vE"},
               {"1 -E", "1 ~E"}, {"1 R", "1 R"}};
  for (const Case& c : cases) {
    LineDescriptor* d = numbered(3, 1, c.justification);
    std::string line = pageline(d, false, false);
    EXPECT_EQ(line.substr(46), c.printed + "\r\n") << c.justification;
    freedescriptor(d);
  }
}

// A finished proof ends with its last line: the goal line below it is not
// written.
TEST_F(ProofPage, AFinishedProofEndsWithItsLastLine) {
  // As the editor leaves the typed lines: the conditional as its screen sign.
  for (const std::string& typed : {"P" + IF + "P", std::string("P /A"), "P" + IF + "P /1-1 " + IF + "I"}) {
    resetmessages();
    input.inputline = typed;
    processinput();
    ASSERT_FALSE(failed()) << typed << ": " << msg.message.str();
  }
  ASSERT_TRUE(proofcomplete());
  std::vector<std::string> lines = pagelines(proofpage("", kit::DateTime(), false));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], at47("  2   |  P > P", "1-1 >I"));
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines[lines.size() - 1], "");
}

}  // namespace

namespace {

// A sentence of 61 characters whose display form, with the blanks around its
// 15 connectives, runs to 89: the page carries all of it, the justification
// right behind it, where a line keeps only 80.
TEST_F(ProofPage, LongDisplayFormsAreWrittenWhole) {
  const std::string half = "(((P&Q)&(P&Q))&((P&Q)&(P&Q)))";
  const std::string goal = "(" + half + "&" + half + ")";
  ASSERT_EQ(goal.size(), 61u);
  for (const std::string& typed : {goal, half + " /P", half + " /P", goal + " /1,2 &I"}) {
    resetmessages();
    input.inputline = typed;
    processinput();
    ASSERT_FALSE(failed()) << typed << ": " << msg.message.str();
  }
  const std::string shown = "(((P & Q) & (P & Q)) & ((P & Q) & (P & Q))) & "
                            "(((P & Q) & (P & Q)) & ((P & Q) & (P & Q)))";
  ASSERT_EQ(shown.size(), 89u);
  std::vector<std::string> lines = pagelines(proofpage("", kit::DateTime(), false));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "  3   |  " + shown + "1 2 &I");
}

}  // namespace
