// The help viewer and its index pick list on a small help text of its own:
// scrolling, the highlighted cross reference, following it by Enter and by a
// click, Alt+F1 back, the index, and the screen given back on Esc.
#include "kit/helpviewer.h"

#include <gtest/gtest.h>

#include <random>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kitstate.h"
#include "kit/run.h"

namespace {

using kit::HelpTopic;

// Three topics; the first runs over 40 rows, with cross references on rows
// 1 and 30.
std::string fixtureimage() {
  std::vector<HelpTopic> t(3);
  t[0].title = "Alpha";
  for (int i = 1; i <= 40; ++i) t[0].rows.push_back("row " + std::to_string(i));
  t[0].rows[0] = "See Beta or Gamma.";
  t[0].xrefs = {{1, 5, 4, 2}, {1, 13, 5, 3}};
  t[0].rows[29] = "Back to Gamma.";
  t[0].xrefs.push_back({30, 9, 5, 3});
  t[1].title = "Beta";
  t[1].rows = {"Beta text."};
  t[2].title = "Gamma";
  t[2].rows = {"Gamma text, see Alpha.", "x"};
  t[2].xrefs = {{1, 17, 5, 1}};
  return kit::encodehelpimage(t);
}

class Viewer : public ::testing::Test {
 protected:
  void start(const std::string& keys) {
    kit::startheadlessfortest(keys);
    kit::resethelpviewer();
    const std::string image = fixtureimage();
    ASSERT_EQ(kit::openhelpimage(reinterpret_cast<const unsigned char*>(image.data()), image.size()),
              kit::helpok);
    kit::fastwrite("the screen below", 10, 30, 0x1E);
  }
  void TearDown() override {
    kit::resethelpviewer();
    kit::shutdownkit();
  }
  // Row r of screen dump n.
  static std::string row(std::size_t n, int r) {
    const std::string& d = kit::screendumps().at(n);
    std::size_t start = 0;
    for (int i = 1; i < r; ++i) start = d.find('\n', start) + 1;
    return d.substr(start, d.find('\n', start) - start);
  }
  static int last() { return kit::helpviewer.history.back().topic; }
};

TEST_F(Viewer, ShowsTheTopicInItsFrameWithItsColours) {
  start("{screen}");
  const std::string before = kit::dumpscreen(true);
  kit::showhelptopic(1);
  EXPECT_NE(row(0, 6).find("\u250C"), std::string::npos);
  EXPECT_NE(row(0, 6).find(" Alpha "), std::string::npos);
  EXPECT_EQ(row(0, 7).substr(25, 22), "\u2502 See Beta or Gamma.");
  EXPECT_EQ(kit::dumpscreen(true), before);  // given back after Esc
  EXPECT_EQ(last(), 1);
}

TEST_F(Viewer, ColoursOfTheFrameTextAndCrossReferences) {
  // Dumps with attribute rows: screen row r is dump row 2r - 1, its
  // attributes row 2r, two hex digits a column.
  start("{screen}{Right}{screen}");
  kit::headless.attrs = true;
  kit::showhelptopic(1);
  auto attrat = [](std::size_t n, int r, int col) {
    return row(n, 2 * r).substr(static_cast<std::size_t>(2 * (col - 1)), 2);
  };
  EXPECT_EQ(attrat(0, 6, 26), "0e");  // frame 14
  EXPECT_EQ(attrat(0, 6, 51), "0f");  // title 15
  EXPECT_EQ(attrat(0, 7, 28), "07");  // text 7: "See "
  EXPECT_EQ(attrat(0, 7, 32), "70");  // Beta, highlighted: 112
  EXPECT_EQ(attrat(0, 7, 35), "70");
  EXPECT_EQ(attrat(0, 7, 36), "07");
  EXPECT_EQ(attrat(0, 7, 40), "0c");  // Gamma, a cross reference: 12
  EXPECT_EQ(attrat(1, 7, 32), "0c");  // Right: Gamma highlighted
  EXPECT_EQ(attrat(1, 7, 40), "70");
}

TEST_F(Viewer, ScrollingAndTheMarks) {
  start("{Down}{screen}{PgDn}{screen}{End}{screen}{Down}{screen}{Home}{screen}{Up}{screen}");
  kit::showhelptopic(1);
  EXPECT_NE(row(0, 7).find("row 2"), std::string::npos);
  EXPECT_NE(row(0, 6).find("\u2191"), std::string::npos);   // more above
  EXPECT_NE(row(1, 7).find("row 15"), std::string::npos);  // a window's height on
  EXPECT_NE(row(2, 7).find("row 28"), std::string::npos);  // the end: rows 28..40
  EXPECT_NE(row(2, 19).find("row 40"), std::string::npos);
  EXPECT_EQ(row(2, 20).find("\u2193"), std::string::npos);  // nothing below
  EXPECT_EQ(row(3, 7), row(2, 7));                          // Down at the end: nothing
  EXPECT_NE(row(4, 7).find("See Beta"), std::string::npos);
  EXPECT_NE(row(4, 20).find("\u2193"), std::string::npos);
  EXPECT_EQ(row(5, 7), row(4, 7));                          // Up at the top: nothing
}

TEST_F(Viewer, EnterFollowsTheHighlightedCrossReferenceAndAltF1GoesBack) {
  // The first cross reference is highlighted: Enter opens Beta; Alt+F1 goes
  // back to Alpha; Right, Enter opens Gamma; Enter there opens Alpha.
  start("{Enter}{screen}{AltF1}{screen}{Right}{Enter}{screen}{Enter}{screen}{AltF1}{AltF1}{screen}");
  kit::showhelptopic(1);
  EXPECT_NE(row(0, 6).find(" Beta "), std::string::npos);
  EXPECT_NE(row(1, 6).find(" Alpha "), std::string::npos);
  EXPECT_NE(row(2, 6).find(" Gamma "), std::string::npos);
  EXPECT_NE(row(3, 6).find(" Alpha "), std::string::npos);
  EXPECT_NE(row(4, 6).find(" Alpha "), std::string::npos);  // Gamma, then Alpha again
}

TEST_F(Viewer, HighlightFollowsLeftRightAndScrolling) {
  // Left from the first wraps to the last (row 30), which scrolls into view;
  // attributes checked through the cells at each {screen}.
  start("{Left}{screen}{Enter}{screen}");
  kit::showhelptopic(1);
  EXPECT_NE(row(0, 7).find("row 18"), std::string::npos);  // rows 18..30 shown
  EXPECT_NE(row(0, 19).find("Back to Gamma."), std::string::npos);
  EXPECT_NE(row(1, 6).find(" Gamma "), std::string::npos);
}

TEST_F(Viewer, AClickOnACrossReferenceOpensIt) {
  // Row 7 is topic row 1: "See Beta or Gamma." from column 28; Gamma at 40.
  start("{click:7,41}{screen}{click:7,30}{screen}{click:15,60}{screen}");
  kit::showhelptopic(1);
  EXPECT_NE(row(0, 6).find(" Gamma "), std::string::npos);
  EXPECT_NE(row(1, 6).find(" Gamma "), std::string::npos);  // "Gamma text": no reference there
  EXPECT_NE(row(2, 6).find(" Gamma "), std::string::npos);
}

TEST_F(Viewer, F1ShowsTheIndexWhereALetterFindsATitle) {
  start("{F1}{screen}g{screen}{Enter}{screen}{F1}{Esc}{screen}");
  kit::showhelptopic(2);
  EXPECT_NE(row(0, 6).find(" Index "), std::string::npos);
  EXPECT_NE(row(0, 8).find("Beta"), std::string::npos);
  EXPECT_NE(row(2, 6).find(" Gamma "), std::string::npos);
  EXPECT_NE(row(3, 6).find(" Gamma "), std::string::npos);  // Esc from the index: still Gamma
}

TEST_F(Viewer, PickListMovesWrapsAndCancels) {
  start("{Up}{Enter}" "{Down}{Down}{Down}{Enter}" "b{Enter}" "{End}{Home}{Enter}" "{Esc}"
        "{click:8,40}");
  EXPECT_EQ(kit::pickhelptopic(1), 3);  // Up from the first wraps to the last
  EXPECT_EQ(kit::pickhelptopic(1), 1);  // Down past the last wraps to the first
  EXPECT_EQ(kit::pickhelptopic(1), 2);
  EXPECT_EQ(kit::pickhelptopic(2), 1);
  EXPECT_EQ(kit::pickhelptopic(1), 0);
  EXPECT_EQ(kit::pickhelptopic(1), 2);  // a click on the second item
}

TEST_F(Viewer, TitleSearchesAndAClosedHelp) {
  start("");
  EXPECT_EQ(kit::findhelptitle(" g A m m a"), 3);
  EXPECT_EQ(kit::findhelptitle("Gam"), 0);
  EXPECT_EQ(kit::findhelptopic("Gamma", nullptr), 0);
  EXPECT_EQ(kit::helptopictitle(4), "");
  kit::closehelpimage();
  EXPECT_EQ(kit::helptopiccount(), 0);
  EXPECT_EQ(kit::findhelptitle("Gamma"), 0);
  kit::showhelptopic(1);  // nothing
  EXPECT_EQ(kit::pickhelptopic(1), 0);
}

TEST_F(Viewer, AnyKeysAreUsedOrIgnored) {
  std::mt19937 random(5);
  std::string keys;
  const char* named[] = {"{Up}", "{Down}", "{Left}", "{Right}", "{PgUp}", "{PgDn}", "{Home}",
                         "{End}", "{Enter}", "{AltF1}", "{F1}", "{Tab}", "{F10}", "{Del}",
                         "{click:7,41}", "{click:1,1}", "{click:20,80}", "a", "G", "{code:0}"};
  for (int i = 0; i < 3000; ++i) keys += named[random() % (sizeof named / sizeof *named)];
  start(keys);
  const std::string before = kit::dumpscreen(true);
  while (!kit::keysexhausted()) kit::showhelptopic(1 + static_cast<int>(random() % 3));
  EXPECT_EQ(kit::dumpscreen(true), before);
  EXPECT_LE(kit::helpviewer.history.size(), 100u);
}

}  // namespace
