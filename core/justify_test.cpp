// Justification checking: rule names, citation ranges, subderivations,
// counts, accessibility, contradictions, assumptions and provisional
// discharge, and the order in which the faults are reported.
#include "core/justify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testsupport.h"

namespace {

using namespace testsupport;

const std::string ok;
const std::string range3 = "Lines cited must be between 1 and 3";
const std::string nosub =
    "For that rule you need to cite a subderivation, using a hyphen: <i> - <j>.";
const std::string unwanted =
    "You seem to have cited a subderivation for a rule that does not require one.";
const std::string subcount =
    "You have not cited the required number of subderivations for that rule.";
const std::string onemore = "You need to cite at least one more sentence as well.";
const std::string toomany = "You have cited too many sentences for that rule.";
const std::string improper = "You have not cited a proper subderivation.";
const std::string hyphens = "More numbers or fewer hyphens needed";
const std::string firstfirst =
    "You must cite the first line of the subderivation first, and last line second.";
const std::string notaux = "A subderivation must begin with an auxiliary assumption.";
const std::string primary = "A subderivation cannot begin with a primary assumption.";
const std::string contradiction =
    "I do not find a CONTRADICTION in the subderivation you have cited.";
const std::string slashna = "The slash convention is not available for that rule.";
const std::string hint = "Use \"P\" for primary assumptions and \"A\" for auxiliary assumptions.";
const std::string plusonly = "This rule is in SD+ or PD+.  Use the PLUS command.";

struct Case {
  std::string sentence;
  std::string rulename;
  std::vector<int> citations;
  std::string message;
};

class JustifyTest : public Program {
 protected:

  // Runs the justification check alone on each case over a fresh copy of
  // the proof.
  void expectall(const std::vector<Line>& lines, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      makeproof(lines);
      typed(c.sentence, c.rulename, c.citations);
      checkjustification();
      const std::string got = failed() ? msg.message.str() : std::string();
      EXPECT_EQ(got, c.message) << c.rulename << " citing " << c.citations.size() << " numbers";
      if (!failed()) {
        EXPECT_TRUE(msg.statusword.empty());
      }
    }
  }
};

// Three lines at the outermost level; the input line is 4.
const std::vector<Line> flat = {{"A&B"}, {"A>C"}, {"A", "00", "1 &E"}};

TEST_F(JustifyTest, RuleNamesAndRuleSets) {
  expectall(flat, {
      {"A", "XYZ", {1}, "I do not find a legal rule name in what you have typed."},
      {"A", "ASSUMPTION", {}, hint},
      {"A", "ASS", {}, hint},
      {"A", "&E", {1}, ok},
      {"B", "&ER", {1}, ok},
  });
  // ASSOC is a rule and gets no hint.
  makeproof(flat);
  typed("(B&A)", "ASSOC", {1});
  checkjustification();
  EXPECT_FALSE(failed()) << msg.message.str();
  EXPECT_EQ(input.rulenumber, ruleASSOC);
  // The tokenizer's "SLASH FOUND" is cleared by a check that passes.
  EXPECT_TRUE(msg.statusword.empty());
}

TEST_F(JustifyTest, PlusRulesAreRefusedBeforeAnyCitationIsExamined) {
  proof.ruleset = "";
  makeproof(flat);
  typed("C", "MT", {9, -2});
  checkjustification();
  EXPECT_EQ(msg.message.str(), plusonly);
  makeproof(flat);
  typed("A", "&E", {1});
  checkjustification();
  EXPECT_FALSE(failed());
}

TEST_F(JustifyTest, CitedNumbersMustBeEarlierLines) {
  expectall(flat, {
      {"A", "R", {4}, range3},
      {"A", "R", {0}, range3},
      {"A", "R", {97}, range3},  // a template letter
      {"A", "&I", {1, 5}, range3},
      {"A", "&I", {1, -4}, range3},
      {"A", "R", {3}, ok},
  });
}

TEST_F(JustifyTest, CountsOfSentencesAndSubderivations) {
  // Rules that need citations refuse a line that cites nothing.
  expectall(flat, {
      {"A", "R", {}, onemore},
      {"A&B", "&I", {}, onemore},
      {"A>A", ">I", {}, nosub},
      {"A", "&I", {1, 2, 3}, toomany},
      {"A", "R", {1, 2}, toomany},
      {"C", ">E", {2}, onemore},
      {"A", "R", {1, 2, 3, 1, 2}, toomany},
  });
}

// A disjunction and two sibling subderivations; the input line 6 still
// stands in the second.
const std::vector<Line> cases = {
    {"AvB"},
    {"A", "0002", "A"},
    {"C", "0002", "1 R"},
    {"B", "0004", "A"},
    {"C", "0004", "1 R"},
};

