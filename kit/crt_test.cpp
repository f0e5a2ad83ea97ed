/*
 * Drives the text-screen kit on a headless backend and reads the results back from its cells,
 * dumps, recorded tones and counters. Each test starts the kit with a script of keys, calls the
 * drawing or reading functions, and shuts it down, because the kit keeps its screen in one global
 * state. The script stands in for the keyboard, so a read beyond its end has a defined result
 * instead of waiting. The Replay tests cover the mode that writes dumps to standard output and
 * ends the process.
 */
#include "kit/crt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kit/run.h"

namespace {

// The text of screen row `row`, columns from..to.
std::string rowtext(int row, int from = 1, int to = 80) {
  // Gives the raw cell codes, not UTF-8, with trailing blanks kept. Expected strings therefore use
  // hex escapes for line drawing and must have the full width.
  std::string s;
  for (int col = from; col <= to; ++col) s += static_cast<char>(kit::cellat(row, col).ch);
  return s;
}

// Gives each test a running kit with an empty key script; tests that need keys or another adapter
// start their own.
class Crt : public ::testing::Test {
 protected:
  void SetUp() override { kit::startheadlessfortest(""); }
  void TearDown() override { kit::shutdownkit(); }
};

TEST_F(Crt, WindowOffsetsAndClips) {
  kit::window(11, 5, 20, 8);
  EXPECT_EQ(kit::wherex(), 1);
  kit::gotoxy(3, 2);
  kit::write("ab");
  // Window column 3 and row 2 are screen column 11 + 3 - 1 = 13 and row 5 + 2 - 1 = 6.
  EXPECT_EQ(rowtext(6, 13, 14), "ab");
  EXPECT_EQ(kit::wherex(), 5);
  // Outside the window the cursor does not move, and a bad window is refused.
  kit::gotoxy(11, 1);
  EXPECT_EQ(kit::wherex(), 5);
  // Three ways to be refused: left edge beyond the right, a column beyond 80, and a row beyond 25.
  kit::window(30, 5, 20, 8);
  kit::window(1, 1, 81, 25);
  kit::window(1, 1, 80, 26);
  EXPECT_EQ(kit::currentwindow().x1, 11);
  EXPECT_EQ(kit::currentwindow().y2, 8);
  // clreol stops at the window's edge.
  kit::fastwrite(std::string(80, 'x'), 6, 1, 7);
  kit::gotoxy(5, 2);
  kit::clreol();
  // The cursor is at screen column 15, so columns 15 to 20 are cleared. Columns 10 to 14 and
  // column 21, outside the window, keep their x.
  EXPECT_EQ(rowtext(6, 10, 21), "xxxxx      x");
}

TEST_F(Crt, WriteWrapsAndScrollsAtTheWindowsEdges) {
  kit::window(1, 2, 4, 3);
  kit::textattr(0x1E);
  kit::write("abcdefg");
  EXPECT_EQ(rowtext(2, 1, 4), "abcd");
  EXPECT_EQ(rowtext(3, 1, 4), "efg ");
  EXPECT_EQ(kit::wherex(), 4);
  kit::write("h");  // the last cell of the window: the window scrolls at once
  EXPECT_EQ(rowtext(2, 1, 4), "efgh");
  EXPECT_EQ(rowtext(3, 1, 4), "    ");
  EXPECT_EQ(kit::cellat(3, 1).attr, 0x1E);  // the blank row in the current colour
  EXPECT_EQ(kit::wherex(), 1);
  EXPECT_EQ(kit::wherey(), 2);
  EXPECT_EQ(rowtext(1, 1, 5), "     ");  // nothing outside the window moved
  // The cursor is on the window's last row, so the line feed after "ij" scrolls it to the top row.
  // The one after "k" does the same and pushes "ij" out.
  kit::writeln("ij");
  kit::writeln("k");
  kit::write("l");
  EXPECT_EQ(rowtext(2, 1, 4), "k   ");
  EXPECT_EQ(rowtext(3, 1, 4), "l   ");
  // Control codes in text are glyphs: nothing rings, nothing moves.
  kit::write("\x07\b");
  EXPECT_EQ(rowtext(3, 1, 4), std::string("l\x07\b "));
  EXPECT_EQ(kit::bellcount(), 0);
}

TEST_F(Crt, ScrollInsertDeleteStayInTheWindow) {
  // Each row is filled with its own digit, so a row that moves, or a column changed outside the
  // window, can be recognised.
  for (int row = 1; row <= 6; ++row) kit::fastwrite(std::string(80, '0' + row), row, 1, 7);
  kit::window(3, 2, 6, 5);
  kit::scrollup();
  EXPECT_EQ(rowtext(2, 1, 8), "22333322");
  EXPECT_EQ(rowtext(4, 1, 8), "44555544");
  EXPECT_EQ(rowtext(5, 1, 8), "55    55");
  // The window held 3, 4, 5 and a blank row. Moving down by two leaves two blank rows, then 3 and
  // 4; the 5s are lost.
  kit::scrolldown(2);
  EXPECT_EQ(rowtext(2, 3, 6), "    ");
  EXPECT_EQ(rowtext(3, 3, 6), "    ");
  EXPECT_EQ(rowtext(4, 3, 6), "3333");
  EXPECT_EQ(rowtext(5, 3, 6), "4444");
  kit::gotoxy(1, 3);
  // Window row 3 is screen row 4, so the 3s go and the 4s move up.
  kit::delline();
  EXPECT_EQ(rowtext(4, 3, 6), "4444");
  EXPECT_EQ(rowtext(5, 3, 6), "    ");
  kit::insline();
  EXPECT_EQ(rowtext(4, 3, 6), "    ");
  EXPECT_EQ(rowtext(5, 3, 6), "4444");
  kit::gotoxy(1, 4);
  kit::delline();  // the bottom row itself
  EXPECT_EQ(rowtext(5, 3, 6), "    ");
  // More lines than the window's four rows just clear it; row 6 below must survive.
  kit::scrollup(99);
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(rowtext(row, 3, 6), "    ");
  EXPECT_EQ(rowtext(6, 1, 8), "66666666");
  kit::clrscr();
  EXPECT_EQ(kit::wherex(), 1);
  EXPECT_EQ(kit::wherey(), 1);
}

TEST_F(Crt, ColoursAndAbsoluteWrites) {
  kit::textattr(0x17);
  kit::textcolor(14);
  EXPECT_EQ(kit::textattr(), 0x1E);
  kit::textcolor(16 + 12);
  EXPECT_EQ(kit::textattr(), 0x9C);  // blinking light red on blue
  // Only the three background bits change: 0x9C keeps 0x8C, and 4 << 4 adds 0x40. Blinking stays
  // on.
  kit::textbackground(4);
  EXPECT_EQ(kit::textattr(), 0xCC);
  kit::window(10, 10, 20, 12);
  kit::fastwrite("abc", 1, 79, 0x70);  // absolute, cut at the right edge
  EXPECT_EQ(rowtext(1, 78, 80), " ab");
  EXPECT_EQ(kit::cellat(1, 79).attr, 0x70);
  EXPECT_EQ(kit::wherex(), 1);  // the cursor is not moved
  kit::fillattr(1, 78, 10, 0x4F);
  EXPECT_EQ(kit::cellat(1, 78).attr, 0x4F);
  EXPECT_EQ(kit::cellat(1, 80).attr, 0x4F);
  EXPECT_EQ(kit::cellat(0, 1).ch, ' ');  // outside the screen reads as a blank
}

TEST_F(Crt, FramesWithTitles) {
  kit::frame(1, 1, 10, 3, 0x1F, kit::FrameChars(), "Ab");
  // The literals are split around the title because A and b are hex digits and would be read as
  // part of the escape before them.
  EXPECT_EQ(rowtext(1, 1, 10), "\xDA\xC4\xC4\xC4" "Ab" "\xC4\xC4\xC4\xBF");
  EXPECT_EQ(rowtext(2, 1, 10), "\xB3        \xB3");
  EXPECT_EQ(rowtext(3, 1, 10), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(kit::cellat(2, 10).attr, 0x1F);
  // Six columns leave room for four characters between the corners, so the title is cut and no
  // horizontal line shows in the top edge.
  kit::frame(1, 5, 6, 6, 7, kit::FrameChars(), "a long title");
  EXPECT_EQ(rowtext(5, 1, 6), "\xDA" "a lo" "\xBF");
}

TEST_F(Crt, DumpFormat) {
  kit::fastwrite("\xDA\xC4 P\x1AQ  ", 1, 1, 0x1E);
  kit::fastwrite("end", 25, 78, 7);
  std::string dump = kit::dumpscreen(false);
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "┌─ P→Q");
  // Row 1 loses its two trailing blanks. Rows 2 to 24 give 23 empty lines, and row 25 keeps its 77
  // leading blanks.
  std::string expected = "┌─ P→Q\n" + std::string(23, '\n') + std::string(77, ' ') + "end\n--------\n";
  EXPECT_EQ(dump, expected);
  std::string withattrs = kit::dumpscreen(true);
  // Eight cells were written, including the two trailing blanks, so the attribute row starts with
  // eight times 1e. The loop turns the zeros of the other 72 cells into 07.
  std::string attrs = "1e1e1e1e1e1e1e1e" + std::string(144, '0');
  for (int i = 16; i < 160; i += 2) attrs[i + 1] = '7';
  // The cut runs through the second line feed, which takes the text row and its attribute row.
  EXPECT_EQ(withattrs.substr(0, withattrs.find('\n', withattrs.find('\n') + 1) + 1),
            "┌─ P→Q\n" + attrs + "\n");
  // 25 rows, each with its attribute row, then the closing line.
  EXPECT_EQ(std::count(withattrs.begin(), withattrs.end(), '\n'), 51);
  std::string sevens;
  for (int i = 0; i < 80; ++i) sevens += "07";
  EXPECT_TRUE(withattrs.ends_with("end\n" + sevens + "\n--------\n"));
}

TEST_F(Crt, DumpOfSomeRows) {
  kit::fastwrite("row 2", 2, 1, 7);
  kit::fastwrite("end", 25, 78, 7);
  // The blank row 3 still gives an empty line, so the number of lines tells which row is which.
  EXPECT_EQ(kit::dumprows(2, 3, false), "{rows:2-3}\nrow 2\n\n--------\n");
  // Rows beyond the screen are left out.
  EXPECT_EQ(kit::dumprows(25, 50, false), "{rows:25-50}\n" + std::string(77, ' ') + "end\n--------\n");
  std::string sevens;
  for (int i = 0; i < 80; ++i) sevens += "07";
  EXPECT_EQ(kit::dumprows(3, 3, true), "{rows:3-3}\n\n" + sevens + "\n--------\n");
}

TEST(CrtFont, RowsByAdapter) {
  struct Case {
    kit::Adapter adapter;
    bool accepted;
    int rows;
  };
  const Case cases[] = {
      {kit::Adapter::mono, false, 25},
      {kit::Adapter::cga, false, 25},
      {kit::Adapter::ega, true, 43},
      {kit::Adapter::vga, true, 50},
  };
  for (const Case& c : cases) {
    kit::startheadlessfortest("", c.adapter);
    EXPECT_EQ(kit::screenrows(), 25);
    kit::fastwrite("x", 1, 1, 7);
    EXPECT_EQ(kit::setfont8x8(true), c.accepted);
    EXPECT_EQ(kit::screenrows(), c.rows);
    if (c.accepted) {
      EXPECT_EQ(kit::cellat(1, 1).ch, ' ');  // resizing clears
      kit::fastwrite("y", c.rows, 80, 7);
      EXPECT_EQ(kit::cellat(c.rows, 80).ch, 'y');
      EXPECT_EQ(kit::currentwindow().y2, c.rows);
    }
    // Going back to 25 rows succeeds on every adapter, including those that refused the small
    // font.
    EXPECT_TRUE(kit::setfont8x8(false));
    EXPECT_EQ(kit::screenrows(), 25);
    EXPECT_EQ(kit::ismonochrome(), c.adapter == kit::Adapter::mono);
    kit::shutdownkit();
  }
}

TEST(CrtKeys, ExtendedKeysAsZeroThenScan) {
  kit::startheadlessfortest("a{F10}{Alt-F}\n{code:0}{Esc}");
  // The letter, Enter and Esc give one value each. F10, Alt-F and {code:0} give two, a zero and
  // then the scan code, and the scan code of the last is itself 0.
  const int expected[] = {'a', 0, 68, 0, 33, 13, 0, 0, 27};
  for (int code : expected) {
    EXPECT_FALSE(kit::keysexhausted());
    EXPECT_TRUE(kit::keypressed());
    EXPECT_EQ(kit::readkey(), code);
  }
  EXPECT_FALSE(kit::keypressed());
  // Using up the script is not enough to count as exhausted. Only a read that asks for one more
  // key sets it, and that read returns Esc.
  EXPECT_FALSE(kit::keysexhausted());
  EXPECT_EQ(kit::readkey(), 27);
  EXPECT_TRUE(kit::keysexhausted());
  kit::shutdownkit();
}

TEST(CrtKeys, ScreensDumpedWhenAKeyIsAsked) {
  // A {screen} mark is acted on when a key is asked for, not when it is next in the script. The
  // first read dumps once before giving 'a', and the second meets both remaining marks and then
  // the end, making three dumps.
  kit::startheadlessfortest("{screen}a{screen}{screen}");
  kit::fastwrite("one", 1, 1, 7);
  EXPECT_TRUE(kit::keypressed());
  EXPECT_TRUE(kit::screendumps().empty());  // keypressed dumps nothing
  EXPECT_EQ(kit::readkey(), 'a');
  ASSERT_EQ(kit::screendumps().size(), 1u);
  EXPECT_TRUE(kit::screendumps()[0].starts_with("one\n"));
  kit::fastwrite("two", 1, 1, 7);
  // Only screen marks are left, and they do not count as keys.
  EXPECT_FALSE(kit::keypressed());
  EXPECT_EQ(kit::readkey(), 27);
  ASSERT_EQ(kit::screendumps().size(), 3u);
  EXPECT_TRUE(kit::screendumps()[2].starts_with("two\n"));
  kit::shutdownkit();
}

TEST(CrtKeys, ClicksAreKeysOnlyWhileMouseEventsAreOn) {
  kit::startheadlessfortest("{click:3,7}x{click:4,9}");
  // Mouse events are off at the start, so the read passes over the click and waits for the next
  // key.
  EXPECT_EQ(kit::readkey(), 'x');  // the first click is dropped
  kit::mouseevents(true);
  EXPECT_EQ(kit::readkey(), 0);
  EXPECT_EQ(kit::readkey(), kit::mousescan);
  EXPECT_EQ(kit::lastmouseevent().row, 4);
  EXPECT_EQ(kit::lastmouseevent().col, 9);
  kit::shutdownkit();
}

TEST(CrtSound, TonesRecordedDelaysCounted) {
  kit::startheadlessfortest("");
  kit::tone(440, 110);
  kit::delay(50);
  kit::tone(880, 55);
  kit::delay(25);
  EXPECT_EQ(kit::recordedtones(), (std::vector<kit::Tone>{{440, 110}, {880, 55}}));
  EXPECT_EQ(kit::delaytotal(), 75);
  kit::shutdownkit();
}

}  // namespace

