#include "kit/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kitstate.h"
#include "kit/run.h"

namespace {

using kit::Key;

// A small tree in the shape of the program's: two titles, a pull-down with a
// further pull-down, letters in both cases.
//
//   bar: "File"(1) at 2, "Rules"(5) at 10
//   File (4, 2) width 12: Load(2) opens Load (8, 4); Save(3); Quit(4)
//   Load: "1  One"(10), "y  Yours"(11)
//   Rules (12, 2): "v"(6) "Vx"(7) "?"(8)
void buildfixture() {
  kit::FrameChars none{255, 255, 255, 255, 255, 255};
  kit::FrameChars box;
  kit::menubar(1, 1, 80, none);
  kit::menuitem(0, "File", 2, 'F', 1, "file help");
  kit::menupulldown(1, 4, 2, 12, box);
  kit::menuitem(1, "Load", 1, 'L', 2, "load help");
  kit::menupulldown(2, 8, 4, 0, box);
  kit::menuitem(2, "1  One", 1, '1', 10, "one help");
  kit::menuitem(2, "y  Yours", 2, 'y', 11, "yours help");
  kit::menuitem(1, "Save", 2, 'S', 3, "save help");
  kit::menuitem(1, "Quit", 3, 'Q', 4, "quit help");
  kit::menuitem(0, "Rules", 10, 'R', 5, "rules help");
  kit::menupulldown(5, 12, 2, 0, box);
  kit::menuitem(5, "v", 1, 'v', 6, "or help");
  kit::menuitem(5, "Vx", 2, 'V', 7, "all help");
  kit::menuitem(5, "?", 3, '?', 8, "index help");
  kit::resetmenu();
}

std::string rowtext(int row, int from = 1, int to = 80) {
  std::string s;
  for (int col = from; col <= to; ++col) s += static_cast<char>(kit::cellat(row, col).ch);
  return s;
}

struct Helped {
  std::vector<std::pair<int, int>> calls;
};
Helped helped;
void recordhelp(int unit, int item) { helped.calls.emplace_back(unit, item); }

class Menu : public ::testing::Test {
 protected:
  void SetUp() override { kit::resetmenustate(); }
  void TearDown() override {
    kit::resetmenustate();
    kit::shutdownkit();
  }

  // One choice with the keys of the script; the number and the ending key.
  int choose(const std::string& script, Key& end, Key first = Key()) {
    kit::startheadlessfortest(script);
    kit::mouseevents(true);
    if (!kit::menubuilt()) buildfixture();
    end = first;
    return kit::menuchoice(end);
  }

