/*
 * Converts PC keys to printable names and back, and turns key script text into a list of keys,
 * clicks and screen dumps. keyname tries the fixed name table first, then plain characters,
 * function keys and Alt letters, and falls back to a raw number, so a key without a name still
 * prints. parsekeyname accepts the same shapes in reverse, and parsekeyscript hands it the braced
 * names it does not handle itself. The tables are constant, so calls need no order.
 */
#include "kit/keys.h"

#include <cctype>
#include <charconv>

#include "kit/cp437.h"

namespace kit {

namespace {

struct NamedKey {
  const char* name;
  Key key;
};

// Every named key; the first name of a key is the one printed.
constexpr NamedKey namedkeys[] = {
    {"Enter", charkey(enterkey)},
    {"Esc", charkey(esckey)},
    {"Backspace", charkey(backspacekey)},
    {"Tab", charkey(tabkey)},
    {"Space", charkey(' ')},
    {"ShiftTab", extkey(scan::shifttab)},
    {"Del", extkey(scan::del)},
    {"Untypable", extkey(scan::untypable)},
    {"Ins", extkey(scan::ins)},
    {"Home", extkey(scan::home)},
    {"End", extkey(scan::end)},
    {"PgUp", extkey(scan::pgup)},
    {"PgDn", extkey(scan::pgdn)},
    {"Up", extkey(scan::up)},
    {"Down", extkey(scan::down)},
    {"Left", extkey(scan::left)},
    {"Right", extkey(scan::right)},
    {"CtrlLeft", extkey(scan::ctrlleft)},
    {"CtrlRight", extkey(scan::ctrlright)},
    {"CtrlPgUp", extkey(scan::ctrlpgup)},
    {"CtrlPgDn", extkey(scan::ctrlpgdn)},
    {"CtrlHome", extkey(scan::ctrlhome)},
    {"CtrlEnd", extkey(scan::ctrlend)},
    {"CtrlUp", extkey(scan::ctrlup)},
    {"CtrlDown", extkey(scan::ctrldown)},
    {"F11", extkey(scan::f11)},
    {"F12", extkey(scan::f12)},
};

// Alt with the letters A..Z: the PC scan codes of the letter keys.
constexpr int altletters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool sameword(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool startsword(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && sameword(s.substr(0, prefix.size()), prefix);
}

// A decimal number filling the whole of s: digits only, no sign.
bool number(std::string_view s, int& value) {
  // At most four digits keeps the value within int. Leading zeros count towards the four: "0255"
  // passes as 255, "00255" does not.
  if (s.empty() || s.size() > 4) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

// Two numbers with a separator between them ("3,17", "24-25").
bool numberpair(std::string_view s, char separator, int& a, int& b) {
  const std::size_t at = s.find(separator);
  // The split is at the first separator, so "1-2-3" leaves "2-3" for the second number, which
  // fails. By then a is already written; use a and b only on true.
  return at != std::string_view::npos && number(s.substr(0, at), a) && number(s.substr(at + 1), b);
}

// The length of the line end (LF, CR LF or a lone CR) at pos; 0 for none.
std::size_t lineend(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  if (text[pos] == '\n') return 1;
  if (text[pos] != '\r') return 0;
  // CR LF has to count as one end of two bytes, or it would type Enter twice.
  return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

// Function keys: F1..F10 and their Shift, Ctrl and Alt forms.
struct FunctionGroup {
  const char* prefix;
  int first;
};
// Each group owns ten consecutive scan codes, and the runs 59..68, 84..93, 94..103 and 104..113 do
// not overlap. F11 and F12 lie outside them and are in namedkeys instead.
constexpr FunctionGroup functiongroups[] = {
    {"F", scan::f1}, {"ShiftF", scan::shiftf1}, {"CtrlF", scan::ctrlf1}, {"AltF", scan::altf1}};

}  // namespace

int altletterscan(char letter) {
  int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'Z') return 0;
  return altletters[c - 'A'];
}

std::string keyname(const Key& key) {
  // The table has to come first: Enter would otherwise print as code:13 and Space as code:32.
  for (const NamedKey& n : namedkeys)
    if (n.key == key) return n.name;
  if (key.code != 0) {
    if (key.code > ' ' && key.code < 0x7F) return std::string(1, static_cast<char>(key.code));
    return "code:" + std::to_string(key.code);
  }
  for (const FunctionGroup& g : functiongroups)
    if (key.scan >= g.first && key.scan < g.first + 10)
      return g.prefix + std::to_string(key.scan - g.first + 1);
  for (int i = 0; i < 26; ++i)
    if (altletters[i] == key.scan) return std::string("Alt-") + static_cast<char>('A' + i);
  return "scan:" + std::to_string(key.scan);
}

bool parsekeyname(std::string_view name, Key& key) {
  for (const NamedKey& n : namedkeys)
    if (sameword(name, n.name)) {
      key = n.key;
      return true;
    }
  int value = 0;
  if (startsword(name, "code:") && number(name.substr(5), value) && value <= 255) {
    key = charkey(value);
    return true;
  }
  if (startsword(name, "scan:") && number(name.substr(5), value) && value <= 255) {
    key = extkey(value);
    return true;
  }
  // Five characters leave exactly one after the dash, so "Alt-FF" fails; "Alt-1" fails because
  // altletterscan gives 0.
  if (name.size() == 5 && startsword(name, "Alt-") && altletterscan(name[4]) != 0) {
    key = extkey(altletterscan(name[4]));
    return true;
  }
  for (const FunctionGroup& g : functiongroups) {
    std::string_view prefix = g.prefix;
    if (!startsword(name, prefix)) continue;
    std::string_view digits = name.substr(prefix.size());
    // Without this check number would read "F01" as 1 and give F1 a second spelling.
    if (digits.empty() || digits[0] == '0') continue;
    if (number(digits, value) && value >= 1 && value <= 10) {
      key = extkey(g.first + value - 1);
      return true;
    }
  }
  // A single character keeps its case, unlike the longer names: "a" and "A" are different keys.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) {
    key = charkey(name[0]);
    return true;
  }
  return false;
}

std::string keyscripttext(const Key& key) {
  // Only '{' needs doubling, since a '}' outside braces is read back as itself.
  if (key.code == '{') return "{{";
  if (key.code >= ' ' && key.code < 0x7F) return std::string(1, static_cast<char>(key.code));
  return "{" + keyname(key) + "}";
}

bool parsekeyscript(std::string_view text, std::vector<ScriptItem>& items, std::string& error) {
  // A reused list starts empty, but error is not cleared, so it has meaning only after a false
  // return.
  items.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos];
    // Line ends are taken before the decoding below, which would make LF code 10 instead of Enter.
    if (const std::size_t end = lineend(text, pos)) {
      pos += end;
      items.push_back({ScriptItem::key, charkey(enterkey)});
      continue;
    }
    if (c == '{') {
      if (pos + 1 < text.size() && text[pos + 1] == '{') {
        items.push_back({ScriptItem::key, charkey('{')});
        pos += 2;
        continue;
      }
      std::size_t close = text.find('}', pos + 1);
      std::size_t brk = text.find_first_of("{\r\n", pos + 1);
      // A name must close before the next '{' or line end, so a forgotten brace cannot swallow
      // later lines. In "{Ent\ner}" the break at offset 4 precedes the brace at 7, and the message
      // quotes only "{Ent".
      if (close == std::string_view::npos || (brk != std::string_view::npos && brk < close)) {
        std::size_t stop = brk == std::string_view::npos ? text.size() : brk;
        error = "unterminated key name " + std::string(text.substr(pos, stop - pos));
        return false;
      }
      std::string_view name = text.substr(pos + 1, close - pos - 1);
      const bool atlinestart = pos == 0 || text[pos - 1] == '\n' || text[pos - 1] == '\r';
      pos = close + 1;
      if (!name.empty() && name[0] == '#') {
        // lineend gives 0 when more text follows the comment, so an Enter typed later on that line
        // is kept.
        if (atlinestart) pos += lineend(text, pos);
        continue;
      }
      if (startsword(name, "rows:")) {
        int first = 0, last = 0;
        if (numberpair(name.substr(5), '-', first, last) && first >= 1 && first <= last &&
            last <= 50) {
          items.push_back({ScriptItem::screen, Key{}, first, last});
          continue;
        }
        error = "bad row range {" + std::string(name) + "} (rows:A-B with 1 <= A <= B <= 50)";
        return false;
      }
      if (sameword(name, "screen")) {
        items.push_back({ScriptItem::screen, Key{}});
        continue;
      }
      // A click with bad numbers falls through to parsekeyname, which has no such name, and is
      // reported as an unknown key name.
      if (startsword(name, "click:")) {
        int row = 0, col = 0;
        if (numberpair(name.substr(6), ',', row, col) && row >= 1 && col >= 1) {
          items.push_back({ScriptItem::click, Key{}, row, col});
          continue;
        }
      }
      Key key;
      if (!parsekeyname(name, key)) {
        error = "unknown key name {" + std::string(name) + "}";
        return false;
      }
      items.push_back({ScriptItem::key, key});
      continue;
    }
    std::size_t at = pos;
    char32_t cp = 0;
    if (!decodeutf8(text, pos, cp)) {
      error = "malformed UTF-8 at byte " + std::to_string(at + 1) + " of the key script";
      return false;
    }
    int code = unicodetocp437(cp);
    // Tab has cp 9 and keeps code 9; the test below lets it pass because cp itself is a control
    // character. A sign such as a bullet has a higher cp, so a low code found for it is not typed
    // as a control key.
    if (cp < 0x20 || cp == 0x7F) code = static_cast<int>(cp);  // control keys as typed
    // As typed: a character without a code, or a control code's glyph, is
    // the untypable key.
    if (code < 0x20 && !(cp < 0x20 || cp == 0x7F)) {
      items.push_back({ScriptItem::key, extkey(scan::untypable)});
      continue;
    }
    items.push_back({ScriptItem::key, charkey(code)});
  }
  return true;
}

}  // namespace kit
