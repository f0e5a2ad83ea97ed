// The whole screen as it stands (cells, window, cursor, colour, cursor
// shape), kept while the help viewer or a pick list covers it and given back
// exactly afterwards.
#pragma once

#include <vector>

#include "kit/kitstate.h"

namespace kit {

struct SavedScreen {
  int rows = 0;
  std::vector<Cell> cells;
  Rect win;
  int x = 1, y = 1;
  std::uint8_t attr = 7;
  CursorShape shape = CursorShape::normal;
  bool mouseevents = false;
};

inline SavedScreen savescreen() {
  SavedScreen s;
  s.rows = kitstate.rows;
  for (int r = 0; r < kitstate.rows; ++r)
    for (int c = 0; c < screenwidth; ++c) s.cells.push_back(kitstate.cells[r][c]);
  s.win = kitstate.win;
  s.x = kitstate.x;
  s.y = kitstate.y;
  s.attr = kitstate.attr;
  s.shape = kitstate.shape;
  s.mouseevents = kitstate.mouseevents;
  return s;
}

// Nothing of the cells is given back when the screen changed its rows since.
inline void restorescreen(const SavedScreen& s) {
  if (s.rows == kitstate.rows) {
    std::size_t i = 0;
    for (int r = 0; r < kitstate.rows; ++r)
      for (int c = 0; c < screenwidth; ++c) kitstate.cells[r][c] = s.cells[i++];
    kitstate.win = s.win;
    kitstate.x = s.x;
    kitstate.y = s.y;
  }
  kitstate.attr = s.attr;
  setcursor(s.shape);
  kitstate.mouseevents = s.mouseevents;
}

}  // namespace kit
