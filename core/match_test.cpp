// Rule matching: the forms of every rule laid over the cited sentences,
// inference rules from the first character, replacement rules at every
// start, the partial forms of vI, and the undoing of a provisional discharge.
#include "core/match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testsupport.h"

namespace {

using namespace testsupport;

// Runs the check on a typed line against a small proof and compares the message, the scope and the
// matcher's bindings with what the rule should give. The table tests pass rows to expectall, which
// builds a new proof for each row, while the later tests build proofs by hand so that they can
// also look at the scope and the discharge mode. A case goes through makeproof, typed and check in
// that order, because matching reads both the proof lines and the typed input.
const std::string ok;
const std::string mis = "Misapplication of rule";

// One row of a table test. Citations count the premises from 1, so {2, 1} over {"A", "B"} lays the
// rule over B followed by A.
struct Case {
  std::vector<std::string> premises;  // lines 1.., primary assumptions
  std::string rulename;
  std::vector<int> citations;
  std::string sentence;
  std::string message;  // empty: the line may be entered
};

class MatchTest : public Program {
 protected:

  // Rebuilds the proof for each row, so a row does not depend on the one before it. The typed
  // sentence is read back after check() has run, which is what makes the last comparison show that
  // matching left it alone.
  void expectall(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::vector<Line> lines;
      for (const std::string& p : c.premises) lines.push_back({p});
      makeproof(lines);
      typed(c.sentence, c.rulename, c.citations);
      const std::string got = check();
      EXPECT_EQ(got, c.message) << c.rulename << " to " << c.sentence;
      EXPECT_EQ(input.sentencepart.str(), S(c.sentence)) << "the sentence is not touched";
    }
  }
};

TEST_F(MatchTest, RulesOfInference) {
  expectall({
      {{"A"}, "R", {1}, "A", ok},
      {{"A"}, "R", {1}, "B", mis},
      {{"A", "B"}, "&I", {1, 2}, "A&B", ok},
      {{"A", "B"}, "&I", {2, 1}, "A&B", ok},  // either order of citation
      {{"A", "B"}, "&I", {2, 1}, "B&A", ok},
      {{"A", "B"}, "&I", {1, 2}, "A&A", mis},
      {{"P&Q"}, "&E", {1}, "P", ok},
      {{"P&Q"}, "&E", {1}, "Q", ok},
      {{"P&Q"}, "&ER", {1}, "Q", ok},
      {{"P&Q"}, "&ER", {1}, "P", mis},
      {{"P>Q", "P"}, ">E", {1, 2}, "Q", ok},
      {{"P>Q", "P"}, ">E", {2, 1}, "Q", ok},
      {{"P>Q", "Q"}, ">E", {1, 2}, "P", mis},
      {{"A&(P>Q)", "P"}, ">E", {1, 2}, "Q", mis},  // no match inside a sentence
      {{"P<Q", "Q"}, "<E", {1, 2}, "P", ok},
      {{"P", "P<Q"}, "<E", {1, 2}, "Q", ok},
      {{"P>Q", "-Q"}, "MT", {1, 2}, "-P", ok},
      {{"P>Q", "Q>R"}, "HS", {2, 1}, "P>R", ok},
      {{"PvQ", "-Q"}, "DS", {1, 2}, "P", ok},
      {{"PvQ", "-Q"}, "DS", {1, 2}, "Q", mis},
      {{"-P", "PvQ"}, "DS", {1, 2}, "Q", ok},
  });
}

// The premise settles one disjunct and leaves the other open, so no complete conclusion can be
// computed. QvP passes by its end and PvQ by its beginning.
TEST_F(MatchTest, DisjunctionIntroductionComparesTheBeginningOrTheEnd) {
  expectall({
      {{"P"}, "vI", {1}, "PvQ", ok},
      {{"P"}, "vI", {1}, "QvP", ok},
      {{"PvR"}, "vI", {1}, "(PvR)vS", ok},
      {{"P"}, "vI", {1}, "Pv(Q&R)", ok},
      {{"P"}, "vI", {1}, "P&Q", mis},
      // The disjunction found must be the main connective of the sentence.
      {{"P"}, "vI", {1}, "-(QvP)", mis},
      {{"P"}, "vI", {1}, "--(PvQ)", mis},
      {{"Fa"}, "vI", {1}, "(Vx)(GxvFa)", mis},
      {{"P"}, "vI", {1}, "(A&B)vP", ok},
  });
}

