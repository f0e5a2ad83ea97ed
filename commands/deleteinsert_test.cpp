#include "commands/deleteinsert.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"

#include <string>
#include <vector>

#include "commands/problems.h"
#include "config/settings.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/utils.h"
#include "kit/run.h"
#include "screen/display.h"
#include "screen/screener.h"

namespace {

// One line of a proof built for a test: "" as label for bar and spacer
// lines, the input line's number for the input line, a letter for a
// template line, "??" for the goal.
struct Line {
  LineKind kind;
  std::string label;
  std::string sentence;
  std::string justification;
  std::string scope;
};

Line numbered(int n, const std::string& s, const std::string& j, const std::string& scope = "00") {
  return {LineKind::numbered, std::to_string(n), s, j, scope};
}
Line bar(const std::string& scope = "00") { return {LineKind::bar, "", "", "", scope}; }
Line inputat(int n, const std::string& scope = "00") {
  return {LineKind::input, std::to_string(n), "", "", scope};
}
Line templ(char letter, const std::string& s, const std::string& j, const std::string& scope = "00") {
  return {LineKind::templated, std::string(1, letter), s, j, scope};
}
Line goal(const std::string& s, const std::string& j = "") { return {LineKind::goal, "??", s, j, "00"}; }

// The cited numbers of a justification text, as enterline records them.
void fillcited(LineDescriptor* d) {
  const std::string& j = d->justification;
  int slot = 1;
  for (std::size_t i = 0; i < j.size() && slot <= 5;) {
    if (j[i] >= '0' && j[i] <= '9') {
      int v = 0;
      while (i < j.size() && j[i] >= '0' && j[i] <= '9') v = v * 10 + (j[i++] - '0');
      d->cited[slot++] = static_cast<std::uint8_t>(v);
    } else if (j[i] >= 'a' && j[i] <= 'z' && (i + 1 == j.size() || j[i + 1] == ' ' || j[i + 1] == '-') &&
               (i == 0 || j[i - 1] == ' ' || j[i - 1] == '-')) {
      d->cited[slot++] = static_cast<std::uint8_t>(j[i++]);
    } else {
      ++i;
    }
  }
}

// Builds the line list, the line table and the counters, one row per line
// from row 1, the goal line on the last proof row or below the list.
void build(const std::vector<Line>& layout) {
  LineDescriptor* prev = nullptr;
  int row = 1;
  for (const Line& l : layout) {
    LineDescriptor* d = allocdescriptor();
    ASSERT_NE(d, nullptr);
    d->kind = l.kind;
    d->label = l.label;
    d->sentence = l.sentence;
    d->justification = l.justification;
    d->scope = l.scope;
    d->column = static_cast<std::uint8_t>(4 * (l.scope.size() / 2) + 6);
    d->prev = prev;
    if (prev) prev->next = d;
    prev = d;
    fillcited(d);
    d->screenrow = static_cast<std::int16_t>(row++);
    if (l.justification == "Assumption") d->rule = l.scope == "00" ? 1 : 2;
    if (l.kind == LineKind::numbered || l.kind == LineKind::input) {
      if (!l.label.empty() && l.label[0] >= '0' && l.label[0] <= '9') {
        d->linenumber = static_cast<std::uint8_t>(std::stoi(l.label));
        proof.lines[d->linenumber] = d;
      } else if (!l.label.empty()) {
        proof.lines[static_cast<unsigned char>(l.label[0])] = d;
      }
    }
    if (l.kind == LineKind::input && d->linenumber > 0) {
      proof.linecount = d->linenumber;
      proof.currentline = d;
    }
    if (l.kind == LineKind::templated) {
      d->linenumber = static_cast<std::uint8_t>(l.label[0]);
      proof.lines[d->linenumber] = d;
    }
    if (l.kind == LineKind::goal) {
      proof.goalline = d;
      proof.goal = l.sentence;
      d->screenrow = static_cast<std::int16_t>(std::max(row - 1, proofrows));
    }
  }
}

// The list as text, one entry per descriptor, top to bottom.
std::vector<std::string> listing() {
  std::vector<std::string> out;
  for (LineDescriptor* d = firstdescriptor(); d; d = d->next) {
    std::string s;
    switch (d->kind) {
      case LineKind::numbered: s = d->label.str() + " " + d->sentence.str() + " /" + d->justification.str(); break;
      case LineKind::bar: s = "---"; break;
      case LineKind::spacer: s = "spacer"; break;
      case LineKind::input: s = "input " + d->label.str(); break;
      case LineKind::templated: s = d->label.str() + ") " + d->sentence.str() + " /" + d->justification.str(); break;
      case LineKind::goal: s = "?? " + d->sentence.str() + " /" + d->justification.str(); break;
    }
    out.push_back(s + " @" + d->scope.str());
  }
  return out;
}

// The line table, the rows and the counters agree with the list.
void expectconsistent() {
  int n = 0;
  int lastrow = -1000;
  bool rowone = false;
  for (LineDescriptor* d = firstdescriptor(); d; d = d->next) {
    ++n;
    ASSERT_LT(n, 200) << "the list has a cycle";
    if (d->next) {
      EXPECT_EQ(d->next->prev, d);
    }
    EXPECT_GT(d->screenrow, lastrow) << "rows out of order at " << d->label.str();
    lastrow = d->screenrow;
    if (d->screenrow == 1) rowone = true;
    if (d->kind == LineKind::numbered) {
      EXPECT_EQ(proof.lines[d->linenumber], d) << d->label.str();
    }
    EXPECT_EQ(static_cast<int>(d->column), 4 * (d->scope.length() / 2) + 6) << d->label.str();
  }
  EXPECT_TRUE(rowone);
  ASSERT_NE(proof.lines[proof.linecount], nullptr);
  EXPECT_EQ(proof.lines[proof.linecount]->kind, LineKind::input);
  EXPECT_EQ(proof.lines[proof.linecount]->linenumber, proof.linecount);
  for (int k = proof.linecount + 1; k <= maxnumberedlines; ++k)
    EXPECT_EQ(proof.lines[k], nullptr) << "entry " << k;
  EXPECT_EQ(proof.goalline->next, nullptr);
  EXPECT_GE(proof.goalline->screenrow, proofrows);
}

class Edits : public testsupport::Screen {
 protected:
  void start(const std::string& keys = "") { testsupport::freshscreen(keys); }

