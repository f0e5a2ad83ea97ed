/*
 * Shows a framed list over the current screen and runs its own key loop until an item is chosen or
 * the list is cancelled. The loop changes only the current item; before every draw the first
 * visible row is adjusted to it, so no key handler has to think about scrolling. Drawing and mouse
 * hits use the same mapping from screen row to item. The screen is saved before the first draw and
 * given back on the one way out of the loop.
 */
#include "kit/picklist.h"

#include <cctype>

#include "kit/keys.h"
#include "kit/kitstate.h"
#include "kit/screensave.h"

namespace kit {

namespace {

// A row of the list: the item between one blank on each side, cut or padded
// to the inside's width.
std::string padded(const std::string& item, int width) {
  // With width 6, "abc" becomes " abc  " and "abcdefg" becomes " abcde": a cut item loses its
  // right-hand blank.
  std::string s = " " + item;
  if (static_cast<int>(s.size()) > width) s.resize(static_cast<std::size_t>(width));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

struct Pick {
  const std::vector<std::string>& items;
  Rect area;
  PickColours colours;
  std::string title;
  int current = 1;  // 1-based
  int top = 1;      // the item on the first row
  int height() const { return area.y2 - area.y1 - 1; }
  int width() const { return area.x2 - area.x1 - 1; }
  int count() const { return static_cast<int>(items.size()); }

  // Scrolls by the least that shows the current item: with height 5 and top 1, moving to item 8
  // makes top 4, so rows show 4 to 8.
  void keepvisible() {
    if (current < top) top = current;
    if (current > top + height() - 1) top = current - height() + 1;
    if (top < 1) top = 1;
  }

  void draw() const {
    std::string shown = title.empty() ? std::string() : " " + title + " ";
    frame(area.x1, area.y1, area.x2, area.y2, colours.frame, FrameChars{}, std::string());
    if (!shown.empty()) {
      int room = width();
      if (static_cast<int>(shown.size()) > room) shown.resize(static_cast<std::size_t>(room));
      fastwrite(shown, area.y1, area.x1 + 1 + (room - static_cast<int>(shown.size())) / 2,
                colours.title);
    }
    for (int r = 0; r < height(); ++r) {
      int n = top + r;
      std::string text = n <= count() ? padded(items[n - 1], width()) : std::string(width(), ' ');
      fastwrite(text, area.y1 + 1 + r, area.x1 + 1, n == current ? colours.selected : colours.item);
    }
    // Marks on the right edge: more items above or below.
    if (top > 1) fastwrite("\x18", area.y1, area.x2 - 1, colours.frame);
    if (top + height() - 1 < count()) fastwrite("\x19", area.y2, area.x2 - 1, colours.frame);
    gotoxy(1, 1);
  }

  // The next item after the current one that begins with c (any case).
  void jumpto(int c) {
    // Starts after the current item and wraps, reaching the current one last, so repeating a
    // letter cycles through its matches. With 5 items and current 4, the steps visit 5, 1, 2, 3,
    // 4.
    for (int step = 1; step <= count(); ++step) {
      int n = (current - 1 + step) % count() + 1;
      const std::string& s = items[n - 1];
      if (!s.empty() && std::toupper(static_cast<unsigned char>(s[0])) == std::toupper(c)) {
        current = n;
        return;
      }
    }
  }

  // The item under a click, or 0.
  int clicked(const MouseEvent& m) const {
    // The frame itself does not count as an item, nor do the blank rows below a short list.
    if (m.col <= area.x1 || m.col >= area.x2 || m.row <= area.y1 || m.row >= area.y2) return 0;
    int n = top + (m.row - area.y1 - 1);
    return n <= count() ? n : 0;
  }
};

}  // namespace

int picklist(const std::vector<std::string>& items, const Rect& area, const PickColours& colours,
             const std::string& title, int initial) {
  // Both differences must be at least 2 to leave one cell inside the frame. Returning here leaves
  // the screen untouched.
  if (items.empty() || area.x2 - area.x1 < 2 || area.y2 - area.y1 < 2 || area.x1 < 1 ||
      area.y1 < 1 || area.x2 > screenwidth || area.y2 > kitstate.rows)
    return 0;
  SavedScreen saved = savescreen();
  setcursor(CursorShape::hidden);
  mouseevents(true);
  window(1, 1, screenwidth, kitstate.rows);
  Pick p{items, area, colours, title};
  p.current = initial >= 1 && initial <= p.count() ? initial : 1;
  p.top = 1;
  p.keepvisible();
  // -1 means still choosing, since 0 is already the result for a cancel.
  int chosen = -1;
  while (chosen < 0) {
    p.keepvisible();
    p.draw();
    int k = readkey();
    if (k == enterkey) {
      chosen = p.current;
    } else if (k == esckey) {
      // A key without a character arrives as 0 followed by its scan code, so a second read is
      // needed.
      chosen = 0;
    } else if (k == 0) {
      switch (readkey()) {
        case scan::up: p.current = p.current > 1 ? p.current - 1 : p.count(); break;
        case scan::down: p.current = p.current < p.count() ? p.current + 1 : 1; break;
        case scan::pgup: p.current = p.current > p.height() ? p.current - p.height() : 1; break;
        // Paging stops at the ends where the arrows wrap: with 12 items and height 5, PgDn from 9
        // goes to 12.
        case scan::pgdn:
          p.current = p.current + p.height() <= p.count() ? p.current + p.height() : p.count();
          break;
        case scan::home: case scan::ctrlpgup: p.current = 1; break;
        case scan::end: case scan::ctrlpgdn: p.current = p.count(); break;
        case mousescan: {
          int n = p.clicked(lastmouseevent());
          if (n > 0) chosen = n;
          break;
        }
        default: break;
      }
    } else if (std::isalnum(k) || k == '&' || k == ']' || k == '=') {
      p.jumpto(k);
    }
  }
  restorescreen(saved);
  return chosen;
}

}  // namespace kit
