/*
 * Drives the command dispatcher as a typed line would and checks what it leaves in the messages,
 * the settings, the proof and the screen. A line goes through the tokenizer first, so the tests
 * cover the splitting of words and references along with the command itself. All of this state is
 * global, so the helpers clear the messages before each typed line, and tests that need a problem
 * store a small set and fetch from it. The last tests read the command table directly and check
 * that its codes, menu items and procedures agree.
 */
#include "commands/commanda.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "commands/problems.h"
#include "config/settings.h"
#include "core/state.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "kit/kitstate.h"
#include "kit/run.h"
#include "screen/display.h"
#include "screen/screener.h"

namespace {

using namespace testsupport;

std::string screenrow(int r) { return dumprow(kit::dumpscreen(false), r); }

// A stored set of `count` problems, each the goal P>P with the primary
// assumption P, loaded as built-in set 1.
void storeproblems(int count) {
  resetproblemstore();
  int line = 1;
  for (int k = 1; k <= count; ++k) {
    problemstore.problemstart[k] = static_cast<std::int16_t>(line);
    problemstore.problemtext[line++] = "(P>P)";
    problemstore.problemtext[line++] = "P,Assumption,00";
  }
  // One more start than there are problems marks where the last one ends, as the next start does
  // for the others; with three problems it is 7.
  problemstore.problemstart[count + 1] = static_cast<std::int16_t>(line);
  problemstore.problemcount = static_cast<std::int16_t>(count);
  problemstore.problemset = 1;
  problemstore.setrules = "SD";
}

class Commands : public Screen {
 protected:
  void start(const std::string& keys = "", kit::Adapter adapter = kit::Adapter::vga) {
    freshscreen(keys, adapter);
  }

  // The line typed and finished: split as the main cycle splits it, then
  // dispatched.
  void type(const std::string& text) {
    // Leftovers of the previous command must go first, since the dispatcher expects an empty
    // status word and the tests read an empty one as success.
    resetmessages();
    input.inputline = text;
    splitinput();
    // A fatal assertion returns only from this helper: the command is then not run, but the
    // calling test goes on with its own checks.
    ASSERT_FALSE(failed()) << text;
    docommand();
  }

  void expectrefused(const std::string& text, const std::string& message) {
    type(text);
    EXPECT_EQ(msg.statusword, "ERROR") << text;
    EXPECT_EQ(msg.message, message) << text;
  }