  // DELETE with the two references as the tokenizer leaves them.
  void del(int a, int b) {
    input.citations[1] = static_cast<std::int16_t>(a);
    input.citations[2] = static_cast<std::int16_t>(b);
    input.citationcount = 2;
    input.rulename = "DEL";
    input.inputline = "DEL";
    deletelines(proof.currentline);
  }
};

// 1 P, 2 Q, bar, 3 (P&Q) 1 2 &I, 4 Q 3 &E, 5 (P&Q) 1 4 &I, 6 P 5 &E,
// 7 (P&P) 6 6 &I, input 8.
std::vector<Line> citedproof() {
  return {numbered(1, "P", "Assumption"), numbered(2, "Q", "Assumption"), bar(),
          numbered(3, "(P&Q)", "1 2 &I"), numbered(4, "Q", "3 &E"),
          numbered(5, "(P&Q)", "1 4 &I"), numbered(6, "P", "5 &E"),
          numbered(7, "(P&P)", "6 6 &I"), inputat(8), goal("(P&P)")};
}

TEST_F(Edits, DeletingACitedLineAsksAndRenumbersTheCitations) {
  start("{screen}x{screen}y");
  build(citedproof());
  del(4, 4);
  ASSERT_EQ(kit::screendumps().size(), 2u);
  const std::string& asked = kit::screendumps()[0];
  EXPECT_EQ(testsupport::dumprow(asked, 24), "Sentences down to line 7 depend on ones from 4 through 4.");
  EXPECT_EQ(testsupport::dumprow(asked, 25),
            "Press \"y\" to delete the lines from 4 through 7, or ESCape to cancel:");
  // Another key is echoed, then the question stands again.
  EXPECT_EQ(testsupport::dumprow(kit::screendumps()[1], 25),
            "Press \"y\" to delete the lines from 4 through 7, or ESCape to cancel:");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(listing(), (std::vector<std::string>{
                           "1 P /Assumption @00", "2 Q /Assumption @00", "--- @00",
                           "3 (P&Q) /1 2 &I @00", "input 4 @00", "?? (P&P) / @00"}));
  EXPECT_EQ(proof.linecount, 4);
  EXPECT_EQ(proof.currentline, proof.lines[4]);
  expectconsistent();
  // The messages are gone and the standard prompt is back.
  const std::string after = kit::dumpscreen(false);
  EXPECT_EQ(testsupport::dumprow(after, 24), "");
  EXPECT_EQ(testsupport::dumprow(after, 25), standardprompt);
}

TEST_F(Edits, LinesBelowTheGapAreRenumberedWithTheirCitations) {
  // 1 P, 2 Q, bar, 3 R 1 R, 4 (P&Q) 1 2 &I, 5 Q 4 &E, 6 (Q&P) 5 1 &I,
  // input 7: deleting 3 (cited by nobody) moves 4..6 up by one.
  build({numbered(1, "P", "Assumption"), numbered(2, "Q", "Assumption"), bar(),
         numbered(3, "P", "1 R"), numbered(4, "(P&Q)", "1 2 &I"), numbered(5, "Q", "4 &E"),
         numbered(6, "(Q&P)", "5 1 &I"), inputat(7), goal("(Q&P)")});
  del(3, 3);
  EXPECT_EQ(listing(), (std::vector<std::string>{
                           "1 P /Assumption @00", "2 Q /Assumption @00", "--- @00",
                           "3 (P&Q) /1 2 &I @00", "4 Q /3 &E @00", "5 (Q&P) /4 1 &I @00",
                           "input 6 @00", "?? (Q&P) / @00"}));
  EXPECT_EQ(proof.lines[4]->cited[1], 3);
  EXPECT_EQ(proof.lines[5]->cited[1], 4);
  EXPECT_EQ(proof.lines[5]->cited[2], 1);
  expectconsistent();
  // The renumbered lines are drawn with their new numbers and citations.
  const std::string screen = kit::dumpscreen(false);
  EXPECT_EQ(testsupport::dumprow(screen, 7).substr(0, 15), "\u2502  4   \u2502  Q");
  EXPECT_NE(testsupport::dumprow(screen, 7).find("3 &E"), std::string::npos);
}

TEST_F(Edits, EscapeAtTheQuestionDeletesNothing) {
  start("{Esc}");
  build(citedproof());
  const std::vector<std::string> before = listing();
  input.sentencepart = "DEL4-4";
  input.templaterefcount = 1;
  del(4, 4);
  EXPECT_EQ(listing(), before);
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_TRUE(msg.message.empty());
  EXPECT_TRUE(input.inputline.empty());
  EXPECT_TRUE(input.rulename.empty());
  EXPECT_TRUE(input.sentencepart.empty());
  EXPECT_EQ(input.citationcount, 0);
  EXPECT_EQ(input.citations[1], 0);
  EXPECT_EQ(input.templaterefcount, 0);
  EXPECT_EQ(proof.linecount, 8);
}

TEST_F(Edits, ReferencesNamingNoLineChangeNothing) {
  build(citedproof());
  const std::vector<std::string> before = listing();
  for (auto [a, b] : std::vector<std::pair<int, int>>{{3, 9}, {12, 2}, {200, 3}, {3, 'c'}}) {
    resetmessages();
    del(a, b);
    EXPECT_EQ(msg.statusword, "ERROR");
    EXPECT_EQ(msg.message, "You need to cite two valid line numbers for DELETE to work.");
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(input.citationcount, 0);
    EXPECT_TRUE(input.rulename.empty());
  }
}

// Ends that are not both in the proof's list, one above the other (an entry
// of the line table that the list does not hold), are refused: nothing runs
// on to the end of the list and the goal line stays.
TEST_F(Edits, EndsOutsideTheListAreRefusedAndTheGoalLineStays) {
  build(citedproof());
  const std::vector<std::string> before = listing();
  LineDescriptor* stray = allocdescriptor();
  ASSERT_NE(stray, nullptr);
  stray->kind = LineKind::numbered;
  stray->linenumber = 6;
  stray->label = "6";
  stray->screenrow = 2;
  LineDescriptor* six = proof.lines[6];
  proof.lines[6] = stray;
  for (auto [a, b] : std::vector<std::pair<int, int>>{{3, 6}, {6, 3}, {6, 6}}) {
    resetmessages();
    del(a, b);
    EXPECT_EQ(msg.statusword, "ERROR");
    EXPECT_EQ(msg.message, "You need to cite two valid line numbers for DELETE to work.");
    EXPECT_EQ(listing(), before);
    EXPECT_NE(proof.goalline, nullptr);
  }
  proof.lines[6] = six;
  freedescriptor(stray);
  expectconsistent();
}

TEST_F(Edits, TheEndsAreOrderedByPosition) {
  build(citedproof());
  del(-7, 5);  // DEL 7 - 5: the second end arrives negated
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 P /Assumption @00", "2 Q /Assumption @00",
                                                 "--- @00", "3 (P&Q) /1 2 &I @00",
                                                 "4 Q /3 &E @00", "input 5 @00",
                                                 "?? (P&P) / @00"}));
  expectconsistent();
}

