// Copies the logical screen to a terminal: compares the cells with what the
// terminal shows and produces the bytes that change only the cells that
// differ, with the fewest cursor moves and colour changes it can. Where rows
// of the new screen are rows the terminal shows a few rows higher or lower (a
// window that scrolled), it scrolls them there first when that costs less.
// The terminal's capabilities come in as strings and functions, so that the
// painter itself is independent of the terminal library.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/crt.h"

namespace kit {

struct PainterCaps {
  std::string sgr0, bold, blink, reverse, clear, civis, cnorm, cvvis;
  std::function<std::string(int row, int col)> cup;  // 1-based
  std::function<std::string(int colour)> setaf;     // ANSI colours 0..15
  std::function<std::string(int colour)> setab;
  std::function<std::string(int count)> ech;        // erase count cells; empty: none
  std::function<std::string(int count)> cuf;        // right count cells; empty: none
  std::function<std::string(int col)> hpa;          // to column col (1-based); empty: none
  // Scrolling: the scroll region to rows top..bottom (1-based); index at its
  // bottom row or count rows (up), reverse index at its top row or count rows
  // (down). Without csr nothing is scrolled; a direction is used only when
  // one of its two ways is there.
  std::function<std::string(int top, int bottom)> csr;
  std::string ind, ri;
  std::function<std::string(int count)> indn;
  std::function<std::string(int count)> rin;
  int colours = 16;           // 8, 16 or more; 0 for a monochrome display
  bool utf8 = true;           // glyphs as UTF-8, else their ASCII look-alikes
  bool backcolorerase = false;
  bool bottomrightsafe = true;  // the last cell can be written without scrolling
};

struct PaintStats {
  long paints = 0;
  long cellschanged = 0;
  long bytes = 0;
};

// The sequences of an xterm-compatible terminal with the given colours and
// back-colour-erase, with or without scroll regions: what tests and
// benchmarks paint for when no terminal is at hand.
PainterCaps xtermcaps(int colours = 16, bool backcolorerase = true, bool scrolling = true);

class Painter {
 public:
  explicit Painter(PainterCaps caps);

  // The terminal's size; what it shows is forgotten (the next paint clears it
  // and draws every cell).
  void resize(int termrows, int termcols);
  void invalidate();
  // The bytes that bring the terminal to the cells (rows x 80, row by row),
  // the cursor at (cursorrow, cursorcol) with the shape given.
  std::string paint(const Cell* cells, int rows, int cursorrow, int cursorcol, CursorShape shape);
  const PaintStats& stats() const { return stats_; }

 private:
  struct Pen {
    int fg = -1, bg = -1;  // ANSI colours; -1 unknown, -2 the terminal's default
    bool bold = false, blink = false, reverse = false;
    bool known = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  Pen penof(std::uint8_t attr) const;
  void setpen(std::string& out, const Pen& pen);
  // Blanks erased in the current pen look like blanks in pen: only the
  // background shows on a blank (and reversing, on a monochrome display).
  bool erasesas(const Pen& pen) const;
  void moveto(std::string& out, int row, int col);
  bool looksame(const Cell& a, const Cell& b) const;
  // Terminal row termrow shows the 80 cells of want as they should look.
  bool rowshows(int termrow, const Cell* want) const;
  // The glyphs shown in columns from..to-1 of row when writing them again in
  // the current pen leaves them as they are; empty when it would not.
  std::string rewrite(int row, int from, int to) const;

  // Rows top..bottom of the terminal moved up by shift rows (down when
  // negative); the rows moved in are blank.
  struct Scroll {
    int top = 0, bottom = 0, shift = 0;
  };
  std::vector<Scroll> scrollchoices(const Cell* cells, int rows,
                                    const std::vector<long>& rowcost) const;
  std::string scrollsequence(const Scroll& s) const;
  void scroll(std::string& out, const Scroll& s, const Cell* cells);
  // The cell-by-cell part: writes the cells that differ from what is shown.
  void draw(std::string& out, const Cell* cells, int rows);

  // What the terminal shows and its state, kept aside while a scroll is tried.
  struct Record {
    std::vector<Cell> shown;
    std::vector<bool> known;
    Pen pen;
    int row = 0, col = 0;
  };
  Record record() const { return Record{shown_, known_, pen_, row_, col_}; }
  void restore(Record r);

  PainterCaps caps_;
  std::string glyphs_[256];
  int termrows_ = 25, termcols_ = 80;
  std::vector<Cell> shown_;  // what the terminal shows, 80 per row
  std::vector<bool> known_;
  bool cleared_ = false;  // the screen is in a known state
  Pen pen_;
  int row_ = 0, col_ = 0;  // the terminal's cursor; 0 unknown
  int shape_ = -1;
  PaintStats stats_;
};

}  // namespace kit