  // Problem 2 of a stored set on the screen: 1 P, bar, input 2.
  void fetchproblem() {
    storeproblems(3);
    type("PRO 2");
    ASSERT_TRUE(msg.statusword.empty());
  }
};

TEST_F(Commands, OnlyTheFirstThreeLettersCountInAnyCase) {
  for (const char* word : {"plus", "PLUS", "Plus", "PLUSSES"}) {
    // Emptied before each spelling; otherwise the PLUS left by the previous word would let a word
    // that did nothing pass.
    proof.ruleset.clear();
    type(word);
    EXPECT_EQ(proof.ruleset, "PLUS") << word;
    EXPECT_TRUE(msg.statusword.empty()) << word;
    EXPECT_EQ(screenrow(24), "Rule sets are now SD+ and PD+.") << word;
  }
  type("minus");
  EXPECT_TRUE(proof.ruleset.empty());
  EXPECT_EQ(screenrow(24), "Rule sets are now SD and PD.");
  // The low four bits of an attribute are the text colour; the mask leaves the background out of
  // the comparison.
  EXPECT_EQ(kit::cellat(24, 1).attr & 0x0F, settings.okmessagecolor);
  // What is written after the message is in the colour that follows messages.
  EXPECT_EQ(kit::textattr() & 0x0F, settings.messbackgroundcolor);
}

TEST_F(Commands, SwitchesSetTheirSettings) {
  struct Case {
    const char* word;
    std::uint8_t Settings::*setting;
    std::uint8_t value;
  };
  // A command that sets two settings has two rows, one for each. JVA, for example, must turn
  // joining off and assuming on.
  const Case cases[] = {
      {"SOY", &Settings::sounding, 1},     {"SON", &Settings::sounding, 0},
      {"PAY", &Settings::pausing, 1},      {"PAN", &Settings::pausing, 0},
      {"JVN", &Settings::autojoining, 0},  {"JVN", &Settings::autoassuming, 0},
      {"JVA", &Settings::autojoining, 0},  {"JVA", &Settings::autoassuming, 1},
      {"JVE", &Settings::autojoining, 1},  {"JVE", &Settings::autoassuming, 1},
  };
  for (const Case& c : cases) {
    // The setting starts at the opposite of the expected value, so a command that changes nothing
    // fails: for an expected 1 it starts at 0.
    settings.*c.setting = c.value ? 0 : 1;
    type(c.word);
    EXPECT_EQ(settings.*c.setting, c.value) << c.word;
    EXPECT_TRUE(msg.statusword.empty()) << c.word;
  }
}

TEST_F(Commands, ReferenceCountsAndMissingLinesAreRefused) {
  fetchproblem();
  // A refusal must leave the proof and the picture untouched. The text of the refusal is only
  // stored in the message, so even the message rows stay as they were.
  const std::string before = kit::dumpscreen(false);
  const std::int16_t linecount = proof.linecount;
  // The DEL and INS rows with a wrong number of references fail the count check before any line is
  // looked up. "DEL 1 - 7" has the right count and is refused only because entry 7 of the line
  // table is empty.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"DEL 5", "You need to specify the first AND last lines you wish to DELETE: <a> - <b>."},
      {"DELETE", "You need to specify the first AND last lines you wish to DELETE: <a> - <b>."},
      {"DEL 1 - 7", "You need to cite two valid line numbers for DELETE to work."},
      {"INS 3 4", "The insert command requires exactly ONE line reference."},
      {"INSERT", "The insert command requires exactly ONE line reference."},
      {"INS 123", "You have referred to a line that does not exist."},
      {"INS 9", "You have referred to a line that does not exist."},
      {"INS 0", "You have referred to a line that does not exist."},
      {"INS c", "You have referred to a line that does not exist."},
  };
  for (const auto& c : cases) expectrefused(c.text, c.message);
  EXPECT_EQ(proof.linecount, linecount);
  EXPECT_EQ(kit::dumpscreen(false), before);
}

TEST_F(Commands, WithoutAProblemThereIsNothingToEdit) {
  // With a line count of 0 there is no input line to look at, and discharging gives the same
  // refusal as for an input line at the outermost level.
  expectrefused("DISCHARGE", "No auxiliary assumptions to discharge");
  expectrefused("INS 1", "You have referred to a line that does not exist.");
  expectrefused("DEL 1 - 1", "You need to cite two valid line numbers for DELETE to work.");
}

TEST_F(Commands, EditingCommandsReachTheProof) {
  fetchproblem();
  // The stored problem: 1 P, bar, input 2.
  ASSERT_EQ(proof.linecount, 2);
  expectrefused("discharge", "No auxiliary assumptions to discharge");
  // A scope is a chain of two-character groups, one for each level. This one puts the input line
  // two levels deep; discharging cuts off the last group, 03, and leaves "0001".
  proof.lines[2]->scope = "000103";
  type("discharge");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(proof.lines[2]->scope, "0001");
  type("insert 1");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(proof.lines[1]->prev->kind, LineKind::spacer);
  type("Delete 1 - 1");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(proof.linecount, 1);
  EXPECT_EQ(proof.lines[1], proof.currentline);
}

TEST_F(Commands, ProblemNumbersOutsideTheSetAreRefused) {
  storeproblems(20);
  expectrefused("PRO 0", "To request a problem type PRO or PRO <n>, where <n> is a positive integer");
  expectrefused("PRO 99", "Sorry, there are only 20 problems in that problem set.");
  // Neither refused number may count as a fetch: no problem is current and the proof is still
  // empty.
  EXPECT_EQ(problemstore.currentproblem, 0);
  EXPECT_EQ(proof.linecount, 0);
  // GET after the last problem leaves that problem on the screen.
  type("PRO 20");
  ASSERT_TRUE(msg.statusword.empty());
  // The goal line's address is kept to show that the refused GET did not build the proof anew,
  // which equal text alone would not prove.
  LineDescriptor* shown = proof.goalline;
  expectrefused("GET", "Sorry, there are only 20 problems in that problem set.");
  EXPECT_EQ(problemstore.currentproblem, 20);
  EXPECT_EQ(proof.goalline, shown);
}

