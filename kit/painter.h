// Copies the logical screen to a terminal: compares the cells with what the
// terminal shows and produces the bytes that change only the cells that
// differ, with the fewest cursor moves and colour changes it can.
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
  void moveto(std::string& out, int row, int col);
  bool looksame(const Cell& a, const Cell& b) const;
  // The glyphs shown in columns from..to-1 of row when writing them again in
  // the current pen leaves them as they are; empty when it would not.
  std::string rewrite(int row, int from, int to) const;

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
