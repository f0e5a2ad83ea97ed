// The proof display: layout of proof lines, bar and spacer lines, the goal
// line, the status corner, the message rows, geometry and sounds.
#include "screen/display.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"

using namespace testsupport;

namespace {

// Drives the proof display and compares the resulting characters, colours, cursor position and
// recorded tones with literal expectations. Lines reach the screen in two ways: placed straight in
// the line table and drawn singly, or typed through enter, so that numbering, scopes, bar lines
// and the goal line come out of the entry itself. Proof state, geometry, settings and the problem
// store are globals changed in place, so later steps in a test build on what earlier ones left.
// Positions count from the proof window, except where srow and cellat read the whole screen.
class DisplayTest : public Screen {
 protected:

  // A line of the line table drawn directly, without going through entry.
  LineDescriptor* tableline(int n, const std::string& sentence, const std::string& scope,
                            const std::string& justification) {
    // Column, screen row, kind and display text are not filled in here; the drawing call is
    // expected to supply them. The descriptor replaces whatever lines[n] pointed to, so n must be
    // a valid index of the table.
    LineDescriptor* d = allocdescriptor();
    d->linenumber = static_cast<std::uint8_t>(n);
    d->sentence = sentence;
    d->scope = scope;
    d->justification = justification;
    proof.lines[n] = d;
    return d;
  }
};

// The line index doubles as a character code: 'a' is 97, so 96 is the highest index shown as a
// number and the letters follow directly after it. Numbers are right-aligned to end in column 3,
// and a letter stands in that same column.
TEST_F(DisplayTest, NumberColumnForNumbersAndLetters) {
  struct Case {
    int n;
    const char* column;
  } cases[] = {{9, "  9  "}, {10, " 10  "}, {96, " 96  "}, {'a', "  a  "}, {'z', "  z  "}};
  int row = 3;
  for (const Case& c : cases) {
    tableline(c.n, "P", "00", "");
    drawnumberedline(c.n, row);
    EXPECT_EQ(prow(row).substr(0, 5), c.column) << c.n;
    EXPECT_EQ(ch(row, 7), scopebar);
    EXPECT_EQ(ch(row, 10), 'P');
    ++row;
  }
  // A template line without a label: its letter is shown and stored.
  LineDescriptor* t = tableline('c', "Q", "0003", "");
  t->kind = LineKind::templated;
  // gotoxy takes the column first, whereas ch, attr and cellat take the row first.
  kit::gotoxy(1, row);
  drawnumberarea(t);
  EXPECT_EQ(rtrim(prow(row)), rtrim("  c  " + bars(2)));
  EXPECT_EQ(t->label, "c");
}

// The text column follows from the scope, which has two digits per level: 6 + 2 * length. So "00"
// puts the sentence at column 10 and "000305" at column 18, with bars at 7, 11 and 15.
TEST_F(DisplayTest, LineAtDepthOneAndThreeWithColours) {
  LineDescriptor* one = tableline(1, "(P&Q)", "00", "1 2 &I");
  drawnumberedline(1, 3);
  // Nine cells of number and bar plus five of "P & Q" make 14; 32 blanks then bring the
  // justification to column 47.
  EXPECT_EQ(prow(3), "  1  " + bars(1) + "P & Q" + std::string(32, ' ') + "1 2 &I");
  EXPECT_EQ(one->column, 10);
  EXPECT_EQ(one->screenrow, 3);
  EXPECT_EQ(one->kind, LineKind::numbered);
  EXPECT_EQ(one->displaytext, "P & Q");
  EXPECT_EQ(attr(3, 3), settings.numbercolor);
  EXPECT_EQ(attr(3, 7), settings.linecolor);
  EXPECT_EQ(attr(3, 10), settings.sentencecolor);
  EXPECT_EQ(attr(3, 47), settings.justifycolor);

  LineDescriptor* deep = tableline(12, "R", "000305", "Assumption");
  drawnumberedline(12, 5);
  EXPECT_EQ(ch(5, 7), scopebar);
  EXPECT_EQ(ch(5, 11), scopebar);
  EXPECT_EQ(ch(5, 15), scopebar);
  EXPECT_EQ(ch(5, 18), 'R');
  EXPECT_EQ(deep->column, 18);
  EXPECT_EQ(prow(5).substr(46), "Assumption");
}

// The column chosen is the first of 47, 52, 57, 62, 67 and 72 that lies beyond x, and 72 once x
// has reached 67. Thus 51 gives 52, 52 gives 57, and 75 falls back to 72.
TEST_F(DisplayTest, JustificationColumns) {
  struct Case {
    int x, column;
  } cases[] = {{10, 47}, {46, 47}, {47, 52}, {51, 52}, {52, 57}, {66, 67}, {67, 72}, {75, 72}};
  for (const Case& c : cases) EXPECT_EQ(justificationcol(c.x), c.column) << c.x;
  // A long sentence is overwritten by its justification at column 72.
  std::string letters;
  // 65 letters starting at column 10 end at column 74, so column c shows letters[c - 10] and the
  // cursor stops at 75, past the last justification column.
  for (int i = 0; i < 65; ++i) letters += static_cast<char>('A' + i % 26);
  tableline(1, letters, "00", "R");
  drawnumberedline(1, 4);
  EXPECT_EQ(ch(4, 71), letters[71 - 10]);
  EXPECT_EQ(ch(4, 72), 'R');
  // The justification replaces just the cells it needs; the sentence's tail stays visible behind
  // it.
  EXPECT_EQ(ch(4, 73), letters[73 - 10]);
}

// The tee takes the place of the innermost bar while outer bars continue as usual: column 7 for
// scope "00", column 11 for "0002".
TEST_F(DisplayTest, BarLinesAndEmptyLineTable) {
  LineDescriptor* outer = tableline(1, "P", "00", "Assumption");
  LineDescriptor* inner = tableline(2, "Q", "0002", "Assumption");
  kit::gotoxy(1, 6);
  drawbarline(outer);
  EXPECT_EQ(prow(6), std::string(6, ' ') + tee + std::string(5, dash));
  kit::gotoxy(1, 7);
  drawbarline(inner);
  EXPECT_EQ(prow(7), std::string(5, ' ') + bars(1) + " " + tee + std::string(5, dash));
  EXPECT_EQ(attr(7, 11), settings.linecolor);
  // An absent line or an index outside the table: blank number, one bar.
  drawnumberedline(40, 8);
  EXPECT_EQ(prow(8), rtrim("     " + bars(1)));
  drawnumberedline(0, 9);
  EXPECT_EQ(prow(9), rtrim("     " + bars(1)));
}

// An empty row carries the bars that the scopes above and below have in common, with at least one.
// "0003" over "0005" shares just "00" and gives one bar, so sibling subderivations do not look
// joined; "000305" over "0003" gives two.
TEST_F(DisplayTest, FillRowsChoosesTheEnclosingBars) {
  struct Case {
    const char* upper;
    const char* lower;
    int bars;
  } cases[] = {{"00", "00", 1},     {"0003", "0003", 2}, {"0003", "0005", 1},
               {"000305", "00", 1}, {"000305", "0003", 2}, {"", "0003", 1}};
  int row = 1;
  for (const Case& c : cases) {
    // Starting at row 3 keeps the cases clear of the status corner on rows 1 and 2, whose text
    // would break the whole-row comparison.
    fillrows(row + 2, row + 2, c.upper, c.lower);
    EXPECT_EQ(prow(row + 2), rtrim("     " + bars(c.bars))) << c.upper << " " << c.lower;
    ++row;
  }
  // Never beyond the last proof row.
  fillrows(proofrows - 1, proofrows + 5, "00", "00");
  EXPECT_EQ(prow(proofrows), rtrim("     " + bars(1)));
  // The screen row under the window holds the frame's bottom edge, which an unclipped fill would
  // have overwritten.
  EXPECT_EQ(srow(proofwindow.y2 + 1)[0], '\xC0');
}

TEST_F(DisplayTest, ClearedProofAreaFrameAndPrompt) {
  EXPECT_EQ(srow(2), '\xDA' + std::string(78, '\xC4') + '\xBF');
  EXPECT_EQ(srow(23), '\xC0' + std::string(78, '\xC4') + '\xD9');
  for (int r = 1; r <= proofrows; ++r) EXPECT_EQ(prow(r), std::string(6, ' ') + scopebar) << r;
  EXPECT_EQ(srow(3)[0], '\xB3');
  EXPECT_EQ(messagerow(2),
            "Enter a sentence, a slash, and a justification.  F1 = Help, F10 = Menus.");
  EXPECT_EQ(kit::cellat(25, 1).attr, settings.okmessagecolor);
}

// Framed, the proof area gets the screen rows less five: two message rows, two frame rows and the
// top row. Unframed it gains the two frame rows. This gives 20 and 22 of 25 rows, 45 and 47 of 50,
// and 38 of 43 on an EGA.
TEST_F(DisplayTest, GeometryFramedAndUnframed) {
  setwindows(false);
  EXPECT_EQ(proofrows, 22);
  EXPECT_EQ(proofwindow.x1, 2);
  EXPECT_EQ(proofwindow.y1, 2);
  EXPECT_EQ(proofwindow.x2, 80);
  setwindows(true);
  EXPECT_EQ(proofrows, 20);
  EXPECT_EQ(proofwindow.x2, 79);
  EXPECT_EQ(messagewindow.y1, 24);
  ASSERT_TRUE(kit::setfont8x8(true));
  setwindows(true);
  EXPECT_EQ(proofrows, 45);
  EXPECT_EQ(messagewindow.y1, 49);
  setwindows(false);
  EXPECT_EQ(proofrows, 47);
  freshscreen("", kit::Adapter::ega);
  ASSERT_TRUE(kit::setfont8x8(true));
  setwindows(true);
  EXPECT_EQ(proofrows, 38);
}

// The corner starts at column 68, which is index 67 in the row string.
TEST_F(DisplayTest, StatusCorner) {
  drawstatus();
  EXPECT_EQ(prow(1).substr(67), "KELVOR3");
  EXPECT_EQ(attr(1, 68), 15);
  EXPECT_EQ(prow(2).substr(67), "New problem");
  EXPECT_EQ(attr(2, 68), settings.sentencecolor);
  struct Case {
    int set;
    const char* text;
  } cases[] = {{1, "SD Pro #7"}, {2, "SD+ Pro #7"}, {3, "PD Pro #7"}, {4, "PD+ Pro #7"},
               {5, "Your #7"}};
  for (const Case& c : cases) {
    problemstore.problemset = static_cast<std::int16_t>(c.set);
    problemstore.currentproblem = 7;
    problemstore.lastproblem = 7;
    drawstatus();
    EXPECT_EQ(prow(2).substr(67), c.text);
  }
  // The current problem stays 7 here while the corner changes to 12, so the number displayed comes
  // from lastproblem.
  problemstore.lastproblem = 12;
  problemstore.problemset = 2;
  drawstatus();
  EXPECT_EQ(prow(2).substr(67), "SD+ Pro #12");
  // The cursor is put back where it was.
  proof.cursorcolumn = 14;
  proof.cursorrow = 5;
  drawstatus();
  EXPECT_EQ(kit::wherex(), 14);
  EXPECT_EQ(kit::wherey(), 5);
}

// The goal is entered with its outer parentheses, which are dropped on screen, and '>' appears as
// the arrow character 0x1A.
TEST_F(DisplayTest, GoalLineOnTheLastProofRow) {
  enter("(P>Q)", 0);
  EXPECT_EQ(prow(proofrows), std::string(" ??  ") + bars(1) + "P \x1A Q");
  EXPECT_EQ(attr(proofrows, 2), settings.linecolor);
  EXPECT_EQ(attr(proofrows, 10), settings.sentencecolor);
  ASSERT_NE(proof.goalline, nullptr);
  EXPECT_EQ(proof.goalline->column, 10);
  EXPECT_EQ(proof.goalline->screenrow, proofrows);
  EXPECT_EQ(prow(2).substr(67), "New problem");
  // The typed NEW mode ends once the goal is on screen.
  input.lastcommand = "NEW";
  drawgoalline(proof.goal);
  EXPECT_TRUE(input.lastcommand.empty());
}

TEST_F(DisplayTest, PrimaryAssumptionsShareOneBarLine) {
  enter("(P>Q)", 0);
  enter("P");
  enter("Q");
  enter("R");
  readyinput();
  // Rows 1 and 2 are compared just up to column 10 because the status corner shares them.
  EXPECT_EQ(prow(1).substr(0, 10), "  1  " + bars(1) + "P");
  EXPECT_EQ(prow(2).substr(0, 10), "  2  " + bars(1) + "Q");
  EXPECT_EQ(prow(3), "  3  " + bars(1) + "R" + std::string(36, ' ') + "Assumption");
  EXPECT_EQ(prow(4), std::string(6, ' ') + tee + std::string(5, dash));
  EXPECT_EQ(prow(5), rtrim("  4  " + bars(1)));
  // An auxiliary assumption gets its own bar line, joined to its own bar.
  enter("S", ruleA);
  readyinput();
  EXPECT_EQ(prow(5), "  4  " + bars(2) + "S" + std::string(32, ' ') + "Assumption");
  EXPECT_EQ(prow(6), std::string(5, ' ') + bars(1) + " " + tee + std::string(5, dash));
  EXPECT_EQ(prow(7), rtrim("  5  " + bars(2)));
  EXPECT_EQ(proof.lines[4]->scope, "0004");
  EXPECT_EQ(proof.lines[5]->scope, "0004");
  EXPECT_EQ(proof.lines[5]->column, 14);
  EXPECT_EQ(prow(proofrows).substr(0, 9), " ??  " + bars(1));
}

// Without the spacer, the second bars of two adjacent subderivations would run together as one.
// The spacer has the enclosing scope "00", so its row shows a single bar and breaks the inner one.
TEST_F(DisplayTest, SpacerLineBetweenSiblingSubderivations) {
  enter("(P>Q)", 0);
  enter("P");
  enter("Q", ruleA);
  enter("Q", ruleR, {2});
  // The subderivation of line 2 is closed (as a discharge would close it)
  // and a sibling one opened directly below it.
  proof.lines[4]->scope = "00";
  // The stored column has to be changed along with the scope, since one bar means text at column
  // 10.
  proof.lines[4]->column = 10;
  enter("S", ruleA);
  readyinput();
  LineDescriptor* four = proof.lines[4];
  ASSERT_NE(four->prev, nullptr);
  EXPECT_EQ(four->scope, "0004");
  EXPECT_EQ(four->prev->kind, LineKind::spacer);
  EXPECT_EQ(four->prev->scope, "00");
  int spacer = four->prev->screenrow;
  EXPECT_EQ(prow(spacer), rtrim("     " + bars(1)));
  EXPECT_EQ(four->screenrow, spacer + 1);
  EXPECT_EQ(prow(four->screenrow).substr(0, 14), "  4  " + bars(2) + "S");
}

TEST_F(DisplayTest, RedrawScreenFillsGapsAndDrawsTheGoal) {
  enter("(P>Q)", 0);
  enter("P");
  enter("Q", ruleA);
  readyinput();
  LineDescriptor* top = proof.lines[1];
  // A gap of rows between the input line and the goal line.
  redrawscreen(top);
  int inputrow = proof.lines[3]->screenrow;
  EXPECT_EQ(prow(inputrow), rtrim("  3  " + bars(2)));
  for (int r = inputrow + 1; r < proofrows; ++r)
    EXPECT_EQ(prow(r), rtrim("     " + bars(1))) << r;
  EXPECT_EQ(prow(proofrows).substr(0, 10), std::string(" ??  ") + bars(1) + "P");
  EXPECT_EQ(prow(1).substr(67), "KELVOR3");
  // redrawandplace puts the cursor behind the line's text.
  redrawandplace(top, proof.lines[2]);
  EXPECT_EQ(proof.cursorrow, proof.lines[2]->screenrow);
  EXPECT_EQ(proof.cursorcolumn, 15);
  EXPECT_EQ(kit::cursorshape(), kit::CursorShape::normal);
}

// The two hints also switch the input line's number off and on, so message row 2 and the number
// column must change together. choosehint picks between them by comparing the cursor row with the
// input line's row.
TEST_F(DisplayTest, PromptLines) {
  enter("(P>Q)", 0);
  enter("P");
  readyinput();
  showtemplatehint();
  EXPECT_EQ(templatehint().size(), 79u);
  EXPECT_EQ(messagerow(2), templatehint());
  EXPECT_EQ(kit::cellat(messagewindow.y2, 1).attr, settings.messbackgroundcolor);
  int inputrow = proof.lines[2]->screenrow;
  EXPECT_EQ(prow(inputrow).substr(0, 5), "     ");
  showinputprompt();
  EXPECT_EQ(messagerow(2),
            "Enter a sentence, a slash, and a justification.  F1 = Help, F10 = Menus.");
  EXPECT_EQ(kit::cellat(messagewindow.y2, 1).attr, settings.messbackgroundcolor);
  EXPECT_EQ(prow(inputrow).substr(0, 5), "  2  ");
  // The cursor below the input line: the template hint and a block cursor.
  proof.cursorrow = static_cast<std::uint8_t>(inputrow + 2);
  choosehint();
  EXPECT_EQ(messagerow(2), templatehint());
  EXPECT_EQ(kit::cursorshape(), kit::CursorShape::block);
  proof.cursorrow = static_cast<std::uint8_t>(inputrow);
  choosehint();
  EXPECT_EQ(kit::cursorshape(), kit::CursorShape::normal);
  showmessage("Something failed.", true);
  EXPECT_EQ(messagerow(1), "Something failed.");
  EXPECT_EQ(kit::cellat(messagewindow.y1, 1).attr, settings.notokmessagecolor);
  clearmessages();
  EXPECT_EQ(messagerow(1), "");
  EXPECT_EQ(messagerow(2), "");
}

// Ticks are converted at 18.2 per second and rounded: 1 tick is 54.9 ms, giving 55, and 10 ticks
// are 549.45 ms, giving 549.
TEST_F(DisplayTest, SoundsAndSilence) {
  EXPECT_EQ(tonemilliseconds(1), 55);
  EXPECT_EQ(tonemilliseconds(3), 165);
  EXPECT_EQ(tonemilliseconds(10), 549);
  tone(37, 10);
  shortbeep();
  lowbuzz();
  std::vector<kit::Tone> expected = {{37, 549}, {2000, 40}, {30, 400}};
  EXPECT_EQ(kit::recordedtones(), expected);
  settings.sounding = 0;
  tone(131, 3);
  shortbeep();
  lowbuzz();
  // An error message normally sounds a tone as well, so it too must leave the recorded list
  // unchanged while sounding is off.
  showmessage("Refused.", true);
  EXPECT_EQ(kit::recordedtones(), expected);
}

// The refusal must come before any change: the text is left in msg, while the screen, colours
// included, and the font setting stay as they were.
TEST_F(DisplayTest, RowsNeedAnEnhancedAdapter) {
  freshscreen("", kit::Adapter::cga);
  std::string before = kit::dumpscreen(true);
  togglerows();
  EXPECT_EQ(msg.statusword, "ERROR");
  EXPECT_EQ(msg.message,
            "Sorry, that command only works on systems with enhanced graphics adapters.");
  EXPECT_EQ(kit::dumpscreen(true), before);
  EXPECT_EQ(settings.smallfont, 0);
}

// Removing the frame moves the window's first row from screen row 3 to 2 and adds two rows, so the
// goal line has to move from proof row 20 to 22 and back again.
TEST_F(DisplayTest, FrameOffAndOn) {
  enter("(P>Q)", 0);
  enter("P");
  readyinput();
  frameoff();
  EXPECT_EQ(proofrows, 22);
  EXPECT_EQ(srow(1), "");
  // Column 1 lies outside the proof window even without a frame, so redrawing the proof would not
  // remove the old corner; it has to be erased separately.
  EXPECT_EQ(kit::cellat(2, 1).ch, ' ');
  EXPECT_EQ(prow(1).substr(0, 10), "  1  " + bars(1) + "P");
  EXPECT_EQ(prow(22).substr(0, 10), std::string(" ??  ") + bars(1) + "P");
  frameon();
  EXPECT_EQ(proofrows, 20);
  EXPECT_EQ(kit::cellat(2, 1).ch, 0xDA);
  EXPECT_EQ(prow(20).substr(0, 10), std::string(" ??  ") + bars(1) + "P");
}

}  // namespace
