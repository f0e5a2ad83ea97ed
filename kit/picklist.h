// A pick list: a framed window with a column of items, one highlighted,
// that scrolls when they do not all fit. Up and Down move (and wrap), PgUp
// and PgDn move a window's height, Home and End go to the first and last
// item, a letter or digit goes to the next item beginning with it (any
// case), Enter or a click on an item chooses, Esc cancels. Every other key
// is ignored. The screen below is given back when it ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/crt.h"

namespace kit {

struct PickColours {
  std::uint8_t frame = 0x0E, item = 0x0F, selected = 0x70, title = 0x0F;
};

// The frame runs round `area` (which needs room for one item at least); the
// items are code page 437 and cut at its inside. Returns the chosen item,
// 1-based, or 0 after Esc (or for no items, or an area with no room).
int picklist(const std::vector<std::string>& items, const Rect& area, const PickColours& colours,
             const std::string& title, int initial = 1);

}  // namespace kit
