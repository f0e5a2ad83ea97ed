// The pull-down menu engine: a horizontal bar of titles, vertical pull-downs
// that open below them (or beside an item, one level further), items with a
// highlighted letter, an item number and a help line shown on the last screen
// row while the item is highlighted.
//
// The program describes the tree once (a bar, then pull-downs each opened by
// an item of the bar or of another pull-down) and asks for choices. The
// engine keeps the current item between choices: a choice starts with the
// pull-downs open down to it. A choice ends with Enter on an item that opens
// nothing (or a click on it), with Esc (or a click outside the menus), or with
// one of the program's selection keys; it gives the current item's number and
// the key that ended it. The menus stay on the screen until erasemenu.
//
// Keys while a choice runs: the arrows move and wrap (Up/Down in a pull-down,
// Left/Right along the bar, and from a pull-down to the neighbouring title's),
// Home/End go to the first/last item, a highlighted letter chooses its item,
// Enter or Down on a title opens its pull-down, Enter on an item opens what it
// opens or ends the choice, Alt with a title's letter opens that title's
// pull-down, F1 calls the help hook with the highlighted item. Every other key
// is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/crt.h"
#include "kit/keys.h"

namespace kit {

// The unit code the engine gives the help hook for a menu item.
constexpr int menuhelpunit = 3;

// Colours as PC attributes, in the order the program gives them.
struct MenuColours {
  std::uint8_t frame = 0x07, header = 0x07, body = 0x1E, selected = 0x70, letter = 0x1F,
               help = 0x0E, disabled = 0x1A, shadow = 0x78;
};

// F1 on an item: the unit code and the item number.
using MenuHelpHook = void (*)(int unit, int item);

struct MenuItem {
  std::string name;        // code page 437
  int position = 1;        // bar: its column within the bar; pull-down: its row, 1 = first
  std::uint8_t letter = 0;  // the key that chooses it
  int letterindex = -1;    // where the letter is highlighted in name, -1 nowhere
  int number = 0;          // the item's number, given back by a choice
  std::string help;        // shown on the last screen row while highlighted
  int opens = -1;          // index of the pull-down it opens, -1 none
};

struct MenuPulldown {
  bool bar = false;
  int col = 1, row = 1;  // the frame's top-left corner (the bar: its first cell)
  int width = 0;         // columns from frame to frame (the bar: its cells)
  FrameChars framechars;
  std::vector<MenuItem> items;
  int current = 0;  // index of its highlighted item
  int parent = -1;  // the pull-down holding the item that opens it, -1 for the bar
};

// The menu tree and its screen state.
struct MenuState {
  std::vector<MenuPulldown> pulldowns;  // [0] the bar, once described
  MenuColours colours;
  std::vector<Key> selectionkeys;
  MenuHelpHook helphook = nullptr;
  int active = 0;       // the pull-down the current item stands in
  bool shown = false;   // the menus are on the screen, over `saved`
  std::vector<Cell> saved;  // the screen below them
};

extern MenuState menustate;

// No tree, default colours, no keys, no hook.
void resetmenustate();

// Describing the tree. menubar starts a new tree (the old one is discarded)
// with the bar at (col, row), width cells wide. menupulldown adds the
// pull-down that item `opener` opens, with its frame's top-left corner at
// (col, row) and width columns from frame to frame (0: as wide as its longest
// item needs, cut at the screen's right edge). menuitem adds an item to the
// bar (opener 0) or to the pull-down opened by item `opener`; letter 0 gives
// an item no letter. False when the opener is unknown.
void menubar(int col, int row, int width, const FrameChars& chars);
bool menupulldown(int opener, int col, int row, int width, const FrameChars& chars);
bool menuitem(int opener, const std::string& name, int position, std::uint8_t letter, int number,
              const std::string& help);
bool menubuilt();

void setmenucolours(const MenuColours& colours);
void setmenuselectionkeys(const std::vector<Key>& keys);
void setmenuhelphook(MenuHelpHook hook);

// The first item of the bar becomes current, and every pull-down's first
// item its highlighted one.
void resetmenu();
// Makes item `number` current, with the items leading to it highlighted in
// their pull-downs; false for an unknown number.
bool setmenuitem(int number);
// The current item's number (0 without a tree).
int currentmenuitem();

// Runs one choice. `key` on entry is a key to act on first (Key() for none;
// the mouse key takes lastmouseevent()); on return the key that ended the
// choice: Enter, Esc or a selection key. The result is the number of the
// current item (0 without a tree, with Esc).
int menuchoice(Key& key);

// Takes the menus off the screen, giving back what was below them.
void erasemenu();
// Erases and forgets the tree (colours, keys and hook are kept).
void discardmenu();

}  // namespace kit