  // Choices from a fresh menu state, each with the item and the ending key
  // it must give.
  struct Choice {
    const char* keys;
    int item;
    Key end;
  };
  void expectchoices(const std::vector<Choice>& cases) {
    for (const Choice& c : cases) {
      kit::resetmenustate();
      Key end;
      EXPECT_EQ(choose(c.keys, end), c.item) << c.keys;
      EXPECT_EQ(end, c.end) << c.keys;
    }
  }
};

TEST_F(Menu, KeysChooseItems) {
  const Key enter = kit::charkey(kit::enterkey), esc = kit::charkey(kit::esckey);
  expectchoices({
      {"{Enter}{Down}{Enter}", 3, enter},            // File opens on Load; Save
      {"{Down}{Up}{Enter}", 4, enter},               // Up from the first item wraps to Quit
      {"{Enter}{End}{Down}{Enter}{Enter}", 10, enter},  // Down from the last wraps to Load
      {"{Enter}{End}{Home}{Enter}{Down}{Enter}", 11, enter},
      {"fly", 11, enter},                            // letters, either case, at every level
      {"FQ", 4, enter},
      {"{Right}{Enter}{Down}{Enter}", 7, enter},     // along the bar
      {"{Left}{Enter}V", 7, enter},                  // the bar wraps; V is Vx, not v
      {"rv", 6, enter},                              // v is v, though Vx has V
      {"f{Right}?", 8, enter},                       // from a pull-down to the next title's
      {"fl{Right}{Down}{Enter}", 7, enter},          // from the inner pull-down too
      {"f{Left}{Enter}", 6, enter},                  // and back round the bar
      {"f{Alt-R}{Down}{Down}{Enter}", 8, enter},     // Alt with a title's letter
      {"fs", 3, enter},
      {"f{Down}{Esc}", 3, esc},                      // Esc ends with the highlighted item
      {"xz{F9}{Tab}{PgDn}{Enter}l{Enter}", 10, enter},  // other keys are ignored
  });
}

TEST_F(Menu, SelectionKeysEndTheChoice) {
  kit::startheadlessfortest("");
  buildfixture();
  kit::setmenuselectionkeys({kit::extkey(19)});  // Alt+R
  Key end;
  EXPECT_EQ(choose("f{Down}{Alt-R}", end), 3);
  EXPECT_EQ(end, kit::extkey(19));
  // A selection key given as the first key ends the choice at once.
  end = kit::extkey(19);
  EXPECT_EQ(kit::menuchoice(end), 3);
  EXPECT_EQ(end, kit::extkey(19));
}

TEST_F(Menu, CurrentItemIsKeptAndCanBeSet) {
  Key end;
  EXPECT_EQ(choose("fly", end), 11);
  // The next choice opens down to the item chosen last.
  EXPECT_EQ(choose("{Enter}", end), 11);
  EXPECT_EQ(choose("{Up}{Enter}", end), 10);
  kit::setmenuitem(2);
  EXPECT_EQ(kit::currentmenuitem(), 2);
  EXPECT_EQ(choose("{Down}{Enter}", end), 3);
  kit::setmenuitem(7);
  EXPECT_EQ(choose("{Enter}", end), 7);
  EXPECT_FALSE(kit::setmenuitem(99));
  kit::resetmenu();
  EXPECT_EQ(kit::currentmenuitem(), 1);
  EXPECT_EQ(choose("{Enter}{Enter}{Enter}", end), 10);
}

TEST_F(Menu, DrawsBarPulldownsLettersAndHelpLine) {
  kit::MenuColours mc;  // the colour set: body 1E, selected 70, letter 1F, help 0E
  Key end;
  choose("fl{screen}", end);
  const std::string dump = kit::screendumps().at(0);
  std::vector<std::string> rows;
  for (std::size_t pos = 0, next; (next = dump.find('\n', pos)) != std::string::npos; pos = next + 1)
    rows.push_back(dump.substr(pos, next - pos));
  EXPECT_EQ(rows[0], " File    Rules");
  // File's frame from column 4, 12 wide; Load's from (8, 4) as wide as its
  // longest name with a blank either side, over File's lower items.
  EXPECT_EQ(rows[1], "   ┌──────────┐");
  EXPECT_EQ(rows[2], "   │ Load     │");
  EXPECT_EQ(rows[3], "   │ Sa┌──────────┐");
  EXPECT_EQ(rows[4], "   │ Qu│ 1  One   │");
  EXPECT_EQ(rows[5], "   └───│ y  Yours │");
  EXPECT_EQ(rows[6], "       └──────────┘");
  EXPECT_EQ(rows[24], "one help");
  // The open title and the items leading to the current one are highlighted
  // (with a blank either side of a title); the letters of the others shown.
  EXPECT_EQ(kit::cellat(1, 1).attr, mc.selected);
  EXPECT_EQ(kit::cellat(1, 6).attr, mc.selected);
  EXPECT_EQ(kit::cellat(1, 7).attr, mc.body);
  EXPECT_EQ(kit::cellat(1, 10).attr, mc.letter);  // R of Rules
  EXPECT_EQ(kit::cellat(1, 11).attr, mc.body);
  EXPECT_EQ(kit::cellat(3, 6).attr, mc.selected);  // Load, the way to the current item
  EXPECT_EQ(kit::cellat(5, 10).attr, mc.selected);  // 1  One
  EXPECT_EQ(kit::cellat(6, 10).attr, mc.letter);  // the y of y  Yours
  EXPECT_EQ(kit::cellat(6, 11).attr, mc.body);
  EXPECT_EQ(kit::cellat(2, 4).attr, mc.frame);
  EXPECT_EQ(kit::cellat(25, 1).attr, mc.help);
  EXPECT_EQ(kit::cellat(25, 80).attr, mc.help);
}

TEST_F(Menu, LetterShownInEitherCaseAndNamesCutAtTheEdge) {
  kit::startheadlessfortest("");
  kit::FrameChars box;
  kit::menubar(1, 1, 80, box);
  kit::menuitem(0, "heLp", 2, 'L', 1, "");
  kit::menupulldown(1, 70, 2, 0, box);
  kit::menuitem(1, "disCharge", 1, 'c', 2, "");
  kit::menuitem(1, "Assumptions of all kinds", 2, 'A', 3, "");
  Key end = kit::charkey(kit::enterkey);
  kit::menuchoice(end);
  kit::MenuColours mc;
  EXPECT_EQ(kit::cellat(1, 4).attr, mc.selected);  // the open title shows no letter
  EXPECT_EQ(kit::cellat(3, 75).ch, 'C');
  // The pull-down stops at the screen's edge; its name is cut at the frame.
  EXPECT_EQ(kit::cellat(2, 80).ch, 191);
  EXPECT_EQ(rowtext(4, 70, 80), "\xB3 Assumpti\xB3");
}

TEST_F(Menu, EraseGivesBackTheScreen) {
  kit::startheadlessfortest("fl{Right}{Left}{Esc}{Esc}");
  buildfixture();
  for (int row = 1; row <= 25; ++row)
    kit::fastwrite(std::string(80, static_cast<char>('a' + row % 26)), row, 1,
                   static_cast<std::uint8_t>(row));
  std::vector<kit::Cell> before(&kit::kitstate.cells[0][0], &kit::kitstate.cells[0][0] + 25 * 80);
  Key end;
  kit::menuchoice(end);
  EXPECT_NE(rowtext(1), std::string(80, 'b'));
  // A second choice before the erase keeps the first screen as the one below.
  end = Key();
  kit::menuchoice(end);
  kit::erasemenu();
  std::vector<kit::Cell> after(&kit::kitstate.cells[0][0], &kit::kitstate.cells[0][0] + 25 * 80);
  for (std::size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i].ch, before[i].ch) << i;
    ASSERT_EQ(after[i].attr, before[i].attr) << i;
  }
  kit::discardmenu();
  EXPECT_FALSE(kit::menubuilt());
  end = Key();
  EXPECT_EQ(kit::menuchoice(end), 0);
  EXPECT_EQ(end, kit::charkey(kit::esckey));
}

