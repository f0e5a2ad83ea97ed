// Screen rows: making lines, bar lines, fitting the list into the window,
// scrolling a long proof and moving among the editable lines.
#include "screen/screener.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/testsupport.h"

using namespace testsupport;

namespace {

class ScreenerTest : public Screen {
 protected:

  // A list of count descriptors on rows 1..count: numbered lines, the last
  // one the goal line.
  std::vector<LineDescriptor*> chain(int count) {
    std::vector<LineDescriptor*> list;
    for (int i = 1; i <= count; ++i) {
      LineDescriptor* d = allocdescriptor();
      d->screenrow = static_cast<std::int16_t>(i);
      if (!list.empty()) {
        d->prev = list.back();
        list.back()->next = d;
      }
      if (i < count) {
        d->kind = LineKind::numbered;
        d->linenumber = static_cast<std::uint8_t>(i);
        d->sentence = "P";
        proof.lines[i] = d;
      } else {
        d->kind = LineKind::goal;
        d->label = "??";
        proof.goalline = d;
      }
      list.push_back(d);
    }
    proof.linecount = static_cast<std::int16_t>(count - 1);
    return list;
  }

  // A proof with n lines entered (goal "(P>Q)", line 1 a primary
  // assumption, the others reiterations of it) and the input line ready.
  void longproof(int n) {
    enter("(P>Q)", 0);
    enter("P");
    for (int i = 2; i <= n; ++i) {
      readyinput();
      enter("P", ruleR, {1});
    }
    readyinput();
  }

  // Template lines a, b, ... made after the input line, on the rows below it.
  std::vector<LineDescriptor*> templates(int count) {
    std::vector<LineDescriptor*> list;
    LineDescriptor* after = proof.lines[proof.linecount];
    for (int i = 0; i < count; ++i) {
      LineDescriptor* d = allocdescriptor();
      d->kind = LineKind::templated;
      d->linenumber = static_cast<std::uint8_t>('a' + i);
      d->label = static_cast<char>('a' + i);
      d->sentence = "Q";
      d->screenrow = static_cast<std::int16_t>(after->screenrow + 1);
      d->prev = after;
      d->next = after->next;
      if (after->next) after->next->prev = d;
      after->next = d;
      proof.lines['a' + i] = d;
      list.push_back(d);
      after = d;
    }
    return list;
  }
};

TEST_F(ScreenerTest, FreshDescriptor) {
  LineDescriptor* d = nullptr;
  ASSERT_TRUE(newdescriptor(d));
  EXPECT_EQ(d->kind, LineKind::input);
  EXPECT_EQ(d->screenrow, 0);
  EXPECT_EQ(d->column, 10);
  EXPECT_EQ(d->scope, "00");
  EXPECT_TRUE(d->label.empty());
  EXPECT_FALSE(d->hasdisplay);
  EXPECT_EQ(d->next, nullptr);
  EXPECT_TRUE(msg.statusword.empty());
  freedescriptor(d);
}

TEST_F(ScreenerTest, FitRowsOnALongList) {
  // 30 descriptors, 20 proof rows.
  struct Case {
    int index;     // 1-based position of the line fitted round
    int firstrow;  // where the first descriptor ends up
    int ownrow;    // where the line itself ends up
  } cases[] = {
      {25, -9, 15},  // 5 below: the end of the list at the foot
      {20, -9, 10},  // 10 below: still the end of the list
      {5, 1, 5},     // 25 below, 4 above: the start of the list at the top
      {15, -4, 10},  // 15 below, 14 above: the line on row 10
  };
  for (const Case& c : cases) {
    freshscreen();
    std::vector<LineDescriptor*> list = chain(30);
    fitrows(list[c.index - 1]);
    EXPECT_EQ(list[0]->screenrow, c.firstrow) << c.index;
    EXPECT_EQ(list[c.index - 1]->screenrow, c.ownrow) << c.index;
    for (std::size_t i = 1; i < list.size(); ++i)
      EXPECT_EQ(list[i]->screenrow, list[i - 1]->screenrow + 1) << c.index;
  }
  freshscreen();
  std::vector<LineDescriptor*> list = chain(30);
  fitrows(list[24]);
  EXPECT_EQ(list[29]->screenrow, 20);
  EXPECT_EQ(topscreenline(list[24]), list[10]);
  EXPECT_EQ(screener.linesabove, 10);
}

TEST_F(ScreenerTest, FitRowsKeepsGapsNearTheGoalWhileRowsAreFree) {
  // 5 descriptors, 15 free rows: the gaps of 3 above the goal line and of 12
  // above that survive.
  std::vector<LineDescriptor*> list = chain(5);
  list[3]->screenrow = 16;
  list[4]->screenrow = 20;
  fitrows(list[0]);
  std::vector<int> rows;
  for (LineDescriptor* d : list) rows.push_back(d->screenrow);
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 16, 20}));
  // 18 descriptors, 2 free rows: a line pushed onto the goal's row comes
  // back above it, and the gap of 3 above shrinks to 2.
  freshscreen();
  list = chain(18);
  list[16]->screenrow = 20;
  list[17]->screenrow = 21;
  fitrows(list[0]);
  EXPECT_EQ(list[17]->screenrow, 20);
  EXPECT_EQ(list[16]->screenrow, 19);
  EXPECT_EQ(list[15]->screenrow, 16);
  EXPECT_EQ(list[0]->screenrow, 1);
}

