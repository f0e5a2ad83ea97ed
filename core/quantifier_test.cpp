// The quantifier rules: substitutions read off the sentences, the
// restrictions on the constant, the constant and variable asked for under
// the slash convention, and the prompt on the input line.
#include "core/quantifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testsupport.h"
#include "screen/quantifierprompt.h"

namespace {

using namespace testsupport;

// The empty message, which check() is expected to return when the typed line is accepted.
const std::string ok;
const std::string mis = "Misapplication of rule";
// Expected from VI and ]E, and from checkundischarged directly, when the constant stands in an
// assumption still open at the line.
const std::string undischarged =
    "Your constant is in an undischarged assumption. Edit rule or try again.";
const std::string tryagain =
    "Constants are a-u. Variables are w-z. Edit rule or hit enter to try again";

std::string quoted(const std::string& s) { return "\"" + s + "\""; }
// The sentence b is given as the message prints it: the outer brackets are restored and the
// connectives stand without spaces, so a cited line entered as Fa&Ga appears as "(Fa&Ga)". The
// messages of VE and ]E print theirs with spaces around the connective.
std::string generalized(const std::string& b) {
  return "You have not correctly generalized from " + quoted(b) + ".";
}
// The refusal of VE when the answer names another variable than the quantifier of the cited line,
// which is x wherever this text is expected.
const std::string willnot = "\"y\" will not work. Try \"x\". Edit rule or hit enter to try again";

// A row of the screen as CP437 bytes.
std::string screenrow(int row) {
  // Screen columns count from 1 and string positions from 0, so column n of the row is character n
  // - 1 of the result.
  std::string r;
  for (int col = 1; col <= 80; ++col) r += static_cast<char>(kit::cellat(row, col).ch);
  return r;
}

// The screen row of the input line (the framed proof window starts at row 3).
std::string inputrow() { return screenrow(proof.lines[proof.linecount]->screenrow + 2); }

struct Case {
  std::vector<Line> lines;
  std::string rulename;
  std::vector<int> citations;
  std::string sentence;
  std::string message;
};

class QuantifierTest : public Program {
 protected:

  // Each case gets its own proof, so an accepted or refused line leaves nothing behind for the
  // next case.
  void expectall(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      makeproof(c.lines);
      typed(c.sentence, c.rulename, c.citations);
      EXPECT_EQ(check(), c.message) << c.rulename << " to " << c.sentence;
    }
  }

  // The slash convention with the keys typed at the prompt.
  std::string slash(const std::vector<Line>& lines, const std::string& rulename,
                    const std::vector<int>& citations, const std::string& keys) {
    // The keys are handed over before check() runs, because the prompt reads them during the
    // check. The empty sentence typed below is what selects the slash convention.
    freshprogram(keys);
    makeproof(lines);
    typed("", rulename, citations);
    return check();
  }
};

// The constant is read off the typed sentence: Fa>Gb gives a for x, the conclusion becomes Fa>Ga,
// and the typed sentence fails against it. With Ga>Fa the predicates already differ, so there is
// no substitution to work out and the message names the quantified part. A quantifier behind a
// negation is no premise, since the form must match from the first character.
TEST_F(QuantifierTest, UniversalElimination) {
  const std::vector<Line> all = {{"(Vx)(Fx>Gx)"}};
  expectall({
      {all, "VE", {1}, "Fa>Ga", ok},
      {all, "VE", {1}, "Fb>Gb", ok},
      {all, "VE", {1}, "Fa>Gb", mis},
      {all, "VE", {1}, "Ga>Fa",
       "Your sentence is not a substitution instance of " + quoted("(Fx " + IF + " Gx)") + "."},
      {{{"(Vx)Fx"}}, "VE", {1}, "Ga",
       "Your sentence is not a substitution instance of " + quoted("Fx") + "."},
      {{{"(Vx)(Vy)Fxy"}}, "VE", {1}, "(Vy)Fay", ok},
      {{{"-(Vx)Fx"}}, "VE", {1}, "-Fa", mis},
  });
}

