// The syntax checker: sentences and their stored forms or messages.
#include "core/syntax.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/utils.h"

namespace {

using namespace testsupport;

const std::string grouping = "Error:  binary connectives need grouping with parentheses.";
const std::string toomany = "Error:  too many parentheses.";
const std::string unbalanced = "Error:  unbalanced parentheses.";

std::string q(const std::string& t) { return "\"" + t + "\""; }
std::string first(const std::string& t) { return "Error: " + q(t) + " cannot be the first symbol of a sentence."; }
std::string last(const std::string& t) { return "Error: " + q(t) + " cannot be the last symbol of a sentence."; }
std::string consecutive(const std::string& a, const std::string& b) {
  return "Error: " + q(a) + " and " + q(b) + " cannot be consecutive symbols.";
}
std::string illegal(const std::string& t) { return "Error: " + q(t) + " is not a legal symbol."; }

struct Outcome {
  std::string sentence;
  std::string statusword;
  std::string message;
};

Outcome check(const std::string& typed, const std::string& statusbefore = "") {
  std::string s = typed;
  MessageStr status = statusbefore;
  MessageStr message;
  checksyntax(s, status, message);
  return {s, status, message};
}

class SyntaxTest : public Records {};

struct Accepted {
  std::string typed;
  std::string stored;
};

TEST_F(SyntaxTest, AcceptedSentencesAndTheirStoredForms) {
  const std::vector<Accepted> cases = {
      {"P", "P"},
      {"P&Q", "(P&Q)"},
      {"(P&Q)", "(P&Q)"},
      {"[P&Q]", "(P&Q)"},
      {"(P&Q)&R", "((P&Q)&R)"},
      {"P&(Q&R)", "(P&(Q&R))"},
      {"(P&Q)v(R" + IF + "S)", "((P&Q)v(R" + IF + "S))"},
      {"[(P.Q)<R]", "((P.Q)<R)"},  // internal characters are kept as typed
      {"-(P&Q)", NEG + "(P&Q)"},
      {"~P", NEG + "P"},
      {NEG + NEG + "P", NEG + NEG + "P"},
      {"P" + IFF + NEG + "Q", "(P" + IFF + NEG + "Q)"},
      {"Fa", "Fa"},
      {"Fab", "Fab"},
      {"Fab&Gc", "(Fab&Gc)"},
      {"(" + ALL + "x)Fx", "(" + ALL + "x)Fx"},
      {"(" + ALL + "x)(" + SOME + "y)Fxy", "(" + ALL + "x)(" + SOME + "y)Fxy"},
      {"(" + ALL + "x)(Fx" + IF + "Gx)", "(" + ALL + "x)(Fx" + IF + "Gx)"},
      {"(" + ALL + "x)Fx&(" + ALL + "x)Gx", "((" + ALL + "x)Fx&(" + ALL + "x)Gx)"},
      {NEG + "(" + SOME + "z)[Fz&Gz]", NEG + "(" + SOME + "z)(Fz&Gz)"},
      {"(" + ALL + "x)(Fx&(" + SOME + "y)Gxy)", "(" + ALL + "x)(Fx&(" + SOME + "y)Gxy)"},
      {LM + "P" + RM, LM + "P" + RM},
      {LM + "P" + RM + "&Q", "(" + LM + "P" + RM + "&Q)"},
      {NEG + LM + "P" + RM, NEG + LM + "P" + RM},
  };
  for (const Accepted& k : cases) {
    const Outcome o = check(k.typed);
    EXPECT_EQ(o.statusword, "") << k.typed << ": " << o.message.c_str();
    EXPECT_EQ(o.sentence, k.stored) << k.typed;
  }
  EXPECT_TRUE(diagnostics().empty());
}

struct Refused {
  std::string typed;
  std::string message;
};

TEST_F(SyntaxTest, RefusedSentencesAndTheirMessages) {
  const std::vector<Refused> cases = {
      // Bracketing convention.
      {"((P&Q))", toomany},
      {NEG + "(P)", toomany},
      {"(" + NEG + "P)", toomany},
      {"(P)", toomany},
      {"P&Q&R", grouping},
      {"P&Q" + IF + "R", grouping},
      {"P&" + NEG + "Q&R", grouping},
      {"(P", unbalanced},
      {"P)", unbalanced},
      {"((P&Q)", unbalanced},
      // Succession.
      {"P&", last("&")},
      {"&P", first("&")},
      {"PQ", consecutive("P", "Q")},
      {"aF", first("a")},
      {"FaG", consecutive("a", "G")},
      {"P" + NEG + "Q", consecutive("P", NEG)},
      {"P-", consecutive("P", NEG)},
      {"P&)", consecutive("&", ")")},
      {"()", consecutive("(", ")")},
      {"P(Q&R)", consecutive("P", "(")},
      {"P[Q&R]", consecutive("P", "(")},  // the token, not the character typed
      {")P", first(")")},
      {"P&-", last("-")},
      {NEG, last(NEG)},
      // Legal symbols.
      {"a=b", first("a")},
      {"Fa=b", illegal("=")},
      {"P%Q", illegal("%")},
      {ALL + "xFx", illegal(ALL)},
      {"P&Q\x01", illegal("\x01")},
      // Quantifiers.
      {"(" + ALL + "x)Fa", "You have a vacuous quantifier, which fails to bind any variable in its scope."},
      {"(" + ALL + "x)(" + ALL + "x)Fx",
       "Some of your quantifiers use the same variable but have overlapping scopes."},
      {"Fx", "Error: \"x\" is a free variable."},
      {"(" + ALL + "x)Fx&Gx", "Error: \"x\" is a free variable."},
      {"(" + ALL + "x]Fx", "Error:  you need a closing parenthesis after a quantifier."},
      {"(" + ALL + "a)Fa", "Error:  you need a variable after the quantifier symbol."},
      {"P(" + ALL + "x)Fx", consecutive("P", "((" + ALL + "x))")},
  };
  for (const Refused& k : cases) {
    const Outcome o = check(k.typed);
    EXPECT_EQ(o.statusword, "ERROR") << k.typed;
    EXPECT_EQ(o.message, k.message) << k.typed;
  }
}

// A quantifier, a bracket or a sign at the very end of what was typed.
TEST_F(SyntaxTest, SentencesEndingInAnIncompleteQuantifier) {
  const std::vector<Refused> cases = {
      {"(" + ALL, "Error:  you need a variable after the quantifier symbol."},
      {"P&(" + ALL, "Error:  you need a variable after the quantifier symbol."},
      {"(" + ALL + "x", unbalanced},  // the added bracket closes the prefix
      {"P&(" + ALL + "x", unbalanced},
      {"(" + ALL + "x)", last(")")},
      {NEG + "(" + SOME + "y)", last(")")},
      {"P&(", last("(")},
  };
  for (const Refused& k : cases) {
    const Outcome o = check(k.typed);
    EXPECT_EQ(o.statusword, "ERROR") << k.typed;
    EXPECT_EQ(o.message, k.message) << k.typed;
  }
}

// The counts of brackets and connectives agree in these sentences, but a pair
// holds no connective, two, or closes too early; each is refused.
TEST_F(SyntaxTest, MisplacedBracketsThatTheCountsMiss) {
  const std::vector<Refused> cases = {
      {"(P)&Q", toomany},
      {"(P&Q)&(R)", toomany},
      {"P&(Q)&R", toomany},
      {"(P&(Q&R)&S)&(T)", grouping},
      {"P&Q)&(R", unbalanced},
      {"P)&(Q", unbalanced},
  };
  for (const Refused& k : cases) {
    const Outcome o = check(k.typed);
    EXPECT_EQ(o.statusword, "ERROR") << k.typed;
    EXPECT_EQ(o.message, k.message) << k.typed;
  }
}

TEST_F(SyntaxTest, StatusAndSentenceAfterTheCheck) {
  // Success leaves the statusword alone.
  Outcome o = check("P&Q", "SLASH FOUND");
  EXPECT_EQ(o.statusword, "SLASH FOUND");
  EXPECT_EQ(o.sentence, "(P&Q)");
  // A scan failure leaves the sentence wrapped; a quantifier failure leaves
  // the stored form.
  o = check("P&");
  EXPECT_EQ(o.sentence, "(P&)");
  o = check("Fx&Gy");
  EXPECT_EQ(o.message, "Error: \"x\" is a free variable.");
  EXPECT_EQ(o.sentence, "(Fx&Gy)");
  // The bounded form.
  SentenceStr s = "-P";
  MessageStr status, message;
  checksyntax(s, status, message);
  EXPECT_EQ(s, NEG + "P");
}

TEST_F(SyntaxTest, LongSentences) {
  // A chain of conjunctions with every bracket typed: 77 characters.
  std::string chain = "A";
  for (char c = 'B'; chain.size() < 77; ++c) chain = "(" + chain + "&" + std::string(1, c) + ")";
  ASSERT_EQ(chain.size(), 77u);

  // 80 characters, stored as typed.
  const std::string full = NEG + NEG + NEG + chain;
  Outcome o = check(full);
  EXPECT_EQ(o.statusword, "") << o.message.c_str();
  EXPECT_EQ(o.sentence, full);

  // 80 characters of a binary sentence without its outer brackets: the
  // stored form would need 82, more than a line holds.
  const std::string bare = "P&" + NEG + chain;
  ASSERT_EQ(bare.size(), 80u);
  o = check(bare);
  EXPECT_EQ(o.statusword, "ERROR");
  EXPECT_EQ(o.message, "Error:  the sentence is too long.");
  EXPECT_EQ(check("P&" + chain).message, "Error:  the sentence is too long.");

  // Input longer than a line: the faults at its very end are found.
  EXPECT_EQ(check(std::string(90, '(')).message, last("("));
  EXPECT_EQ(check(std::string(90, 'P')).message, consecutive("P", "P"));
  EXPECT_EQ(check(std::string(85, '-') + "P").message, "Error:  the sentence is too long.");
}

// Every byte alone and between two sentence letters: the symbols the checker
// knows pass the symbol test; every other byte is named in the exact message.
TEST_F(SyntaxTest, EveryByteIsLegalOrNamed) {
  const std::string legal = std::string("()[]&v.><-~") + "&v" + NEG + IF + IFF + LM + RM;
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const bool known = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                       legal.find(ch) != std::string::npos;
    for (const std::string& typed : {std::string(1, ch), "P" + std::string(1, ch) + "Q"}) {
      const Outcome o = check(typed);
      if (known) {
        EXPECT_NE(o.message, illegal(std::string(1, ch))) << c;
      } else {
        EXPECT_EQ(o.statusword, "ERROR") << c;
        EXPECT_EQ(o.message, illegal(std::string(1, ch))) << c;
      }
    }
  }
  // Some of the bytes reach the quantifier scan and are reported there; the
  // verdicts are what this test is about.
  takediagnostics();
}

