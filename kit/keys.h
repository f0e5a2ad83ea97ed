// Keys as PC codes, their names and the key script.
//
// A key is a character code 1..255, or an extended key: code 0 and a PC scan
// code. Names parse and print ("F10", "Alt-F", "CtrlPgUp"); the key script,
// the tests and error messages all use them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct Key {
  int code = 0;  // 1..255 a character; 0 an extended key
  int scan = 0;  // the PC scan code of an extended key
  friend bool operator==(const Key&, const Key&) = default;
};

// Frequent keys.
constexpr int enterkey = 13, esckey = 27, backspacekey = 8, tabkey = 9;
namespace scan {
constexpr int shifttab = 15, f1 = 59, f9 = 67, f10 = 68, home = 71, up = 72, pgup = 73,
              left = 75, right = 77, end = 79, down = 80, pgdn = 81, ins = 82, del = 83,
              shiftf1 = 84, ctrlf1 = 94, altf1 = 104, ctrlleft = 115, ctrlright = 116,
              ctrlend = 117, ctrlpgdn = 118, ctrlhome = 119, alt1 = 120, ctrlpgup = 132,
              f11 = 133, f12 = 134, ctrlup = 141, ctrldown = 145;
// A typed character that has no code (neither CP437 nor a mapped sign), or
// that shows a control code's glyph: not a PC key, so the editor can refuse
// it instead of losing it.
constexpr int untypable = 238;
}  // namespace scan

constexpr Key charkey(int code) { return Key{code, 0}; }
constexpr Key extkey(int scancode) { return Key{0, scancode}; }

// The PC scan code of Alt with a letter (either case), or 0 for a non-letter.
int altletterscan(char letter);

// The name of a key: "F10", "Alt-F", "Enter", "a", "Space", "code:1", "scan:200".
std::string keyname(const Key& key);
// A name as keyname gives it (letters in any case); false when unknown.
bool parsekeyname(std::string_view name, Key& key);
// The key as key script text: "{F10}", "a", "{{", "{code:1}".
std::string keyscripttext(const Key& key);

// One item of a key script.
struct ScriptItem {
  enum Kind { key, screen, click };
  Kind kind = key;
  Key k;
  int row = 0, col = 0;  // click: the screen cell, 1-based; screen: the rows
                         // row..col only (0, 0 for every row)
};

// Parses a key script: UTF-8 text where every character is one key, converted
// as typed keys are; a line end (LF, CR LF or CR) is Enter; {Name} is one
// special key, {code:N} character N, {scan:N} the extended key N, {click:R,C}
// a mouse click on row R column C, {screen} a screen dump, {rows:A-B} a dump
// of rows A to B only, {{ a '{'. {# text} is a comment; one that begins a
// line takes that line's end with it, so a comment line types nothing.
// On failure error names the fault and items holds the items before it.
bool parsekeyscript(std::string_view text, std::vector<ScriptItem>& items, std::string& error);

}  // namespace kit