TEST_F(ScreenerTest, CheckGapsRepairsRowsOutOfOrder) {
  std::vector<LineDescriptor*> list = chain(4);
  list[1]->screenrow = 25;  // below its successor
  LineDescriptor* t = list[3];
  checkgapsizes(0, 4, t);
  EXPECT_EQ(list[3]->screenrow, 20);
  EXPECT_EQ(list[2]->screenrow, 19);
  EXPECT_EQ(list[1]->screenrow, 18);
  EXPECT_EQ(list[0]->screenrow, 17);
  EXPECT_EQ(t, list[0]);  // the highest descriptor moved
}

TEST_F(ScreenerTest, NewLinePushesCollidingLinesButNotTheGoal) {
  std::vector<LineDescriptor*> list = chain(4);  // rows 1 2 3, goal on 4
  list[3]->screenrow = 20;
  list[2]->screenrow = 3;
  LineDescriptor* after = list[0];
  LineDescriptor* t = nullptr;
  // Line 2 again after line 1, whose old successor stands on row 2.
  Makenewline(2, after, t);
  ASSERT_NE(after, list[0]);
  EXPECT_EQ(after->screenrow, 2);
  EXPECT_EQ(after->linenumber, 2);
  EXPECT_EQ(after->label, "2");
  EXPECT_EQ(proof.lines[2], after);
  EXPECT_EQ(after->prev, list[0]);
  EXPECT_EQ(after->next, list[1]);
  EXPECT_EQ(list[1]->screenrow, 3);
  EXPECT_EQ(list[2]->screenrow, 4);
  EXPECT_EQ(t, list[2]);
  // At the foot the push reaches the goal line, which stays.
  freshscreen();
  list = chain(3);  // rows 1 2, goal on 3
  after = list[1];
  Makenewline(3, after, t);
  EXPECT_EQ(after->screenrow, 3);
  EXPECT_EQ(list[2]->screenrow, 3);
  EXPECT_EQ(t, list[2]);
}

TEST_F(ScreenerTest, NewLineInheritsTheScopeAboveIt) {
  enter("(P>Q)", 0);
  enter("P");
  enter("Q", ruleA);
  LineDescriptor* in = proof.lines[3];
  EXPECT_EQ(in->scope, "0002");
  EXPECT_EQ(in->column, 14);
  EXPECT_EQ(in->prev->kind, LineKind::bar);
  EXPECT_EQ(in->screenrow, in->prev->screenrow + 1);
  EXPECT_EQ(in->next, proof.goalline);
}

TEST_F(ScreenerTest, CheckBarLineMakesOneBarLineOnly) {
  std::vector<LineDescriptor*> list = chain(3);
  list[2]->screenrow = 20;
  LineDescriptor* d = list[0];
  checkbarline(d);
  ASSERT_NE(d, list[0]);
  EXPECT_EQ(d->kind, LineKind::bar);
  EXPECT_EQ(d->prev, list[0]);
  EXPECT_EQ(d->next, list[1]);
  EXPECT_EQ(d->screenrow, 2);
  EXPECT_EQ(list[1]->screenrow, 3);  // pushed below the bar line
  LineDescriptor* again = list[0];
  checkbarline(again);
  EXPECT_EQ(again, d);
  EXPECT_EQ(list[0]->next, d);
  EXPECT_EQ(d->next, list[1]);
}