TEST_F(QuantifierTest, UniversalIntroduction) {
  const std::vector<Line> derived = {{"(Vy)Fy"}, {"Fa", "00", "1 VE"}};
  const std::vector<Line> inopen = {{"(Vy)Fy"}, {"Ga", "0002", "A"}, {"Fa", "0002", "1 VE"}};
  const std::vector<Line> closed = {
      {"(Vy)Fy"}, {"Ga", "0002", "A"}, {"Ga", "0002", "2 R"}, {"Fa", "00", "1 VE"}};
  expectall({
      {derived, "VI", {2}, "(Vx)Fx", ok},
      {derived, "VI", {2}, "(Vz)Fz", ok},
      {derived, "VI", {2}, "(Vx)Gx", generalized("Fa")},
      // A sentence without a quantifier is compared whole: it fails as the
      // conclusion, or on its constant when that is in an open assumption.
      {derived, "VI", {2}, "Fa", mis},
      {derived, "VI", {2}, "-Fa", mis},
      {{{"Fa"}}, "VI", {1}, "Fa", undischarged},
      {derived, "VI", {2}, "(Fa&Ga)", generalized("Fa")},
      {{{"Fa"}}, "VI", {1}, "(Vx)Fx", undischarged},  // a primary assumption is always open
      {inopen, "VI", {3}, "(Vx)Fx", undischarged},
      {closed, "VI", {4}, "(Vx)Fx", ok},
      {{{"(Vy)(Fy&Gy)"}, {"Fa&Ga", "00", "1 VE"}}, "VI", {2}, "(Vx)(Fx&Ga)", mis},
  });
}

// Unlike VI, this rule may leave some occurrences of the constant standing, so Fa&Ga yields three
// different generalisations. Putting a back for x must still give the cited line: (]x)(Fx&Gb)
// gives Fa&Gb and is refused.
TEST_F(QuantifierTest, ExistentialIntroductionGeneralisesTheOccurrencesTyped) {
  const std::vector<Line> instance = {{"Fa&Ga"}};
  expectall({
      {instance, "]I", {1}, "(]x)(Fx&Ga)", ok},
      {instance, "]I", {1}, "(]x)(Fx&Gx)", ok},
      {instance, "]I", {1}, "(]x)(Fa&Gx)", ok},
      {instance, "]I", {1}, "(]x)(Fx&Gb)", mis},
      {instance, "]I", {1}, "(]x)(Hx&Ga)",
       generalized("(Fa&Ga)")},
      {{{"Fa"}}, "]I", {1}, "Fa", mis},
  });
}

TEST_F(QuantifierTest, ExistentialElimination) {
  auto proof = [](const std::string& existential, const std::string& assumption,
                  const std::string& last) {
    return std::vector<Line>{{existential}, {assumption, "0002", "A"}, {last, "0002", "x"}};
  };
  // The first two cases cite the existential before and after the subderivation, which are two
  // separate forms of the rule. In the others b is read off the assumption: with Fb&Gc the
  // instance should have been Fb&Gb. The constant b may then stand neither in the existential nor
  // in the last line of the subderivation.
  expectall({
      {proof("(]x)Fx", "Fb", "C"), "]E", {1, 2, -3}, "C", ok},
      {proof("(]x)Fx", "Fb", "C"), "]E", {2, -3, 1}, "C", ok},
      {proof("(]x)Fx", "Fb", "C"), "]E", {1, 2, -3}, "D", mis},
      {proof("(]x)Fx", "Gb", "C"), "]E", {1, 2, -3}, "C",
       "The auxiliary assumption is not a substitution instance of " + quoted("Fx") + "."},
      {proof("(]x)(Fx&Gx)", "Fb&Gc", "C"), "]E", {1, 2, -3}, "C",
       "The correct form for the auxiliary assumption would be " + quoted("(Fb & Gb)") + "."},
      {proof("(]x)(Fx&Gb)", "Fb&Gb", "C"), "]E", {1, 2, -3}, "C",
       quoted("b") + " not allowed in the existential. Edit rule or hit enter to try again"},
      {proof("(]x)Fx", "Fb", "Hb"), "]E", {1, 2, -3}, "Hb",
       "Constant " + quoted("b") + " is not allowed in the conclusion of your subderivation."},
  });

  // The subderivation's own assumption has been moved out of; another open
  // assumption with the constant refuses the line, which moves back.
  makeproof({{"Hb"}, {"(]x)Fx"}, {"Fb", "0003", "A"}, {"C", "0003", "x"}});
  typed("C", "]E", {2, 3, -4});
  EXPECT_EQ(check(), undischarged);
  EXPECT_EQ(inputscope(), "0003");
  makeproof({{"(]x)Fx"}, {"Fb", "0002", "A"}, {"C", "0002", "x"}});
  typed("C", "]E", {1, 2, -3});
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(inputscope(), "00");
}