namespace {

std::string readfile(const std::string& path) {
  std::string text;
  // A file that cannot be opened gives an empty string, so the comparison in the test fails and
  // shows it.
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

// The dump of a 25-row screen with text in its first row only: 24 empty lines and the closing line
// follow.
std::string screenwithfirstrow(const std::string& first) {
  return first + "\n" + std::string(24, '\n') + "--------\n";
}

// The replay mode prints to standard output and ends the program; it runs in
// a child process whose output goes to a file.
TEST(Replay, DumpsAtScreenAndWhenTheKeysRunOut) {
  std::string path = ::testing::TempDir() + "kit_replay_dump.txt";
  // Exit codes 9, 8 and 7 tell which step failed. The second readkey finds no key left, dumps the
  // screen and ends the program with 0, so 6 appears only if that call returns.
  EXPECT_EXIT(
      {
        if (!std::freopen(path.c_str(), "w", stdout)) std::exit(9);
        std::string error;
        if (!kit::startheadless("{screen}a", kit::Adapter::vga, false, error)) std::exit(8);
        kit::fastwrite("one", 1, 1, 7);
        if (kit::readkey() != 'a') std::exit(7);
        kit::fastwrite("two", 1, 1, 7);
        kit::readkey();
        std::exit(6);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readfile(path), screenwithfirstrow("one") + screenwithfirstrow("two"));
}

TEST(Replay, TerminateDumpsAndExitsWithTheCode) {
  std::string path = ::testing::TempDir() + "kit_replay_terminate.txt";
  EXPECT_EXIT(
      {
        if (!std::freopen(path.c_str(), "w", stdout)) std::exit(9);
        std::string error;
        if (!kit::startheadless("x", kit::Adapter::cga, true, error)) std::exit(8);
        kit::fastwrite("bye", 1, 1, 0x1F);
        kit::terminate(3);
      },
      ::testing::ExitedWithCode(3), "");
  std::string dump = readfile(path);
  // Attributes were asked for, so the text row is followed by 1f for each of the three letters and
  // 07 for untouched cells. That makes 25 pairs of lines and the closing line, 51 in all.
  EXPECT_TRUE(dump.starts_with("bye\n1f1f1f0707")) << dump.substr(0, 20);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 51);
}

TEST(Replay, FaultyScriptIsRefused) {
  std::string error;
  EXPECT_FALSE(kit::startheadless("{Bogus}", kit::Adapter::vga, false, error));
  EXPECT_EQ(error, "unknown key name {Bogus}");
}

}  // namespace
