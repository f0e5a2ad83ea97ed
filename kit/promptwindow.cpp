/*
 * Stacks the window current before each prompt, so that closing prompts in reverse order selects
 * those windows again.
 */
#include "kit/promptwindow.h"

namespace kit {

namespace {

constexpr int maxpromptwindows = 8;

struct PromptWindows {
  Rect previous[maxpromptwindows];  // the window current before each
  int open = 0;
};

PromptWindows promptwindows;

}  // namespace

bool openpromptwindow(int x1, int y1, int x2, int y2, std::uint8_t textattr,
                      std::uint8_t frameattr) {
  if (promptwindows.open >= maxpromptwindows) return false;
  if (x1 < 1 || y1 < 1 || x2 > screencols() || y2 > screenrows()) return false;
  // With x1 = 5, x2 = 7 passes and leaves column 6 alone as the inside.
  if (x2 - x1 < 2 || y2 - y1 < 2) return false;
  promptwindows.previous[promptwindows.open++] = currentwindow();
  frame(x1, y1, x2, y2, frameattr, FrameChars());
  window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  // Qualified because the parameter hides the function; set before clrscr() so the inside is
  // cleared in it.
  kit::textattr(textattr);
  clrscr();
  return true;
}

void closepromptwindow() {
  if (promptwindows.open == 0) return;
  const Rect& r = promptwindows.previous[--promptwindows.open];
  window(r.x1, r.y1, r.x2, r.y2);
}

int promptwindowsopen() { return promptwindows.open; }

// Drops the saved windows without selecting any of them.
void resetpromptwindows() { promptwindows = PromptWindows(); }

}  // namespace kit
