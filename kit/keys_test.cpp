/*
 * Checks key names in both directions, then key scripts from text to items and from faulty text to
 * exact messages. Name tests combine a sweep over the code range with a table of fixed pairs,
 * because the sweep alone would not notice a wrong number used consistently both ways. Script
 * tests run tables of short texts through parsekeyscript, and keysof reduces the result to its
 * keys where clicks and dumps do not matter.
 */
#include "kit/keys.h"

#include <gtest/gtest.h>

namespace {

using kit::charkey;
using kit::extkey;
using kit::Key;
using kit::ScriptItem;

// Names must be unique as well as readable: if two keys printed the same name, one of them would
// come back as the other. Codes without a name take part too, through the code:N and scan:N forms.
TEST(KeyNames, EveryKeyRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    Key key = charkey(code), back;
    ASSERT_TRUE(kit::parsekeyname(kit::keyname(key), back)) << kit::keyname(key);
    EXPECT_EQ(back, key) << kit::keyname(key);
  }
  // This loop can start at 0, since code 0 marks an extended key; the character loop above starts
  // at 1 for the same reason.
  for (int scancode = 0; scancode < 256; ++scancode) {
    Key key = extkey(scancode), back;
    ASSERT_TRUE(kit::parsekeyname(kit::keyname(key), back)) << kit::keyname(key);
    EXPECT_EQ(back, key) << kit::keyname(key);
  }
}

TEST(KeyNames, NamesAndCodes) {
  struct Case {
    const char* name;
    Key key;
  };
  // The numbers are written out rather than taken from the scan constants, so changing a constant
  // in the header makes this table fail.
  const Case cases[] = {
      {"Enter", charkey(13)},     {"Esc", charkey(27)},        {"Backspace", charkey(8)},
      {"Tab", charkey(9)},        {"Del", extkey(83)},         {"Ins", extkey(82)},
      {"Home", extkey(71)},       {"End", extkey(79)},         {"PgUp", extkey(73)},
      {"PgDn", extkey(81)},       {"Up", extkey(72)},          {"Down", extkey(80)},
      {"Left", extkey(75)},       {"Right", extkey(77)},       {"CtrlLeft", extkey(115)},
      {"CtrlRight", extkey(116)}, {"CtrlPgUp", extkey(132)},   {"CtrlPgDn", extkey(118)},
      {"F1", extkey(59)},         {"F9", extkey(67)},          {"F10", extkey(68)},
      {"AltF1", extkey(104)},     {"Alt-Q", extkey(16)},       {"Alt-A", extkey(30)},
      {"Alt-F", extkey(33)},      {"Alt-Z", extkey(44)},       {"Alt-M", extkey(50)},
      {"Alt-P", extkey(25)},      {"Alt-L", extkey(38)},       {"a", charkey('a')},
      {"code:170", charkey(170)}, {"scan:200", extkey(200)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::keyname(c.key), c.name);
    Key parsed;
    ASSERT_TRUE(kit::parsekeyname(c.name, parsed)) << c.name;
    EXPECT_EQ(parsed, c.key) << c.name;
  }
  Key k;
  EXPECT_TRUE(kit::parsekeyname("alt-f", k));
  EXPECT_EQ(k, extkey(33));
  // Near misses, each stopped by a different rule: a leading zero in "F0" and "F01", a stray
  // letter in "F11x", a non-letter after "Alt-", 256 above the limit of 255, no digits after
  // "scan:", and a sign where only digits may stand.
  for (const char* bad : {"F0", "F11x", "F01", "Alt-1", "code:256", "scan:", "Enterr", "", "ab",
                          "scan:-10", "code:-1"})
    EXPECT_FALSE(kit::parsekeyname(bad, k)) << bad;
  EXPECT_EQ(kit::keyscripttext(charkey('{')), "{{");
  EXPECT_EQ(kit::keyscripttext(charkey(' ')), " ");
  EXPECT_EQ(kit::keyscripttext(extkey(68)), "{F10}");
}

std::vector<Key> keysof(const std::vector<ScriptItem>& items) {
  std::vector<Key> keys;
  for (const ScriptItem& item : items)
    if (item.kind == ScriptItem::key) keys.push_back(item.k);
  return keys;
}