TEST_F(Menu, HelpLineOnTheLastRowOfATallScreen) {
  kit::startheadlessfortest("");
  ASSERT_TRUE(kit::setfont8x8(true));
  buildfixture();
  Key end = kit::extkey(kit::scan::down);
  kit::menuchoice(end);
  EXPECT_EQ(rowtext(50, 1, 9), "load help");
  EXPECT_EQ(kit::cellat(50, 1).attr, kit::MenuColours().help);
}

TEST_F(Menu, MouseClicks) {
  const Key enter = kit::charkey(kit::enterkey), esc = kit::charkey(kit::esckey);
  expectchoices({
      {"{click:1,11}{click:4,14}", 7, enter},    // a title opens, an item is chosen
      {"{click:1,9}{click:3,14}", 6, enter},     // the blank before a title is the title's
      {"{click:1,3}{click:3,6}{click:6,12}", 11, enter},  // through the inner pull-down
      {"{click:1,3}{click:2,6}{click:3,4}{Down}{Enter}", 3, enter},  // frames: nothing
      {"{click:1,3}{click:20,40}", 2, esc},      // outside the menus cancels
      {"{click:1,30}{Enter}{Down}{Enter}", 3, enter},  // the bar beside the titles: nothing
  });
  // A click given as the first key acts as it arrives.
  kit::resetmenustate();
  kit::startheadlessfortest("{click:3,14}");
  buildfixture();
  kit::kitstate.lastmouse = kit::MouseEvent{1, 12, 1};
  Key end = kit::extkey(kit::mousescan);
  kit::mouseevents(true);
  EXPECT_EQ(kit::menuchoice(end), 6);
  EXPECT_EQ(end, enter);
}

TEST_F(Menu, F1CallsTheHelpHookWithTheHighlightedItem) {
  helped = Helped();
  kit::startheadlessfortest("");
  buildfixture();
  kit::setmenuhelphook(recordhelp);
  Key end;
  choose("{F1}f{Down}{Down}{F1}{Esc}", end);
  ASSERT_EQ(helped.calls.size(), 2u);
  EXPECT_EQ(helped.calls[0], std::make_pair(kit::menuhelpunit, 1));
  EXPECT_EQ(helped.calls[1], std::make_pair(kit::menuhelpunit, 4));
}

}  // namespace
