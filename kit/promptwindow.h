// Small framed windows for prompts: a frame drawn round a rectangle, its
// inside cleared and made the current window. They stack; closing one gives
// back the window that was current before it. The screen below is not kept:
// what the prompt covered is for the caller to draw again.
#pragma once

#include <cstdint>

#include "kit/crt.h"

namespace kit {

// Opens the window whose frame runs from (x1, y1) to (x2, y2): the frame in
// frameattr, the inside cleared in textattr and selected, the cursor at its
// top left. False (nothing drawn) when the rectangle leaves no inside or
// does not fit on the screen, or too many are open.
bool openpromptwindow(int x1, int y1, int x2, int y2, std::uint8_t textattr,
                      std::uint8_t frameattr);
// Closes the last window opened; nothing when none is open.
void closepromptwindow();
int promptwindowsopen();
// Forgets every open window (a fresh kit).
void resetpromptwindows();

}  // namespace kit
