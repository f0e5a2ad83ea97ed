// The tokenizer: input lines and their pieces, the letter and separator
// tests, the DEL range and the taking apart of stored justifications.
#include "core/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/utils.h"
#include "commands/commanda.h"
#include "tests/testsupport.h"

namespace {

// Screen signs of the default settings, as the editor puts them in the line.
const std::string neg = "\xAA";
const std::string cond = "\x1A";
const std::string univ = "\xE3";

using namespace testsupport;

class Tokenizer : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    setdefaults();
    resetclasses();
    proof.linecount = 5;
  }
  void TearDown() override {
    proof.linecount = 0;
    Records::TearDown();
  }
};

std::vector<int> citations() {
  std::vector<int> out;
  for (int k = 1; k <= input.citationcount; ++k) out.push_back(input.citations[k]);
  return out;
}

std::string templaterefs() {
  std::string out;
  for (int k = 1; k <= input.templaterefcount; ++k) out += input.templaterefs[k];
  return out;
}

struct Split {
  std::string line;
  std::string sentencepart;
  std::string rulename;
  std::vector<int> citations;
  std::string templaterefs;
  std::string statusword;
};

// Splits c.line and compares every piece.
void expectsplit(const Split& c) {
  resetmessages();
  input.inputline = c.line;
  splitinput();
  EXPECT_EQ(input.sentencepart.str(), c.sentencepart);
  EXPECT_EQ(input.rulename.str(), c.rulename);
  EXPECT_EQ(citations(), c.citations);
  EXPECT_EQ(templaterefs(), c.templaterefs);
  EXPECT_EQ(msg.statusword.str(), c.statusword);
}

TEST_F(Tokenizer, ProofLinesSplitIntoTheirPieces) {
  const Split cases[] = {
      {"(P&Q) /1,2 &I", "(P&Q)", "&I", {1, 2}, "", "SLASH FOUND"},
      // Without a slash the first digit starts the justification.
      {"(P&Q) 1 2 &I", "(P&Q)", "&I", {1, 2}, "", "SLASH FOUND"},
      {"(P & Q)  1,2  &i", "(P&Q)", "&I", {1, 2}, "", "SLASH FOUND"},
      {"Q 3-5 " + cond + "I", "Q", cond + "I", {3, -5}, "", "SLASH FOUND"},
      {"Q 3 - 5 >I", "Q", ">I", {3, -5}, "", "SLASH FOUND"},
      {"R 1 2-4 6-8 vE", "R", "vE", {1, 2, -4, 6, -8}, "", "SLASH FOUND"},
      {"PvQ 1 vI", "PvQ", "vI", {1}, "", "SLASH FOUND"},
      // A lone letter r with another reference is the rule R.
      {"R 3 r", "R", "R", {3}, "", "SLASH FOUND"},
      {"S /a", "S", "A", {}, "", "SLASH FOUND"},
      {"S /p", "S", "P", {}, "", "SLASH FOUND"},
      {"S /r", "S", "", {'r'}, "r", "SLASH FOUND"},
      {"Q /A", "Q", "A", {}, "", "SLASH FOUND"},
      // Without the slash A is part of the sentence.
      {"Q A", "QA", "QA", {}, "", ""},
      // Unslashed, MT after the sentence stays in it; the digit starts.
      {neg + "P MT 1 2", neg + "PMT", "", {1, 2}, "", "SLASH FOUND"},
      {neg + "P /MT 1 2", neg + "P", "MT", {1, 2}, "", "SLASH FOUND"},
      // A rule name first on the line is found without a slash.
      {"MT 1 2", "", "MT", {1, 2}, "", "SLASH FOUND"},
      // A sign rule with its letter before a number starts a justification.
      {"Q &E 3", "Q", "&E", {3}, "", "SLASH FOUND"},
      {"Q &E", "Q&E", "Q&E", {}, "", ""},
      // Template letters, ranges of them, and the letter v.
      {"(P>Q) /a-c " + cond + "I", "(P>Q)", cond + "I", {'a', -'c'}, "ac", "SLASH FOUND"},
      {"Q 3 v", "Q", "", {3, 'v'}, "v", "SLASH FOUND"},
      {"Q 2,b R", "Q", "R", {2, 'b'}, "b", "SLASH FOUND"},
      // A lone v before a metavariable is the disjunction of a template
      // sentence drawn with blanks round its connectives.
      {"\xAEP\xAF v \xAEQ\xAF /2 vI", "\xAEP\xAFv\xAEQ\xAF", "vI", {2}, "", "SLASH FOUND"},
      // EQUIV typed small, or with the universal sign the editor put for V.
      {"(P<Q) 3 equiv", "(P<Q)", "EQUIV", {3}, "", "SLASH FOUND"},
      {"(P<Q) 3 EQUI" + univ, "(P<Q)", "EQUIV", {3}, "", "SLASH FOUND"},
      {"(P<Q) 3 EQUIV", "(P<Q)", "EQUIV", {3}, "", "SLASH FOUND"},
      // A template request on the goal or a template line.
      {"/" + cond + "I", "", cond + "I", {}, "", "SLASH FOUND"},
      {"/DN", "", "DN", {}, "", "SLASH FOUND"},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.line);
    expectsplit(c);
    EXPECT_TRUE(msg.message.empty());
  }
}