TEST_F(Edits, AnAuxiliaryAssumptionGoesWithItsSubderivationAndBar) {
  start("y");
  // 1 (P>Q), 2 P, bar, 3 R (aux), bar, 4 Q 1 2 >E, 5 (R>Q) 3-4 >I, input 6.
  build({numbered(1, "(P>Q)", "Assumption"), numbered(2, "P", "Assumption"), bar(),
         numbered(3, "R", "Assumption", "0003"), bar("0003"), numbered(4, "Q", "1 2 >E", "0003"),
         numbered(5, "(R>Q)", "3-4 >I"), inputat(6), goal("(R>Q)")});
  del(3, 3);
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 (P>Q) /Assumption @00",
                                                 "2 P /Assumption @00", "--- @00",
                                                 "input 3 @00", "?? (R>Q) / @00"}));
  expectconsistent();
}

TEST_F(Edits, AnOpenSubderivationGoesAndTheInputLineLeavesIt) {
  start("y");
  // 1 P, bar, 2 Q (aux), bar, 3 P 1 R, input 4 inside the subderivation.
  build({numbered(1, "P", "Assumption"), bar(), numbered(2, "Q", "Assumption", "0002"),
         bar("0002"), numbered(3, "P", "1 R", "0002"), inputat(4, "0002"), goal("(Q>P)")});
  del(2, 2);
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 P /Assumption @00", "--- @00",
                                                 "input 2 @00", "?? (Q>P) / @00"}));
  EXPECT_EQ(proof.currentline, proof.lines[2]);
  expectconsistent();
}

