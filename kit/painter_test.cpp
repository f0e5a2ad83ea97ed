#include "kit/painter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "kit/cp437.h"

namespace {

using kit::Cell;
using kit::CursorShape;

// ANSI forms of the capabilities, as xterm has them, without and with the
// scrolling sequences.
kit::PainterCaps ansicaps(int colours, bool bce) { return kit::xtermcaps(colours, bce, false); }
kit::PainterCaps scrollcaps(int colours, bool bce) { return kit::xtermcaps(colours, bce, true); }

// A small terminal that understands the sequences above (cursor moves, the
// scroll region, index and reverse index, colours, erasing) and UTF-8 text,
// so that tests can check what the bytes leave on the screen.
class Terminal {
 public:
  struct Shown {
    std::string glyph = " ";
    int fg = -1, bg = -1;  // -1 the default colour
  };
  Terminal(int rows, int cols, bool bce)
      : rows_(rows), cols_(cols), bottom_(rows), bce_(bce), cells_(rows * cols) {}

  void feed(const std::string& b) {
    std::size_t i = 0;
    while (i < b.size()) {
      unsigned char c = static_cast<unsigned char>(b[i]);
      if (c == 0x1b && i + 1 < b.size() && b[i + 1] == 'M') {
        reverseindex();
        i += 2;
      } else if (c == 0x1b && i + 1 < b.size() && b[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < b.size() && (std::isdigit(static_cast<unsigned char>(b[j])) || b[j] == ';' ||
                                b[j] == '?'))
          ++j;
        if (j == b.size()) {
          ADD_FAILURE() << "sequence cut short";
          return;
        }
        csi(b.substr(i + 2, j - i - 2), b[j]);
        i = j + 1;
      } else if (c == '\r') {
        col_ = 1;
        wrap_ = false;
        ++i;
      } else if (c == '\n') {
        linefeed();
        ++i;
      } else if (c < 0x20) {
        ADD_FAILURE() << "unknown control " << int(c);
        return;
      } else {
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        put(b.substr(i, n));
        i += n;
      }
    }
  }
  const Shown& at(int row, int col) const { return cells_[(row - 1) * cols_ + col - 1]; }
  int scrolls() const { return scrolls_; }
  bool wholescreen() const { return top_ == 1 && bottom_ == rows_; }  // the scroll region

 private:
  Shown& cell(int row, int col) { return cells_[(row - 1) * cols_ + col - 1]; }
  Shown blank() const { return Shown{" ", -1, bce_ ? bg_ : -1}; }

  void csi(const std::string& params, char final) {
    std::vector<int> p;
    std::string num;
    for (char ch : params + ";") {
      if (ch == ';') {
        p.push_back(num.empty() ? 0 : std::stoi(num));
        num.clear();
      } else if (ch != '?') {
        num += ch;
      }
    }
    auto arg = [&p](std::size_t k, int otherwise) {
      return k < p.size() && p[k] > 0 ? p[k] : otherwise;
    };
    wrap_ = false;
    switch (final) {
      case 'H':
        row_ = std::min(arg(0, 1), rows_);
        col_ = std::min(arg(1, 1), cols_);
        break;
      case 'J':
        for (Shown& s : cells_) s = blank();
        break;
      case 'r':
        top_ = arg(0, 1);
        bottom_ = arg(1, rows_);
        row_ = col_ = 1;
        break;
      case 'S':
        scroll(arg(0, 1));
        break;
      case 'T':
        scroll(-arg(0, 1));
        break;
      case 'X':
        for (int c = col_; c < col_ + arg(0, 1) && c <= cols_; ++c) cell(row_, c) = blank();
        break;
      case 'C':
        col_ = std::min(col_ + arg(0, 1), cols_);
        break;
      case 'G':
        col_ = std::min(arg(0, 1), cols_);
        break;
      case 'm':
        for (int v : p) {
          if (v == 0) fg_ = bg_ = -1;
          else if (v >= 30 && v <= 37) fg_ = v - 30;
          else if (v >= 90 && v <= 97) fg_ = v - 90 + 8;
          else if (v >= 40 && v <= 47) bg_ = v - 40;
          else ADD_FAILURE() << "unknown colour " << v;
        }
        break;
      case 'h':
      case 'l':
        break;  // the cursor's visibility
      default:
        ADD_FAILURE() << "unknown sequence " << params << final;
    }
  }
  // Rows top..bottom of the region move up by n (down when negative).
  void scroll(int n) {
    ++scrolls_;
    for (; n > 0; --n) {
      for (int r = top_; r < bottom_; ++r)
        for (int c = 1; c <= cols_; ++c) cell(r, c) = cell(r + 1, c);
      for (int c = 1; c <= cols_; ++c) cell(bottom_, c) = blank();
    }
    for (; n < 0; ++n) {
      for (int r = bottom_; r > top_; --r)
        for (int c = 1; c <= cols_; ++c) cell(r, c) = cell(r - 1, c);
      for (int c = 1; c <= cols_; ++c) cell(top_, c) = blank();
    }
  }
  void linefeed() {
    wrap_ = false;
    if (row_ == bottom_) scroll(1);
    else if (row_ < rows_) ++row_;
  }
  void reverseindex() {
    wrap_ = false;
    if (row_ == top_) scroll(-1);
    else if (row_ > 1) --row_;
  }
  void put(const std::string& glyph) {
    if (wrap_) {
      col_ = 1;
      linefeed();
    }
    cell(row_, col_) = Shown{glyph, fg_, bg_};
    if (col_ == cols_) wrap_ = true;
    else ++col_;
  }

