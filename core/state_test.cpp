// The proof state: entering a line (justification text, cited numbers,
// scope), and the list surgery of the goal line, of a primary assumption
// moved above its bar line and of one taken back out of the proof.
#include "core/state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/settings.h"
#include "tests/testsupport.h"
#include "core/rules.h"
#include "screen/display.h"

namespace {

using namespace testsupport;

class State : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    settings.sounding = 0;
  }
};

// Looks the number up by name, so the tables below need no rule numbers. An unknown name records a
// failure and gives 0, and the test goes on.
int rulenumber(const std::string& name) {
  for (int k = 1; k <= numberofrules; ++k)
    if (rules.rulenames[k] == name) return k;
  ADD_FAILURE() << "no rule " << name;
  return 0;
}

// A list of fresh descriptors of the given kinds, linked in order, on rows
// 1, 2, ...
std::vector<LineDescriptor*> makelist(const std::vector<LineKind>& kinds) {
  std::vector<LineDescriptor*> list;
  for (LineKind k : kinds) {
    LineDescriptor* d = allocdescriptor();
    d->kind = k;
    // The size is taken before the push, so the first descriptor gets row 1.
    d->screenrow = static_cast<std::int16_t>(list.size() + 1);
    if (!list.empty()) {
      list.back()->next = d;
      d->prev = list.back();
    }
    list.push_back(d);
  }
  return list;
}

// The list from its first descriptor, checked for consistent back links.
std::vector<LineDescriptor*> walk(LineDescriptor* first) {
  std::vector<LineDescriptor*> out;
  for (LineDescriptor* d = first; d; d = d->next) {
    // The first descriptor must have no predecessor, so a walk has to start at the true head of
    // the list.
    EXPECT_EQ(d->prev, out.empty() ? nullptr : out.back());
    out.push_back(d);
  }
  return out;
}

