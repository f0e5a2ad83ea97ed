// The code page 437 glyph table: CP437 codes to Unicode for output, with ASCII
// fallbacks for locales that cannot show them, and Unicode to CP437 for typed
// characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// The Unicode code point shown for a CP437 code (0x00 and 0xFF are blanks;
// 0xE3 and 0xE4, the default quantifier signs, are ∀ and ∃).
char32_t cp437tounicode(std::uint8_t code);
// The glyph of a CP437 code as UTF-8.
std::string cp437toutf8(std::uint8_t code);
// A whole CP437 string as UTF-8.
std::string cp437stringtoutf8(const std::string& cp437);
// The ASCII character shown for a CP437 code where the locale has no Unicode:
// box drawing as - | +, each logical sign as the key typed for it (¬ ~, → >,
// ≡ and ↔ <, ∀ V, ∃ ]), « » as { }, letters without their accents, anything
// else without an ASCII look-alike as '?'.
char cp437toascii(std::uint8_t code);

// The CP437 code a typed Unicode character becomes, or -1 when there is none.
// Characters CP437 has become their code; the signs of other proof checkers
// become the internal characters (∀ V, ∃ ], ∧ &, ∨ v, ⊃ and → >, ↔ <).
// Glyphs of the control codes that are keys themselves (Backspace, Tab, line
// feed, Enter, Esc) are not typed as those keys and give -1.
int unicodetocp437(char32_t cp);

// One code point at s[pos]; advances pos. Returns false for a malformed or
// truncated sequence (pos then advances by one byte).
bool decodeutf8(std::string_view s, std::size_t& pos, char32_t& cp);
// Bytes a UTF-8 sequence with this lead byte has (1 for ASCII and invalid leads).
int utf8length(std::uint8_t lead);
// The UTF-8 form of a code point.
std::string encodeutf8(char32_t cp);

}  // namespace kit