TEST_F(Edits, ScopesOfRenumberedAssumptionsAreRewritten) {
  // 1 P, bar, 2 P 1 R, 3 Q (aux), bar, 4 P 1 R, input 5 at 0003: deleting 2
  // makes the assumption line 2 and the subderivation 0002.
  build({numbered(1, "P", "Assumption"), bar(), numbered(2, "P", "1 R"),
         numbered(3, "Q", "Assumption", "0003"), bar("0003"), numbered(4, "P", "1 R", "0003"),
         inputat(5, "0003"), goal("(Q>P)")});
  del(2, 2);
  EXPECT_EQ(listing(), (std::vector<std::string>{
                           "1 P /Assumption @00", "--- @00", "2 Q /Assumption @0002", "--- @0002",
                           "3 P /1 R @0002", "input 4 @0002", "?? (Q>P) / @00"}));
  expectconsistent();
}

TEST_F(Edits, TheFirstLineCanGo) {
  // 1 P, bar, 2 Q (aux), bar, input 3 inside: without line 1 the
  // assumption becomes line 1 and its subderivation 0001.
  build({numbered(1, "P", "Assumption"), bar(), numbered(2, "Q", "Assumption", "0002"),
         bar("0002"), inputat(3, "0002"), goal("(Q>Q)")});
  del(1, 1);
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 Q /Assumption @0001", "--- @0001",
                                                 "input 2 @0001", "?? (Q>Q) / @00"}));
  expectconsistent();
  // Everything down to the input line: a new input line 1 at the top.
  del(1, 2);
  EXPECT_EQ(listing(), (std::vector<std::string>{"input 1 @00", "?? (Q>Q) / @00"}));
  EXPECT_EQ(proof.linecount, 1);
  expectconsistent();
}

