// The pull-down menu engine. The open pull-downs are the active one and its
// ancestors up to the bar; every redraw starts from the screen as it was
// below the menus, so that a pull-down that closes leaves nothing behind.
#include "kit/menu.h"

#include <algorithm>
#include <cctype>

#include "kit/kitstate.h"

namespace kit {

MenuState menustate;

void resetmenustate() { menustate = MenuState(); }

namespace {

MenuPulldown* pulldownof(int index) {
  if (index < 0 || index >= static_cast<int>(menustate.pulldowns.size())) return nullptr;
  return &menustate.pulldowns[static_cast<std::size_t>(index)];
}

// The pull-down index and item index of item `number`; false when unknown.
bool finditem(int number, int& pd, int& item) {
  for (std::size_t p = 0; p < menustate.pulldowns.size(); ++p) {
    const std::vector<MenuItem>& items = menustate.pulldowns[p].items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].number == number) {
        pd = static_cast<int>(p);
        item = static_cast<int>(i);
        return true;
      }
  }
  return false;
}

// The pull-down item `opener` opens (-1: none), the bar for opener 0.
int pulldownopenedby(int opener) {
  if (opener == 0) return menustate.pulldowns.empty() ? -1 : 0;
  int pd = 0, item = 0;
  if (!finditem(opener, pd, item)) return -1;
  return menustate.pulldowns[static_cast<std::size_t>(pd)].items[static_cast<std::size_t>(item)].opens;
}

MenuItem* currentitemof(MenuPulldown& pd) {
  if (pd.items.empty()) return nullptr;
  pd.current = std::clamp(pd.current, 0, static_cast<int>(pd.items.size()) - 1);
  return &pd.items[static_cast<std::size_t>(pd.current)];
}

std::uint8_t lowered(std::uint8_t c) {
  return c < 128 ? static_cast<std::uint8_t>(std::tolower(c)) : c;
}

// Where the letter shows in the name: its first occurrence as given, else
// its first occurrence in the other case.
int letterindexin(const std::string& name, std::uint8_t letter) {
  if (letter == 0) return -1;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (static_cast<std::uint8_t>(name[i]) == letter) return static_cast<int>(i);
  for (std::size_t i = 0; i < name.size(); ++i)
    if (lowered(static_cast<std::uint8_t>(name[i])) == lowered(letter)) return static_cast<int>(i);
  return -1;
}

int lastrowof(const MenuPulldown& pd) {
  int rows = 0;
  for (const MenuItem& it : pd.items) rows = std::max(rows, it.position);
  return pd.row + rows + 1;
}

// Columns from frame to frame: as given, or for a pull-down given none the
// longest name with a blank either side; never past the screen's right edge.
int widthof(const MenuPulldown& pd) {
  int width = pd.width;
  if (width <= 0 && pd.bar) width = screenwidth;
  if (width <= 0) {
    width = 3;
    for (const MenuItem& i : pd.items) width = std::max(width, static_cast<int>(i.name.size()) + 4);
  }
  return std::clamp(width, 1, screenwidth - pd.col + 1);
}

int lastcolof(const MenuPulldown& pd) { return pd.col + widthof(pd) - 1; }

// ---------------------------------------------------------------------------
// Drawing.

void restorebelow() {
  if (menustate.saved.size() != static_cast<std::size_t>(kitstate.rows * screenwidth)) return;
  for (int r = 0; r < kitstate.rows; ++r)
    for (int c = 0; c < screenwidth; ++c)
      kitstate.cells[r][c] = menustate.saved[static_cast<std::size_t>(r * screenwidth + c)];
}

void savebelow() {
  menustate.saved.clear();
  for (int r = 0; r < kitstate.rows; ++r)
    for (int c = 0; c < screenwidth; ++c) menustate.saved.push_back(kitstate.cells[r][c]);
}

// One item's name from column col, the letter in the letter colour unless
// the item is highlighted; at most room cells.
void drawname(const MenuItem& it, int row, int col, int room, bool selected) {
  const MenuColours& mc = menustate.colours;
  std::uint8_t attr = selected ? mc.selected : mc.body;
  std::string name = it.name.substr(0, static_cast<std::size_t>(std::max(room, 0)));
  fastwrite(name, row, col, attr);
  if (!selected && it.letterindex >= 0 && it.letterindex < static_cast<int>(name.size()))
    fillattr(row, col + it.letterindex, 1, mc.letter);
}

