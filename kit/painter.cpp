#include "kit/painter.h"

#include <algorithm>
#include <cstdlib>

#include "kit/cp437.h"
#include "kit/kitstate.h"

namespace kit {

namespace {

// PC colour to ANSI colour.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool isblank(std::uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// Erasing pays off only for runs of blanks at least this long.
constexpr int minerase = 6;
// A cursor move to the right over at most this many cells that look as they
// should may be done by writing them again.
constexpr int maxrewrite = 8;
// Scrolls of at most this many rows are looked for.
constexpr int maxscroll = 3;
// About the bytes of a cursor move, for estimating what a row costs.
constexpr int movecost = 6;

std::size_t rowstart(int row) { return static_cast<std::size_t>((row - 1) * screenwidth); }

}  // namespace

Painter::Painter(PainterCaps caps) : caps_(std::move(caps)) {
  for (int c = 0; c < 256; ++c) {
    auto code = static_cast<std::uint8_t>(c);
    if (!caps_.utf8)
      glyphs_[c] = std::string(1, cp437toascii(code));
    else if (c >= 0x20 && c < 0x7F)
      glyphs_[c] = std::string(1, static_cast<char>(c));
    else
      glyphs_[c] = cp437toutf8(code);
  }
  resize(25, screenwidth);
}

void Painter::resize(int termrows, int termcols) {
  termrows_ = termrows;
  termcols_ = termcols;
  invalidate();
}

void Painter::invalidate() {
  cleared_ = false;
  shown_.assign(static_cast<std::size_t>(maxrows * screenwidth), Cell());
  known_.assign(shown_.size(), false);
  pen_ = Pen();
  row_ = col_ = 0;
  shape_ = -1;
}

Painter::Pen Painter::penof(std::uint8_t attr) const {
  Pen p;
  p.known = true;
  p.blink = (attr & 0x80) != 0;
  int fg = attr & 15, bg = (attr >> 4) & 7;
  if (caps_.colours == 0) {
    p.fg = p.bg = -2;
    p.bold = (fg & 8) != 0;
    p.reverse = bg != 0;
  } else if (caps_.colours >= 16) {
    p.fg = ansi[fg & 7] + ((fg & 8) ? 8 : 0);
    p.bg = ansi[bg];
  } else {
    p.fg = ansi[fg & 7];
    p.bold = (fg & 8) != 0;
    p.bg = ansi[bg];
  }
  return p;
}

void Painter::setpen(std::string& out, const Pen& pen) {
  if (pen_ == pen) return;
  bool reset = !pen_.known || (pen_.bold && !pen.bold) || (pen_.blink && !pen.blink) ||
               (pen_.reverse && !pen.reverse);
  if (reset) {
    out += caps_.sgr0;
    pen_ = Pen{-2, -2, false, false, false, true};
  }
  if (pen.bold && !pen_.bold) out += caps_.bold;
  if (pen.blink && !pen_.blink) out += caps_.blink;
  if (pen.reverse && !pen_.reverse) out += caps_.reverse;
  if (pen.fg >= 0 && pen.fg != pen_.fg) out += caps_.setaf(pen.fg);
  if (pen.bg >= 0 && pen.bg != pen_.bg) out += caps_.setab(pen.bg);
  pen_ = pen;
}

void Painter::moveto(std::string& out, int row, int col) {
  if (row == row_ && col == col_) return;
  // The shortest of the ways the terminal offers.
  std::string best = caps_.cup(row, col);
  auto consider = [&best](std::string way) {
    if (!way.empty() && way.size() < best.size()) best = std::move(way);
  };
  if (row_ != 0 && row == row_) {
    if (col == 1) consider("\r");
    if (caps_.hpa) consider(caps_.hpa(col));
    if (caps_.cuf && col > col_) consider(caps_.cuf(col - col_));
    if (col > col_ && col - col_ <= maxrewrite) consider(rewrite(row, col_, col));
  } else if (row_ != 0 && row == row_ + 1 && row_ < termrows_ && col == 1) {
    consider("\r\n");
  }
  out += best;
  row_ = row;
  col_ = col;
}

std::string Painter::rewrite(int row, int from, int to) const {
  std::string glyphs;
  std::size_t base = static_cast<std::size_t>((row - 1) * screenwidth);
  for (int k = from; k < to; ++k) {
    if (k > screenwidth) return std::string();
    std::size_t i = base + static_cast<std::size_t>(k - 1);
    const Cell& sh = shown_[i];
    if (!known_[i]) return std::string();
    // A blank shows only its background, so any pen with that background will do.
    Pen p = penof(sh.attr);
    bool fits = p == pen_ || (isblank(sh.ch) && p.bg == pen_.bg && p.reverse == pen_.reverse &&
                              pen_.known);
    if (!fits) return std::string();
    glyphs += glyphs_[sh.ch];
  }
  return glyphs;
}

bool Painter::erasesas(const Pen& pen) const {
  return pen_.known && pen_.bg == pen.bg && pen_.reverse == pen.reverse;
}

bool Painter::looksame(const Cell& a, const Cell& b) const {
  if (a.ch == b.ch && a.attr == b.attr) return true;
  if (!isblank(a.ch) || !isblank(b.ch)) return false;
  // A blank shows only its background.
  Pen pa = penof(a.attr), pb = penof(b.attr);
  return pa.bg == pb.bg && pa.reverse == pb.reverse;
}

bool Painter::rowshows(int termrow, const Cell* want) const {
  std::size_t base = rowstart(termrow);
  for (int c = 0; c < screenwidth; ++c) {
    std::size_t i = base + static_cast<std::size_t>(c);
    if (!known_[i] || !looksame(shown_[i], want[c])) return false;
  }
  return true;
}

void Painter::restore(Record r) {
  shown_ = std::move(r.shown);
  known_ = std::move(r.known);
  pen_ = r.pen;
  row_ = r.row;
  col_ = r.col;
}

// Runs of rows of the new screen that the terminal shows 1..maxscroll rows
// lower (or higher), for each distance and direction the one that spares the
// most bytes (rowcost, by row), when that is more than the scroll sequence
// costs.
std::vector<Painter::Scroll> Painter::scrollchoices(const Cell* cells, int rows,
                                                    const std::vector<long>& rowcost) const {
  std::vector<Scroll> choices;
  const int lastrow = std::min(rows, termrows_);
  if (!caps_.csr || termcols_ < screenwidth) return choices;
  const bool up = !caps_.ind.empty() || caps_.indn;
  const bool down = !caps_.ri.empty() || caps_.rin;
  for (int dir : {1, -1}) {
    if (dir > 0 ? !up : !down) continue;
    for (int k = 1; k <= maxscroll; ++k) {
      const int shift = dir * k;
      Scroll best;
      long bestgain = 0;
      int r = 1;
      while (r <= lastrow) {
        int e = r;
        long gain = 0;
        while (e <= lastrow && e + shift >= 1 && e + shift <= lastrow &&
               rowshows(e + shift, cells + rowstart(e))) {
          gain += rowcost[static_cast<std::size_t>(e)];
          ++e;
        }
        if (e == r) {
          ++r;
          continue;
        }
        // Rows r..e-1 come from shift rows away; the region takes in their source.
        Scroll s = shift > 0 ? Scroll{r, e - 1 + shift, shift} : Scroll{r + shift, e - 1, shift};
        gain -= static_cast<long>(scrollsequence(s).size());
        if (gain > bestgain) {
          bestgain = gain;
          best = s;
        }
        r = e;
      }
      if (bestgain > 0) choices.push_back(best);
    }
  }
  return choices;
}

std::string Painter::scrollsequence(const Scroll& s) const {
  const bool up = s.shift > 0;
  const int k = std::abs(s.shift);
  const std::string& step = up ? caps_.ind : caps_.ri;
  const auto& counted = up ? caps_.indn : caps_.rin;
  std::string moves;
  if (!step.empty())
    for (int i = 0; i < k; ++i) moves += step;
  if (counted) {
    std::string once = counted(k);
    if (moves.empty() || (!once.empty() && once.size() < moves.size())) moves = std::move(once);
  }
  return caps_.csr(s.top, s.bottom) + caps_.cup(up ? s.bottom : s.top, 1) + moves +
         caps_.csr(1, termrows_);
}

void Painter::scroll(std::string& out, const Scroll& s, const Cell* cells) {
  const bool up = s.shift > 0;
  const int k = std::abs(s.shift);
  const int firstnew = up ? s.bottom - k + 1 : s.top;  // the rows moved in
  // Where the terminal erases in the current background, the rows moved in
  // come in the pen's background: the one most of their new blanks have (the
  // clear's when the terminal is wider than the cells, so that the columns
  // past them stay as the clear left them). Elsewhere they come in the
  // terminal's default colours, which no cell has, and are drawn in full.
  const bool erasesinpen = caps_.colours == 0 || caps_.backcolorerase;
  Cell blank{' ', 0x07};
  if (erasesinpen) {
    if (caps_.colours > 0 && termcols_ == screenwidth) {
      int count[8] = {};
      for (std::size_t i = rowstart(firstnew); i < rowstart(firstnew + k); ++i)
        if (isblank(cells[i].ch)) ++count[(cells[i].attr >> 4) & 7];
      int bg = static_cast<int>(std::max_element(count, count + 8) - count);
      blank.attr = static_cast<std::uint8_t>(bg << 4 | 7);
    }
    if (!erasesas(penof(blank.attr))) setpen(out, penof(blank.attr));
  }
  out += scrollsequence(s);
  row_ = col_ = 0;  // setting the scroll region leaves the cursor unknown
  auto moverow = [this](int to, int from) {
    std::copy_n(shown_.begin() + static_cast<std::ptrdiff_t>(rowstart(from)), screenwidth,
                shown_.begin() + static_cast<std::ptrdiff_t>(rowstart(to)));
    std::copy_n(known_.begin() + static_cast<std::ptrdiff_t>(rowstart(from)), screenwidth,
                known_.begin() + static_cast<std::ptrdiff_t>(rowstart(to)));
  };
  if (up)
    for (int r = s.top; r <= s.bottom - k; ++r) moverow(r, r + k);
  else
    for (int r = s.bottom; r >= s.top + k; --r) moverow(r, r - k);
  for (std::size_t i = rowstart(firstnew); i < rowstart(firstnew + k); ++i) {
    shown_[i] = blank;
    known_[i] = erasesinpen;
  }
}

void Painter::draw(std::string& out, const Cell* cells, int rows) {
  const bool erasesinpen = caps_.colours == 0 || caps_.backcolorerase;
  for (int r = 1; r <= rows && r <= termrows_; ++r) {
    const Cell* want = cells + (r - 1) * screenwidth;
    std::size_t base = rowstart(r);
    int c = 1;
    while (c <= screenwidth && c <= termcols_) {
      std::size_t idx = base + static_cast<std::size_t>(c - 1);
      const Cell& w = want[c - 1];
      if (known_[idx] && looksame(shown_[idx], w)) {
        ++c;
        continue;
      }
      if (r == termrows_ && c == termcols_ && !caps_.bottomrightsafe) {
        ++c;
        continue;
      }
      // A run of blanks of one background is erased in one go.
      if (caps_.ech && erasesinpen && isblank(w.ch)) {
        int e = c;
        while (e <= screenwidth && e <= termcols_ && isblank(want[e - 1].ch) &&
               looksame(want[e - 1], w))
          ++e;
        if (e - c >= minerase) {
          moveto(out, r, c);
          if (!erasesas(penof(w.attr))) setpen(out, penof(w.attr));
          out += caps_.ech(e - c);
          for (int k = c; k < e; ++k) {
            std::size_t i = base + static_cast<std::size_t>(k - 1);
            shown_[i] = want[k - 1];
            known_[i] = true;
          }
          c = e;
          continue;
        }
      }
      moveto(out, r, c);
      setpen(out, penof(w.attr));
      out += glyphs_[w.ch];
      shown_[idx] = w;
      known_[idx] = true;
      if (++col_ > termcols_) row_ = col_ = 0;  // the cursor waits to wrap: unknown
      ++c;
    }
  }
}

std::string Painter::paint(const Cell* cells, int rows, int cursorrow, int cursorcol,
                           CursorShape shape) {
  std::string out;
  const bool erasesinpen = caps_.colours == 0 || caps_.backcolorerase;
  if (!cleared_) {
    // Clearing in the normal colour leaves blanks that need no drawing where
    // the terminal erases in the current background.
    setpen(out, penof(0x07));
    out += caps_.clear;
    row_ = col_ = 1;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      shown_[i] = Cell{' ', 0x07};
      known_[i] = erasesinpen;
    }
    cleared_ = true;
  }
  // The cells that differ from what the terminal shows (all but a last cell
  // that cannot be written), however they are brought there; and by row, about
  // the bytes that writing them cell by cell costs.
  const int lastrow = std::min(rows, termrows_);
  std::vector<long> rowcost(static_cast<std::size_t>(std::max(lastrow, 0)) + 1, 0);
  long changed = 0;
  for (int r = 1; r <= lastrow; ++r) {
    long& cost = rowcost[static_cast<std::size_t>(r)];
    int lastdiffer = -maxrewrite;
    for (int c = 1; c <= screenwidth && c <= termcols_; ++c) {
      std::size_t i = rowstart(r) + static_cast<std::size_t>(c - 1);
      if (r == termrows_ && c == termcols_ && !caps_.bottomrightsafe) continue;
      if (known_[i] && looksame(shown_[i], cells[i])) continue;
      ++changed;
      cost += 1 + (c - lastdiffer > maxrewrite ? movecost : 0);
      lastdiffer = c;
    }
  }
  // Each scroll that may pay is tried against none: the shortest output wins.
  std::vector<Scroll> choices = scrollchoices(cells, rows, rowcost);
  if (choices.empty()) {
    draw(out, cells, rows);
  } else {
    const Record start = record();
    std::string best;
    draw(best, cells, rows);
    Record bestrecord = record();
    for (const Scroll& s : choices) {
      restore(start);
      std::string trial;
      scroll(trial, s, cells);
      draw(trial, cells, rows);
      if (trial.size() < best.size()) {
        best = std::move(trial);
        bestrecord = record();
      }
    }
    restore(std::move(bestrecord));
    out += best;
  }
  if (shape != CursorShape::hidden && cursorrow >= 1 && cursorrow <= termrows_ &&
      cursorcol >= 1 && cursorcol <= termcols_)
    moveto(out, cursorrow, cursorcol);
  if (static_cast<int>(shape) != shape_) {
    out += shape == CursorShape::hidden  ? caps_.civis
           : shape == CursorShape::block ? (caps_.cvvis.empty() ? caps_.cnorm : caps_.cvvis)
                                         : caps_.cnorm;
    shape_ = static_cast<int>(shape);
  }
  ++stats_.paints;
  stats_.cellschanged += changed;
  stats_.bytes += static_cast<long>(out.size());
  return out;
}