TEST_F(Edits, TheLastPrimaryAssumptionsKeepTheirBarLine) {
  // 1 P, 2 Q, 3 R, bar, 4 (P&Q) 1 2 &I, input 5: deleting 3 - 4 keeps the
  // bar below the remaining primary assumptions.
  build({numbered(1, "P", "Assumption"), numbered(2, "Q", "Assumption"),
         numbered(3, "R", "Assumption"), bar(), numbered(4, "(P&Q)", "1 2 &I"), inputat(5),
         goal("(P&Q)")});
  del(3, 4);
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 P /Assumption @00", "2 Q /Assumption @00",
                                                 "--- @00", "input 3 @00", "?? (P&Q) / @00"}));
  expectconsistent();
  // A single primary assumption goes with the bar line below it only when
  // no primary assumption remains above it.
  del(2, 2);
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 P /Assumption @00", "--- @00",
                                                 "input 2 @00", "?? (P&Q) / @00"}));
  expectconsistent();
}

TEST_F(Edits, ARangeEndingInAnAssumptionTakesItsBarLine) {
  struct Case {
    const char* name;
    std::vector<Line> proof;
    int a, b;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"every primary assumption",
       {numbered(1, "P", "Assumption"), numbered(2, "Q", "Assumption"), bar(), inputat(3),
        goal("R")},
       1, 2, {"input 1 @00", "?? R / @00"}},
      {"nested assumptions above the input line",
       {numbered(1, "P", "Assumption"), bar(), numbered(2, "R", "Assumption", "0002"),
        bar("0002"), numbered(3, "S", "Assumption", "000203"), bar("000203"),
        inputat(4, "000203"), goal("R")},
       2, 3, {"1 P /Assumption @00", "--- @00", "input 2 @00", "?? R / @00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("y");
    build(c.proof);
    del(c.a, c.b);
    EXPECT_EQ(listing(), c.after);
    expectconsistent();
  }
}

TEST_F(Edits, DeletingTheInputLineMakesANewOneAfterTheLineAbove) {
  // 1 P, bar, 2 P 1 R, 3 P 2 R, input 4, a template line and the goal.
  build({numbered(1, "P", "Assumption"), bar(), numbered(2, "P", "1 R"), numbered(3, "P", "2 R"),
         inputat(4), templ('a', "Q", ""), goal("(P&Q)", "3 a &I")});
  del(3, 4);
  EXPECT_EQ(proof.linecount, 3);
  // The cursor was on the input line, in the range: it goes to the first
  // template line after it.
  EXPECT_EQ(proof.currentline, proof.lines['a']);
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 P /Assumption @00", "--- @00",
                                                 "2 P /1 R @00", "input 3 @00", "a) Q / @00",
                                                 "?? (P&Q) / @00"}));
  expectconsistent();
}