void drawbar(const MenuPulldown& bar) {
  const MenuColours& mc = menustate.colours;
  fastwrite(std::string(static_cast<std::size_t>(widthof(bar)), ' '), bar.row, bar.col, mc.body);
  int last = lastcolof(bar);
  for (std::size_t i = 0; i < bar.items.size(); ++i) {
    const MenuItem& it = bar.items[i];
    int col = bar.col + it.position - 1;
    bool selected = static_cast<int>(i) == bar.current;
    if (selected) {
      // The highlight takes a blank on either side of the title.
      int from = std::max(col - 1, bar.col);
      int to = std::min(col + static_cast<int>(it.name.size()), last);
      fillattr(bar.row, from, to - from + 1, mc.selected);
    }
    drawname(it, bar.row, col, last - col + 1, selected);
  }
}

void drawpulldown(const MenuPulldown& pd) {
  const MenuColours& mc = menustate.colours;
  int lastrow = lastrowof(pd), lastcol = lastcolof(pd);
  frame(pd.col, pd.row, lastcol, lastrow, mc.frame, pd.framechars);
  int inner = widthof(pd) - 2;
  for (int row = pd.row + 1; row < lastrow; ++row)
    fastwrite(std::string(static_cast<std::size_t>(std::max(inner, 0)), ' '), row, pd.col + 1,
              mc.body);
  for (std::size_t i = 0; i < pd.items.size(); ++i) {
    const MenuItem& it = pd.items[i];
    int row = pd.row + it.position;
    bool selected = static_cast<int>(i) == pd.current;
    if (selected) fillattr(row, pd.col + 1, inner, mc.selected);
    // One blank before the name; the name is cut at the frame.
    drawname(it, row, pd.col + 2, inner - 1, selected);
  }
}

