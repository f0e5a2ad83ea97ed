// The slash convention and provisional discharge: sentences filled in from
// the first form and start that match, the rules that cannot fill one in,
// and lines moved out of the subderivation they close, and back on refusal.
#include "core/slash.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/testsupport.h"

namespace {

using namespace testsupport;

const std::string ok;
const std::string mis = "Misapplication of rule";
const std::string slashna = "The slash convention is not available for that rule.";

struct Fill {
  std::vector<std::string> premises;  // primary assumptions 1..
  std::string rulename;
  std::vector<int> citations;
  std::string filled;  // the sentence entered, written as for S
};

class SlashTest : public Program {
 protected:
};

TEST_F(SlashTest, TheFirstFormAndStartThatMatchGiveTheSentence) {
  const std::vector<Fill> fills = {
      {{"A", "B", "C&D"}, "R", {3}, "C&D"},
      {{"A&B"}, "&E", {1}, "A"},  // the left conjunct
      {{"A&B"}, "&ER", {1}, "B"},
      {{"A", "B"}, "&I", {2, 1}, "B&A"},
      {{"A>B", "A"}, ">E", {1, 2}, "B"},
      {{"--A&--B"}, "DN", {1}, "A&--B"},  // the leftmost double negation
      {{"A&B"}, "DN", {1}, "--(A&B)"},    // none: one in front of the whole
      {{"---A"}, "DN", {1}, "-A"},
      {{"(A&B)v(C&D)"}, "COM", {1}, "(B&A)v(C&D)"},  // the leftmost part that fits
      {{"AvB"}, "COM", {1}, "BvA"},
      {{"-(A&B)"}, "DEM", {1}, "-Av-B"},
      {{"A>B", "-B"}, "MT", {1, 2}, "-A"},
      {{"A&A"}, "IDEM", {1}, "A"},
      {{"A"}, "IDEM", {1}, "A&A"},
      {{"-(Vx)(Fx&-(]y)Gy)"}, "QN", {1}, "(]x)-(Fx&-(]y)Gy)"},
      {{"(Vx)(Fx&-(]y)Gy)"}, "QN", {1}, "(Vx)(Fx&(Vy)-Gy)"},
  };
  for (const Fill& f : fills) {
    std::vector<Line> lines;
    for (const std::string& p : f.premises) lines.push_back({p});
    makeproof(lines);
    typed("", f.rulename, f.citations);
    EXPECT_EQ(check(), ok) << f.rulename;
    EXPECT_EQ(msg.statusword.str(), "SLASH CONVENTION") << f.rulename;
    EXPECT_EQ(input.sentencepart.str(), S(f.filled)) << f.rulename;
  }
}

TEST_F(SlashTest, RulesWhoseSentenceCannotBeComputed) {
  makeproof({{"A"}, {"B"}});
  for (const std::string& r : {std::string("P"), std::string("A")}) {
    typed("", r);
    EXPECT_EQ(check(), slashna) << r;
  }
  typed("", "vI", {2});
  EXPECT_EQ(check(), slashna);
  EXPECT_TRUE(input.sentencepart.empty());
  // A line that matches no form is refused like any other.
  typed("", ">E", {1, 2});
  EXPECT_EQ(check(), mis);
  EXPECT_TRUE(input.sentencepart.empty());
}

// Line 3 opens a subderivation that the input line 6 still stands in.
const std::vector<Line> conditional = {
    {"B"},
    {"C"},
    {"A", "0003", "A"},
    {"A&B", "0003", "3 1 &I"},
    {"B", "0003", "4 &ER"},
};

TEST_F(SlashTest, ClosingTheSubderivationOnTheFly) {
  makeproof(conditional);
  typed("A>B", ">I", {3, -5});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(inputscope(), "00");
  EXPECT_EQ(input.dischargemode.str(), "PROVISIONAL DISCHARGE");
  // The line is entered at the outer level and the next one inherits it.
  input.rulenumber = ruleCondI;
  enterline(proofrows);
  EXPECT_EQ(proof.lines[6]->scope.str(), "00");
  EXPECT_EQ(proof.lines[6]->justification.str(), "3-5 " + rule(">I"));

  // Refused: the line stays inside the subderivation.
  makeproof(conditional);
  typed("B>A", ">I", {3, -5});
  EXPECT_EQ(check(), mis);
  EXPECT_EQ(inputscope(), "0003");
  EXPECT_TRUE(input.dischargemode.empty());

  // Filled in, and moved out.
  makeproof(conditional);
  typed("", ">I", {3, -5});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(input.sentencepart.str(), S("A>B"));
  EXPECT_EQ(inputscope(), "00");

  // Already outside after a discharge command: nothing to move.
  const std::string outside = "00";
  makeproof(conditional, "Z", &outside);
  typed("A>B", ">I", {3, -5});
  EXPECT_EQ(check(), ok);
  EXPECT_TRUE(input.dischargemode.empty());
  EXPECT_EQ(inputscope(), "00");

  // Only the innermost level, and only one per line.
  const std::vector<Line> nested = {
      {"A", "0001", "A"},
      {"B", "000102", "A"},
      {"A", "000102", "1 R"},
  };
  makeproof(nested);
  typed("B>A", ">I", {2, -3});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(inputscope(), "0001");
  makeproof(nested);
  typed("A>A", ">I", {1, -3});
  EXPECT_EQ(check(), "You have not cited a proper subderivation.");
  EXPECT_EQ(inputscope(), "000102");
}

TEST_F(SlashTest, TwoSubderivationsCloseOneLevel) {
  // The second subderivation stands inside the first; citing both from
  // inside the second moves the line out of the second only, so that the
  // biconditional stays under the first assumption.
  const std::vector<Line> inner = {
      {"C&D", "0001", "A"},
      {"C", "0001", "1 &E"},
      {"C", "000103", "A"},
      {"C&D", "000103", "1 R"},
  };
  makeproof(inner);
  typed("", "<I", {3, -4, 1, -2});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(inputscope(), "0001");
  makeproof(inner);
  typed("", "<I", {1, -2, 3, -4});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(inputscope(), "0001");
}

TEST_F(SlashTest, DisjunctionEliminationFilledIn) {
  const std::vector<Line> cases = {
      {"AvB"},
      {"A", "0002", "A"},
      {"C", "0002", "x"},
      {"B", "0004", "A"},
      {"C", "0004", "x"},
  };
  makeproof(cases);
  typed("", "vE", {1, 2, -3, 4, -5});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(input.sentencepart.str(), "C");
  EXPECT_EQ(inputscope(), "00");
}

TEST_F(SlashTest, NineteenLevelsDeep) {
  std::string scope;
  const std::vector<Line> deep = nestedassumptions(19, scope);
  makeproof(deep);
  typed("", ">I", {19, -19});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(input.sentencepart.str(), S("S>S"));
  EXPECT_EQ(inputscope(), scope.substr(0, 38));
}

// Sentences of 80 characters without a double negation: conjunctions nested
// to the left and to the right, and negated conjunctions.
std::string eightychars() {
  std::string s = "Fabc";
  for (int k = 0; k < 19; ++k) s = "(" + s + "&" + static_cast<char>('A' + k) + ")";
  return s;
}
std::string eightyright() {
  std::string s = "Fabc";
  for (int k = 0; k < 19; ++k) s = std::string("(") + static_cast<char>('A' + k) + "&" + s + ")";
  return s;
}
// The same sentence with its last letter changed.
std::string nearmiss(const std::string& s) {
  std::string t = s;
  const std::size_t last = t.find_last_not_of(")");
  t[last] = static_cast<char>(t[last] + 1);
  return t;
}
std::string eightynegated() {
  std::string s = "Fabc";
  for (int k = 0; k < 15; ++k) s = "-(" + s + "&" + static_cast<char>('A' + k) + ")";
  return "-" + s;
}

TEST_F(SlashTest, AComputedSentenceMustFitInALine) {
  const std::string longest = eightychars();
  ASSERT_EQ(longest.size(), 80u);
  makeproof({{longest}});
  typed("", "DN", {1});
  EXPECT_EQ(check(), toolongmessage);
  EXPECT_TRUE(input.sentencepart.empty());
  // Typed out, the same rule is checked as usual.
  typed(longest, "R", {1});
  EXPECT_EQ(check(), ok);
  // A replacement inside that keeps the length fits.
  makeproof({{longest}});
  typed("", "COM", {1});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(input.sentencepart.length(), 80);

  std::string stored;
  bool toolong = false;
  EXPECT_FALSE(fillablesentence(S("A&B") + ")", stored, toolong));
  EXPECT_FALSE(toolong);
  EXPECT_TRUE(fillablesentence(S("A&B"), stored, toolong));
  EXPECT_EQ(stored, S("A&B"));
  // Goal analysis computes sentences that still hold metavariables.
  const std::string meta = "(" + ALL + "x)" + "\xAE" + "P" + "\xAF";
  EXPECT_TRUE(fillablesentence(meta, stored, toolong));
  EXPECT_EQ(stored, meta);
}

// The first form and start that match decide also when what they yield is
// too long: the line is refused, and no later start or form is tried.
TEST_F(SlashTest, AnOverlongFirstMatchRefusesTheLine) {
  const std::vector<Fill> fills = {
      // IDEM's first form doubles the whole sentence; a later start would
      // double a part only.
      {{"((P<Q)v(Q<P))>(((P<Q)v--(Q<P))v(Q>S))"}, "IDEM", {1}, ""},
      // EQUIV's first forms rewrite the whole biconditional; a later form
      // matches the conjunction inside.
      {{"(Ha>Ha)<(((Gb>Ha)&(Ha>Gb))&((Gb>Ha)&(Ha>Gb)))"}, "EQUIV", {1}, ""},
  };
  for (const Fill& f : fills) {
    makeproof({{f.premises[0]}});
    typed("", f.rulename, f.citations);
    EXPECT_EQ(check(), toolongmessage) << f.rulename;
    EXPECT_EQ(msg.statusword.str(), "ERROR") << f.rulename;
    EXPECT_TRUE(input.sentencepart.empty()) << f.rulename;
  }
}

TEST_F(SlashTest, TheRuleCheckLeavesAssumptionsAndRefusedLinesAlone) {
  makeproof({{"A"}});
  typed("B", "A");
  checkjustification();
  ASSERT_FALSE(failed());
  checkrule();
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(input.sentencepart.str(), "B");
  typed("", "R", {1});
  seterror("earlier");
  input.rulenumber = ruleR;
  checkrule();
  EXPECT_EQ(msg.message.str(), "earlier");
  EXPECT_TRUE(input.sentencepart.empty());
}

// Run by hand: --gtest_also_run_disabled_tests --gtest_filter=*Benchmark*
TEST_F(SlashTest, DISABLED_Benchmark) {
  using clock = std::chrono::steady_clock;
  struct Timed {
    const char* name;
    std::vector<Line> lines;
    std::string sentence;
    std::string rulename;
    std::vector<int> citations;
  };
  const std::string longest = eightychars();
  const std::vector<Timed> lines = {
      {">E", {{"A>B"}, {"A"}}, "B", ">E", {1, 2}},
      {"&I", {{"A"}, {"B"}}, "B&A", "&I", {1, 2}},
      {"vE",
       {{"AvB"}, {"A", "0002", "A"}, {"C", "0002", "x"}, {"B", "0004", "A"}, {"C", "0004", "x"}},
       "C",
       "vE",
       {1, 2, -3, 4, -5}},
      {"DN inside", {{"(A&--B)>C"}}, "(A&B)>C", "DN", {1}},
      {"VE", {{"(Vx)(Fx>Gx)"}}, "Fa>Ga", "VE", {1}},
      // Typed sentences that differ from the cited one only at the end, so
      // that every start is tried.
      {"DIST 80, no match", {{longest}}, nearmiss(longest), "DIST", {1}},
      {"EQUIV 80, no match", {{longest}}, nearmiss(longest), "EQUIV", {1}},
      {"DN 80, no match", {{longest}}, nearmiss(longest), "DN", {1}},
      {"DN 80 right, no match", {{eightyright()}}, nearmiss(eightyright()), "DN", {1}},
      {"DN 80 neg, no match", {{eightynegated()}}, nearmiss(eightynegated()), "DN", {1}},
      {"DIST 80 neg, no match", {{eightynegated()}}, nearmiss(eightynegated()), "DIST", {1}},
      {"QN 80 neg, no match", {{eightynegated()}}, nearmiss(eightynegated()), "QN", {1}},
      // Every start gives a sentence too long for a line.
      {"DN 80, slash", {{longest}}, "", "DN", {1}},
      {"DN 80 right, slash", {{eightyright()}}, "", "DN", {1}},
      {"COM 80, slash", {{longest}}, "", "COM", {1}},
  };
  for (const Timed& t : lines) {
    makeproof(t.lines);
    typed(t.sentence, t.rulename, t.citations);
    const InputPieces pieces = input;
    const std::string scope = inputscope();
    const int rounds = 5000;
    std::string result;
    const auto start = clock::now();
    for (int i = 0; i < rounds; ++i) {
      input = pieces;
      proof.lines[proof.linecount]->scope = scope;
      result = check();
    }
    const double us =
        std::chrono::duration<double, std::micro>(clock::now() - start).count() / rounds;
    const std::string name = t.name;
    const bool fits = name.find("no match") == std::string::npos &&
                      name.find("DN 80") == std::string::npos;
    EXPECT_EQ(result.empty(), fits) << t.name << ": " << result;
    std::printf("%-20s %8.2f us per line\n", t.name, us);
  }
}

}  // namespace