TEST_F(ScreenerTest, InsertAboveRaisesTheLinesAbove) {
  std::vector<LineDescriptor*> list = chain(4);  // rows 1 2 3 4
  list[0]->screenrow = 0;
  LineDescriptor* t = list[3];
  insertabove(list[2], t);
  LineDescriptor* fresh = list[2]->prev;
  ASSERT_NE(fresh, list[1]);
  EXPECT_EQ(fresh->screenrow, 2);
  EXPECT_EQ(list[1]->screenrow, 1);
  EXPECT_EQ(list[0]->screenrow, 0);
  EXPECT_EQ(fresh->scope, list[2]->scope);
  EXPECT_EQ(t, list[1]);
}

TEST_F(ScreenerTest, InternalFaultsGoToTheSink) {
  replacescreenrows(nullptr, 3);
  LineDescriptor* none = nullptr;
  checkbarline(none);
  LineDescriptor* lone = allocdescriptor();
  lone->screenrow = 4;
  LineDescriptor* t = nullptr;
  setlineScreenrow(lone, t);
  EXPECT_EQ(lone->screenrow, 4);
  freedescriptor(lone);  // in no list, so no reset releases it
  std::vector<LineDescriptor*> list = chain(3);
  list[0]->screenrow = 5;
  list[1]->screenrow = 6;
  LineDescriptor* top = topscreenline(list[1]);
  EXPECT_EQ(top, list[0]);
  LineDescriptor* after = nullptr;
  Makenewline(4, after, t);
  EXPECT_EQ(after->screenrow, 1);
  std::vector<std::string> expected = {
      "Template.replacescreenrows called with nil origin line",
      "Utils.checkbarline called with a nil line descriptor",
      "Template.setlineScreenrow found no sentences previous to currentline",
      "Utils.topscreenline failed to find line with screen row = 1",
      "Screener.Makenewline set screenrow as 1 for linenumber <> 1",
  };
  EXPECT_EQ(takediagnostics(), expected);
}

TEST_F(ScreenerTest, SetCursorStartsTheInputLine) {
  enter("(P>Q)", 0);
  enter("P");
  readyinput();
  LineDescriptor* in = proof.lines[2];
  EXPECT_EQ(proof.currentline, in);
  EXPECT_EQ(proof.cursorrow, 3);
  EXPECT_EQ(proof.cursorcolumn, 10);
  EXPECT_EQ(in->column, 10);
  EXPECT_EQ(rtrim(prow(3)), rtrim("  2  " + bars(1)));
  EXPECT_EQ(attr(3, 3), settings.numbercolor);
  EXPECT_EQ(kit::wherex(), 10);
  EXPECT_EQ(kit::wherey(), 3);
  // Line 10 and later: one blank before the number.
  proof.linecount = 10;
  proof.lines[10] = in;
  setcursor(proof.currentline);
  EXPECT_EQ(rtrim(prow(3)), rtrim(" 10  " + bars(1)));
  proof.lines[10] = nullptr;
  proof.linecount = 2;
  // For a template line the cursor stays on it, with a diagnostic.
  std::vector<LineDescriptor*> lines = templates(2);
  LineDescriptor* c = lines[1];
  setcursor(c);
  EXPECT_EQ(c, lines[1]);
  EXPECT_EQ(proof.currentline, lines[1]);
  const std::vector<std::string> d = takediagnostics();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), "Utils.setcursor called for a template line");
}

TEST_F(ScreenerTest, SetCursorWithoutAProblemShowsNoNumber) {
  LineDescriptor* none = nullptr;
  setcursor(none);
  EXPECT_EQ(proof.cursorrow, 1);
  EXPECT_EQ(proof.cursorcolumn, 10);
  EXPECT_EQ(prow(1), rtrim("     " + bars(1)));
  EXPECT_EQ(none, nullptr);
}

TEST_F(ScreenerTest, LongProofScrollsAtTheFoot) {
  longproof(19);
  // Rows: line 1, its bar line, lines 2..19 would need row 20, the goal's.
  EXPECT_EQ(screener.linesabove, 1);
  EXPECT_EQ(proof.lines[1]->screenrow, -1);  // two rows at once: line 1 with its bar
  EXPECT_EQ(proof.lines[1]->next->screenrow, 0);
  EXPECT_EQ(proof.lines[2]->screenrow, 1);
  EXPECT_EQ(prow(1).substr(0, 10), "  2  " + bars(1) + "P");
  EXPECT_EQ(prow(1).substr(67), "KELVOR3");  // the status corner written again
  EXPECT_EQ(prow(2).substr(67), "New problem");
  LineDescriptor* in = proof.lines[20];
  EXPECT_EQ(in->screenrow, 19);
  EXPECT_EQ(rtrim(prow(19)), rtrim(" 20  " + bars(1)));
  EXPECT_EQ(prow(18).substr(0, 10), " 19  " + bars(1) + "P");
  EXPECT_EQ(prow(20).substr(0, 10), " ??  " + bars(1) + "P");
  EXPECT_EQ(proof.goalline->screenrow, 20);
  for (LineDescriptor* d = proof.lines[1]; d && d->next; d = d->next)
    EXPECT_LT(d->screenrow, d->next->screenrow);
}

