// The rule table, its conversion to screen signs, and the rule-set checks.
#include "core/rules.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/state.h"
#include "core/utils.h"

namespace {

using namespace testsupport;

// The table is in internal characters when a test starts; the tests on screen signs call
// preparerules first.
class RulesTest : public Records {};

// The checkers read the runtime columns and not the descriptors, so both are compared with the
// same expected numbers. A change that reached only one of them would fail here.
TEST_F(RulesTest, DescriptorsSpotChecks) {
  struct Row {
    int k;
    const char* name;
    int premises, subderivations, lastvariant;
  };
  const Row rows[] = {
      {1, "P", 0, 0, 0},      {2, "A", 0, 0, 0},    {3, "R", 1, 0, 1},   {6, "&ER", 1, 0, 6},
      {7, ">I", 0, 1, 7},     {12, "vE", 1, 2, 21}, {13, "<I", 0, 2, 23}, {17, "]E", 1, 1, 31},
      {18, "]I", 1, 0, 32},   {19, "MT", 2, 0, 34}, {23, "ASSOC", 1, 0, 46},
      {31, "EQUIV", 1, 0, 70}, {32, "QN", 1, 0, 74},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(rules.rulenames[r.k], r.name) << r.k;
    EXPECT_EQ(rules.ruledescriptors[r.k].premises, r.premises) << r.k;
    EXPECT_EQ(rules.ruledescriptors[r.k].subderivations, r.subderivations) << r.k;
    EXPECT_EQ(rules.ruledescriptors[r.k].lastvariant, r.lastvariant) << r.k;
    EXPECT_EQ(rules.premisecount[r.k], r.premises) << r.k;
    EXPECT_EQ(rules.subderivationcount[r.k], r.subderivations) << r.k;
    EXPECT_EQ(rules.lastvariant[r.k], r.lastvariant) << r.k;
  }
  // Rule numbers start at 1, and entry 0 must stay without a name.
  EXPECT_EQ(rules.rulenames[0], "");
  EXPECT_EQ(rules.lastplainrule, 18);
  EXPECT_EQ(rules.lastinferencerule, 21);
  EXPECT_EQ(rules.rulecount, 32);
}

TEST_F(RulesTest, FormsBelongToTheirRulesInOrder) {
  // The forms of each rule run from firstvariant to lastvariant; together the
  // rules cover forms 1..74 once, in order.
  EXPECT_EQ(firstvariant(1), 1);
  // A rule's first form follows the last form of the rule before it: rule 12 starts at 15 + 1 = 16
  // and rule 32 at 70 + 1 = 71. Rule 3 starts at 1 because P and A before it end at form 0.
  // Numbers outside 1..32 give 0.
  EXPECT_EQ(firstvariant(3), 1);
  EXPECT_EQ(firstvariant(12), 16);
  EXPECT_EQ(firstvariant(32), 71);
  EXPECT_EQ(firstvariant(0), 0);
  EXPECT_EQ(firstvariant(33), 0);
  // For these two rules the first form is 1 and the last is 0, so a loop from first to last does
  // not run.
  EXPECT_GT(firstvariant(1), rules.lastvariant[1]);  // P has no forms
  EXPECT_GT(firstvariant(2), rules.lastvariant[2]);  // nor has A
  // The form the next rule has to start with. Rules 1 and 2 are left out because they own none; a
  // gap or an overlap shows up at the rule where it begins.
  int next = 1;
  for (int k = 3; k <= numberofrules; ++k) {
    EXPECT_EQ(firstvariant(k), next) << k;
    EXPECT_GE(rules.lastvariant[k], firstvariant(k)) << k;
    next = rules.lastvariant[k] + 1;
  }
  EXPECT_EQ(next, numberofforms + 1);
}

TEST_F(RulesTest, FormsSpotChecks) {
  struct Row {
    int f;
    const char* premise;
    const char* conclusion;
  };
  // The premise pattern depends on the order of citation, which is why forms 3 and 36 have their
  // premises the other way round from the form before them.
  const Row rows[] = {
      {1, "P", "P"},
      {3, "QP", "(P&Q)"},
      {8, "(P>Q)P", "Q"},
      {11, "P-Q", "-P"},
      {15, "P", "vP)"},
      {19, "QR(PvQ)PR", "R"},
      {28, "VR", "P"},
      {31, "PQ]R", "Q"},
      {36, "(Q>R)(P>Q)", "(P>R)"},
      {53, "-(PvQ)", "(-P&-Q)"},
      {63, "((P&Q)v(P&R))", "(P&(QvR))"},
      {70, "((P&Q)v(-P&-Q))", "(P<Q)"},
      {74, "]-", "-V"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(rules.ruleforms[r.f].premise, r.premise) << r.f;
    EXPECT_EQ(rules.ruleforms[r.f].conclusion, r.conclusion) << r.f;
  }
}

// A sign in a rule name is replaced alone, while a quantifier sign in a pattern also gets
// brackets: rule 15 is named with the bare sign, but the premise of form 28 has it bracketed
// before R. Names outside 4 to 18, such as R and MT, stay as they are.
TEST_F(RulesTest, PreparedRulesUseTheScreenSigns) {
  preparerules();
  struct Name {
    int k;
    std::string name;
  };
  const std::vector<Name> names = {
      {3, "R"},          {4, "&I"},          {7, IF + "I"},   {9, NEG + "I"}, {11, "vI"},
      {13, IFF + "I"},   {15, ALL + "E"},    {16, ALL + "I"}, {17, SOME + "E"},
      {18, SOME + "I"},  {19, "MT"},         {31, "EQUIV"},
  };
  for (const Name& n : names) EXPECT_EQ(rules.rulenames[n.k], n.name) << n.k;

  struct Row {
    int f;
    std::string premise;
    std::string conclusion;
  };
  const std::vector<Row> rows = {
      {8, "(P" + IF + "Q)P", "Q"},
      {11, "P" + NEG + "Q", NEG + "P"},
      {22, "PQQP", "(P" + IFF + "Q)"},
      {28, "(" + ALL + ")R", "P"},
      {30, "(" + SOME + ")RPQ", "Q"},
      {32, "P", "(" + SOME + ")R"},
      {70, "((P&Q)v(" + NEG + "P&" + NEG + "Q))", "(P" + IFF + "Q)"},
      {71, NEG + "(" + ALL + ")", "(" + SOME + ")" + NEG},
      {73, "(" + ALL + ")" + NEG, NEG + "(" + SOME + ")"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(rules.ruleforms[r.f].premise, r.premise) << r.f;
    EXPECT_EQ(rules.ruleforms[r.f].conclusion, r.conclusion) << r.f;
  }
  // Patterns hold at most 15 characters. The brackets add two for each quantifier sign, so "]RPQ"
  // grows from four to six; the other signs are replaced one for one, and form 70 fills all 15.
  for (int f = 1; f <= numberofforms; ++f) {
    EXPECT_LE(rules.ruleforms[f].premise.length(), 15) << f;
    EXPECT_LE(rules.ruleforms[f].conclusion.length(), 15) << f;
  }
  // The conversion rebuilds the whole table, so the runtime columns and thresholds must be in
  // place again afterwards.
  EXPECT_EQ(rules.lastvariant[12], 21);
  EXPECT_EQ(rules.lastplainrule, 18);
}

TEST_F(RulesTest, PrepareRulesAgainAfterTheSignsChanged) {
  preparerules();
  // The two signs are set to the characters the internal table itself uses. The classes have to be
  // rebuilt before the rules, because the conversion of the signs relies on them.
  settings.conditionalsign = '>';
  settings.negationsign = '-';
  buildclasses();
  preparerules();
  EXPECT_EQ(rules.rulenames[7], ">I");
  EXPECT_EQ(rules.rulenames[9], "-I");
  EXPECT_EQ(rules.ruleforms[8].premise, "(P>Q)P");
  EXPECT_EQ(rules.ruleforms[28].premise, "(" + ALL + ")R");  // bracketed once only
  int k = 0;
  // The lookup goes by the converted names, so the rule answers to its new sign.
  EXPECT_TRUE(findrule(">I", k));
  EXPECT_EQ(k, 7);
}

TEST_F(RulesTest, FindRule) {
  preparerules();
  struct Case {
    std::string word;
    bool found;
    int number;
  };
  // Only a whole name in the current signs is found, in its exact case. ">I" fails because the
  // conditional has its screen sign here. The empty word does not find the empty entry 0, as the
  // search starts at 1, and forty A's are not taken for rule A.
  const std::vector<Case> cases = {
      {"P", true, 1},          {"A", true, 2},         {"&E", true, 5},
      {"&ER", true, 6},        {IF + "I", true, 7},    {NEG + "E", true, 10},
      {SOME + "E", true, 17},  {"EQUIV", true, 31},    {"QN", true, 32},
      {">I", false, 0},        {"&", false, 0},        {"", false, 0},
      {"EQUIVX", false, 0},    {"mt", false, 0},       {std::string(40, 'A'), false, 0},
  };
  for (const Case& c : cases) {
    // The start value -1 is no result of findrule, so a failed search is seen to set the number to
    // 0 itself.
    int number = -1;
    EXPECT_EQ(findrule(c.word, number), c.found) << c.word;
    EXPECT_EQ(number, c.number) << c.word;
  }
}

}  // namespace