  int rows_, cols_;
  int row_ = 1, col_ = 1, top_ = 1, bottom_;
  bool wrap_ = false;  // written in the last column: the next glyph wraps
  bool bce_;
  int fg_ = -1, bg_ = -1;
  std::vector<Shown> cells_;
  int scrolls_ = 0;
};

struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(25 * 80);
  void put(int row, int col, const std::string& text, std::uint8_t attr) {
    for (char c : text) cells[(row - 1) * 80 + col++ - 1] = Cell{static_cast<std::uint8_t>(c), attr};
  }
};

// The rows (and first column) where the terminal does not show the cells in
// their 16 colours; blanks show only their background.
std::string differences(const Terminal& t, const Screen& s) {
  constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string out;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const Cell& w = s.cells[(row - 1) * 80 + col - 1];
      const Terminal::Shown& got = t.at(row, col);
      int fg = ansi[w.attr & 7] + ((w.attr & 8) ? 8 : 0), bg = ansi[(w.attr >> 4) & 7];
      if (got.bg != bg || (w.ch != ' ' && (got.glyph != kit::cp437toutf8(w.ch) || got.fg != fg))) {
        out += "row " + std::to_string(row) + " col " + std::to_string(col) + "\n";
        break;
      }
    }
  }
  return out;
}

// A framed proof window on rows 2..23 showing lines first..first+19 (number,
// sentence, justification, the subderivation bars), a status corner at its
// top right that stays put, and a prompt below. Alike lines differ only in
// their numbers.
Screen proofwindow(int first, std::uint8_t back, bool alike) {
  const char* const sentences[4] = {"Q", "R", "(P\x1AQ)&R", "\xAA(Q\x1AR)"};
  Screen s;
  const std::uint8_t b = static_cast<std::uint8_t>(back << 4);
  s.put(2, 1, "\xDA" + std::string(78, '\xC4') + "\xBF", b | 0x07);
  for (int row = 3; row <= 22; ++row) {
    int n = first + row - 3;
    s.put(row, 1, "\xB3" + std::string(78, ' ') + "\xB3", b | 0x07);
    s.put(row, 3, std::to_string(n), b | 0x0E);
    s.put(row, 8, "\xB3   \xB3", b | 0x01);
    s.put(row, 16, sentences[alike ? 0 : n % 4], b | 0x0F);
    std::string justification = n % 2 ? "1 3 \x1A" "E" : "2 " + std::to_string(n - 1) + " \x1A" "E";
    s.put(row, 48, alike ? "1 R" : justification, b | 0x07);
  }
  s.put(3, 69, "KELVOR3", b | 0x0F);
  s.put(4, 69, "New problem", b | 0x0E);
  s.put(23, 1, "\xC0" + std::string(78, '\xC4') + "\xD9", b | 0x07);
  s.put(24, 1, "Enter a sentence, a slash, and a justification.", 0x07);
  return s;
}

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

