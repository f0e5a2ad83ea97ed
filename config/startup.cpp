#include "config/startup.h"

#include <cstdio>
#include <string>

#include "commands/problems.h"
#include "config/configfile.h"
#include "config/settings.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/utils.h"
#include "help/help.h"
#include "kit/crt.h"
#include "screen/display.h"
#include "screen/editor.h"

namespace {

constexpr std::uint8_t nameattr = 12;   // light red
constexpr std::uint8_t frameattr = 7;
constexpr int namerow = 6;
constexpr int nameindent = 20;

// KELVOR3 in block letters of double-line box characters, three rows high.
// Each letter is four cells wide, two blanks between letters.
const char* const blockletters[7][3] = {
    {"\xBA \xC9\xBC", "\xCC\xCD\xB9 ", "\xBA \xC8\xBB"},          // K
    {"\xC9\xCD\xCD ", "\xCC\xCD  ", "\xC8\xCD\xCD "},               // E
    {"\xBA   ", "\xBA   ", "\xC8\xCD\xCD "},                        // L
    {"\xBA  \xBA", "\xC8\xBB\xC9\xBC", " \xC8\xBC "},               // V
    {"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"},         // O
    {"\xC9\xCD\xCD\xBB", "\xCC\xCD\xCB\xBC", "\xBA \xC8\xBB"},      // R
    {"\xCD\xCD\xCD\xBB", " \xCD\xCD\xB9", "\xCD\xCD\xCD\xBC"},      // 3
};

void fullscreen() { kit::window(1, 1, kit::screencols(), kit::screenrows()); }

void writeat(int col, int row, const std::string& text) {
  kit::gotoxy(col, row);
  kit::write(text);
}

}  // namespace

void startupdisplay() { settings.monodisplay = kit::ismonochrome() ? 1 : 0; }

void startupsettings() {
  setdefaults();
  if (kit::adapter() == kit::Adapter::ega || kit::adapter() == kit::Adapter::vga)
    kit::setfont8x8(settings.smallfont != 0);
}

void startupstate() {
  resetinput();
  resetmessages();
  reseteditor();
  proof.ruleset = "PLUS";
  resetrules();
  resetproblemstore();
  resetproof();
  setwindows(settings.framing != 0);
  geometry.framechars = kit::FrameChars{218, 191, 192, 217, 196, 179};
}

void welcomescreen() {
  fullscreen();
  kit::textbackground(0);
  kit::clrscr();
  kit::textcolor(settings.sentencecolor);
  writeat(30, 4, "      Welcome to");
  kit::textcolor(nameattr);
  for (int row = 0; row < 3; ++row) {
    std::string text;
    for (int letter = 0; letter < 7; ++letter) {
      if (letter > 0) text += "  ";
      text += blockletters[letter][row];
    }
    writeat(nameindent + 1, namerow + row, text);
  }
  kit::textcolor(settings.sentencecolor);
  kit::gotoxy(1, 10);
  kit::writeln("                      A proof checker for natural deduction ");
  kit::writeln("                    systems in sentential and predicate logic.");
  kit::writeln();
  kit::frame(1, 1, kit::screencols(), kit::screenrows() - 1, frameattr, geometry.framechars);
  kit::textcolor(settings.okmessagecolor);
  proof.cursorcolumn = 10;
  proof.cursorrow = static_cast<std::uint8_t>(proofrows);
}

void startupconfig() {
  fullscreen();
  const int row = kit::screenrows();
  readconfigfile(row);
  kit::textcolor(settings.okmessagecolor);
  const std::string prompt = "Press any key to begin...";
  writeat(1, row, prompt);
  kit::clreol();
  kit::gotoxy(static_cast<int>(prompt.size()) + 1, row);
  shortbeep();
  kit::waitforkey();
}

void startuptables() {
  buildclasses();
  preparerules();
  // The windows were laid out before the file was read; a file that turns
  // the frame off gives the proof window the rows the frame would take.
  setwindows(settings.framing != 0);
  fullscreen();
  kit::clrscr();
}

void startuphelp() {
  const int code = openhelp();
  if (code == 0) return;
  // Row 24 of the screen, and standard error too: the terminal is given back
  // when the program stops, and the message must still be there to read.
  const std::string text = helpopenmessage(code);
  fullscreen();
  kit::textcolor(settings.notokmessagecolor);
  writeat(1, 24, text);
  std::fprintf(stderr, "kelvor3: %s\n", text.c_str());
  kit::terminate(1);
}

void startup() {
  startupdisplay();
  startuphelp();
  startupsettings();
  startupstate();
  welcomescreen();
  startupconfig();
  startuptables();
}