TEST_F(Edits, DeletingTemplateLinesRenumbersNothing) {
  start("y");
  // Templates of >I below input line 3: a (assumption P), bar, b Q, and the
  // goal citing them; the letters of the subderivation go together.
  build({numbered(1, "Q", "Assumption"), bar(), numbered(2, "Q", "1 R"), inputat(3),
         templ('a', "P", "Assumption", "000a"), bar("000a"), templ('b', "Q", "", "000a"),
         goal("(P>Q)", "a-b >I")});
  proof.currentline = proof.lines['b'];
  del('a', 'a');
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 Q /Assumption @00", "--- @00",
                                                 "2 Q /1 R @00", "input 3 @00",
                                                 "?? (P>Q) / @00"}));
  EXPECT_EQ(proof.lines['a'], nullptr);
  EXPECT_EQ(proof.lines['b'], nullptr);
  EXPECT_EQ(proof.linecount, 3);
  // The cursor was in the deleted range: it goes to the goal line.
  EXPECT_EQ(proof.currentline, proof.goalline);
  expectconsistent();
}

TEST_F(Edits, CitationsAreReplacedOnlyAsWholeNumbersAndLetters) {
  build({numbered(1, "P", "Assumption"), bar(), numbered(5, "P", "1 R"),
         numbered(13, "P", "13 5 R"), numbered(15, "P", "15 5-7 R", "001052"),
         numbered(16, "P", "a 15 b &I", "00050a"), inputat(17), goal("P")});
  replacereference(proof.lines[1], "5", "4");
  replacereference(proof.lines[1], "10", "9");
  replacereference(proof.lines[1], "a", "12");
  EXPECT_EQ(listing(), (std::vector<std::string>{
                           "1 P /Assumption @00", "--- @00", "5 P /1 R @00", "13 P /13 4 R @00",
                           "15 P /15 4-7 R @000952", "16 P /12 15 b &I @000412",
                           "input 17 @00", "?? P / @00"}));
  EXPECT_EQ(proof.lines[15]->cited[1], 15);
  EXPECT_EQ(proof.lines[15]->cited[2], 4);
  EXPECT_EQ(proof.lines[16]->cited[1], 12);
  // A redrawn justification replaces the old one on the screen.
  const std::string screen = kit::dumpscreen(false);
  EXPECT_NE(testsupport::dumprow(screen, 6).find("13 4 R"), std::string::npos);
}

TEST_F(Edits, InsertAboveANumberedLineAddsAnUnnumberedBlankLine) {
  build({numbered(1, "P", "Assumption"), bar(), numbered(2, "P", "1 R"), numbered(3, "P", "2 R"),
         inputat(4), goal("(P&P)")});
  LineDescriptor* input3 = proof.lines[3];
  insertline(3, proof.currentline);
  EXPECT_EQ(listing(), (std::vector<std::string>{"1 P /Assumption @00", "--- @00",
                                                 "2 P /1 R @00", "spacer @00", "3 P /2 R @00",
                                                 "input 4 @00", "?? (P&P) / @00"}));
  EXPECT_EQ(proof.lines[3], input3);
  EXPECT_EQ(input3->screenrow, 5);
  EXPECT_EQ(proof.currentline, proof.lines[4]);
  expectconsistent();
}

TEST_F(Edits, InsertTakesTheScopeOfItsNeighbours) {
  build({numbered(1, "P", "Assumption"), bar(), numbered(2, "Q", "Assumption", "0002"),
         bar("0002"), numbered(3, "P", "1 R", "0002"), numbered(4, "R", "Assumption", "0004"),
         bar("0004"), inputat(5, "0004"), goal("P")});
  // Between two lines of one level: that level.
  insertline(3, proof.currentline);
  EXPECT_EQ(proof.lines[3]->prev->kind, LineKind::spacer);
  EXPECT_EQ(proof.lines[3]->prev->scope, "0002");
  // Above a subderivation opened right after a sibling one: the enclosing
  // level.
  insertline(4, proof.currentline);
  EXPECT_EQ(proof.lines[4]->prev->scope, "00");
  // Above the first assumption of a subderivation: the shorter scope.
  insertline(2, proof.currentline);
  EXPECT_EQ(proof.lines[2]->prev->scope, "00");
  EXPECT_EQ(proof.currentline, proof.lines[5]);
  expectconsistent();
}

