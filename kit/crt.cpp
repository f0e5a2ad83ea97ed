// The logical screen and its windows, with the semantics of the PC text kit:
// output clipped to and offset by the window, wrapping at its right edge and
// scrolling at its bottom.
#include "kit/crt.h"

#include <algorithm>

#include "kit/backend.h"
#include "kit/cp437.h"
#include "kit/kitstate.h"

namespace kit {

// The one screen of the process. The functions below work on this object, so a change of window,
// cursor or attribute holds for every later caller until it is set again.
KitState kitstate;

namespace {

constexpr char hex[] = "0123456789abcdef";

// Both edges belong to the window, hence the + 1: columns 11 to 20 are 10 wide.
int winwidth() { return kitstate.win.x2 - kitstate.win.x1 + 1; }
int winheight() { return kitstate.win.y2 - kitstate.win.y1 + 1; }

// Turns 1-based screen coordinates into array indexes without a range check. Callers must clip
// first, or rely on the window, which window() keeps inside the screen.
Cell& at(int row, int col) { return kitstate.cells[row - 1][col - 1]; }

// Blanks take the current attribute, so clearing and scrolling paint the current background. A
// default Cell would have attribute 7 instead.
Cell blank() { return Cell{' ', kitstate.attr}; }

// Window row y (relative) filled with blanks.
void blankrow(int y) {
  for (int col = kitstate.win.x1; col <= kitstate.win.x2; ++col)
    at(kitstate.win.y1 + y - 1, col) = blank();
}

// Rows from..to of the window (relative, inclusive) move by delta rows; the
// rows left behind become blank.
void shiftrows(int from, int to, int delta) {
  if (from > to) return;
  const Rect& w = kitstate.win;
  if (delta < 0) {
    // Moving up copies from the top row down, so each row is read before another is copied over
    // it. The opposite order would repeat one row through the window.
    for (int y = from; y <= to; ++y) {
      int target = y + delta;
      if (target < from) continue;
      for (int col = w.x1; col <= w.x2; ++col) at(w.y1 + target - 1, col) = at(w.y1 + y - 1, col);
    }
    // With rows 1 to 4 and delta -1, only row 4 is blanked. The maximum keeps a delta larger than
    // the region from blanking rows above it.
    for (int y = std::max(from, to + delta + 1); y <= to; ++y) blankrow(y);
  } else if (delta > 0) {
    // Moving down has to start at the bottom, for the same reason.
    for (int y = to; y >= from; --y) {
      int target = y + delta;
      if (target > to) continue;
      for (int col = w.x1; col <= w.x2; ++col) at(w.y1 + target - 1, col) = at(w.y1 + y - 1, col);
    }
    for (int y = from; y < from + delta && y <= to; ++y) blankrow(y);
  }
}

// Moves down one row, or scrolls with the cursor staying on the last row. The column is left
// alone, so callers set it.
void linefeed() {
  if (kitstate.y < winheight()) {
    ++kitstate.y;
  } else {
    shiftrows(1, winheight(), -1);
  }
}

// Every code is shown as its glyph: the text the system writes comes from
// sentences, problem files and hints, and a byte of such text must never act
// as a control (a bell, a backspace, a line feed) and shift the layout.
void putchar437(std::uint8_t c) {
  at(cursorrow(), cursorcol()) = Cell{c, kitstate.attr};
  // The cursor never rests beyond the right edge: in a window 4 wide, writing at column 4 wraps at
  // once. Filling the bottom right cell therefore scrolls the window.
  if (++kitstate.x > winwidth()) {
    kitstate.x = 1;
    linefeed();
  }
}

}  // namespace

void resetkitstate(Adapter adapter, bool monochrome) {
  // The backend pointer is kept aside because the assignment below replaces the whole state, while
  // the backend has to stay attached.
  Backend* backend = kitstate.backend;
  kitstate = KitState();
  kitstate.backend = backend;
  kitstate.adapter = adapter;
  kitstate.monochrome = monochrome || adapter == Adapter::mono;
  for (auto& row : kitstate.cells)
    for (Cell& cell : row) cell = Cell();
}

int screencols() { return screenwidth; }
int screenrows() { return kitstate.rows; }
Adapter adapter() { return kitstate.adapter; }
bool ismonochrome() { return kitstate.monochrome; }

int font8x8rows() {
  switch (kitstate.adapter) {
    case Adapter::vga: return 50;
    case Adapter::ega: return 43;
    default: return 25;
  }
}

int displayrows() { return kitstate.displayrows; }

bool setfont8x8(bool on) {
  if (on && kitstate.adapter != Adapter::ega && kitstate.adapter != Adapter::vga) return false;
  int rows = on ? font8x8rows() : 25;
  // The flag is stored before the early return, so it is right even when the row count stays the
  // same. In that case the text, window and cursor are kept as well.
  kitstate.font8x8 = on;
  if (rows == kitstate.rows) return true;
  kitstate.rows = rows;
  kitstate.win = Rect{1, 1, screenwidth, rows};
  kitstate.x = kitstate.y = 1;
  for (auto& row : kitstate.cells)
    for (Cell& cell : row) cell = blank();
  // The backend is told last, when the row count, window, cursor and cells already agree.
  if (kitstate.backend) kitstate.backend->screenresized();
  return true;
}

void window(int x1, int y1, int x2, int y2) {
  // A bad rectangle changes nothing and is not reported. A window of a single row or column is
  // allowed.
  if (x1 < 1 || x1 > x2 || x2 > screenwidth || y1 < 1 || y1 > y2 || y2 > kitstate.rows) return;
  kitstate.win = Rect{x1, y1, x2, y2};
  kitstate.x = kitstate.y = 1;
}

Rect currentwindow() { return kitstate.win; }

void gotoxy(int x, int y) {
  if (x < 1 || x > winwidth() || y < 1 || y > winheight()) return;
  kitstate.x = x;
  kitstate.y = y;
}

int wherex() { return kitstate.x; }
int wherey() { return kitstate.y; }

void setcursor(CursorShape shape) { kitstate.shape = shape; }
CursorShape cursorshape() { return kitstate.shape; }

void textattr(std::uint8_t attr) { kitstate.attr = attr; }
std::uint8_t textattr() { return kitstate.attr; }

void textcolor(int colour) {
  int blink = (colour & 0x10) ? 0x80 : 0;
  // Bit 7 is not in the 0x70 mask, so a colour below 16 also ends blinking. On attribute 0x1E,
  // colour 28 gives 0x10 | 0x0C | 0x80 = 0x9C.
  kitstate.attr = static_cast<std::uint8_t>((kitstate.attr & 0x70) | (colour & 0x0F) | blink);
}

void textbackground(int colour) {
  kitstate.attr = static_cast<std::uint8_t>((kitstate.attr & 0x8F) | ((colour & 7) << 4));
}

void write(const std::string& cp437) {
  for (char c : cp437) putchar437(static_cast<std::uint8_t>(c));
}

void write(char c) { putchar437(static_cast<std::uint8_t>(c)); }

// Text that exactly fills a row has already wrapped, so the line feed here moves on one row more
// and leaves an empty one.
void writeln(const std::string& cp437) {
  write(cp437);
  kitstate.x = 1;
  linefeed();
}

void clreol() {
  for (int col = cursorcol(); col <= kitstate.win.x2; ++col) at(cursorrow(), col) = blank();
}

void clrscr() {
  for (int y = 1; y <= winheight(); ++y) blankrow(y);
  kitstate.x = kitstate.y = 1;
}

void scrollup(int lines) {
  // The count is capped at the window height, so a larger one just blanks the window. Zero and
  // negative counts do nothing, and the cursor stays where it is.
  if (lines > 0) shiftrows(1, winheight(), -std::min(lines, winheight()));
}

void scrolldown(int lines) {
  if (lines > 0) shiftrows(1, winheight(), std::min(lines, winheight()));
}

// The region runs from the cursor row to the window's last row, whose old text is lost. On the
// last row itself, insline and delline both just blank it.
void insline() { shiftrows(kitstate.y, winheight(), 1); }
void delline() { shiftrows(kitstate.y, winheight(), -1); }

void fastwrite(const std::string& cp437, int row, int col, std::uint8_t attr) {
  if (row < 1 || row > kitstate.rows) return;
  for (char c : cp437) {
    if (col > screenwidth) break;
    // Characters left of column 1 are skipped but still counted: "abcd" at column -1 shows "cd"
    // from column 1.
    if (col >= 1) at(row, col) = Cell{static_cast<std::uint8_t>(c), attr};
    ++col;
  }
}

void fillattr(int row, int col, int count, std::uint8_t attr) {
  if (row < 1 || row > kitstate.rows) return;
  // The end is counted from the col given, not from the clipped start: col -1 with count 4 colours
  // columns 1 and 2.
  for (int c = std::max(col, 1); c < col + count && c <= screenwidth; ++c) at(row, c).attr = attr;
}

Cell cellat(int row, int col) {
  if (row < 1 || row > kitstate.rows || col < 1 || col > screenwidth) return Cell();
  return at(row, col);
}

void frame(int x1, int y1, int x2, int y2, std::uint8_t attr, const FrameChars& chars,
           const std::string& title) {
  if (x1 >= x2 || y1 >= y2) return;
  // Each cell is clipped to the screen on its own, so a frame that is partly outside still shows
  // the rest. The cells inside the frame are not touched.
  auto put = [attr](int row, int col, std::uint8_t c) {
    if (row >= 1 && row <= kitstate.rows && col >= 1 && col <= screenwidth)
      at(row, col) = Cell{c, attr};
  };
  for (int col = x1 + 1; col < x2; ++col) {
    put(y1, col, chars.horizontal);
    put(y2, col, chars.horizontal);
  }
  for (int row = y1 + 1; row < y2; ++row) {
    put(row, x1, chars.vertical);
    put(row, x2, chars.vertical);
  }
  put(y1, x1, chars.topleft);
  put(y1, x2, chars.topright);
  put(y2, x1, chars.bottomleft);
  put(y2, x2, chars.bottomright);
  // The title sits centred in the top edge, cut to fit between the corners.
  int room = x2 - x1 - 1;
  if (!title.empty() && room > 0) {
    std::string shown = title.substr(0, static_cast<std::size_t>(room));
    // For columns 1 to 10 the room is 8, so a title of 2 starts at 2 + 6 / 2 = 5. An odd spare
    // cell falls to the right.
    int start = x1 + 1 + (room - static_cast<int>(shown.size())) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i)
      put(y1, start + static_cast<int>(i), static_cast<std::uint8_t>(shown[i]));
  }
}

