#include "screen/kmenu.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/commanda.h"
#include "config/configfile.h"
#include "kit/menu.h"
#include "kit/promptwindow.h"
#include "screen/menutree.h"
#include "tests/testsupport.h"

namespace {

using namespace testsupport;

class KmenuTest : public ::testing::Test {
 protected:
  void TearDown() override { kit::shutdownkit(); }

  // The menus opened with key on a fresh program, the keys of the script
  // answering them.
  void run(const std::string& keys, int key = 32) {
    freshprogram(keys);
    initmenus();
    menuloop(key);
  }
};

TEST_F(KmenuTest, ChoicesGiveTheirTypedForms) {
  struct Case {
    const char* keys;
    int key;
    const char* typed;
    int count, first, second;
  } cases[] = {
      {"{Enter}{Enter}{Down}{Enter}", 32, "LOA 2", 1, 2, 0},  // File, Load, the second set
      {"fl4", 32, "LOA 4", 1, 4, 0},
      {"fly", 32, "LOY", 0, 0, 0},
      {"fq", 32, "STO", 0, 0, 0},
      {"ed3{Enter}7{Enter}", 32, "DEL 3 - 7", 2, 3, 7},
      {"edb{Enter}12{Enter}", 32, "DEL b - 12", 2, 98, 12},
      {"ei4{Enter}", 32, "INS 4", 1, 4, 0},
      {"pp5{Enter}", 32, "PRO 5", 1, 5, 0},
      {"hl12{Enter}", 32, "LIN 12", 1, 12, 0},
      {"hh", 32, "HIN", 0, 0, 0},  // fewer than three hints shown
      {"r", 19 + 128, "", 0, 0, 0},  // Alt+R opens Rules on Select set; the keys run out
      {"{Enter}p", 19, "PLU", 0, 0, 0},
      {"f{Alt-O}{Enter}{Enter}", 32, "SOY", 0, 0, 0},  // Alt+O inside File goes to Options, Sounds
      {"{Enter}", 153, "GET", 0, 0, 0},                // Get next
      {"{End}{Enter}{Down}{Enter}", 24, "PAN", 0, 0, 0},  // Alt+O: Options, Pauses, No
      {"rf\xC2\xAC", 32, "?\xAA ", 0, 0, 0},          // the sign items give the help codes
      {"rf\xE2\x94\x80", 32, "?> ", 0, 0, 0},
      {"rfV", 32, "?Vx", 0, 0, 0},
      {"rfv", 32, "?v ", 0, 0, 0},
      {"rf?", 32, "RUL", 0, 0, 0},
      {"oj{Up}{Enter}", 32, "JVE", 0, 0, 0},
  };
  for (const Case& c : cases) {
    run(c.keys, c.key);
    EXPECT_EQ(input.inputline.str(), c.typed) << c.keys;
    if (std::string(c.typed).empty()) {
      EXPECT_EQ(msg.statusword.str(), statusescaped) << c.keys;
      continue;
    }
    EXPECT_TRUE(msg.statusword.empty()) << c.keys;
    EXPECT_EQ(input.citationcount, c.count) << c.keys;
    EXPECT_EQ(input.citations[1], c.first) << c.keys;
    EXPECT_EQ(input.citations[2], c.second) << c.keys;
  }
}

TEST_F(KmenuTest, EscapeAnywhereExecutesNothing) {
  for (const char* keys : {"{Esc}", "fl{Esc}", "ed3{Enter}{Esc}", "ed{Esc}", "pp4{Esc}",
                           "ei{Esc}", "{click:20,40}"}) {
    run(keys);
    EXPECT_EQ(input.inputline.str(), "") << keys;
    EXPECT_EQ(msg.statusword.str(), statusescaped) << keys;
    EXPECT_EQ(kit::promptwindowsopen(), 0) << keys;
    EXPECT_EQ(messagerow(2), standardprompt) << keys;
  }
}

TEST_F(KmenuTest, PromptsTakeOnlyWhatFitsAndRepeatOnEmptyOrInvalidEntries) {
  struct Case {
    const char* keys;
    const char* typed;
  } cases[] = {
      {"pp{Enter}x{F3}123{Enter}", "PRO 12"},      // empty repeats; letters, keys ignored
      {"pp1{Backspace}{Backspace}9{Enter}", "PRO 9"},
      {"eib1{Enter}{Enter}c{Enter}", "INS c"},     // b1 is no number: asked again
      {"eib{Backspace}7{Enter}", "INS 7"},
      {"ei{click:2,2}55{Enter}", "INS 55"},
  };
  for (const Case& c : cases) {
    run(c.keys);
    EXPECT_EQ(input.inputline.str(), c.typed) << c.keys;
  }
  // A letter only first: c is not taken after b, and b7 is no number, so the
  // prompt's answer is read again.
  run("eibc7{Enter}");
  EXPECT_EQ(input.inputline.str(), "");
  EXPECT_EQ(msg.statusword.str(), statusescaped);  // the keys ran out
}

TEST_F(KmenuTest, HintAsksForANumberOnceEveryHintWasShown) {
  freshprogram("hh2{Enter}");
  initmenus();
  problemstore.hintsshown = 3;
  menuloop(32);
  EXPECT_EQ(input.inputline.str(), "HIN 2");
  EXPECT_EQ(input.citations[1], 2);
}

TEST_F(KmenuTest, PromptWindowsStandBelowTheirItems) {
  // Screens at the prompts: PRO's window from column 16 row 5, the From line
  // window kept while To line is asked.
  freshprogram("pp{screen}{Esc}{Alt-E}d3{Enter}{screen}{Esc}");
  initmenus();
  menuloop(32);
  const std::string first = kit::screendumps().at(0);
  EXPECT_NE(first.find("┌────────┐"), std::string::npos) << first;
  EXPECT_NE(first.find("│n =     │"), std::string::npos) << first;
  EXPECT_NE(first.find("Enter the number you desire (up to 2 digits), or press ESCape to cancel."),
            std::string::npos);
  menuloop(32);
  const std::string second = kit::screendumps().at(1);
  EXPECT_NE(second.find("│From line: 3  │"), std::string::npos) << second;
  EXPECT_NE(second.find("│To line:    │"), std::string::npos) << second;
  EXPECT_NE(second.find("Enter a line number (up to 2 digits), a line letter, or ESCape to cancel."),
            std::string::npos);
}

TEST_F(KmenuTest, BarPaintedWhenFramedClearedWhenNot) {
  run("fs");
  EXPECT_EQ(srow(1), " File     Problem       Edit        heLp       Hints      Rules     Options");
  for (int col : {1, 2, 40, 80}) EXPECT_EQ(kit::cellat(1, col).attr, 0x1E) << col;
  EXPECT_EQ(messagerow(1), "");
  freshprogram("fs");
  settings.framing = 0;
  initmenus();
  menuloop(32);
  EXPECT_EQ(srow(1), "");
  // Monochrome: the body colour of the monochrome set.
  freshprogram("{Esc}");
  settings.monodisplay = 1;
  initmenus();
  menuloop(32);
  EXPECT_EQ(kit::cellat(1, 2).attr, 0x07);
}

TEST_F(KmenuTest, TheMenusOpenWhereTheyWereLeft) {
  run("fp");
  EXPECT_EQ(input.inputline.str(), "PRI");
  kit::startheadlessfortest("{Enter}");
  menuloop(68);  // F10: from the current item
  EXPECT_EQ(input.inputline.str(), "PRI");
  kit::setmenuitem(loadsetitem);
  kit::startheadlessfortest("{Enter}");
  menuloop(32);
  EXPECT_EQ(input.inputline.str(), "LOA 1");
  kit::startheadlessfortest("{Enter}{Enter}");
  menuloop(33);  // Alt+F: File, Load
  EXPECT_EQ(input.inputline.str(), "LOA 1");  // Load opens on its own current item
  // buildmenus starts again from the first item.
  buildmenus();
  EXPECT_EQ(kit::currentmenuitem(), 1);
}

TEST_F(KmenuTest, TheSwitchToMonochromeBuildsTheMenusAgain) {
  freshprogram();
  initmenus();
  kit::setmenuitem(9);
  ASSERT_NE(configlinks.monochromeswitched, nullptr);
  configlinks.monochromeswitched();
  EXPECT_EQ(kit::menustate.colours.body, 0x07);
  EXPECT_EQ(kit::menustate.colours.letter, 0x0F);
  EXPECT_TRUE(kit::menubuilt());
  EXPECT_EQ(kit::currentmenuitem(), 1);
}

TEST_F(KmenuTest, F1TopicsOfMenuItems) {
  struct Case {
    int item;
    const char* topic;
  } cases[] = {
      {1, "Commands"},     {15, "Commands"},         {4, "Load Command"},
      {13, "Selecting a problem"}, {7, "Your own problems"}, {14, "Your own problems"},
      {18, "Discharge Command"}, {39, "Discharge Command"}, {21, "Hint Command"},
      {28, "Selecting Rule Sets"}, {25, "Rules"}, {33, "Rules"}, {38, "Rules"},
      {44, "Rows Option"}, {47, "Frame Option"}, {52, "Joining Option"},
      {55, "Pausing Option"}, {10, "STO"}, {16, "RED"}, {19, "   "}, {20, "HEL"},
      {23, "LIN"}, {24, "UNC"}, {8, "SAV"}, {9, "PRI"},
  };
  for (const Case& c : cases) EXPECT_EQ(menuhelptitle(c.item), c.topic) << c.item;
}

struct Asked {
  std::string titles;
};
Asked asked;
void recordtopic(const std::string& title) { asked.titles += title + ";"; }

TEST_F(KmenuTest, F1OnAnItemAsksHelpForItsTopic) {
  asked = Asked();
  freshprogram("f{End}{F1}{Esc}");
  initmenus();
  kmenulinks.menutopic = recordtopic;
  menuloop(32);
  kmenulinks = KmenuLinks();
  EXPECT_EQ(asked.titles, "STO;");
  // Without help installed F1 shows nothing and the menus go on.
  freshprogram("o{Down}{F1}{Enter}");
  initmenus();
  menuloop(32);
  EXPECT_EQ(input.inputline.str(), "ZOO");
}

TEST_F(KmenuTest, TreeMatchesTheCommandTable) {
  // Every leaf item yields a code; every item that opens a pull-down none.
  for (std::size_t r = 0; r < menutreesize; ++r) {
    const MenuTreeRow& row = menutree[r];
    bool opens = false;
    for (std::size_t s = 0; s < menutreesize; ++s)
      if (menutree[s].pulldown == row.n) opens = true;
    EXPECT_EQ(commandcode(row.n) == "   ", opens) << row.n;
  }
}

}  // namespace