TEST_F(Tokenizer, CommandsAreNotSplitAtTheirNumbers) {
  const Split cases[] = {
      {"PRO 5", "PRO5", "PRO", {5}, "", ""},
      {"pro 12", "pro12", "PRO", {12}, "", ""},
      {"DEL 3 - 7", "DEL3-7", "DEL", {3, -7}, "", ""},
      {"DEL 3-7", "DEL3-7", "DEL", {3, -7}, "", ""},
      {"DEL 5", "DEL5", "DEL", {5}, "", ""},
      {"DEL b - c", "DELb-c", "DEL", {'b', 'c'}, "bc", ""},
      // The letter v as a line letter is read again from the range.
      {"DEL v-w", "DELv-w", "DELV", {'v', 'w'}, "w", ""},
      {"SAV", "SAV", "SAV", {}, "", ""},
      // In a command word v is a letter, not the disjunction sign.
      {"save", "save", "SAVE", {}, "", ""},
      {"sav", "sav", "SAV", {}, "", ""},
      {"jva", "jva", "JVA", {}, "", ""},
      {"Jve", "Jve", "JVE", {}, "", ""},
      // A capital V arrives as the universal sign: still the letter V here.
      {"J" + univ + "A", "J" + univ + "A", "JVA", {}, "", ""},
      {"SA" + univ + "E", "SA" + univ + "E", "SAVE", {}, "", ""},
      {"?v", "?v", "?v", {}, "", ""},
      {"?&", "?&", "?&", {}, "", ""},
      {"?" + neg, "?" + neg, "?-", {}, "", ""},
      {"?" + univ + "x", "?" + univ + "x", "?Vx", {}, "", ""},
      {"?V", "?V", "?Vx", {}, "", ""},
      {"?]", "?]", "?]x", {}, "", ""},
      {"?]X", "?]X", "?]x", {}, "", ""},
  };
  for (int linecount : {0, 5}) {
    proof.linecount = static_cast<std::int16_t>(linecount);
    for (const Split& c : cases) {
      SCOPED_TRACE(c.line + " with linecount " + std::to_string(linecount));
      expectsplit(c);
    }
  }
}