int readkey() {
  // The second half of an extended key comes before anything else, without asking the backend. The
  // empty mark is -1 because 0 is a possible scan code.
  if (kitstate.pendingscan >= 0) {
    int scancode = kitstate.pendingscan;
    kitstate.pendingscan = -1;
    return scancode;
  }
  if (!kitstate.backend) return esckey;
  kitstate.backend->present();
  for (;;) {
    Input in = kitstate.backend->waitinput();
    if (in.kind == Input::keypress) {
      if (in.k.code != 0) return in.k.code;
      kitstate.pendingscan = in.k.scan;
      return 0;
    }
    // While mouse events are off, a click is dropped and the wait goes on. The position is stored
    // before returning, so it is ready when the caller reads mousescan.
    if (in.kind == Input::click && kitstate.mouseevents) {
      kitstate.lastmouse = in.mouse;
      kitstate.pendingscan = mousescan;
      return 0;
    }
  }
}

int waitforkey() {
  int key = readkey();
  // The scan code is thrown away, so a result of 0 tells only that an extended key or a click
  // came.
  if (key == 0) readkey();
  return key;
}

bool keypressed() {
  if (kitstate.pendingscan >= 0) return true;
  return kitstate.backend && kitstate.backend->inputready();
}

bool mousepresent() { return kitstate.mousepresent; }
void mouseevents(bool on) { kitstate.mouseevents = on; }
bool mouseeventson() { return kitstate.mouseevents; }
MouseEvent lastmouseevent() { return kitstate.lastmouse; }

