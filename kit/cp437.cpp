#include "kit/cp437.h"

namespace kit {

namespace {

// Code points of the control-code glyphs 0x00..0x1F.
constexpr char32_t lowglyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Code points of 0x80..0xFF.
constexpr char32_t highglyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,
};

// ASCII look-alikes of 0x00..0x1F and 0x80..0xFF, in the same order.
// A logical sign falls back to the key a student types for it (→ >, ↔ <,
// ¬ ~, ≡ <, ∀ V, ∃ ]), never to a character that means another sign; the
// metavariable brackets « » become { }, which mean nothing in a sentence.
constexpr char lowascii[33] = " @@****o#o#mfdd*><|!PS-|^v><L<^v";
constexpr char highascii[129] =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?-~%%!{}"   // A0
    "###|++++++|+++++"   // B0 box drawing: verticals, tees and corners
    "++++-++++++++-++"   // C0
    "+++++++++++#####"   // D0
    "aBGV]smtFTOd8fen"   // E0: the quantifier signs as V and ]
    "<+><||/~o..vn2# ";  // F0: the biconditional sign as <

// Input forms of other proof checkers' signs, looked up before CP437, so that
// → and ↔ give the internal conditional and biconditional characters.
struct Extra {
  char32_t cp;
  char code;
};
constexpr Extra extras[] = {
    {0x2200, 'V'}, {0x2203, ']'}, {0x2227, '&'}, {0x2228, 'v'},
    {0x2283, '>'}, {0x2192, '>'}, {0x2194, '<'},
};

}  // namespace

// The default universal and existential signs (CP437's π and Σ) are drawn
// as the quantifiers they stand for; typed π and Σ still give their codes.
char32_t cp437tounicode(std::uint8_t code) {
  if (code < 0x20) return lowglyphs[code];
  if (code == 0x7F) return 0x2302;
  if (code < 0x80) return code;
  if (code == 0xE3) return 0x2200;
  if (code == 0xE4) return 0x2203;
  return highglyphs[code - 0x80];
}

std::string encodeutf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string cp437toutf8(std::uint8_t code) { return encodeutf8(cp437tounicode(code)); }

std::string cp437stringtoutf8(const std::string& cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    auto code = static_cast<std::uint8_t>(c);
    if (code >= 0x20 && code < 0x7F)
      out += c;
    else
      out += cp437toutf8(code);
  }
  return out;
}

char cp437toascii(std::uint8_t code) {
  if (code < 0x20) return lowascii[code];
  if (code == 0x7F) return '^';
  if (code < 0x80) return static_cast<char>(code);
  return highascii[code - 0x80];
}

int unicodetocp437(char32_t cp) {
  for (const Extra& e : extras)
    if (e.cp == cp) return static_cast<unsigned char>(e.code);
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  if (cp == 0x2302) return 0x7F;
  for (int code = 1; code < 0x20; ++code) {
    if (lowglyphs[code] != cp) continue;
    if (code == 8 || code == 9 || code == 10 || code == 13 || code == 27) return -1;
    return code;
  }
  for (int i = 0; i < 127; ++i)  // 0xFF, a blank, is never typed
    if (highglyphs[i] == cp) return 0x80 + i;
  if (cp == 0x00A0) return 0xFF;
  return -1;
}

int utf8length(std::uint8_t lead) {
  if (lead < 0xC2) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF5) return 4;
  return 1;
}

bool decodeutf8(std::string_view s, std::size_t& pos, char32_t& cp) {
  auto lead = static_cast<std::uint8_t>(s[pos]);
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  }
  int n = utf8length(lead);
  if (n == 1 || pos + static_cast<std::size_t>(n) > s.size()) {
    ++pos;
    return false;
  }
  char32_t v = lead & (0xFF >> (n + 1));
  for (int i = 1; i < n; ++i) {
    auto b = static_cast<std::uint8_t>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    v = (v << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are malformed.
  constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < least[n] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) {
    ++pos;
    return false;
  }
  cp = v;
  pos += static_cast<std::size_t>(n);
  return true;
}

}  // namespace kit