TEST_F(Tokenizer, CommandWords) {
  const struct {
    std::string s;
    bool command;
  } cases[] = {
      {"save", true},    {"SAVE", true},   {"  del 3-5", true}, {"Delete", true},
      {"?v", true},      {"?", true},      {"LOA 2", true},     {"loy", true},
      {"GEN", true},     {"MEM", true},    {"PAN", true},       {"ZOO", true},
      {"ins 4", true},   {"LO1", false},   {"SA", false},       {"", false},
      {"   ", false},    {"P&Q", false},   {"(P&Q) 1 2 &I", false},
      {"J" + univ + "A", true}, {"SA" + univ + "E", true}, {univ + "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.s + "]");
    EXPECT_EQ(iscommand(c.s), c.command);
  }
  // The codes of the menu items, blank-padded to three characters.
  EXPECT_EQ(commandcode(8), "SAV");
  EXPECT_EQ(commandcode(1), "   ");
  EXPECT_EQ(commandcode(34), "?\xF0 ");
  EXPECT_EQ(commandcode(55), "PAN");
  EXPECT_EQ(commandcode(56), "   ");
}

TEST_F(Tokenizer, RefusedInputs) {
  const struct {
    int linecount;
    std::string line;
    std::string message;
    int citationcount;
    std::string sentencepart;
  } cases[] = {
      {5, "P 1 2 3 4 5 6 R",
       "There are too many numbers in your input.  Perhaps you have extra spaces?", 5, "P"},
      {5, "P /1 2 3 a b c R",
       "There are too many numbers in your input.  Perhaps you have extra spaces?", 5, "P"},
      {5, "P /a b c d e f R",
       "I found too many template line references.  Perhaps you have extra spaces?", 5, "P"},
      // Before any goal the split stops where the justification begins.
      {0, "/P", "I was expecting a formula here, not a slash or justification.", 0, ""},
      {0, "(P&Q) 1 2 &I", "I was expecting a formula here, not a slash or justification.", 0,
       "(P&Q)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    resetmessages();
    proof.linecount = static_cast<std::int16_t>(c.linecount);
    input.inputline = c.line;
    splitinput();
    EXPECT_EQ(msg.statusword.str(), "ERROR");
    EXPECT_EQ(msg.message.str(), c.message);
    EXPECT_EQ(input.citationcount, c.citationcount);
    EXPECT_EQ(input.sentencepart.str(), c.sentencepart);
    if (c.linecount == 0) {
      EXPECT_TRUE(input.rulename.empty());
    }
  }
}

TEST_F(Tokenizer, NumberBeyondSixteenBitsIsAnInternalFaultAndARefusal) {
  proof.linecount = 4;
  input.inputline = "P 99999 R";
  splitinput();
  EXPECT_EQ(msg.statusword.str(), "ERROR");
  EXPECT_EQ(msg.message.str(), "Lines cited must be between 1 and 3");
  EXPECT_EQ(takediagnostics(),
            std::vector<std::string>{"Addnumberreference failed to convert a purported integer!"});
  EXPECT_EQ(input.citationcount, 0);
  EXPECT_EQ(input.rulename.str(), "R");
}

TEST_F(Tokenizer, ExplicitParametersReceiveThePieces) {
  MessageStr message, status;
  WordStr name;
  SentenceStr sentence;
  std::int16_t count = 0, letters = 0;
  splitinput("Q 2 a " + cond + "E", message, status, name, sentence, count, letters);
  EXPECT_EQ(status.str(), "SLASH FOUND");
  EXPECT_EQ(name.str(), cond + "E");
  EXPECT_EQ(sentence.str(), "Q");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(letters, 1);
  // A second split starts from nothing.
  splitinput("P", message, status, name, sentence, count, letters);
  EXPECT_EQ(status.str(), "");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(letters, 0);
  EXPECT_EQ(input.templaterefs[1], ' ');
  EXPECT_EQ(input.citations[1], 0);
}

TEST_F(Tokenizer, StandsAloneAndReferenceLetters) {
  const struct {
    std::string s;
    int a;
    bool alone;
    bool letter;
  } cases[] = {
      {"a", 1, true, true},      {"a", 0, false, false},     {"a", 2, false, false},
      {"ab", 1, false, false},   {"a b", 1, true, true},     {"a,b", 3, true, true},
      {"S /a", 4, true, true},   {"a/b", 1, false, false},   {"1-c", 3, true, true},
      {"x b y", 3, true, true},  {"Fa", 2, false, false},    {"P A", 3, true, false},
      {"v 3", 1, true, true},    {"P v", 3, true, true},     {"v I", 1, true, false},
      {"v e", 1, true, false},   {"v (P", 1, true, false},   {"v [P", 1, true, false},
      {"v Q", 1, true, false},   {"v -", 1, true, false},    {"PvQ", 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s + " at " + std::to_string(c.a));
    EXPECT_EQ(standsalone(c.s, c.a), c.alone);
    EXPECT_EQ(isreferenceletter(c.s, c.a), c.letter);
  }
}

TEST_F(Tokenizer, RuleNameStarts) {
  const struct {
    std::string s;
    int a;
    bool starts;
  } cases[] = {
      {"MT 1 2", 1, true},   {"dn 3", 1, true},    {"Equiv 2", 1, true},
      {"QN 4", 1, true},     {"P MT 1", 3, false}, {"AB", 1, false},
      {"Fa", 1, false},      {"&I 3", 1, true},    {"& i 3", 1, true},
      {"&I a", 1, true},     {"&I", 1, false},     {"&Q 3", 1, false},
      {"SAV 3", 1, false},   {"PRO 5", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s + " at " + std::to_string(c.a));
    EXPECT_EQ(rulenamestarts(c.s, c.a), c.starts);
  }
  // The command word is tested on the whole line: no digit starts a
  // justification in a command.
  EXPECT_FALSE(justificationstarts("PRO 5", 5));
  EXPECT_TRUE(justificationstarts("P 5", 3));
  EXPECT_TRUE(justificationstarts("PRO /5", 5));
}

TEST_F(Tokenizer, DeleteRangeIsReadAgain) {
  const struct {
    std::string j;
    std::vector<int> citations;
  } cases[] = {
      {"DEL 3 - 7", {3, 7}},
      {"DEL 12-4", {12, 4}},
      {"DEL b - c", {'b', 'c'}},
      {"DEL 9", {9}},
      {"DEL 9 -", {9}},
      {"DEL 9 - 99999", {9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.j);
    resetinput();
    parsedeleterange(c.j);
    EXPECT_EQ(citations(), c.citations);
  }
}

TEST_F(Tokenizer, StoredJustificationsComeApart) {
  const struct {
    std::string text;
    std::string numbers;
    std::string name;
  } cases[] = {
      {"1 2 &I", "1 2 ", "&I"},
      {"3-5 " + cond + "I", "3-5 ", cond + "I"},
      {"1 2-4 6-8 vE", "1 2-4 6-8 ", "vE"},
      {"/a-c R", "a-c ", "R"},
      {"1,b DS", "1,b ", "DS"},
      {"12R", "12 ", "R"},
      {"Assumption", "", "Assumption"},
      {"7", "7", ""},
      {"1 ABCDEFGHIJKLMNOPQ", "1 ", "ABCDEFGHIJKLMNO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string numbers;
    WordStr name;
    splitjustification(c.text, numbers, name);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(name.str(), c.name);
  }
}

TEST_F(Tokenizer, ConfiguredSignsAreRecognised) {
  // A conjunction sign configured as '+' is a logical sign like '&'.
  settings.conjunctionsign = '+';
  buildclasses();
  input.inputline = "(P+Q) 1 2 +I";
  splitinput();
  EXPECT_EQ(input.rulename.str(), "+I");
  EXPECT_EQ(input.sentencepart.str(), "(P+Q)");
  input.inputline = "Q +E 3";
  splitinput();
  EXPECT_EQ(input.sentencepart.str(), "Q");
  EXPECT_EQ(input.rulename.str(), "+E");
}

}  // namespace