TEST_F(QuantifierTest, TheAnswerToThePrompt) {
  // One answer with the rule it is given to; c and x are compared only when the answer is
  // accepted.
  struct Answer {
    std::string text;
    int rule;
    std::string p;
    std::string message;  // empty when accepted
    char c;
    char x;
  };
  // The variable is looked for after the first constant, so in "ab/x" the b is passed over. VE
  // accepts only its own variable, while VI may take a new one such as z. The answer "b" lacks a
  // variable too, but the constant missing from P is reported first. In the overlap case x is
  // already bound inside P.
  const std::vector<Answer> answers = {
      {"a/x", ruleUnivE, "", "", 'a', 'x'},
      {" A a / x", ruleUnivE, "", "", 'a', 'x'},  // other characters are ignored
      {"ab/x", ruleUnivE, "", "", 'a', 'x'},
      {"", ruleUnivE, "", tryagain, 0, 0},
      {"/x", ruleUnivE, "", tryagain, 0, 0},
      {"a/", ruleUnivE, "", tryagain, 0, 0},
      {"a/y", ruleUnivE, "", willnot, 0, 0},
      {"a/z", ruleUnivI, "Fa", "", 'a', 'z'},
      {"b/x", ruleUnivI, "Fa",
       "Constant \"b\"is not in the sentence. Edit rule or hit enter to try again.", 0, 0},
      {"a/x", ruleExistI, "(Fa&(Vx)Gx)",
       "Bad choice of variable:  overlapping scope. Edit rule or hit enter to try again", 0, 0},
      {"b", ruleExistI, "Fa",
       "Constant \"b\"is not in the sentence. Edit rule or hit enter to try again.", 0, 0},
  };
  for (const Answer& a : answers) {
    MessageStr message, status;
    char c = 0, x = 0;
    const std::string p = S(a.p.empty() ? "A" : a.p);
    const bool accepted = readquantifieranswer(a.text, a.rule, p, 'x', c, x, message, status);
    EXPECT_EQ(accepted, a.message.empty()) << a.text;
    EXPECT_EQ(message.str(), a.message) << a.text;
    if (accepted) {
      EXPECT_EQ(c, a.c) << a.text;
      EXPECT_EQ(x, a.x) << a.text;
      EXPECT_TRUE(status.empty());
    } else {
      EXPECT_EQ(status.str(), "ERROR");
    }
  }
}

TEST_F(QuantifierTest, TheSlashConventionAsksForTheConstantAndTheVariable) {
  const std::vector<Line> all = {{"(Vx)(Fx>Gx)"}};
  EXPECT_EQ(slash(all, "VE", {1}, "a/x{Enter}"), ok);
  EXPECT_EQ(input.sentencepart.str(), S("Fa>Ga"));
  EXPECT_EQ(msg.statusword.str(), "SLASH CONVENTION");
  // The prompt and the answer stand after the typed text on the input line.
  const LineDescriptor* in = proof.lines[proof.linecount];
  // The 23 characters compared below are the 20 of the prompt, its blanks included, and the three
  // of the answer.
  const int col = 1 + in->column + input.inputline.length();
  EXPECT_EQ(inputrow().substr(col - 1, 23), std::string(quantifierprompt) + "a/x");
  // The message rows show the standard prompt again.
  EXPECT_EQ(screenrow(24), std::string(80, ' '));
  EXPECT_EQ(screenrow(25).substr(0, 30), "Enter a sentence, a slash, and");

  // The backspace takes back the c, so the answer read is b/x.
  EXPECT_EQ(slash(all, "VE", {1}, "c{Backspace}b/x{Enter}"), ok);
  EXPECT_EQ(input.sentencepart.str(), S("Fb>Gb"));

  const std::vector<Line> derived = {{"(Vy)Fy"}, {"Fa", "00", "1 VE"}};
  EXPECT_EQ(slash(derived, "VI", {2}, "a/z{Enter}"), ok);
  EXPECT_EQ(input.sentencepart.str(), S("(Vz)Fz"));
  EXPECT_EQ(slash({{"Fa&Ga"}}, "]I", {1}, "a/w{Enter}"), ok);
  EXPECT_EQ(input.sentencepart.str(), S("(]w)(Fw&Gw)"));
  // Existential elimination needs no answer: the last line is the conclusion.
  EXPECT_EQ(slash({{"(]x)Fx"}, {"Fb", "0002", "A"}, {"C", "0002", "x"}}, "]E", {1, 2, -3}, ""), ok);
  EXPECT_EQ(input.sentencepart.str(), "C");
  EXPECT_EQ(inputscope(), "00");
}