TEST_F(JustifyTest, CitedSubderivationsMustBeWholeAndBeginWithAnAuxiliaryAssumption) {
  expectall(cases, {
      {"A>C", ">I", {2, -3}, ok},
      {"A>C", ">I", {3, -2}, firstfirst},
      {"A>C", ">I", {1, -3}, primary},
      {"C>C", ">I", {3, -5}, notaux},
      {"A>C", ">I", {2, -4}, improper},  // 4 stands in another subderivation
      {"A>A", ">I", {2, -2}, improper},  // line 3 carries it on
      {"A", "R", {-3}, hyphens},
      {"A>C", ">I", {2, -3, -5}, hyphens},
      {"A&C", "&I", {2, -3}, unwanted},
      {"C", "vE", {1, 2, -3}, subcount},
      {"C", "vE", {2, -3, 4, -5}, onemore},
      {"A>C", ">I", {1, 2, -3}, toomany},
      {"C", "vE", {1, 2, -3, 4, -5}, ok},
  });
}

TEST_F(JustifyTest, AccessibilityOfLinesAndSubderivations) {
  expectall(cases, {
      {"C", "R", {3}, "Line 3 is not accessible."},
      {"C", "R", {5}, ok},
      {"AvB", "R", {1}, ok},
  });
  // A subderivation closed inside another one that is closed too.
  const std::vector<Line> nested = {
      {"A", "0001", "A"},
      {"B", "000102", "A"},
      {"B", "000102", "2 R"},
      {"B>B", "0001", "2-3 >I"},
      {"A>(B>B)", "00", "1-4 >I"},
  };
  expectall(nested, {
      {"B>B", ">I", {2, -3}, "Subderivation 2-3 is not accessible."},
      {"A>(B>B)", ">I", {1, -4}, ok},
      {"B", "R", {3}, "Line 3 is not accessible."},
  });
}

TEST_F(JustifyTest, CitingTheOpenSubderivationMovesTheLineOut) {
  makeproof(cases);
  typed("C", "vE", {1, 2, -3, 4, -5});
  checkjustification();
  EXPECT_FALSE(failed());
  EXPECT_EQ(input.dischargemode.str(), "PROVISIONAL DISCHARGE");
  EXPECT_EQ(inputscope(), "00");

  // Already outside (after a discharge command): nothing is moved.
  const std::string outside = "00";
  makeproof(cases, "Z", &outside);
  typed("C", "vE", {1, 2, -3, 4, -5});
  checkjustification();
  EXPECT_FALSE(failed());
  EXPECT_TRUE(input.dischargemode.empty());
  EXPECT_EQ(inputscope(), "00");
}

TEST_F(JustifyTest, ARefusalAfterTheDischargeRestoresTheScope) {
  // Line 5 stands inside the subderivation being closed: judged from the
  // level at which the line would be entered it is not accessible, wherever
  // it stands among the citations.
  for (const std::vector<int>& cited :
       {std::vector<int>{5, 2, -3, 4, -5}, std::vector<int>{2, -3, 4, -5, 5}}) {
    makeproof(cases);
    typed("C", "vE", cited);
    checkjustification();
    EXPECT_EQ(msg.message.str(), "Line 5 is not accessible.");
    EXPECT_EQ(inputscope(), "0004");
    EXPECT_TRUE(input.dischargemode.empty());
  }
}

TEST_F(JustifyTest, ARefusalAfterTheDischargeRestoresTheScopeTheLineHad) {
  // Line 2's subderivation was closed by a discharge command, so the input
  // line 3 stands in line 1's. Citing 1-1 moves it out to the outermost
  // level; the mismatch puts it back where it stood, not into the closed
  // subderivation of the line above it.
  const std::string afterdischarge = "0001";
  makeproof({{"A", "0001", "A"}, {"B", "000102", "A"}}, "Z", &afterdischarge);
  typed("B>A", ">I", {1, -1});
  checkjustification();
  ASSERT_FALSE(failed());
  EXPECT_EQ(inputscope(), "00");
  checkrule();
  EXPECT_EQ(msg.message.str(), "Misapplication of rule");
  EXPECT_EQ(inputscope(), "0001");
}

// The negation rules: line 4 contradicts line 5 inside 3-5.
const std::vector<Line> reductio = {
    {"A>B"},
    {"-B"},
    {"A", "0003", "A"},
    {"B", "0003", "1 3 >E"},
    {"-B", "0003", "2 R"},
};

