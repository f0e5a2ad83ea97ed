#include "kit/painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::Cell;
using kit::CursorShape;

// ANSI forms of the capabilities, as xterm has them.
kit::PainterCaps ansicaps(int colours, bool bce) {
  kit::PainterCaps caps;
  caps.sgr0 = "\x1b[m";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.reverse = "\x1b[7m";
  caps.clear = "\x1b[H\x1b[2J";
  caps.civis = "\x1b[?25l";
  caps.cnorm = "\x1b[?25h";
  caps.cvvis = "\x1b[?12;25h";
  caps.cup = [](int r, int c) { return "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H"; };
  caps.setaf = [](int c) { return c < 8 ? "\x1b[3" + std::to_string(c) + "m" : "\x1b[9" + std::to_string(c - 8) + "m"; };
  caps.setab = [](int c) { return "\x1b[4" + std::to_string(c) + "m"; };
  caps.ech = [](int n) { return "\x1b[" + std::to_string(n) + "X"; };
  caps.cuf = [](int n) { return "\x1b[" + std::to_string(n) + "C"; };
  caps.hpa = [](int c) { return "\x1b[" + std::to_string(c) + "G"; };
  caps.colours = colours;
  caps.backcolorerase = bce;
  return caps;
}

struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(25 * 80);
  void put(int row, int col, const std::string& text, std::uint8_t attr) {
    for (char c : text) cells[(row - 1) * 80 + col++ - 1] = Cell{static_cast<std::uint8_t>(c), attr};
  }
};

class Painter : public ::testing::Test {
 protected:
  std::string paint(kit::Painter& p, int row = 1, int col = 1,
                    CursorShape shape = CursorShape::hidden) {
    return p.paint(screen.cells.data(), 25, row, col, shape);
  }
  Screen screen;
};

TEST_F(Painter, FirstPaintClearsAndDrawsOnlyWhatTheClearLeftWrong) {
  kit::Painter bce(ansicaps(16, true));
  EXPECT_EQ(paint(bce), "\x1b[m\x1b[37m\x1b[40m\x1b[H\x1b[2J\x1b[?25l");
  EXPECT_EQ(bce.stats().cellschanged, 0);
  // Without erasing in the background colour every cell is drawn.
  kit::Painter nobce(ansicaps(16, false));
  paint(nobce);
  EXPECT_EQ(nobce.stats().cellschanged, 2000);
  EXPECT_EQ(paint(nobce), "");  // nothing changed, nothing written
}

TEST_F(Painter, WritesOnlyTheChangedCells) {
  kit::Painter p(ansicaps(16, true));
  paint(p);
  screen.put(5, 10, "hello", 0x1E);
  EXPECT_EQ(paint(p, 5, 15, CursorShape::normal), "\x1b[5;10H\x1b[93m\x1b[44mhello\x1b[?25h");
  EXPECT_EQ(p.stats().cellschanged, 5);
  // Two unchanged cells between two changes are written again; further
  // along the row the cursor moves right; elsewhere it is placed.
  screen.put(5, 10, "H", 0x1E);
  screen.put(5, 13, "L", 0x1E);
  screen.put(5, 40, "x", 0x1E);
  screen.put(20, 1, "y", 0x1E);
  EXPECT_EQ(paint(p, 5, 15, CursorShape::normal),
            "\x1b[10GHelL\x1b[40Gx\x1b[20;1Hy\x1b[5;15H");
  EXPECT_EQ(p.stats().cellschanged, 9);
  // A blank looks the same whatever its foreground.
  screen.put(6, 1, "   ", 0x0E);
  EXPECT_EQ(paint(p, 5, 15, CursorShape::normal), "");
}

TEST_F(Painter, ColoursByTerminal) {
  struct Case {
    int colours;
    std::uint8_t attr;
    const char* pen;
  };
  const Case cases[] = {
      {16, 0x1E, "\x1b[93m\x1b[44m"},
      {8, 0x1E, "\x1b[1m\x1b[33m\x1b[44m"},  // bright by bold
      {16, 0x4C, "\x1b[91m\x1b[41m"},
      {16, 0x9C, "\x1b[5m\x1b[91m\x1b[44m"},  // blinking
      {0, 0x70, "\x1b[7m"},                   // monochrome: reversed
      {0, 0x0F, "\x1b[1m"},
  };
  for (const Case& c : cases) {
    Screen s;
    kit::Painter p(ansicaps(c.colours, true));
    p.paint(s.cells.data(), 25, 1, 1, CursorShape::hidden);
    s.put(2, 1, "a", c.attr);
    std::string out = p.paint(s.cells.data(), 25, 1, 1, CursorShape::hidden);
    EXPECT_EQ(out, std::string("\r\n") + c.pen + "a") << c.colours << " " << int(c.attr);
  }
}

TEST_F(Painter, GlyphsAsUtf8OrAscii) {
  screen.put(1, 1, "\xDA\xC4\xAA\x1A", 0x07);
  kit::Painter utf8(ansicaps(16, true));
  EXPECT_NE(paint(utf8).find("┌─¬→"), std::string::npos);
  kit::PainterCaps caps = ansicaps(16, true);
  caps.utf8 = false;
  kit::Painter ascii(caps);
  EXPECT_NE(paint(ascii).find("+-~>"), std::string::npos);
}

TEST_F(Painter, ErasesRunsOfBlanksAndSparesTheLastCell) {
  kit::Painter p(ansicaps(16, true));
  screen.put(3, 1, std::string(80, 'x'), 0x07);
  paint(p);
  screen.put(3, 11, std::string(30, ' '), 0x17);
  EXPECT_EQ(paint(p), "\x1b[3;11H\x1b[44m\x1b[30X");
  EXPECT_EQ(p.stats().cellschanged, 80 + 30);

  kit::PainterCaps caps = ansicaps(16, true);
  caps.bottomrightsafe = false;
  kit::Painter q(caps);
  q.resize(25, 80);
  paint(q);
  screen.put(25, 79, "ab", 0x07);
  EXPECT_EQ(paint(q), "\x1b[25;79Ha");
}

// Bounds that a cell-by-cell painter (a colour or a cursor move per cell)
// would break by far.
TEST_F(Painter, OutputStaysNearTheChangedCells) {
  kit::Painter p(ansicaps(16, true));
  paint(p);
  // A whole screen of text in one colour: one byte a cell and little else.
  for (int row = 1; row <= 25; ++row) screen.put(row, 1, std::string(80, 'a' + row % 26), 0x1E);
  long before = p.stats().bytes;
  paint(p);
  EXPECT_LE(p.stats().bytes - before, 2000 + 25 * 8 + 20);
  EXPECT_EQ(p.stats().cellschanged, 2000);
  // Proof lines: number, bar, sentence, justification, in their colours,
  // the cursor back in the input line after each.
  long bytes = 0, cells = 0;
  for (int row = 4; row <= 20; ++row) {
    screen.put(row, 2, " 12  \xB3 ", 0x0E);
    screen.put(row, 9, "(P\x1AQ)&\xAAR", 0x0E);
    screen.put(row, 50, "1,2 &I", 0x07);
    long b0 = p.stats().bytes, c0 = p.stats().cellschanged;
    paint(p, row, 20, CursorShape::normal);
    bytes += p.stats().bytes - b0;
    cells += p.stats().cellschanged - c0;
  }
  EXPECT_LE(bytes, 4 * cells);
}

}  // namespace
