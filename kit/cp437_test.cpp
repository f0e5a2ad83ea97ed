/*
 * Checks the code page 437 table in both directions, and the UTF-8 coder that it is used with. The
 * output tests compare sample codes with their glyphs and their ASCII fallbacks. The input test
 * sends codes through cp437tounicode and back through unicodetocp437, so the two tables are held
 * against each other. The last test decodes good and malformed byte sequences and then encodes
 * what it decoded. No test leaves state behind, so they can run in any order.
 */
#include "kit/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, GlyphsAsUtf8) {
  struct Case {
    int code;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x1A, "→"}, {0x1F, "▼"}, {'A', "A"},  {0x7F, "⌂"},
      {0x80, "Ç"}, {0xAA, "¬"}, {0xB3, "│"}, {0xC3, "├"}, {0xC4, "─"}, {0xDA, "┌"},
      {0xE3, "∀"}, {0xE4, "∃"}, {0xF0, "≡"}, {0xFE, "■"}, {0xFF, " "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::cp437toutf8(static_cast<std::uint8_t>(c.code)), c.utf8) << c.code;
  // A hex escape runs on until the first character that is no hex digit, so the space after \xC4
  // and the Q after \x1A end theirs. A letter from A to F there would be taken into the code.
  EXPECT_EQ(kit::cp437stringtoutf8("\xDA\xC4 P\x1AQ"), "┌─ P→Q");
}

TEST(Cp437, AsciiFallbacks) {
  struct Case {
    int code;
    char ascii;
  };
  const Case cases[] = {
      {0xC4, '-'}, {0xCD, '-'}, {0xB3, '|'}, {0xBA, '|'}, {0xDA, '+'}, {0xC3, '+'},
      {0xD9, '+'}, {0xC5, '+'}, {0xCE, '+'}, {'x', 'x'},  {0x00, ' '}, {0x82, 'e'},
      // Each sign as the key typed for it, never as another sign.
      {0xAA, '~'}, {0x1A, '>'}, {0xF0, '<'}, {0x1D, '<'}, {0xE3, 'V'}, {0xE4, ']'},
      {0xAE, '{'}, {0xAF, '}'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::cp437toascii(static_cast<std::uint8_t>(c.code)), c.ascii) << c.code;
  // Every code shows as printable ASCII.
  for (int code = 0; code < 256; ++code) {
    char a = kit::cp437toascii(static_cast<std::uint8_t>(code));
    // The bounds also catch a code passed through unchanged: above 0x7F it is negative where char
    // is signed, and too large where it is not.
    EXPECT_TRUE(a >= ' ' && a < 0x7F) << code;
  }
}

TEST(Cp437, TypedCharactersBecomeCodes) {
  // Every glyph typed back gives its code, except the glyphs of the keys
  // Backspace, Tab, line feed, Enter and Esc, and the arrows and quantifiers
  // that stand for internal characters.
  for (int code = 1; code < 0xFF; ++code) {
    char32_t cp = kit::cp437tounicode(static_cast<std::uint8_t>(code));
    int back = kit::unicodetocp437(cp);
    switch (code) {
      case 8: case 9: case 10: case 13: case 27:
        EXPECT_EQ(back, -1) << code;
        break;
      case 0x1A:
        EXPECT_EQ(back, '>');
        break;
      case 0x1D:
        EXPECT_EQ(back, '<');
        break;
      case 0xE3:
        EXPECT_EQ(back, 'V');
        break;
      case 0xE4:
        EXPECT_EQ(back, ']');
        break;
      default:
        EXPECT_EQ(back, code) << code;
    }
  }
  EXPECT_EQ(kit::unicodetocp437(U'∀'), 'V');
  EXPECT_EQ(kit::unicodetocp437(U'∃'), ']');
  EXPECT_EQ(kit::unicodetocp437(U'∧'), '&');
  EXPECT_EQ(kit::unicodetocp437(U'∨'), 'v');
  EXPECT_EQ(kit::unicodetocp437(U'⊃'), '>');
  EXPECT_EQ(kit::unicodetocp437(U'↔'), '<');
  EXPECT_EQ(kit::unicodetocp437(U'¬'), 170);
  // The letters π and Σ still reach 0xE3 and 0xE4, although those codes are shown as ∀ and ∃.
  // Typing the signs themselves gives V and ] instead. The summation sign ∑ is a different code
  // point from the letter Σ and has no code.
  EXPECT_EQ(kit::unicodetocp437(U'π'), 0xE3);
  EXPECT_EQ(kit::unicodetocp437(U'Σ'), 0xE4);
  EXPECT_EQ(kit::unicodetocp437(U'∑'), -1);
  EXPECT_EQ(kit::unicodetocp437(U'😀'), -1);
}

TEST(Cp437, Utf8Decoding) {
  struct Case {
    const char* bytes;
    bool ok;
    char32_t cp;
    std::size_t used;
  };
  // A failed decode uses one byte, so that a caller can try again at the next one. The overlong
  // pair would otherwise mean '/', and the surrogate bytes work out to 0xD800.
  const Case cases[] = {
      {"a", true, U'a', 1},          {"¬x", true, U'¬', 2},
      {"→", true, U'→', 3},          {"😀", true, U'😀', 4},
      {"\xE2\x86", false, 0, 1},     // truncated
      {"\xC0\xAF", false, 0, 1},     // overlong
      {"\xED\xA0\x80", false, 0, 1}, // surrogate
      {"\x80", false, 0, 1},         // continuation without a lead
      {"\xE2x\x92", false, 0, 1},    // broken continuation
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    char32_t cp = 0;
    EXPECT_EQ(kit::decodeutf8(c.bytes, pos, cp), c.ok) << c.bytes;
    EXPECT_EQ(pos, c.used) << c.bytes;
    if (c.ok) {
      EXPECT_EQ(cp, c.cp) << c.bytes;
    }
  }
  // One code point for each encoded length, from one byte to four.
  for (char32_t cp : {U'a', U'¬', U'→', U'😀'}) {
    std::string s = kit::encodeutf8(cp);
    std::size_t pos = 0;
    char32_t back = 0;
    ASSERT_TRUE(kit::decodeutf8(s, pos, back));
    EXPECT_EQ(back, cp);
  }
}

}  // namespace