TEST_F(Edits, InsertInTheTemplateRegionMakesALetteredLine) {
  build({numbered(1, "Q", "Assumption"), bar(), inputat(2), templ('a', "P", ""),
         goal("(P&Q)", "a 1 &I")});
  insertline('a', proof.currentline);
  LineDescriptor* x = proof.lines['b'];
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->kind, LineKind::input);
  EXPECT_EQ(x->label, "b");
  EXPECT_EQ(x->next, proof.lines['a']);
  EXPECT_EQ(proof.currentline, x);
  EXPECT_EQ(proof.linecount, 2);
  expectconsistent();
}

TEST_F(Edits, DischargeDropsTheInnermostLevel) {
  build({numbered(1, "P", "Assumption"), bar(), numbered(2, "Q", "Assumption", "0002"),
         bar("0002"), numbered(3, "R", "Assumption", "000203"), bar("000203"),
         inputat(4, "000203"), goal("P")});
  EXPECT_TRUE(discharge());
  EXPECT_EQ(proof.lines[4]->scope, "0002");
  EXPECT_EQ(proof.lines[4]->column, 14);
  EXPECT_TRUE(discharge());
  EXPECT_EQ(proof.lines[4]->scope, "00");
  EXPECT_EQ(proof.lines[4]->column, 10);
  EXPECT_TRUE(msg.statusword.empty());
  // The assumptions stay.
  EXPECT_EQ(proof.lines[3]->scope, "000203");
  EXPECT_FALSE(discharge());
  EXPECT_EQ(msg.statusword, "ERROR");
  EXPECT_EQ(msg.message, "No auxiliary assumptions to discharge");
  EXPECT_EQ(proof.lines[4]->scope, "00");
}

TEST_F(Edits, DischargeWithoutAProblemIsRefused) {
  EXPECT_FALSE(discharge());
  EXPECT_EQ(msg.message, "No auxiliary assumptions to discharge");
}

TEST_F(Edits, RowsFromAnOriginDownAndUp) {
  build({numbered(1, "P", "Assumption"), bar(), numbered(2, "P", "1 R"), inputat(3),
         templ('a', "Q", ""), goal("(P&Q)", "2 a &I")});
  // Downwards: consecutive until the first template line, only raised from
  // there; the goal line on the last proof row.
  proof.lines[2]->screenrow = 7;
  proof.lines['a']->screenrow = 15;
  renumberdownwards(proof.lines[1], 1);
  EXPECT_EQ(proof.lines[2]->screenrow, 3);
  EXPECT_EQ(proof.lines[3]->screenrow, 4);
  EXPECT_EQ(proof.lines['a']->screenrow, 15);
  EXPECT_EQ(proof.goalline->screenrow, proofrows);
  // Upwards: the top line does not end below row 1.
  renumberupwards(proof.lines[3], 10);
  EXPECT_EQ(proof.lines[1]->screenrow, 1);
  EXPECT_EQ(proof.lines[3]->screenrow, 4);
  renumberupwards(proof.lines[3], 2);
  EXPECT_EQ(proof.lines[1]->screenrow, -1);
  EXPECT_EQ(proof.lines[3]->screenrow, 2);
  renumberdownwards(nullptr, 1);
  renumberupwards(nullptr, 1);
  EXPECT_EQ(testsupport::takediagnostics(), (std::vector<std::string>{
                               "Commanda.renumberdownwards called with nil origin line",
                               "Commanda.renumberupwards called with nil origin line"}));
}

}  // namespace
