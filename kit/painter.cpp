#include "kit/painter.h"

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

bool Painter::looksame(const Cell& a, const Cell& b) const {
  if (a.ch == b.ch && a.attr == b.attr) return true;
  if (!isblank(a.ch) || !isblank(b.ch)) return false;
  // A blank shows only its background.
  Pen pa = penof(a.attr), pb = penof(b.attr);
  return pa.bg == pb.bg && pa.reverse == pb.reverse;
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
  long changed = 0;
  for (int r = 1; r <= rows && r <= termrows_; ++r) {
    const Cell* want = cells + (r - 1) * screenwidth;
    std::size_t base = static_cast<std::size_t>((r - 1) * screenwidth);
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
          setpen(out, penof(w.attr));
          out += caps_.ech(e - c);
          for (int k = c; k < e; ++k) {
            std::size_t i = base + static_cast<std::size_t>(k - 1);
            if (!known_[i] || !looksame(shown_[i], want[k - 1])) ++changed;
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
      ++changed;
      if (++col_ > termcols_) row_ = col_ = 0;  // the cursor waits to wrap: unknown
      ++c;
    }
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

}  // namespace kit