TEST_F(State, EnteredLineGetsItsJustificationCitationsAndScope) {
  const struct {
    std::string rule;
    std::vector<int> citations;
    // The number of the line being entered, which an auxiliary assumption appends to its scope.
    int linecount;
    // The scope the descriptor has beforehand. Rules from 3 on keep it, "A" extends it and "P"
    // replaces it with the outermost one.
    std::string inherited;
    std::string justification;  // the rule name follows unless "Assumption"
    std::string scope;
  } cases[] = {
      {"A", {}, 1, "00", "Assumption", "0001"},
      {"A", {}, 12, "0003", "Assumption", "000312"},
      {"A", {}, 5, "00", "Assumption", "0005"},
      {"P", {}, 3, "0001", "Assumption", "00"},
      {"&I", {1, 2}, 4, "0003", "1 2 ", "0003"},
      {">I", {3, -5}, 6, "00", "3-5 ", "00"},
      {"R", {1, 2, -4}, 7, "0001", "1 2-4 ", "0001"},
      {"&I", {1, 2, -4, 6, -8}, 9, "00", "1 2-4 6-8 ", "00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule + " entered as line " + std::to_string(c.linecount));
    resetall();
    settings.sounding = 0;
    // A single descriptor has no bar above it, so the "P" row tests the scope without setting off
    // pushprimary.
    LineDescriptor* d = makelist({LineKind::input})[0];
    d->scope = c.inherited;
    d->cited[5] = 9;  // left over from an earlier use of the descriptor
    proof.linecount = static_cast<std::int16_t>(c.linecount);
    proof.lines[c.linecount] = d;
    input.sentencepart = "(P&Q)";
    input.rulenumber = static_cast<std::int16_t>(rulenumber(c.rule));
    input.citationcount = static_cast<std::int16_t>(c.citations.size());
    for (std::size_t i = 0; i < c.citations.size(); ++i)
      input.citations[i + 1] = static_cast<std::int16_t>(c.citations[i]);
    enterline(proofrows);
    EXPECT_EQ(d->sentence.str(), "(P&Q)");
    EXPECT_FALSE(d->hasdisplay);
    EXPECT_EQ(d->rule, input.rulenumber);
    std::string expected = c.justification;
    if (expected != "Assumption") expected += rules.rulenames[input.rulenumber].str();
    EXPECT_EQ(d->justification.str(), expected);
    EXPECT_EQ(d->scope.str(), c.scope);
    // Rules 1 and 2 are the assumptions; for them even the leftover 9 in cited[5] must be gone.
    const bool cites = input.rulenumber >= 3;
    for (int i = 1; i <= 5; ++i) {
      // Slots beyond the citation count must be 0, and the end of a range is stored without its
      // sign.
      int want = cites && i <= input.citationcount ? std::abs(input.citations[i]) : 0;
      EXPECT_EQ(d->cited[i], want) << "cited[" << i << "]";
    }
  }
}

TEST_F(State, GoalLineStandsAtTheFootOrBelowItsPredecessor) {
  // Without a predecessor the goal line takes the last row of the window.
  addgoaldescriptor(nullptr, "P", proofrows);
  ASSERT_NE(proof.goalline, nullptr);
  EXPECT_EQ(proof.goalline->kind, LineKind::goal);
  EXPECT_EQ(proof.goalline->label.str(), "??");
  EXPECT_EQ(proof.goalline->screenrow, proofrows);
  EXPECT_TRUE(diagnostics().empty());

  // A second goal line for the same problem reuses the first.
  std::vector<LineDescriptor*> list = makelist({LineKind::input, LineKind::input});
  // Puts the predecessor three rows below the foot, so that the row after it, proofrows + 4, wins
  // over the foot.
  list[1]->screenrow = static_cast<std::int16_t>(proofrows + 3);
  LineDescriptor* first = proof.goalline;
  addgoaldescriptor(list[1], "Q", proofrows);
  EXPECT_EQ(proof.goalline, first);
  EXPECT_EQ(first->sentence.str(), "Q");
  EXPECT_EQ(list[1]->next, first);
  EXPECT_EQ(first->prev, list[1]);
  EXPECT_EQ(first->screenrow, proofrows + 4);
  EXPECT_EQ(takediagnostics(),
            std::vector<std::string>{"Utils.addgoaldescriptor called for a problem with a goalline"});
}

TEST_F(State, PrimaryAssumptionTypedBelowTheBarMovesAboveIt) {
  // 1, bar, new primary D, goal.
  std::vector<LineDescriptor*> l = makelist({LineKind::numbered, LineKind::bar, LineKind::input, LineKind::goal});
  proof.lines[1] = l[0];
  proof.lines[2] = l[2];
  proof.linecount = 2;
  input.sentencepart = "Q";
  input.rulenumber = 1;
  enterline(proofrows);
  EXPECT_EQ(walk(l[0]), (std::vector<LineDescriptor*>{l[0], l[2], l[1], l[3]}));
  // The assumption takes over row 2 from the bar, which moves down to row 3; the goal line is not
  // touched.
  EXPECT_EQ(l[2]->screenrow, 2);
  EXPECT_EQ(l[1]->screenrow, 3);
  EXPECT_TRUE(diagnostics().empty());

  // A line without a bar line above it cannot be pushed.
  pushprimary(l[0]);
  EXPECT_EQ(takediagnostics(),
            std::vector<std::string>{"Utils.pushprimary called with disrupted line descriptors."});
}

TEST_F(State, PrimaryAssumptionEqualToTheGoalBecomesTheInputLineAgain) {
  // 1, 2 (the goal), bar, input line 3, goal line.
  std::vector<LineDescriptor*> l = makelist({LineKind::numbered, LineKind::numbered, LineKind::bar, LineKind::input, LineKind::goal});
  proof.lines[1] = l[0];
  proof.lines[2] = l[1];
  proof.lines[3] = l[3];
  proof.linecount = 3;
  // The input line l[3] is freed by this call, so from here on its pointer must not be followed.
  unenterprimary(l[1]);
  EXPECT_EQ(proof.linecount, 2);
  EXPECT_EQ(proof.lines[2], l[1]);
  EXPECT_EQ(proof.lines[3], nullptr);
  // The bar now stands above the assumption, which has taken the place of the freed input line
  // ahead of the goal line.
  EXPECT_EQ(walk(l[0]), (std::vector<LineDescriptor*>{l[0], l[2], l[1], l[4]}));
  EXPECT_EQ(l[2]->screenrow, 2);
  EXPECT_EQ(l[1]->screenrow, 3);

  // The only primary assumption: its bar line leaves with the input line.
  resetall();
  l = makelist({LineKind::numbered, LineKind::bar, LineKind::input, LineKind::goal});
  proof.lines[1] = l[0];
  proof.lines[2] = l[2];
  proof.linecount = 2;
  // A row other than 1, to show that the call sets the row itself when no line is left above.
  l[0]->screenrow = 4;
  // Frees both the bar and the input line; l[1] and l[2] are dangling afterwards.
  unenterprimary(l[0]);
  EXPECT_EQ(proof.linecount, 1);
  EXPECT_EQ(proof.lines[1], l[0]);
  EXPECT_EQ(proof.lines[2], nullptr);
  EXPECT_EQ(walk(l[0]), (std::vector<LineDescriptor*>{l[0], l[3]}));
  EXPECT_EQ(l[0]->screenrow, 1);

  // Without a bar line below it nothing changes.
  resetall();
  l = makelist({LineKind::numbered, LineKind::input, LineKind::goal});
  proof.lines[1] = l[0];
  proof.lines[2] = l[1];
  proof.linecount = 2;
  // The next descriptor is the input line, not a bar, so the call returns before it changes the
  // count or a link.
  unenterprimary(l[0]);
  EXPECT_EQ(proof.linecount, 2);
  EXPECT_EQ(walk(l[0]), l);
}

TEST_F(State, LineHelpers) {
  std::vector<LineDescriptor*> l = makelist({LineKind::numbered, LineKind::bar, LineKind::spacer, LineKind::input, LineKind::templated, LineKind::goal});
  l[0]->linenumber = 7;
  l[4]->label = "c";
  l[5]->label = "??";
  // numberof compares with proof.goalline, not with the kind, so the goal line must be registered
  // for its label to be ignored.
  proof.goalline = l[5];
  EXPECT_EQ(numberof(nullptr), 0);
  EXPECT_EQ(numberof(l[0]), 7);
  EXPECT_EQ(numberof(l[4]), 'c');
  EXPECT_EQ(numberof(l[5]), 0);
  EXPECT_EQ(numberof(l[1]), 0);
  EXPECT_EQ(previousnumber(l[3]), 7);
  // The search begins at the given descriptor itself, so a numbered line answers with its own
  // number.
  EXPECT_EQ(previousnumber(l[0]), 7);
  // Now every descriptor from l[3] back is of a kind that is skipped; the walk runs off the list
  // and gives 0.
  l[0]->kind = LineKind::input;
  EXPECT_EQ(previousnumber(l[3]), 0);

  // Besides true siblings: different parents, equal paths, a level nested in the other, and the
  // outermost level against itself.
  const struct {
    const char* a;
    const char* b;
    bool siblings;
  } scopes[] = {
      {"0001", "0003", true},  {"000104", "000106", true}, {"000104", "000204", false},
      {"0001", "0001", false}, {"0001", "000103", false},  {"00", "00", false},
  };
  for (const auto& s : scopes) {
    l[0]->scope = s.a;
    l[3]->scope = s.b;
    EXPECT_EQ(siblingscopes(l[0], l[3]), s.siblings) << s.a << " " << s.b;
  }
  EXPECT_FALSE(siblingscopes(l[0], nullptr));
}

}  // namespace

namespace {

// The replay mode hands each diagnostic to standard error as it arrives; the
// sink keeps it all the same.
TEST_F(State, DiagnosticsEchoedToAStream) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  echodiagnostics(f);
  diagnose("Utils.example called with nothing");
  // The sink keeps the bare stream pointer, so the echo has to be turned off before the file is
  // closed.
  echodiagnostics(nullptr);
  diagnose("Utils.example kept only");
  // A stream that was written to must be repositioned before it is read.
  std::rewind(f);
  char line[200] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "kelvor3: internal fault: Utils.example called with nothing\n");
  // No second line may be in the file, since the later diagnostic came after the echo was turned
  // off.
  EXPECT_EQ(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_EQ(takediagnostics(), (std::vector<std::string>{"Utils.example called with nothing",
                                                         "Utils.example kept only"}));
}

}  // namespace