PainterCaps xtermcaps(int colours, bool backcolorerase, bool scrolling) {
  PainterCaps caps;
  caps.sgr0 = "\x1b[m";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.reverse = "\x1b[7m";
  caps.clear = "\x1b[H\x1b[2J";
  caps.civis = "\x1b[?25l";
  caps.cnorm = "\x1b[?25h";
  caps.cvvis = "\x1b[?12;25h";
  caps.cup = [](int r, int c) { return "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H"; };
  caps.setaf = [](int c) {
    return c < 8 ? "\x1b[3" + std::to_string(c) + "m" : "\x1b[9" + std::to_string(c - 8) + "m";
  };
  caps.setab = [](int c) { return "\x1b[4" + std::to_string(c) + "m"; };
  caps.ech = [](int n) { return "\x1b[" + std::to_string(n) + "X"; };
  caps.cuf = [](int n) { return "\x1b[" + std::to_string(n) + "C"; };
  caps.hpa = [](int c) { return "\x1b[" + std::to_string(c) + "G"; };
  if (scrolling) {
    caps.csr = [](int t, int b) { return "\x1b[" + std::to_string(t) + ";" + std::to_string(b) + "r"; };
    caps.ind = '\n';
    caps.indn = [](int n) { return "\x1b[" + std::to_string(n) + "S"; };
    caps.ri = "\x1bM";
    caps.rin = [](int n) { return "\x1b[" + std::to_string(n) + "T"; };
  }
  caps.colours = colours;
  caps.backcolorerase = backcolorerase;
  return caps;
}

}  // namespace kit