TEST_F(QuantifierTest, APromptWithoutRoomOnTheRowIsStillAnswered) {
  freshprogram("a/x{Enter}");
  makeproof({{"(Vx)(Fx>Gx)"}});
  typed("", "VE", {1});
  // The text then ends six columns short of the window's edge: the prompt starts at column 1 + 79
  // - 6 = 74 and has room up to column 79, enough for " Const".
  proof.lines[proof.linecount]->column = 79 - input.inputline.length() - 6;
  const int row = proof.lines[proof.linecount]->screenrow + 2;
  EXPECT_EQ(check(), ok);
  EXPECT_EQ(input.sentencepart.str(), S("Fa>Ga"));
  // The prompt is cut at the edge of the proof window; nothing runs onto the
  // next row.
  EXPECT_EQ(screenrow(row).substr(73, 6), " Const");
  // The search starts at the second character, so column 1 is left out and columns 2 to 80 must be
  // blank.
  EXPECT_EQ(screenrow(row + 1).find_first_not_of(' ', 1), std::string::npos);
}

TEST_F(QuantifierTest, ARefusedAnswerErasesThePromptAndEntersNothing) {
  const std::vector<Line> all = {{"(Vx)(Fx>Gx)"}};
  // Enter alone, Esc and no keys at all must each end as an empty answer.
  for (const std::string& keys : {std::string("{Enter}"), std::string("{Esc}"), std::string("")}) {
    EXPECT_EQ(slash(all, "VE", {1}, keys), tryagain) << keys;
    EXPECT_TRUE(input.sentencepart.empty());
    EXPECT_EQ(inputrow().find("Constant/Variable?"), std::string::npos);
  }
  EXPECT_EQ(slash(all, "VE", {1}, "a/y{Enter}"), willnot);
  EXPECT_EQ(inputrow().find("Constant/Variable?"), std::string::npos);
  // The answer itself is acceptable here; the refusal comes from the later check on the open
  // primary assumption Fa.
  EXPECT_EQ(slash({{"Fa"}}, "VI", {1}, "a/x{Enter}"), undischarged);
  // The refusal moves a discharged line back into its subderivation.
  const std::vector<Line> other = {{"Hb"}, {"(]x)Fx"}, {"Fb", "0003", "A"}, {"C", "0003", "x"}};
  EXPECT_EQ(slash(other, "]E", {2, 3, -4}, ""), undischarged);
  EXPECT_EQ(inputscope(), "0003");
}

TEST_F(QuantifierTest, UndischargedAssumptions) {
  makeproof({{"Fa"}, {"Gb", "0002", "A"}, {"Hc", "000203", "A"}, {"Hc", "000203", "x"},
             {"Gb", "0002", "x"}});
  // Line 6 stands in the subderivation of 2, after that of 3 was closed.
  const std::vector<std::pair<char, bool>> constants = {
      {'a', true}, {'b', true}, {'c', false}, {'d', false}};
  for (const auto& [c, open] : constants) {
    MessageStr status, message;
    checkundischarged(6, c, status, message);
    EXPECT_EQ(status == "ERROR", open) << c;
    if (open) {
      EXPECT_EQ(message.str(), undischarged);
    }
  }
}

}  // namespace