TEST_F(Commands, WithNoSetLoadedThereAreNoProblems) {
  // An empty set is answered with its count of 0, for a bare PRO as well, not with the message on
  // how to write the command.
  expectrefused("GET", "Sorry, there are only 0 problems in that problem set.");
  expectrefused("PRO", "Sorry, there are only 0 problems in that problem set.");
  expectrefused("PRO 1", "Sorry, there are only 0 problems in that problem set.");
}

TEST_F(Commands, GetAndProFetchTheNextOrTheNamedProblem) {
  storeproblems(3);
  type("GET");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(problemstore.currentproblem, 1);
  EXPECT_EQ(problemstore.lastproblem, 1);
  type("PRO 3");
  EXPECT_EQ(problemstore.currentproblem, 3);
  // GET with a number acts like PRO. Going back from 3 to 1 also shows that the next problem is
  // counted from the current one: 2 follows, not 4.
  type("get 1");
  EXPECT_EQ(problemstore.currentproblem, 1);
  problemstore.linesshown = 4;
  type("PRO 1 2");  // more than one number counts as none: the next problem
  EXPECT_EQ(problemstore.currentproblem, 2);
  EXPECT_EQ(problemstore.lastproblem, 2);
  EXPECT_EQ(problemstore.linesshown, 0);
  type("pro");
  EXPECT_EQ(problemstore.currentproblem, 3);
  // The problem is installed: its assumption, an input line and the goal.
  EXPECT_EQ(proof.linecount, 2);
  ASSERT_NE(proof.lines[1], nullptr);
  EXPECT_EQ(proof.lines[1]->sentence, "P");
  EXPECT_NE(proof.goalline, nullptr);
  EXPECT_NE(screenrow(4).find("SD Pro #3"), std::string::npos);
  EXPECT_EQ(screenrow(25), standardprompt);
}

TEST_F(Commands, NewStartsAProblemOfOnesOwn) {
  fetchproblem();
  // Set to a value other than 0 so that the check below proves NEW clears it.
  problemstore.linesshown = 2;
  type("NEW");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(proof.linecount, 0);
  EXPECT_EQ(proof.goalline, nullptr);
  EXPECT_EQ(proof.lines[1], nullptr);
  EXPECT_TRUE(proof.goal.empty());
  EXPECT_EQ(problemstore.currentproblem, 0);
  EXPECT_EQ(problemstore.linesshown, 0);
  EXPECT_EQ(problemstore.hintsshown, 3);
  EXPECT_EQ(proof.cursorcolumn, 10);
  // The last row of the proof window is the goal line's place, so the cursor waits where the goal
  // sentence is to be typed.
  EXPECT_EQ(proof.cursorrow, proofrows);
  EXPECT_EQ(screenrow(24),
            "Enter a goal sentence.  No justification is needed.  Press ESC+ENTER to exit.");
  EXPECT_EQ(screenrow(25),
            "Once your goal is accepted, PRIMARY assumptions are justified by using \"/P\".");
  EXPECT_NE(screenrow(4).find("New problem"), std::string::npos);
  // The problem of the student's own has no stored help.
  type("HINT");
  EXPECT_EQ(msg.message, "In KELVOR, hints are only available for stored problems");
  type("LINES 2");
  EXPECT_EQ(msg.message, "LINES command available only on stored problems.");
  type("UNCLE");
  EXPECT_EQ(msg.message, "UNCLE available only on stored problems.");
}