// The open chain, the bar first.
std::vector<int> openchain() {
  std::vector<int> chain;
  for (int p = menustate.active; p >= 0; p = menustate.pulldowns[static_cast<std::size_t>(p)].parent)
    chain.push_back(p);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void drawhelpline() {
  MenuPulldown* pd = pulldownof(menustate.active);
  const MenuItem* it = pd ? currentitemof(*pd) : nullptr;
  std::string text = it ? it->help : std::string();
  text.resize(screenwidth, ' ');
  fastwrite(text, kitstate.rows, 1, menustate.colours.help);
}

void drawmenus() {
  restorebelow();
  for (int p : openchain()) {
    const MenuPulldown& pd = menustate.pulldowns[static_cast<std::size_t>(p)];
    if (pd.bar)
      drawbar(pd);
    else
      drawpulldown(pd);
  }
  drawhelpline();
}

// ---------------------------------------------------------------------------
// Moving.

// In pull-down p the item whose letter is c: as given first, then in the
// other case; -1 none.
int itemwithletter(const MenuPulldown& pd, std::uint8_t c) {
  for (std::size_t i = 0; i < pd.items.size(); ++i)
    if (pd.items[i].letter != 0 && pd.items[i].letter == c) return static_cast<int>(i);
  for (std::size_t i = 0; i < pd.items.size(); ++i)
    if (pd.items[i].letter != 0 && lowered(pd.items[i].letter) == lowered(c))
      return static_cast<int>(i);
  return -1;
}

// The bar title at index i becomes highlighted and its pull-down opens;
// false when it opens none (it is chosen).
bool openbartitle(int i) {
  MenuPulldown& bar = menustate.pulldowns[0];
  bar.current = i;
  const MenuItem* it = currentitemof(bar);
  menustate.active = it && it->opens >= 0 ? it->opens : 0;
  return menustate.active != 0;
}

// Enter on the active pull-down's current item: opens what it opens (true),
// or it is chosen (false).
bool enteritem() {
  MenuPulldown& pd = menustate.pulldowns[static_cast<std::size_t>(menustate.active)];
  const MenuItem* it = currentitemof(pd);
  if (!it) return true;
  if (it->opens >= 0) {
    menustate.active = it->opens;
    return true;
  }
  return false;
}

void moveby(MenuPulldown& pd, int delta) {
  int n = static_cast<int>(pd.items.size());
  if (n == 0) return;
  pd.current = ((pd.current + delta) % n + n) % n;
}

// From a pull-down to the neighbouring title's pull-down (delta -1 or +1).
void besidebar(int delta) {
  MenuPulldown& bar = menustate.pulldowns[0];
  moveby(bar, delta);
  openbartitle(bar.current);
}

bool isselectionkey(const Key& k) {
  return std::find(menustate.selectionkeys.begin(), menustate.selectionkeys.end(), k) !=
         menustate.selectionkeys.end();
}

// The bar title whose letter goes with Alt scan code s, -1 none.
int titleforalt(int s) {
  const MenuPulldown& bar = menustate.pulldowns[0];
  for (std::size_t i = 0; i < bar.items.size(); ++i) {
    std::uint8_t c = bar.items[i].letter;
    if (c != 0 && c < 128 && altletterscan(static_cast<char>(c)) == s) return static_cast<int>(i);
  }
  return -1;
}

enum class Outcome { goon, chosen, cancelled };

// A click: on a title opens it, on an item acts as Enter on it, inside an
// open pull-down elsewhere does nothing, anywhere else cancels.
Outcome click(const MouseEvent& m) {
  std::vector<int> chain = openchain();
  for (auto p = chain.rbegin(); p != chain.rend(); ++p) {
    MenuPulldown& pd = menustate.pulldowns[static_cast<std::size_t>(*p)];
    if (pd.bar) {
      if (m.row != pd.row || m.col < pd.col || m.col > lastcolof(pd)) continue;
      for (std::size_t i = 0; i < pd.items.size(); ++i) {
        int col = pd.col + pd.items[i].position - 1;
        if (m.col >= col - 1 && m.col <= col + static_cast<int>(pd.items[i].name.size())) {
          return openbartitle(static_cast<int>(i)) ? Outcome::goon : Outcome::chosen;
        }
      }
      return Outcome::goon;
    }
    if (m.row < pd.row || m.row > lastrowof(pd) || m.col < pd.col || m.col > lastcolof(pd)) continue;
    for (std::size_t i = 0; i < pd.items.size(); ++i)
      if (m.row == pd.row + pd.items[i].position && m.col > pd.col && m.col < lastcolof(pd)) {
        menustate.active = *p;
        pd.current = static_cast<int>(i);
        return enteritem() ? Outcome::goon : Outcome::chosen;
      }
    return Outcome::goon;
  }
  return Outcome::cancelled;
}

Outcome act(const Key& k) {
  MenuPulldown& pd = menustate.pulldowns[static_cast<std::size_t>(menustate.active)];
  if (k.code == esckey) return Outcome::cancelled;
  if (k.code == enterkey) return enteritem() ? Outcome::goon : Outcome::chosen;
  if (k.code != 0) {
    int i = itemwithletter(pd, static_cast<std::uint8_t>(k.code));
    if (i < 0) return Outcome::goon;
    if (pd.bar) return openbartitle(i) ? Outcome::goon : Outcome::chosen;
    pd.current = i;
    return enteritem() ? Outcome::goon : Outcome::chosen;
  }
  switch (k.scan) {
    case scan::home:
      pd.current = 0;
      break;
    case scan::end:
      pd.current = std::max(0, static_cast<int>(pd.items.size()) - 1);
      break;
    case scan::up:
      if (!pd.bar) moveby(pd, -1);
      break;
    case scan::down:
      if (pd.bar) return enteritem() ? Outcome::goon : Outcome::chosen;
      moveby(pd, 1);
      break;
    case scan::left:
      if (pd.bar) moveby(pd, -1); else besidebar(-1);
      break;
    case scan::right:
      if (pd.bar) moveby(pd, 1); else besidebar(1);
      break;
    case scan::f1:
      if (menustate.helphook) {
        const MenuItem* it = currentitemof(pd);
        menustate.helphook(menuhelpunit, it ? it->number : 0);
      }
      break;
    case mousescan:
      return click(lastmouseevent());
    default:
      if (int t = titleforalt(k.scan); t >= 0)
        return openbartitle(t) ? Outcome::goon : Outcome::chosen;
      break;  // every other key is ignored
  }
  return Outcome::goon;
}

}  // namespace