// A replacement rewrites one part and carries the rest along. COM on (A&B)vC may swap inside the
// brackets or around the v, but the refused row mixes both results. DN accepts --A&B as well as
// --(A&B) because the first conjunct is itself a place to start.
TEST_F(MatchTest, ReplacementRulesMatchAnywhere) {
  expectall({
      {{"(A&B)vC"}, "COM", {1}, "(B&A)vC", ok},
      {{"(A&B)vC"}, "COM", {1}, "Cv(A&B)", ok},
      {{"(A&B)vC"}, "COM", {1}, "(B&A)v(A&B)", mis},
      {{"A&--B"}, "DN", {1}, "A&B", ok},
      {{"A&B"}, "DN", {1}, "--(A&B)", ok},
      {{"A&B"}, "DN", {1}, "--A&B", ok},
      {{"A&B"}, "DN", {1}, "A&--B", ok},
      {{"A&B"}, "DN", {1}, "-A&B", mis},
      {{"A&B"}, "IDEM", {1}, "A", mis},  // P must bind equal conjuncts
      {{"A&A"}, "IDEM", {1}, "A", ok},
      {{"C>(A&A)"}, "IDEM", {1}, "C>A", ok},
      {{"-(A&B)"}, "DEM", {1}, "-Av-B", ok},
      {{"C&-(AvB)"}, "DEM", {1}, "C&(-A&-B)", ok},
      {{"A>B"}, "IMPL", {1}, "-AvB", ok},
      {{"A>B"}, "TRANS", {1}, "-B>-A", ok},
      {{"(A&B)>C"}, "EXP", {1}, "A>(B>C)", ok},
      {{"A&(BvC)"}, "DIST", {1}, "(A&B)v(A&C)", ok},
      {{"Av(B&C)"}, "ASSOC", {1}, "Av(B&C)", mis},
      {{"Av(BvC)"}, "ASSOC", {1}, "(AvB)vC", ok},
      {{"A<B"}, "EQUIV", {1}, "(A>B)&(B>A)", ok},
      {{"A<B"}, "EQUIV", {1}, "(A&B)v(-A&-B)", ok},
      {{"-(Vx)Fx"}, "QN", {1}, "(]x)-Fx", ok},
      {{"(]x)-Fx"}, "QN", {1}, "-(Vx)Fx", ok},
      {{"A&-(]y)Gy"}, "QN", {1}, "A&(Vy)-Gy", ok},
      {{"(Vx)(Fx>--Gx)"}, "DN", {1}, "(Vx)(Fx>Gx)", ok},
  });
}

// A range is cited as its first line and its negated last line, so {1, -2} is the subderivation
// 1-2. Scopes gain two digits for each open assumption.
TEST_F(MatchTest, RulesWithSubderivations) {
  const std::vector<Line> conditional = {
      {"A", "0001", "A"},
      {"A&A", "0001", "1 1 &I"},
  };
  makeproof(conditional);
  typed("A>(A&A)", ">I", {1, -2});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(inputscope(), "00");

  // A mismatch after the line was moved out puts it back.
  makeproof(conditional);
  typed("(A&A)>A", ">I", {1, -2});
  EXPECT_EQ(check(), mis);
  EXPECT_EQ(inputscope(), "0001");
  EXPECT_TRUE(input.dischargemode.empty());

  const std::vector<Line> cases = {
      {"AvB"},
      {"A", "0002", "A"},
      {"C", "0002", "x"},
      {"B", "0004", "A"},
      {"C", "0004", "x"},
  };
  // The disjunction and the two ranges are accepted in these three orders. The proof is rebuilt
  // for each because a success leaves the typed line at scope 00.
  for (const std::vector<int>& cited :
       {std::vector<int>{1, 2, -3, 4, -5}, std::vector<int>{4, -5, 1, 2, -3},
        std::vector<int>{2, -3, 4, -5, 1}}) {
    makeproof(cases);
    typed("C", "vE", cited);
    EXPECT_EQ(check(), ok);
    EXPECT_EQ(inputscope(), "00");
  }
  makeproof(cases);
  typed("A", "vE", {1, 2, -3, 4, -5});
  EXPECT_EQ(check(), mis);
  EXPECT_EQ(inputscope(), "0004");

  const std::vector<Line> biconditional = {
      {"A", "0001", "A"},
      {"B", "0001", "x"},
      {"B", "0003", "A"},
      {"A", "0003", "x"},
  };
  makeproof(biconditional);
  typed("A<B", "<I", {1, -2, 3, -4});
  EXPECT_EQ(check(), ok);
  makeproof(biconditional);
  typed("B<A", "<I", {1, -2, 3, -4});
  EXPECT_EQ(check(), ok);

  const std::vector<Line> reductio = {
      {"-A", "0001", "A"},
      {"B", "0001", "x"},
      {"-B", "0001", "x"},
  };
  makeproof(reductio);
  typed("A", "-E", {1, -3});
  EXPECT_EQ(check(), ok);
  makeproof(reductio);
  typed("--A", "-I", {1, -3});
  EXPECT_EQ(check(), ok);
  makeproof(reductio);
  typed("B", "-E", {1, -3});
  EXPECT_EQ(check(), mis);
}

TEST_F(MatchTest, PremiseTextAndBindings) {
  makeproof({{"P>Q"}, {"P"}});
  typed("Q", ">E", {2, 1});
  EXPECT_EQ(premisetext(), S("P") + S("P>Q"));
  EXPECT_EQ(check(), "");
  EXPECT_EQ(matcher.bindings[1].str(), "P");
  EXPECT_EQ(matcher.bindings[2].str(), "Q");
  // The bindings stay in matcher after check(), so the conclusion pattern can be written out again
  // from them.
  EXPECT_EQ(buildconclusion(rules.ruleforms[9].conclusion), "Q");
  // Citation 0 is the goal line.
  typed("Z", "R", {0});
  EXPECT_EQ(premisetext(), S("Z"));
  // The variable after a quantifier sign of the pattern is carried over.
  makeproof({{"(Vy)Fy"}});
  typed("Fa", "VE", {1});
  EXPECT_EQ(check(), "");
  EXPECT_EQ(matcher.quantifiervariable, 'y');
  // The binding keeps the variable: Fy is bound, and the typed Fa is its instance with a for y.
  EXPECT_EQ(matcher.bindings[3].str(), "Fy");
}

}  // namespace