// The proof window scrolled step by step, by one row or more, up or down:
// the terminal scrolls, receives fewer bytes than when painted cell by cell,
// and shows the new cells exactly after every step. The same painter without
// a scroll region paints cell by cell to the same screen.
TEST(PainterScroll, ScrolledWindowIsScrolledAndEndsAsTheCells) {
  struct Case {
    const char* name;
    int shift;  // lines per step, up when positive
    bool bce;
    std::uint8_t back;
    int cols;
    bool alike;
  };
  const Case cases[] = {
      {"up one", 1, true, 0, 80, false},
      {"up one, lines alike", 1, true, 0, 80, true},
      {"up two, blue", 2, true, 1, 80, false},
      {"up one, no bce", 1, false, 1, 80, false},
      {"up three, wide terminal", 3, true, 1, 100, false},
      {"down one", -1, true, 1, 80, false},
      {"down two, no bce", -2, false, 0, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Painter scrolling(scrollcaps(16, c.bce));
    kit::PainterCaps nocsr = scrollcaps(16, c.bce);
    nocsr.csr = nullptr;
    kit::Painter plain(nocsr);
    scrolling.resize(25, c.cols);
    plain.resize(25, c.cols);
    Terminal t(25, c.cols, c.bce), u(25, c.cols, c.bce);
    int first = 40;
    for (int step = 0; step <= 6; ++step, first += c.shift) {
      SCOPED_TRACE(step);
      Screen s = proofwindow(first, c.back, c.alike);
      int scrolls = t.scrolls();
      std::string out = scrolling.paint(s.cells.data(), 25, 24, 50, CursorShape::normal);
      std::string cellbycell = plain.paint(s.cells.data(), 25, 24, 50, CursorShape::normal);
      t.feed(out);
      u.feed(cellbycell);
      EXPECT_EQ(differences(t, s), "");
      EXPECT_EQ(differences(u, s), "");
      EXPECT_TRUE(t.wholescreen());
      if (step > 0) {
        EXPECT_GT(t.scrolls(), scrolls);
        EXPECT_LT(out.size(), cellbycell.size() * 3 / 4);
      }
    }
    EXPECT_EQ(scrolling.stats().cellschanged, plain.stats().cellschanged);
    EXPECT_EQ(u.scrolls(), 0);
    // Past the cells the terminal keeps the clear's background.
    for (int row = 1; row <= 25; ++row)
      for (int col = 81; col <= c.cols; ++col) EXPECT_EQ(t.at(row, col).bg, 0) << row << " " << col;
  }
}

// A scroll that costs more than it spares is left out: the rows that moved
// are painted cell by cell, to the same bytes as without a scroll region.
TEST(PainterScroll, ScrollThatDoesNotPayIsNotUsed) {
  // Three letters up a row: two rows of one cell each come from a row lower.
  Screen letters, moved;
  for (int i = 0; i < 3; ++i) {
    letters.put(5 + i, 10, std::string(1, static_cast<char>('a' + i)), 0x1E);
    moved.put(5 + i, 10, std::string(1, static_cast<char>('b' + i)), 0x1E);
  }
  struct Case {
    const char* name;
    Screen before, after;
    bool bce;
  };
  const Case cases[] = {
      {"short run", letters, moved, true},
      // The two rows moved in come in the default colours and are drawn in full.
      {"rows moved in cost more, no bce", proofwindow(40, 0, true), proofwindow(38, 0, true),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Painter scrolling(scrollcaps(16, c.bce));
    kit::PainterCaps nocsr = scrollcaps(16, c.bce);
    nocsr.csr = nullptr;
    kit::Painter plain(nocsr);
    Terminal t(25, 80, c.bce);
    t.feed(scrolling.paint(c.before.cells.data(), 25, 1, 1, CursorShape::hidden));
    plain.paint(c.before.cells.data(), 25, 1, 1, CursorShape::hidden);
    std::string out = scrolling.paint(c.after.cells.data(), 25, 1, 1, CursorShape::hidden);
    t.feed(out);
    EXPECT_EQ(out, plain.paint(c.after.cells.data(), 25, 1, 1, CursorShape::hidden));
    EXPECT_EQ(t.scrolls(), 0);
    EXPECT_EQ(differences(t, c.after), "");
  }
}

}  // namespace