TEST_F(SyntaxTest, ConfiguredSignsDecide) {
  settings.negationsign = 45;
  settings.universalsign = 'V';
  buildclasses();
  EXPECT_EQ(check(NEG + "P").message, illegal(NEG));
  Outcome o = check("~P");
  EXPECT_EQ(o.sentence, "-P");
  o = check("(Vx)Fx");
  EXPECT_EQ(o.statusword, "") << o.message.c_str();
  EXPECT_EQ(o.sentence, "(Vx)Fx");
}

TEST_F(SyntaxTest, SuccessionTable) {
  // Rows of the table as the classes that may follow.
  const int classes[] = {1, 2, 3, 4, 5, 6, 8};
  const std::vector<std::pair<int, std::string>> rows = {
      {1, "-Y--YYY"}, {2, "Y-YY--Y"}, {3, "Y-YY--Y"}, {4, "Y-YY--Y"},
      {5, "-Y--Y-Y"}, {6, "-Y--YYY"}, {8, "YYYYYYY"},
  };
  for (const auto& [previous, row] : rows) {
    std::string got;
    for (int next : classes) got += maysucceed(previous, next) ? 'Y' : '-';
    EXPECT_EQ(got, row) << previous;
  }
  EXPECT_FALSE(maysucceed(0, 1));
  EXPECT_FALSE(maysucceed(1, 9));
  EXPECT_FALSE(maysucceed(7, 1));
}

}  // namespace