TEST_F(Commands, FrameCommandsChangeOnlyWhatNeedsChanging) {
  fetchproblem();
  const std::string framed = kit::dumpscreen(false);
  type("FRY");
  EXPECT_EQ(kit::dumpscreen(false), framed);
  type("FRN");
  EXPECT_EQ(settings.framing, 0);
  // Without the frame the proof window gains two rows, from 20 to 22; FRY must give them back.
  EXPECT_EQ(proofrows, 22);
  const std::string unframed = kit::dumpscreen(false);
  type("FRN");
  EXPECT_EQ(kit::dumpscreen(false), unframed);
  type("FRY");
  EXPECT_EQ(settings.framing, 1);
  EXPECT_EQ(proofrows, 20);
}

TEST_F(Commands, ZoomNeedsAnEnhancedAdapter) {
  // The screen is set up again with an adapter below EGA, so the refusal comes from the check made
  // before the zoom procedure runs.
  start("", kit::Adapter::cga);
  const std::string before = kit::dumpscreen(false);
  expectrefused("ZOOM", "Sorry, that command only works on systems with enhanced graphics adapters.");
  EXPECT_EQ(settings.smallfont, 0);
  EXPECT_EQ(kit::dumpscreen(false), before);
}

// A screen (a terminal) that has too few rows for the larger mode says how
// many it needs; EGA's larger mode needs 43.
TEST_F(Commands, ZoomSaysHowManyRowsItNeeds) {
  for (auto [adapter, needed] : {std::pair{kit::Adapter::vga, 50}, std::pair{kit::Adapter::ega, 43}}) {
    start("", adapter);
    // Both adapters pass the adapter check; only the lowered number of display rows stands in the
    // way, which gives the other message.
    kit::kitstate.displayrows = 25;
    const std::string before = kit::dumpscreen(false);
    expectrefused("ZOOM", "Sorry, zooming needs a terminal of at least " + std::to_string(needed) +
                              " rows; this one has 25.");
    EXPECT_EQ(settings.smallfont, 0);
    EXPECT_EQ(kit::screenrows(), 25);
    EXPECT_EQ(kit::dumpscreen(false), before);
  }
}

TEST_F(Commands, ZoomTwiceReturnsTo25Rows) {
  fetchproblem();
  type("ZOO");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(settings.smallfont, 1);
  EXPECT_EQ(kit::screenrows(), 50);
  // Five rows lie outside the framed proof window in either mode: 50 - 45 here and 25 - 20 after
  // zooming back.
  EXPECT_EQ(proofrows, 45);
  type("zoom");
  EXPECT_EQ(settings.smallfont, 0);
  EXPECT_EQ(kit::screenrows(), 25);
  EXPECT_EQ(proofrows, 20);
}

TEST_F(Commands, MemoryIsReportedUntilAKey) {
  // The key script takes a picture of the screen while the command waits, then supplies x. The
  // message can only be checked in that picture, because it is gone once the command returns.
  start("{screen}x");
  type("MEMORY");
  ASSERT_EQ(kit::screendumps().size(), 1u);
  const std::string row = dumprow(kit::screendumps()[0], 24);
  ASSERT_GT(row.size(), 9u);
  EXPECT_EQ(row.substr(0, 9), "You have ");
  // The fixed end of the message is 30 characters long; between it and the 9 characters at the
  // start stands the number, which varies with the machine.
  EXPECT_EQ(row.substr(row.size() - 30), " bytes free.  Press any key...");
  EXPECT_GT(std::stoull(row.substr(9)), 0u);
  EXPECT_EQ(dumprow(kit::screendumps()[0], 25), "");
  EXPECT_FALSE(kit::keysexhausted());
  EXPECT_TRUE(msg.statusword.empty());
  // The key has answered the message: it does not stay behind.
  EXPECT_EQ(screenrow(24), "");
}

TEST_F(Commands, StopClearsTheScreen) {
  fetchproblem();
  type("STOP");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(input.rulename, "STO");  // the main cycle ends on this code
  const std::string screen = kit::dumpscreen(false);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(dumprow(screen, r), "") << r;
  EXPECT_EQ(kit::textattr(), 0x0E);
  EXPECT_EQ(kit::cursorshape(), kit::CursorShape::normal);
}