void tone(int hz, int ms) {
  if (!kitstate.backend) return;
  kitstate.backend->present();
  kitstate.backend->tone(hz, ms);
}

void delay(int ms) {
  if (!kitstate.backend) return;
  kitstate.backend->present();
  kitstate.backend->delay(ms);
}

void bell() {
  if (kitstate.backend) kitstate.backend->bell();
}

void present() {
  if (kitstate.backend) kitstate.backend->present();
}

std::string dumpscreen(bool withattrs) { return dumprows(0, 0, withattrs); }

std::string dumprows(int first, int last, bool withattrs) {
  std::string out;
  // A first row of 0 or less asks for the whole screen without the heading, which is how
  // dumpscreen calls this.
  const bool part = first > 0;
  if (part) out = "{rows:" + std::to_string(first) + "-" + std::to_string(last) + "}\n";
  if (!part) {
    first = 1;
    last = kitstate.rows;
  }
  for (int row = first; row <= last && row <= kitstate.rows; ++row) {
    std::string line;
    for (int col = 1; col <= screenwidth; ++col) {
      std::uint8_t c = at(row, col).ch;
      // Codes outside printable ASCII go through the glyph table, so a control code cannot break
      // the lines of the dump. A code 0 comes out as a space and is trimmed like one at the end of
      // a row.
      if (c >= 0x20 && c < 0x7F)
        line += static_cast<char>(c);
      else
        line += cp437toutf8(c);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
    if (withattrs) {
      // Attributes are written for all 80 columns as two hex digits each, so these rows always
      // have 160 characters, even where the text above was trimmed.
      for (int col = 1; col <= screenwidth; ++col) {
        out += hex[at(row, col).attr >> 4];
        out += hex[at(row, col).attr & 15];
      }
      out += '\n';
    }
  }
  out += "--------\n";
  return out;
}

}  // namespace kit