TEST_F(JustifyTest, NegationRulesNeedAContradiction) {
  makeproof(reductio);
  typed("-A", "-I", {3, -5});
  checkjustification();
  EXPECT_FALSE(failed());
  EXPECT_EQ(inputscope(), "00");

  // Line 4 contradicts neither -C nor the assumption that opens 3-4.
  std::vector<Line> noreductio = reductio;
  noreductio[4].sentence = "-C";
  makeproof(noreductio);
  typed("-A", "-I", {3, -5});
  checkjustification();
  EXPECT_EQ(msg.message.str(), contradiction);
  EXPECT_EQ(inputscope(), "0003") << "the discharge is undone";
  EXPECT_TRUE(input.dischargemode.empty());
  noreductio.pop_back();
  noreductio[3].sentence = "-A";
  makeproof(noreductio);
  typed("-A", "-I", {3, -4});
  checkjustification();
  EXPECT_EQ(msg.message.str(), contradiction) << "the lines between 3 and 4 hold none";

  // The contradicting line must stand at the level of the last line.
  const std::vector<Line> deeper = {
      {"A", "0001", "A"},
      {"C", "000102", "A"},
      {"-A", "000102", "x"},
      {"A", "0001", "1 R"},
  };
  makeproof(deeper);
  typed("A", "-E", {1, -4});
  checkjustification();
  EXPECT_EQ(msg.message.str(), contradiction);
  EXPECT_EQ(inputscope(), "0001");

  // Either way round: a line whose negation is the last, or the negation of
  // the last.
  const std::vector<Line> other = {
      {"-A", "0001", "A"},
      {"-B", "0001", "x"},
      {"B", "0001", "x"},
  };
  makeproof(other);
  typed("A", "-E", {1, -3});
  checkjustification();
  EXPECT_FALSE(failed()) << msg.message.str();
}

TEST_F(JustifyTest, PrimaryAssumptionsAndTheSlashConvention) {
  const std::vector<Line> afterauxiliary = {{"A"}, {"B", "0002", "A"}};
  expectall(afterauxiliary, {
      {"C", "P", {}, "Sorry, it is Too Late for a primary assumption."},
      {"C", "A", {}, ok},
      {"", "A", {}, slashna},
      {"", "vI", {2}, slashna},
      {"BvC", "vI", {2}, ok},
  });
  expectall(flat, {
      {"D", "P", {}, "Sorry, it is Too Late for a primary assumption."},  // 3 is no assumption
      {"", "P", {}, "Sorry, it is Too Late for a primary assumption."},
  });
  const std::vector<Line> primaries = {{"A"}, {"B"}};
  expectall(primaries, {
      {"C", "P", {}, ok},
      {"", "P", {}, slashna},
      {"Z", "P", {}, "You cannot enter a PRIMARY assumption identical to the goal sentence!"},
  });
  // Line 1 may always be a primary assumption, but not the goal itself.
  expectall({}, {
      {"A", "P", {}, ok},
      {"Z", "P", {}, "You cannot enter a PRIMARY assumption identical to the goal sentence!"},
  });
}

TEST_F(JustifyTest, TheFirstFaultInTheOrderOfTheChecksDecides) {
  expectall(cases, {
      // A number out of range before a reversed range.
      {"A>C", ">I", {3, -2, 9}, "Lines cited must be between 1 and 5"},
      // A reversed range before the counts.
      {"A&C", "&I", {3, -2}, firstfirst},
      // Counts before accessibility.
      {"C", "R", {3, 1}, toomany},
      // Accessibility before the contradiction.
      {"-A", "-I", {2, -3, 9}, "Lines cited must be between 1 and 5"},
      {"-C", "-I", {3}, nosub},
  });
  // The rule set before an unknown line; the name before everything.
  proof.ruleset = "";
  expectall(cases, {
      {"C", "DS", {99}, plusonly},
      {"C", "XX", {99}, "I do not find a legal rule name in what you have typed."},
  });
}

TEST_F(JustifyTest, TemplateLettersAndTooManyCitationsAreReadSafely) {
  makeproof(flat);
  typed("A", "R", {97});
  checkjustification();
  EXPECT_EQ(msg.message.str(), range3);
  // More citations than the five slots hold are never read past the slots.
  makeproof(flat);
  typed("A", "R", {1, 1, 1, 1, 1});
  input.citationcount = 9;
  checkjustification();
  EXPECT_EQ(msg.message.str(), toomany);
}

// Nineteen nested auxiliary assumptions fill the 40 characters of a scope.
TEST_F(JustifyTest, ScopesNineteenLevelsDeep) {
  std::string scope;
  const std::vector<Line> deep = nestedassumptions(19, scope);
  ASSERT_EQ(scope.size(), 40u);
  makeproof(deep);
  typed("S>S", ">I", {19, -19});
  checkjustification();
  EXPECT_FALSE(failed()) << msg.message.str();
  EXPECT_EQ(inputscope(), scope.substr(0, 38));
  EXPECT_EQ(input.dischargemode.str(), "PROVISIONAL DISCHARGE");

  makeproof(deep);
  typed("A", "R", {1});
  checkjustification();
  EXPECT_FALSE(failed()) << msg.message.str();

  makeproof(deep);
  typed("A>S", ">I", {1, -19});
  checkjustification();
  EXPECT_EQ(msg.message.str(), improper);
  EXPECT_EQ(inputscope(), scope);
}

TEST_F(JustifyTest, TheArgumentFormPassesThePiecesThrough) {
  makeproof(flat);
  typed("", "", {1});
  MessageStr message, status = "SLASH FOUND", mode = "x";
  std::int16_t number = 0;
  checkjustification(message, status, mode, rule("&E"), S("A"), number);
  EXPECT_TRUE(status.empty()) << message.str();
  EXPECT_TRUE(mode.empty());
  EXPECT_EQ(number, ruleAndE);
}

}  // namespace
