// The text-screen kit: a logical screen of code page 437 cells with PC
// attributes, windows that clip and offset output, a cursor, keys as PC codes,
// tones and delays. Everything the system draws goes into these cells; a
// backend (terminal or headless) shows them and supplies the keys.
//
// Coordinates are 1-based. Window coordinates are absolute screen columns and
// rows; gotoxy/wherex/wherey are relative to the current window.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

constexpr int screenwidth = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
};

enum class Adapter { mono, cga, ega, vga };
enum class CursorShape { hidden, normal, block };

struct Rect {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;
};

// Screen size and adapter.
int screencols();
int screenrows();
Adapter adapter();
// A monochrome display: the mono adapter, or a terminal without colours (or
// with NO_COLOR set).
bool ismonochrome();
// The 8x8 font: 43 rows on EGA, 50 on VGA; off gives 25 rows. Refused (false)
// below EGA. Resizing clears the screen.
bool setfont8x8(bool on);
// The rows the 8x8 font gives on this adapter (43 or 50; 25 below EGA), and
// the rows the backend can show now (a terminal's height).
int font8x8rows();
int displayrows();

// Windows and the cursor.
void window(int x1, int y1, int x2, int y2);
Rect currentwindow();
void gotoxy(int x, int y);
int wherex();
int wherey();
void setcursor(CursorShape shape);
CursorShape cursorshape();

// Colours: attribute = background * 16 + foreground, foreground 16..31 blinks.
void textattr(std::uint8_t attr);
std::uint8_t textattr();
// Foreground colour 0..31 (16..31 blinking), background kept.
void textcolor(int colour);
void textbackground(int colour);

// Writing at the cursor, in the current attribute, clipped to the window. A
// row that runs past the window's right edge wraps, and writing past the
// last row scrolls the window, as on the PC.
void write(const std::string& cp437);
void write(char c);
void writeln(const std::string& cp437 = std::string());
void clreol();   // from the cursor to the window's right edge
void clrscr();   // the whole window, cursor to its top left
void scrollup(int lines = 1);    // window contents move up, blank row below
void scrolldown(int lines = 1);  // window contents move down, blank row above
void insline();  // a blank row at the cursor row, rows below move down
void delline();  // the cursor row removed, rows below move up

// Absolute writes, ignoring the window and the cursor.
void fastwrite(const std::string& cp437, int row, int col, std::uint8_t attr);
void fillattr(int row, int col, int count, std::uint8_t attr);
Cell cellat(int row, int col);

// Frames (single or double line), drawn just inside the rectangle given.
struct FrameChars {
  std::uint8_t topleft = 218, topright = 191, bottomleft = 192, bottomright = 217;
  std::uint8_t horizontal = 196, vertical = 179;
};
void frame(int x1, int y1, int x2, int y2, std::uint8_t attr, const FrameChars& chars,
           const std::string& title = std::string());

// Keys: readkey returns a character code; an extended key returns 0 and the
// next readkey returns its PC scan code. Waits; shows the screen first.
int readkey();
bool keypressed();
// Waits for one key press and returns its code; an extended key (0 and its
// scan code) is taken whole, so that no half of it is left for the next read.
int waitforkey();

// Mouse clicks. While mouse events are on, a click is a key: readkey returns
// 0 and then mousescan, and lastmouseevent tells where it was.
struct MouseEvent {
  int row = 0, col = 0;  // screen cell, 1-based
  int button = 1;        // 1 left, 2 middle, 3 right
};
constexpr int mousescan = 239;
bool mousepresent();
void mouseevents(bool on);
bool mouseeventson();
MouseEvent lastmouseevent();

// Tone of the given frequency for ms milliseconds (the backend decides what
// can be heard); delay in milliseconds. Both show the screen first.
void tone(int hz, int ms);
void delay(int ms);
// The bell (written character 7).
void bell();

// Shows the logical screen on the backend now.
void present();

// The program ends with this exit code after the backend is shut down (the
// terminal restored, the last screen dumped in replay mode).
[[noreturn]] void terminate(int code);

// The whole screen as UTF-8 rows, trailing blanks removed (replay dumps).
std::string dumpscreen(bool withattrs);
// The same for rows first..last only (cut to the screen), headed by a line
// "{rows:FIRST-LAST}".
std::string dumprows(int first, int last, bool withattrs);

}  // namespace kit
