// The menu tree of module Kmenu as data: the bar and every pull-down with
// its corner and width, every item with its position, highlighted letter,
// item number and help line; the titles painted on the bar; the hot keys;
// the help topic of each item for F1.
#pragma once

#include <cstddef>

// One item of the tree. `pulldown` is the number of the item that opens the
// pull-down holding it (0: the bar). The first item of a pull-down carries
// the pull-down's frame corner (col, row) and its width (0: as wide as its
// items need); the later items carry zeros there.
struct MenuTreeRow {
  int pulldown;
  int col, row, width;
  const char* name;  // code page 437
  int position;      // bar: column within the bar; pull-down: row, 1 = first
  unsigned char letter;
  int n;             // the item number, which indexes the command table
  const char* help;
};

extern const MenuTreeRow menutree[];
extern const std::size_t menutreesize;

// The bar's titles as drawmenubar paints them, with their columns on row 1.
struct MenuTitle {
  const char* name;
  int col;
};
constexpr int menutitlecount = 7;
extern const MenuTitle menutitles[menutitlecount];

// The hot keys: Alt with a title's letter (its PC scan code) and the first
// item of that title's pull-down, which the key makes current.
struct MenuHotKey {
  int altscan;
  int firstitem;
};
constexpr int menuhotkeycount = 7;
extern const MenuHotKey menuhotkeys[menuhotkeycount];

// The help topic for F1 on item n; empty for the items whose topic is their
// command code.
const char* menuhelptopic(int n);
