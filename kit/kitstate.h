// The state of the kit: the logical screen, the window, the cursor, the
// colour, the adapter and the backend that shows them. One record, one reset.
#pragma once

#include <cstdint>

#include "kit/crt.h"

namespace kit {

class Backend;

constexpr int maxrows = 50;

struct KitState {
  int rows = 25;
  Cell cells[maxrows][screenwidth];  // [row - 1][col - 1]
  Rect win;                          // absolute screen coordinates
  int x = 1, y = 1;                  // the cursor, relative to the window
  std::uint8_t attr = 7;
  CursorShape shape = CursorShape::normal;
  Adapter adapter = Adapter::vga;
  bool monochrome = false;
  bool font8x8 = false;
  int displayrows = maxrows;  // rows the backend can show now (a terminal: its height)
  int pendingscan = -1;  // the scan code the next readkey returns, -1 none
  bool mouseevents = false;
  bool mousepresent = false;
  MouseEvent lastmouse;
  Backend* backend = nullptr;  // owned by the start-up code of kit/run.cpp
};

extern KitState kitstate;

// A blank 80 x 25 screen on the adapter given; the backend is kept.
void resetkitstate(Adapter adapter, bool monochrome);

// The cursor in absolute screen coordinates.
inline int cursorcol() { return kitstate.win.x1 + kitstate.x - 1; }
inline int cursorrow() { return kitstate.win.y1 + kitstate.y - 1; }

}  // namespace kit
