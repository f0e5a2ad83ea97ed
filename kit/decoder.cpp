#include "kit/decoder.h"

#include "kit/cp437.h"

namespace kit {

namespace {

constexpr char esc = '\x1b';

void add(DecoderTable& t, const std::string& bytes, Key key) { t.sequences.push_back({bytes, key}); }

// xterm's modifier parameter: 2 Shift, 3 Alt, 5 Ctrl.
constexpr int shiftmod = 2, altmod = 3, ctrlmod = 5;

struct CursorKey {
  char final;  // of ESC [ 1 ; m final, and of ESC [ final / ESC O final
  int plain, ctrl, alt;
};
constexpr CursorKey cursorkeys[] = {
    {'A', scan::up, scan::ctrlup, 152},          {'B', scan::down, scan::ctrldown, 160},
    {'C', scan::right, scan::ctrlright, 157},    {'D', scan::left, scan::ctrlleft, 155},
    {'H', scan::home, scan::ctrlhome, 151},      {'F', scan::end, scan::ctrlend, 159},
};

struct TildeKey {
  int number;  // of ESC [ number ~ and ESC [ number ; m ~
  int plain, ctrl, alt;
};
constexpr TildeKey tildekeys[] = {
    {1, scan::home, scan::ctrlhome, 151},   {2, scan::ins, 146, 162},
    {3, scan::del, 147, 163},               {4, scan::end, scan::ctrlend, 159},
    {5, scan::pgup, scan::ctrlpgup, 153},   {6, scan::pgdn, scan::ctrlpgdn, 161},
    {7, scan::home, scan::ctrlhome, 151},   {8, scan::end, scan::ctrlend, 159},
};

// F1..F12: the number of ESC [ n ~, and the final of ESC O final (F1..F4).
constexpr int fnumbers[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

// The scan code of function key n (1..12) with a modifier.
int fscan(int n, int mod) {
  if (n > 10) {
    int base = mod == shiftmod ? 135 : mod == ctrlmod ? 137 : mod == altmod ? 139 : scan::f11;
    return base + n - 11;
  }
  int base = mod == shiftmod ? scan::shiftf1
             : mod == ctrlmod ? scan::ctrlf1
             : mod == altmod  ? scan::altf1
                              : scan::f1;
  return base + n - 1;
}

enum class Match { none, partial, complete };

struct Found {
  Match match = Match::none;
  std::size_t length = 0;
  Input input;  // kind none: a sequence that means nothing here
};

Found tablematch(const DecoderTable& table, std::string_view s) {
  Found found;
  for (const KeySequence& seq : table.sequences) {
    std::string_view b = seq.bytes;
    if (s.size() >= b.size()) {
      if (s.substr(0, b.size()) == b && b.size() > found.length) {
        found.match = Match::complete;
        found.length = b.size();
        found.input = Input{Input::keypress, seq.key, MouseEvent()};
      }
    } else if (found.match == Match::none && b.substr(0, s.size()) == s) {
      found.match = Match::partial;
    }
  }
  return found;
}

bool isdigit(char c) { return c >= '0' && c <= '9'; }

// ESC [ < button ; col ; row M (press) or m (release): SGR mouse reports.
Found sgrmouse(std::string_view s) {
  Found found;
  if (s.size() < 3 || s.substr(0, 3) != "\x1b[<") return found;
  int values[3] = {0, 0, 0};
  int field = 0;
  bool hasdigit = false;
  for (std::size_t i = 3; i < s.size(); ++i) {
    char c = s[i];
    if (isdigit(c)) {
      if (values[field] > 9999) return found;
      values[field] = values[field] * 10 + (c - '0');
      hasdigit = true;
    } else if (c == ';' && hasdigit && field < 2) {
      ++field;
      hasdigit = false;
    } else if ((c == 'M' || c == 'm') && hasdigit && field == 2) {
      found.match = Match::complete;
      found.length = i + 1;
      int button = values[0];
      // A press of the left, middle or right button; releases, motion and
      // the wheel mean nothing to the kit.
      if (c == 'M' && button < 3)
        found.input = Input{Input::click, Key(), MouseEvent{values[2], values[1], button + 1}};
      return found;
    } else {
      return found;
    }
  }
  found.match = Match::partial;
  return found;
}

// ESC [ M b x y: the classic mouse report, values offset by 32.
Found x10mouse(std::string_view s) {
  Found found;
  if (s.size() < 3 || s.substr(0, 3) != "\x1b[M") return found;
  if (s.size() < 6) {
    found.match = Match::partial;
    return found;
  }
  found.match = Match::complete;
  found.length = 6;
  int button = (static_cast<unsigned char>(s[3]) - 32) & 0x63;
  int col = static_cast<unsigned char>(s[4]) - 32, row = static_cast<unsigned char>(s[5]) - 32;
  if (button < 3 && col >= 1 && row >= 1)
    found.input = Input{Input::click, Key(), MouseEvent{row, col, button + 1}};
  return found;
}

// Any other control sequence, ESC [ parameters intermediates final, or
// ESC O final: recognised so that an unknown key is swallowed whole instead of
// typing its letters.
Found othersequence(std::string_view s) {
  Found found;
  if (s.size() < 2) return found;
  if (s[1] == 'O') {
    if (s.size() == 2) {
      found.match = Match::partial;
    } else if (s[2] >= 0x40 && s[2] <= 0x7E) {
      found.match = Match::complete;
      found.length = 3;
    }
    return found;
  }
  if (s[1] != '[') return found;
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i == s.size()) {
    found.match = Match::partial;
  } else if (s[i] >= 0x40 && s[i] <= 0x7E) {
    found.match = Match::complete;
    found.length = i + 1;
  }
  return found;
}

// The longest sequence of the terminal's starting at s (s[0] is Esc).
Found sequenceat(const DecoderTable& table, std::string_view s) {
  Found t = tablematch(table, s);
  if (t.match == Match::complete) return t;
  for (Found f : {sgrmouse(s), x10mouse(s)})
    if (f.match != Match::none) return f;
  if (t.match == Match::partial) return t;
  return othersequence(s);
}

// Alt with a key that came as a sequence: Alt+F1 .. Alt+F12; for other keys
// the Alt is dropped.
Key altof(Key key) {
  if (key.code != 0) return key;
  for (int n = 1; n <= 12; ++n)
    if (key.scan == fscan(n, 0)) return extkey(fscan(n, altmod));
  return key;
}

Input keyinput(Key key) { return Input{Input::keypress, key, MouseEvent()}; }

}  // namespace

DecoderTable builtindecodertable() {
  DecoderTable t;
  const std::string csi = "\x1b[", ss3 = "\x1bO";
  for (const CursorKey& k : cursorkeys) {
    add(t, csi + k.final, extkey(k.plain));
    add(t, ss3 + k.final, extkey(k.plain));
    add(t, csi + "1;" + std::to_string(shiftmod) + k.final, extkey(k.plain));
    add(t, csi + "1;" + std::to_string(ctrlmod) + k.final, extkey(k.ctrl));
    add(t, csi + "1;" + std::to_string(altmod) + k.final, extkey(k.alt));
  }
  // Old xterm and rxvt forms of Ctrl with the arrows.
  add(t, csi + "5D", extkey(scan::ctrlleft));
  add(t, csi + "5C", extkey(scan::ctrlright));
  add(t, ss3 + "d", extkey(scan::ctrlleft));
  add(t, ss3 + "c", extkey(scan::ctrlright));
  add(t, ss3 + "a", extkey(scan::ctrlup));
  add(t, ss3 + "b", extkey(scan::ctrldown));
  for (const TildeKey& k : tildekeys) {
    std::string n = std::to_string(k.number);
    add(t, csi + n + "~", extkey(k.plain));
    add(t, csi + n + ";" + std::to_string(shiftmod) + "~", extkey(k.plain));
    add(t, csi + n + ";" + std::to_string(ctrlmod) + "~", extkey(k.ctrl));
    add(t, csi + n + ";" + std::to_string(altmod) + "~", extkey(k.alt));
    add(t, csi + n + "^", extkey(k.ctrl));  // rxvt
  }
  for (int f = 1; f <= 12; ++f) {
    std::string n = std::to_string(fnumbers[f - 1]);
    add(t, csi + n + "~", extkey(fscan(f, 0)));
    for (int mod : {shiftmod, ctrlmod, altmod})
      add(t, csi + n + ";" + std::to_string(mod) + "~", extkey(fscan(f, mod)));
    if (f <= 4) {
      std::string final(1, static_cast<char>('P' + f - 1));
      add(t, ss3 + final, extkey(fscan(f, 0)));
      for (int mod : {shiftmod, ctrlmod, altmod})
        add(t, csi + "1;" + std::to_string(mod) + final, extkey(fscan(f, mod)));
    }
    if (f <= 5) add(t, csi + "[" + static_cast<char>('A' + f - 1), extkey(fscan(f, 0)));  // Linux
  }
  add(t, csi + "Z", extkey(scan::shifttab));
  // The numeric keypad in application mode types its characters.
  add(t, ss3 + "M", charkey(enterkey));
  const char* keypad = "0123456789";
  for (int i = 0; i < 10; ++i) add(t, ss3 + static_cast<char>('p' + i), charkey(keypad[i]));
  add(t, ss3 + "k", charkey('+'));
  add(t, ss3 + "m", charkey('-'));
  add(t, ss3 + "j", charkey('*'));
  add(t, ss3 + "o", charkey('/'));
  add(t, ss3 + "n", charkey('.'));
  add(t, ss3 + "X", charkey('='));
  return t;
}

void addsequence(DecoderTable& table, const std::string& bytes, Key key) {
  if (bytes.size() < 2 || bytes[0] != esc) return;
  for (KeySequence& seq : table.sequences)
    if (seq.bytes == bytes) {
      seq.key = key;
      return;
    }
  table.sequences.push_back({bytes, key});
}

Decoded decodeinput(const DecoderTable& table, std::string_view bytes, int waitedms,
                    const DecodeOptions& options) {
  Decoded out;
  const bool timedout = waitedms >= options.escdelayms;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view s = bytes.substr(pos);
    auto b = static_cast<unsigned char>(s[0]);
    if (b == esc) {
      if (s.size() == 1) {
        if (!timedout) break;
        out.inputs.push_back(keyinput(charkey(esckey)));
        pos += 1;
        continue;
      }
      Found f = sequenceat(table, s);
      if (f.match == Match::complete) {
        if (f.input.kind != Input::none) out.inputs.push_back(f.input);
        pos += f.length;
        continue;
      }
      if (f.match == Match::partial && !timedout) break;
      // Not a sequence of the terminal's: Esc with what follows it.
      char next = s[1];
      if (next == esc) {
        Found g = tablematch(table, s.substr(1));
        if (g.match == Match::complete) {
          out.inputs.push_back(keyinput(altof(g.input.k)));
          pos += 1 + g.length;
          continue;
        }
        if (g.match == Match::partial && !timedout) break;
      }
      if (int altscan = altletterscan(next)) {
        out.inputs.push_back(keyinput(extkey(altscan)));
        pos += 2;
        continue;
      }
      if (isdigit(next)) {
        out.inputs.push_back(keyinput(extkey(next == '0' ? 129 : scan::alt1 + (next - '1'))));
        pos += 2;
        continue;
      }
      out.inputs.push_back(keyinput(charkey(esckey)));
      pos += 1;
      continue;
    }
    if (b < 0x80) {
      Key key = charkey(b);
      if (b == 0x7F) key = charkey(backspacekey);
      if (b == 0) key = extkey(3);  // Ctrl+Space, as Ctrl+2 on the PC
      out.inputs.push_back(keyinput(key));
      pos += 1;
      continue;
    }
    char32_t cp = b;
    if (options.utf8) {
      auto need = static_cast<std::size_t>(utf8length(b));
      if (need > 1 && s.size() < need) {
        bool continuing = true;
        for (std::size_t i = 1; i < s.size(); ++i)
          if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) continuing = false;
        if (continuing && !timedout) break;
      }
      std::size_t p = 0;
      if (!decodeutf8(s, p, cp)) {
        pos += 1;  // a stray byte is dropped
        continue;
      }
      pos += p;
    } else {
      pos += 1;
    }
    // A character without a code, or a control code's glyph (typed ¶ is no
    // Ctrl+T), arrives as the untypable key for the editor to refuse.
    int code = unicodetocp437(cp);
    out.inputs.push_back(keyinput(code >= 0x20 ? charkey(code) : extkey(scan::untypable)));
  }
  out.consumed = pos;
  return out;
}

}  // namespace kit
