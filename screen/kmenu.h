// Module Kmenu: the pull-down menus as a second way to issue every command.
// A choice is turned into the command's typed form (the code of the command
// table, commands/commanda.h, sometimes with numbers asked for in small
// prompt windows) and left in the input line, as if the student had typed
// it. Also the menu bar on screen row 1, the menu colours and F1 on an item.
#pragma once

#include <cstdint>
#include <string>

#include "core/bstr.h"
#include "core/state.h"

// Items the program makes current from outside the menus.
constexpr int loadmenuitem = 2;  // File, Load: the Load sub-menu
constexpr int loadsetitem = 3;   // the first built-in set in the Load menu
constexpr int getnextitem = 12;  // Problem, Get next

// menuloop's key when a mouse click opens the menus: the kit takes the click
// from lastmouseevent.
constexpr int menuclickkey = 239;

// What the menus ask of help. The help module installs it; while it is
// absent F1 on a menu item shows nothing.
struct KmenuLinks {
  // Shows the first topic whose title begins with the title given.
  void (*menutopic)(const std::string& title) = nullptr;
};

extern KmenuLinks kmenulinks;

// At program start: the help hook, mouse clicks on, the colours of
// settings.monodisplay, the selection keys, the tree.
void initmenus();
// Describes the whole tree to the kit (the old one discarded) and makes its
// first item current; again after the row count changed and after the
// switch to monochrome.
void buildmenus();
// The menu colours of the monochrome or the colour set; mouse clicks on.
void menucolours(bool mono);
// The switch to monochrome colours at run time: colours and tree again.
void menusformonochrome();

// Runs the menus, opened with key (32 for no hot key, an Alt scan code or
// it + 128, 68 for F10, 153 for Get next, menuclickkey for a click), and
// leaves the chosen command's typed form in inputline, statusword empty.
// Esc in the menus or in a prompt leaves inputline empty and statusword
// "escaped"; the caller then starts a fresh editing run.
void menuloop(int key, SentenceStr& inputline = input.inputline,
              MessageStr& statusword = msg.statusword);

// The number prompt of item i (PRO, LIN, HIN): the number typed, 0 when
// cancelled (or for another item).
int asknumber(int i, bool& cancelled);
// One line prompt of item i (DEL, INS); count is the references asked so far
// (0: the first), raised by one for each answer; number the line number or
// the letter's code; text what was typed.
void getlinenumber(int i, std::int16_t& count, std::int16_t& number, std::string& text,
                   bool& cancelled);

// Paints the titles on screen row 1 in the menu body colour.
void drawmenubar();

// The kit's help hook: F1 on menu item i (unit 3 is the menu kit's).
void menuhelp(int unit, int i);
// The help topic title for F1 on item i.
std::string menuhelptitle(int i);