TEST_F(ScreenerTest, UpOnTheInputLineShowsTheProofFromItsStart) {
  longproof(5);
  LineDescriptor* in = proof.lines[6];
  LineDescriptor*& c = proof.currentline;
  ASSERT_EQ(c, in);
  std::string before = kit::dumpscreen(false);
  scrollup(c);  // line 1 is on row 1: nothing
  EXPECT_EQ(kit::dumpscreen(false), before);
  EXPECT_EQ(c, in);

  freshscreen();
  longproof(25);
  in = proof.lines[26];
  ASSERT_EQ(proof.currentline, in);
  ASSERT_LT(proof.lines[1]->screenrow, 1);
  EXPECT_EQ(prow(1).substr(67), "KELVOR3");  // after several scrolls
  EXPECT_EQ(prow(2).substr(67), "New problem");
  EXPECT_EQ(rtrim(prow(19)), rtrim(" 26  " + bars(1)));
  EXPECT_EQ(prow(18).substr(0, 10), " 25  " + bars(1) + "P");
  scrollup(proof.currentline);
  EXPECT_EQ(proof.currentline, in);  // the cursor stays on the input line
  EXPECT_EQ(proof.lines[1]->screenrow, 1);
  EXPECT_EQ(prow(1).substr(0, 10), "  1  " + bars(1) + "P");
  // The last row belongs to line 19 now; the goal line is out of view below
  // and is not drawn over it.
  EXPECT_EQ(prow(20).substr(0, 10), " 19  " + bars(1) + "P");
  EXPECT_EQ(screener.linesabove, 0);
  EXPECT_TRUE(diagnostics().empty());
  // PgDn brings the input line back into view.
  pagedown(proof.currentline);
  EXPECT_EQ(proof.currentline, proof.goalline);
  EXPECT_GE(in->screenrow, 1);
  EXPECT_LE(in->screenrow, 20);
  EXPECT_EQ(proof.goalline->screenrow, 20);
}

TEST_F(ScreenerTest, MovingAmongTemplateLines) {
  enter("(P>Q)", 0);
  enter("P");
  readyinput();
  std::vector<LineDescriptor*> lines = templates(3);
  LineDescriptor* in = proof.lines[2];
  fitrows(in);
  redrawandplace(topscreenline(in), in);
  LineDescriptor*& c = proof.currentline;
  c = in;
  linedown(c);
  EXPECT_EQ(c, lines[0]);
  EXPECT_EQ(proof.cursorrow, lines[0]->screenrow);
  EXPECT_EQ(kit::cursorshape(), kit::CursorShape::block);
  EXPECT_EQ(messagerow(2), templatehint());
  linedown(c);
  linedown(c);
  EXPECT_EQ(c, lines[2]);
  linedown(c);  // from the last template line to the goal line
  EXPECT_EQ(c, proof.goalline);
  linedown(c);  // the goal line: nothing
  EXPECT_EQ(c, proof.goalline);
  scrollup(c);
  EXPECT_EQ(c, lines[2]);
  pageup(c);  // stops on the input line
  EXPECT_EQ(c, in);
  EXPECT_EQ(kit::cursorshape(), kit::CursorShape::normal);
  scrollup(c);  // never above the input line
  EXPECT_EQ(c, in);
  pagedown(c);
  EXPECT_EQ(c, proof.goalline);
}

TEST_F(ScreenerTest, PageUpFromFarBelowStopsOnTheInputLine) {
  enter("(P>Q)", 0);
  enter("P");
  readyinput();
  std::vector<LineDescriptor*> lines = templates(26);
  LineDescriptor* in = proof.lines[2];
  LineDescriptor*& c = proof.currentline;
  c = proof.goalline;
  fitrows(c);
  redrawandplace(topscreenline(c), c);
  ASSERT_LT(in->screenrow, 1);
  pageup(c);
  EXPECT_EQ(c, lines[7]);  // 19 descriptors up
  pageup(c);
  EXPECT_EQ(c, in);
  EXPECT_GE(in->screenrow, 1);
  EXPECT_EQ(proof.cursorrow, in->screenrow);
}

}  // namespace