TEST_F(Commands, RedrawRestoresTheProof) {
  fetchproblem();
  // The picture to compare with is taken after a first redraw, so the test compares one redraw
  // with another.
  type("RED");
  const std::string shown = kit::dumpscreen(false);
  kit::fastwrite("scribble", 5, 20, 7);
  type("REDRAW");
  EXPECT_EQ(kit::dumpscreen(false), shown);
}

TEST_F(Commands, LoadingASetGivesUpTheProof) {
  TempDir dir(true);
  // Two problems, each closed by a row of stars; the line with a single star is a hint of the
  // first and must not be counted as a problem.
  dir.write("PROBS9.KEL", "(P>P)\r\nP,Assumption,00\r\n*A hint\r\n*****,*****,*****\r\n"
                          "Q\r\nQ,Assumption,00\r\n*****,*****,*****\r\n");
  fetchproblem();
  type("LOAD 9");
  EXPECT_EQ(msg.statusword, "restart");
  EXPECT_TRUE(msg.message.empty());
  EXPECT_EQ(problemstore.problemcount, 2);
  EXPECT_EQ(proof.linecount, 0);
  EXPECT_EQ(problemstore.currentproblem, 0);
  EXPECT_EQ(problemstore.linesshown, 0);
  // A set that cannot be read: the loader has shown why; the dispatcher
  // leaves neither a status word nor a message.
  type("LOA 8");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_TRUE(msg.message.empty());
  // A failed load does not bring back the set loaded before: the count drops from 2 to 0.
  EXPECT_EQ(problemstore.problemcount, 0);
  EXPECT_NE(screenrow(24).find("I could not find the problems file"), std::string::npos);
}

// Unknown words, menu-only codes, and commands whose procedure is not built
// yet.
TEST_F(Commands, OtherWordsAreNotRecognized) {
  // The words go straight into the rule name, past the tokenizer, so that even an empty word
  // reaches the dispatcher. LO1 has a row in the table but no procedure, and gets the same answer
  // as an unknown word.
  for (const char* word : {"XYZ", "LO1", ""}) {
    resetmessages();
    input.rulename = word;
    docommand();
    EXPECT_EQ(msg.statusword, "ERROR") << word;
    EXPECT_EQ(msg.message,
              "I don't recognize your input as a sentence or command. It may need a slash (/).")
        << word;
  }
}

// Every typed code has a procedure; the menu-only
// codes are the four items of the Load menu; no code appears twice and no
// menu item stands for two codes.
TEST(CommandTable, EveryCodeIsDispatchedOrMarked) {
  std::set<std::string> codes;
  std::map<int, std::string> items;
  for (const Command& c : commands) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(std::string(c.code).size(), 3u);
    EXPECT_TRUE(codes.insert(c.code).second);
    if (c.typed) {
      EXPECT_NE(c.run, nullptr);
    } else {
      EXPECT_EQ(c.run, nullptr);
      EXPECT_EQ(std::string(c.code).substr(0, 2), "LO");
    }
    for (int i : c.menuitems) {
      if (i == 0) continue;
      EXPECT_GE(i, 1);
      EXPECT_LE(i, commandcount);
      // Inserting fails when the item is already taken, so no item can yield two codes. The
      // reverse is allowed: DIS stands under both 18 and 39.
      EXPECT_TRUE(items.emplace(i, c.code).second) << "item " << i;
    }
  }
  // The items that open a pull-down carry no code.
  for (int i : {1, 2, 11, 15, 19, 21, 25, 26, 29, 40, 41, 46, 49, 53}) EXPECT_EQ(commandcode(i), "   ") << i;
  // The 55 items less the 14 that open a pull-down leave 41, so an item missing from both groups
  // would show here.
  EXPECT_EQ(items.size(), 41u);
  EXPECT_EQ(commandcode(18), "DIS");
  EXPECT_EQ(commandcode(39), "DIS");
}

// The typed codes are commands, the menu-only ones are not.
TEST_F(Commands, TypedWordsOfEveryCodeAreCommands) {
  for (const Command& c : commands) {
    std::string word = c.code;
    EXPECT_EQ(iscommand(word), c.typed) << word;
  }
}

}  // namespace
