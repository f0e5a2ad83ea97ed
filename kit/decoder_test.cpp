#include "kit/decoder.h"

#include <gtest/gtest.h>

namespace {

// The inputs as key names separated by blanks, clicks as click:row,col/button.
std::string names(const kit::Decoded& d) {
  std::string s;
  for (const kit::Input& in : d.inputs) {
    if (!s.empty()) s += ' ';
    if (in.kind == kit::Input::click)
      s += "click:" + std::to_string(in.mouse.row) + "," + std::to_string(in.mouse.col) + "/" +
           std::to_string(in.mouse.button);
    else
      s += kit::keyname(in.k);
  }
  return s;
}

struct Case {
  const char* bytes;
  int waitedms;
  const char* keys;
  std::size_t left = 0;  // bytes held back for more to come
};

void check(const kit::DecoderTable& table, const Case& c, const kit::DecodeOptions& options) {
  std::string bytes = c.bytes;
  kit::Decoded d = kit::decodeinput(table, bytes, c.waitedms, options);
  EXPECT_EQ(names(d), c.keys) << testing::PrintToString(bytes);
  EXPECT_EQ(bytes.size() - d.consumed, c.left) << testing::PrintToString(bytes);
}

TEST(Decoder, TerminalKeysBecomePcKeys) {
  const Case cases[] = {
      // The forms tmux sends.
      {"\x1bOP", 0, "F1"},
      {"\x1b[20~", 0, "F9"},
      {"\x1b[21~", 0, "F10"},
      {"\x1b" "f", 0, "Alt-F"},
      {"\x1b" "F", 0, "Alt-F"},
      {"\x1b[1;5D", 0, "CtrlLeft"},
      {"\x1b[1;5C", 0, "CtrlRight"},
      {"\x1b[5;5~", 0, "CtrlPgUp"},
      {"\x1b[6;5~", 0, "CtrlPgDn"},
      {"\x1b[1~", 0, "Home"},
      {"\x1bOH", 0, "Home"},
      {"\x1b[H", 0, "Home"},
      {"\x1b[4~", 0, "End"},
      {"\x1bOF", 0, "End"},
      {"\x1b[F", 0, "End"},
      // Other terminals' forms.
      {"\x1b[11~\x1b[[A\x1b[1;3P\x1b\x1bOP", 0, "F1 F1 AltF1 AltF1"},
      {"\x1b[A\x1bOB\x1b[C\x1b[D", 0, "Up Down Right Left"},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", 0, "Ins Del PgUp PgDn"},
      {"\x1bOd\x1b[5^\x1b[1;2A\x1b[Z", 0, "CtrlLeft CtrlPgUp Up ShiftTab"},
      {"\x1b[15;2~\x1b[24~", 0, "ShiftF5 F12"},
      // Characters.
      {"a\r\t\x7f\x08", 0, "a Enter Tab Backspace Backspace"},
      {"\x03", 0, "code:3"},
      {"\xc2\xac", 0, "code:170"},            // ¬
      {"\xe2\x86\x92\xe2\x88\x80", 0, "> V"},  // → ∀
      {"\xe2\x88\x91x", 0, "Untypable x"},     // ∑ has no code
      {"\xe2\x80\xa2\xc2\xb6", 0, "Untypable Untypable"},  // • ¶ show control codes
      {"\xffx", 0, "x"},                       // a stray byte
      // Unknown sequences are swallowed whole.
      {"\x1b[99;9zq", 0, "q"},
      {"\x1bOzq", 0, "q"},
  };
  kit::DecoderTable table = kit::builtindecodertable();
  for (const Case& c : cases) check(table, c, kit::DecodeOptions());
}

TEST(Decoder, EscWaitsForWhatFollows) {
  const Case cases[] = {
      {"\x1b", 0, "", 1},
      {"\x1b", 10, "", 1},
      {"\x1b", 25, "Esc"},
      {"\x1b\x1b", 30, "Esc Esc"},
      {"x\x1b[1;5", 0, "x", 5},        // a sequence cut short waits
      {"\x1b[1;5", 40, "Esc [ 1 ; 5"},  // and after the wait is typed as it is
      {"\x1bO", 40, "Alt-O"},
      {"\x1b[", 40, "Esc ["},
      {"\x1b" "1", 0, "scan:120"},
      {"\x1b" "0", 0, "scan:129"},
      {"\x1b/", 0, "Esc /"},
      {"\xe2\x86", 0, "", 2},  // half a character waits
      {"\xe2\x86", 30, ""},    // and is dropped after the wait
      {"\x1b[<0;12;5", 0, "", 9},
  };
  kit::DecoderTable table = kit::builtindecodertable();
  for (const Case& c : cases) check(table, c, kit::DecodeOptions());
}

TEST(Decoder, MouseClicks) {
  const Case cases[] = {
      {"\x1b[<0;12;5M", 0, "click:5,12/1"},
      {"\x1b[<2;80;25M", 0, "click:25,80/3"},
      {"\x1b[<0;12;5m", 0, ""},   // release
      {"\x1b[<64;1;1M", 0, ""},  // wheel
      {"\x1b[M !!", 0, "click:1,1/1"},
      {"\x1b[M#!!", 0, ""},  // classic release
      {"\x1b[M !", 0, "", 5},
  };
  kit::DecoderTable table = kit::builtindecodertable();
  for (const Case& c : cases) check(table, c, kit::DecodeOptions());
}

TEST(Decoder, TerminalDescriptionAddsAndReplaces) {
  kit::DecoderTable table = kit::builtindecodertable();
  kit::addsequence(table, "\x1b[9q", kit::extkey(kit::scan::f10));
  kit::addsequence(table, "\x1bOP", kit::extkey(kit::scan::f9));
  kit::addsequence(table, "x", kit::extkey(kit::scan::f9));  // not an escape sequence
  check(table, {"\x1b[9q\x1bOPx", 0, "F10 F9 x"}, kit::DecodeOptions());
}

TEST(Decoder, OptionsDelayAndLatin1) {
  kit::DecoderTable table = kit::builtindecodertable();
  kit::DecodeOptions slow;
  slow.escdelayms = 100;
  check(table, {"\x1b", 50, "", 1}, slow);
  check(table, {"\x1b", 100, "Esc"}, slow);
  kit::DecodeOptions latin1;
  latin1.utf8 = false;
  check(table, {"\xac\xe9", 0, "code:170 code:130"}, latin1);  // ¬ é
}

// Bytes arrive in pieces of any size: holding back a cut sequence until the
// rest comes must give the same keys as decoding everything at once.
TEST(Decoder, PiecesGiveTheSameKeysAsTheWhole) {
  const char* parts[] = {"\x1bOP", "\x1b[21~", "\x1b" "f", "\x1b[1;5D", "\x1b[5;5~", "\x1b[<0;3;4M",
                         "\x1b[M !!", "\xc2\xac", "\xe2\x86\x92", "a", "\r", "\x7f", "\x1b\x1bOP",
                         "\x1b[99z", "\xff"};
  kit::DecoderTable table = kit::builtindecodertable();
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (int i = 0, n = 1 + static_cast<int>(next(8)); i < n; ++i)
      bytes += next(6) == 0 ? std::string(1, static_cast<char>(next(256))) : parts[next(std::size(parts))];
    std::string whole = names(kit::decodeinput(table, bytes, 1000));
    // The same bytes in random pieces, each decoded as it arrives.
    std::string pending, pieces;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      std::size_t take = std::min(bytes.size() - pos, static_cast<std::size_t>(1 + next(4)));
      pending += bytes.substr(pos, take);
      pos += take;
      kit::Decoded d = kit::decodeinput(table, pending, pos < bytes.size() ? 0 : 1000);
      ASSERT_LE(d.consumed, pending.size());
      pending.erase(0, d.consumed);
      std::string got = names(d);
      if (!got.empty()) pieces += (pieces.empty() ? "" : " ") + got;
    }
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(pieces, whole) << testing::PrintToString(bytes);
  }
}

}  // namespace
