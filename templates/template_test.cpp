// Goal analysis: the limits of one problem's letters, names and constants,
// the replacement list, and the choices of constants and variables. Whole
// sessions (templates drawn, replaced, joined, matched) are the replays
// tests/replay/templates_*.keys.
#include <gtest/gtest.h>

#include <string>

#include "templates/template.h"
#include "tests/testsupport.h"

using namespace testsupport;

namespace {

// What the main cycle does with a line typed on the line the cursor stands
// on (the goal line or a template line).
void typeon(LineDescriptor* line, const std::string& text) {
  proof.currentline = line;
  input.inputline = text;
  msg.statusword.clear();
  processinput();
}

// Template lines lettered a .. z.
int templatelines() {
  int n = 0;
  for (int c = 'a'; c <= 'z'; ++c)
    if (proof.lines[c]) ++n;
  return n;
}

class Templates : public Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    settings.autoassuming = 0;
    settings.autojoining = 0;
  }
};

}  // namespace

TEST_F(Templates, DisplayNamesRunOnAcrossAnalyses) {
  makeproof({}, "F&G");
  typeon(proof.goalline, "/&I");
  ASSERT_NE(proof.lines['a'], nullptr);
  typeon(proof.lines['a'], "/&E");
  typeon(proof.lines['b'], "/&E");
  EXPECT_EQ(proof.lines['c']->displaytext, "F & " + LM + "A" + RM);
  EXPECT_EQ(proof.lines['d']->displaytext, "G & " + LM + "B" + RM);
}

// A request that would need a 27th letter or a name past Z is refused, and
// the proof is as it was.
TEST_F(Templates, LettersAndNamesRunOutWithoutAChange) {
  struct Case {
    char lastletter;
    char lastname;
    const char* goal;
    const char* request;
    const char* message;
  };
  const Case cases[] = {
      {'y', 'A' - 1, "F&G", "/&I", "All 26 template letters are used up in this problem."},
      {'a' - 1, 'Z', "F", "/&E", "All metavariable names from A to Z are used up in this problem."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    makeproof({}, c.goal);
    proof.lasttemplateletter = c.lastletter;
    proof.lastmetaname = c.lastname;
    typeon(proof.goalline, c.request);
    EXPECT_EQ(msg.message.str(), c.message);
    EXPECT_EQ(msg.statusword, statuserror);
    EXPECT_EQ(templatelines(), 0);
    EXPECT_TRUE(proof.goalline->justification.empty());
    EXPECT_EQ(proof.lastmetaname, c.lastname);
    EXPECT_EQ(proof.goalline->prev, proof.lines[1]);
  }
}

TEST_F(Templates, OnlyThreeReplacementsOfOneEditAreRecorded) {
  const std::string t = "((" + LM + "A" + RM + "&" + LM + "B" + RM + ")&(" + LM + "C" + RM + "&" +
                        LM + "D" + RM + "))";
  bool ok = true;
  findmismatches(t, "((P & Q) & (R & S))", ok);
  EXPECT_EQ(templates.replacementcount, 3);
  EXPECT_EQ(templates.replacements[3].designation, "C");
  EXPECT_EQ(templates.replacements[3].formula, "R");
  EXPECT_EQ(takediagnostics(),
            std::vector<std::string>{"Template.findmismatches found more than 3 metavariables in a sentence"});
}

TEST_F(Templates, ReplacementFormulasAreChecked) {
  const std::string onewff = "A metavariable must be replaced by one well formed formula.";
  const std::string signs = "To replace a metavariable, scroll to it and press DEL or Backspace.";
  const std::pair<std::string, std::string> cases[] = {
      {"", onewff}, {" ", onewff}, {"F G", onewff}, {"G" + RM, signs}, {"(" + ALL + "Q)Fx", onewff},
  };
  for (const auto& [formula, message] : cases) {
    std::string refusal;
    EXPECT_FALSE(checkreplacement(formula, refusal)) << formula;
    EXPECT_EQ(refusal, message) << formula;
  }
  std::string refusal;
  EXPECT_TRUE(checkreplacement("(F & G) > H", refusal));
  // Over a metavariable with a variable term (the body of a quantified
  // formula) the variable may stand free; elsewhere the formula must be a
  // sentence, and a free variable never excuses a malformed one.
  EXPECT_TRUE(checkreplacement("Fx & Hx", refusal, true));
  EXPECT_FALSE(checkreplacement("Fx & Hx", refusal));
  EXPECT_EQ(refusal, onewff);
  EXPECT_FALSE(checkreplacement("Fx Hx", refusal, true));
  EXPECT_EQ(refusal, onewff);
}

TEST_F(Templates, ConstantsInTheProof) {
  // A constant only in the term of a metavariable is not used.
  makeproof({{"Fb"}}, "Gc");
  proof.goalline->sentence = "G" + LM + "Ad" + RM;
  EXPECT_TRUE(occursinproof('b'));
  EXPECT_FALSE(occursinproof('d'));
  EXPECT_EQ(firstusedconstant(), 'b');
  EXPECT_EQ(peeknewconstant(), 'a');
  EXPECT_EQ(newconstant(), 'a');
  EXPECT_EQ(newconstant(), 'c');
  EXPECT_EQ(peeknewconstant(), 'd');

  // Once "u" is passed no constant is handed out until the next problem,
  // even after the lines using them are gone.
  makeproof({{"Fabcdefghijklmnopqrstu"}});
  EXPECT_EQ(newconstant(), ' ');
  EXPECT_EQ(msg.message.str(), "You have run out of constants!");
  proof.lines[1]->sentence = "P";
  msg = MessageArea();
  EXPECT_EQ(newconstant(), ' ');
  EXPECT_EQ(peeknewconstant(), ' ');
  EXPECT_EQ(msg.statusword, statuserror);
}

TEST_F(Templates, UniversalEliminationNeedsAConstantAndAFreshVariable) {
  const std::pair<std::string, std::string> cases[] = {
      {"(Vx)Fx", "To use that rule, there must be a constant (\"a\"..\"u\") in the given sentence."},
      {"((Vx)Fx&(Vy)Gy)&((Vz)Hz&Ka)", "We need a variable that is NOT found in the sentence."},
  };
  for (const auto& [goal, message] : cases) {
    makeproof({}, goal);
    typeon(proof.goalline, "/" + ALL + "E");
    EXPECT_EQ(msg.message.str(), message) << goal;
    EXPECT_EQ(templatelines(), 0);
  }
  makeproof({}, "Fa>Ga");
  typeon(proof.goalline, "/" + ALL + "E");
  ASSERT_NE(proof.lines['a'], nullptr);
  EXPECT_EQ(proof.lines['a']->sentence, "(" + ALL + "x)(Fx" + IF + "Gx)");
}

TEST_F(Templates, SingleConstantAndFreeVariable) {
  EXPECT_EQ(singleconstant("(Fa&Ga)"), 'a');
  EXPECT_EQ(singleconstant("(Fa&Gb)"), ' ');
  EXPECT_EQ(singlefreevariable("(Fx&(" + ALL + "y)Gy)"), 'x');
  EXPECT_EQ(singlefreevariable("(" + ALL + "x)Fx"), ' ');
  EXPECT_EQ(singlefreevariable("(Fx&Gy)"), ' ');
}