TEST(KeyScript, Parses) {
  struct Case {
    const char* text;
    std::vector<Key> keys;
  };
  // "a\nb\r\nc\r" gives six keys, three letters and three Enters, because CR LF counts once.
  // Conversion is not reversible: both the arrow and the horseshoe become '>'. A comment after
  // other text leaves its line end in place, so "a{# enters a}\nb" still types Enter between the
  // letters.
  const Case cases[] = {
      {"ab", {charkey('a'), charkey('b')}},
      {"a\nb\r\nc\r", {charkey('a'), charkey(13), charkey('b'), charkey(13), charkey('c'),
                       charkey(13)}},
      {"{F10}{Alt-F}{code:0}", {extkey(68), extkey(33), charkey(0)}},
      {"{{x}", {charkey('{'), charkey('x'), charkey('}')}},
      {"¬P→Q", {charkey(170), charkey('P'), charkey('>'), charkey('Q')}},
      {"∀x∃y(P∧Q∨R⊃S↔T)",
       {charkey('V'), charkey('x'), charkey(']'), charkey('y'), charkey('('), charkey('P'),
        charkey('&'), charkey('Q'), charkey('v'), charkey('R'), charkey('>'), charkey('S'),
        charkey('<'), charkey('T'), charkey(')')}},
      {"≡π", {charkey(240), charkey(227)}},
      // Characters without a code, and the glyphs of control codes, are the
      // untypable key; control characters themselves stay keys.
      {"∑•¶\x01", {extkey(kit::scan::untypable), extkey(kit::scan::untypable),
                     extkey(kit::scan::untypable), charkey(1)}},
      {"\t", {charkey(9)}},
      {"", {}},
      // A comment types nothing; on a line of its own it takes the line end.
      {"{# what this shows}\nab", {charkey('a'), charkey('b')}},
      {"{# one}\r\n{# two}\rx{#}", {charkey('x')}},
      {"a{# enters a}\nb", {charkey('a'), charkey(13), charkey('b')}},
      {"{# a comment at the end}", {}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptItem> items;
    std::string error;
    // Stops the test on failure, since the items would then be only those before the fault.
    ASSERT_TRUE(kit::parsekeyscript(c.text, items, error)) << c.text << ": " << error;
    EXPECT_EQ(keysof(items), c.keys) << c.text;
  }
}

TEST(KeyScript, ScreensAndClicks) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_TRUE(kit::parsekeyscript("{screen}a{Screen}{click:3,17}", items, error)) << error;
  // The size has to be settled before the indexing below, which would otherwise read past the end.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].kind, ScriptItem::screen);
  EXPECT_EQ(items[1].kind, ScriptItem::key);
  EXPECT_EQ(items[2].kind, ScriptItem::screen);
  EXPECT_EQ(items[3].kind, ScriptItem::click);
  EXPECT_EQ(items[3].row, 3);
  EXPECT_EQ(items[3].col, 17);
  // A dump of some rows only; a whole screen has no range.
  ASSERT_TRUE(kit::parsekeyscript("{rows:24-25}{screen}", items, error)) << error;
  // The list still held four items from the first script, so a count of two also shows that
  // parsing clears it.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, ScriptItem::screen);
  EXPECT_EQ(items[0].row, 24);
  EXPECT_EQ(items[0].col, 25);
  EXPECT_EQ(items[1].row, 0);
}

TEST(KeyScript, ErrorsNameTheFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Messages are compared whole, so a change of wording must be made here too. The bad byte in
  // "a\xFF" is at offset 1 and reported as byte 2, counting from 1. Row ranges fail when reversed,
  // when they start below 1, or when the dash is absent.
  const Case cases[] = {
      {"ab{Foo}c", "unknown key name {Foo}"},
      {"{F11x}", "unknown key name {F11x}"},
      {"{code:300}", "unknown key name {code:300}"},
      {"{click:0,5}", "unknown key name {click:0,5}"},
      {"{click:-1,5}", "unknown key name {click:-1,5}"},
      {"x{Enter", "unterminated key name {Enter"},
      {"{Ent\ner}", "unterminated key name {Ent"},
      {"a\xFF", "malformed UTF-8 at byte 2 of the key script"},
      {"{rows:5-2}", "bad row range {rows:5-2} (rows:A-B with 1 <= A <= B <= 50)"},
      {"{rows:0-3}", "bad row range {rows:0-3} (rows:A-B with 1 <= A <= B <= 50)"},
      {"{rows:3}", "bad row range {rows:3} (rows:A-B with 1 <= A <= B <= 50)"},
      {"{# no end", "unterminated key name {# no end"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptItem> items;
    // A fresh string for each case keeps a message left by the previous one from matching.
    std::string error;
    EXPECT_FALSE(kit::parsekeyscript(c.text, items, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