void menubar(int col, int row, int width, const FrameChars& chars) {
  discardmenu();
  MenuPulldown bar;
  bar.bar = true;
  bar.col = std::clamp(col, 1, screenwidth);
  bar.row = std::max(row, 1);
  bar.width = width;
  bar.framechars = chars;
  menustate.pulldowns.push_back(bar);
  menustate.active = 0;
}

bool menupulldown(int opener, int col, int row, int width, const FrameChars& chars) {
  int pd = 0, item = 0;
  if (opener == 0 || !finditem(opener, pd, item)) return false;
  MenuPulldown p;
  p.col = std::clamp(col, 1, screenwidth);
  p.row = std::max(row, 1);
  p.width = width;
  p.framechars = chars;
  p.parent = pd;
  menustate.pulldowns.push_back(p);
  menustate.pulldowns[static_cast<std::size_t>(pd)].items[static_cast<std::size_t>(item)].opens =
      static_cast<int>(menustate.pulldowns.size()) - 1;
  return true;
}

bool menuitem(int opener, const std::string& name, int position, std::uint8_t letter, int number,
              const std::string& help) {
  MenuPulldown* pd = pulldownof(pulldownopenedby(opener));
  if (!pd) return false;
  MenuItem it;
  it.name = name;
  it.position = std::max(position, 1);
  it.letter = letter;
  it.letterindex = letterindexin(name, letter);
  it.number = number;
  it.help = help;
  pd->items.push_back(it);
  return true;
}

bool menubuilt() { return !menustate.pulldowns.empty(); }

void setmenucolours(const MenuColours& colours) { menustate.colours = colours; }
void setmenuselectionkeys(const std::vector<Key>& keys) { menustate.selectionkeys = keys; }
void setmenuhelphook(MenuHelpHook hook) { menustate.helphook = hook; }

void resetmenu() {
  for (MenuPulldown& pd : menustate.pulldowns) pd.current = 0;
  menustate.active = 0;
}

bool setmenuitem(int number) {
  int pd = 0, item = 0;
  if (!finditem(number, pd, item)) return false;
  menustate.active = pd;
  menustate.pulldowns[static_cast<std::size_t>(pd)].current = item;
  // Each pull-down up the chain highlights the item that opens the next.
  for (int child = pd, p = menustate.pulldowns[static_cast<std::size_t>(pd)].parent; p >= 0;
       child = p, p = menustate.pulldowns[static_cast<std::size_t>(p)].parent) {
    MenuPulldown& up = menustate.pulldowns[static_cast<std::size_t>(p)];
    for (std::size_t i = 0; i < up.items.size(); ++i)
      if (up.items[i].opens == child) up.current = static_cast<int>(i);
  }
  return true;
}

int currentmenuitem() {
  MenuPulldown* pd = pulldownof(menustate.active);
  const MenuItem* it = pd ? currentitemof(*pd) : nullptr;
  return it ? it->number : 0;
}

int menuchoice(Key& key) {
  if (!menubuilt()) {
    key = charkey(esckey);
    return 0;
  }
  if (!menustate.shown) {
    savebelow();
    menustate.shown = true;
  }
  CursorShape shape = cursorshape();
  setcursor(CursorShape::hidden);
  Key k = key;
  for (;;) {
    if (!(k == Key())) {
      if (isselectionkey(k)) break;
      Outcome o = act(k);
      if (o == Outcome::cancelled) {
        k = charkey(esckey);
        break;
      }
      if (o == Outcome::chosen) {
        k = charkey(enterkey);
        break;
      }
    }
    drawmenus();
    int c = readkey();
    k = c == 0 ? extkey(readkey()) : charkey(c);
  }
  drawmenus();
  setcursor(shape);
  key = k;
  return currentmenuitem();
}

void erasemenu() {
  if (!menustate.shown) return;
  restorebelow();
  menustate.shown = false;
  menustate.saved.clear();
}

void discardmenu() {
  erasemenu();
  menustate.pulldowns.clear();
  menustate.active = 0;
}

}  // namespace kit
