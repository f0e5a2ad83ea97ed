// Help access on the real 129 topics: the title searches, the sign search,
// context help after a refusal, the topic for a menu item, the help command,
// and opening the image at start-up with its result codes.
#include "help/help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "commands/commanda.h"
#include "kit/helpviewer.h"
#include "kit/kitstate.h"
#include "tests/testsupport.h"

namespace {

using testsupport::Program;

// The title of the topic the viewer showed last, or "" when none was shown.
std::string shown() {
  // An empty history gives "", so a test that expects no topic has to clear the history first, or
  // a topic from an earlier case would still be reported.
  if (kit::helpviewer.history.empty()) return "";
  return kit::helptopictitle(kit::helpviewer.history.back().topic);
}

// Opens the intact image once the base set-up is done, so the tests can search titles at once, and
// closes it before the base class tears down.
class Help : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    ASSERT_EQ(openhelp(), 0);
  }
  void TearDown() override {
    closehelp();
    Program::TearDown();
  }
};

int find(const std::string& text, kit::HelpTitleTest test) { return kit::findhelptopic(text, test); }

TEST_F(Help, TitleSearchesOnTheRealTitles) {
  struct Case {
    const char* text;
    // begins is the result with titlebegins, equals with titleequals, and own the result of the
    // kit's findhelptitle.
    int begins, equals, own;  // topic numbers, 0 for none
  };
  // "VE" shows the three apart: titleequals counts case and gives 91, while the other two ignore
  // case and stop at the earlier topic 84. The empty text matches the beginning of whatever title
  // comes first, hence 1. "selectingrulesets" is found by the kit's search alone, which does not
  // need the blanks.
  const Case cases[] = {
      {"rules", 65, 0, 65},
      {"Rules", 65, 65, 65},
      {"  Rules ", 65, 65, 65},
      {"commands", 29, 0, 29},
      {"Selecting a problem", 39, 0, 39},
      {"selectingrulesets", 0, 0, 46},
      {"Selecting Rule Sets", 46, 0, 46},
      {"Primary", 37, 0, 0},
      {"contradict", 80, 0, 0},
      {"citing", 59, 0, 0},
      {"accessibility", 63, 0, 63},
      {"Auxiliary", 60, 0, 0},
      {"SAV", 31, 0, 0},
      {"STO", 0, 0, 0},
      {"Rows Option", 50, 50, 50},
      {"v", 83, 83, 83},
      {"V", 83, 0, 83},  // begins-with and the kit's search count no case
      {"VE", 84, 91, 84},
      {"\xC4\x10", 75, 75, 75},
      {"\xAA" "E", 82, 82, 82},
      {"", 1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find(c.text, titlebegins), c.begins) << "begins with \"" << c.text << "\"";
    EXPECT_EQ(find(c.text, titleequals), c.equals) << "equals \"" << c.text << "\"";
    EXPECT_EQ(kit::findhelptitle(c.text), c.own) << "kit's search for \"" << c.text << "\"";
  }
}

struct SignCase {
  const char* line;  // the input line
  // signsearch uses this word when the trimmed line has at most three characters; from a longer
  // line it takes everything after the "?". So "?Hi" still searches for "Hints on applying".
  const char* word;  // the word the dispatcher hands on (three characters)
  const char* topic; // "" for none
};

// A text that starts with a logical sign is turned into title glyphs and must equal a title
// exactly, so "?&X" fails although "&" exists. Other texts are tried as an equal title without
// case, then by the kit's search, then as the beginning of a title.
TEST_F(Help, SignSearchFindsTheTopicOfEachSignAndName) {
  const SignCase cases[] = {
      {"?&", "?&", "&"},
      {"?& ", "?& ", "&"},
      {"?&I", "?&I", "&I"},
      {"?v ", "?v ", "v"},
      {"?vE", "?vE", "vE"},
      {"?\xE3" "E", "?\xE3" "E", "VE"},  // the universal sign: VE, not vE
      {"?Vx", "?Vx", "Vx"},
      {"?]x", "?]x", "]x"},
      {"?\xE4I", "?\xE4I", "]I"},
      {"?\xAA ", "?\xAA ", "\xAA"},
      {"?\xAA" "E", "?\xAA" "E", "\xAA" "E"},
      {"?> ", "?> ", "\xC4\x10"},
      {"?\x1A", "?\x1A", "\xC4\x10"},
      {"?\x1AI", "?\x1AI", "\xC4\x10I"},
      {"?<", "?<", "\xF0"},
      {"?\xF0" "E", "?\xF0" "E", "\xF0" "E"},
      {"?= ", "?= ", "="},
      {"?MP", "?MP", "Mp"},
      {"?mt", "?mt", "MT"},
      {"?R", "?R", "R"},
      {"?Hints on applying", "?Hi", "Hints on Applying Rules"},
      {"?Selecting rulesets", "?Se", "Selecting Rule sets"},
      {"?QQQ", "?QQ", ""},
      {"?XYZ", "?XY", ""},
      {"?&X", "?&X", ""},  // a sign first: only the exact title
      {"?", "?", ""},
  };
  for (const SignCase& c : cases) {
    kit::helpviewer.history.clear();
    // A failed search leaves "ERROR" in the status word; without this reset it would carry over
    // and break the check that a found topic leaves it empty.
    resetmessages();
    input.inputline = c.line;
    bool found = signsearch(c.word);
    EXPECT_EQ(shown(), c.topic) << c.line;
    EXPECT_EQ(found, c.topic[0] != '\0') << c.line;
    if (c.topic[0] == '\0') {
      EXPECT_EQ(msg.message,
                "Sorry, I have no entries under that topic.  Press F1 to get the help index.")
          << c.line;
      EXPECT_EQ(msg.statusword, "ERROR");
    } else {
      EXPECT_TRUE(msg.statusword.empty()) << c.line;
    }
  }
}

TEST_F(Help, AConfiguredConditionalSignFindsTheSameTopic) {
  settings.conditionalsign = 16;  // ►
  // The setting is changed first, then the sign classes are built, because helpglyph recognises a
  // conditional through isconditional. Both character 16 and ">" must then give the glyph pair 196
  // 16.
  buildclasses();
  for (const char* line : {"?\x10", "?>", "?\x10I"}) {
    kit::helpviewer.history.clear();
    input.inputline = line;
    EXPECT_TRUE(signsearch(line)) << line;
    // For the two-character lines, index 2 is the terminating zero, so the read stays inside the
    // string.
    EXPECT_EQ(shown(), line[2] == 'I' ? "\xC4\x10I" : "\xC4\x10") << line;
  }
}

TEST_F(Help, ContextHelpExplainsTheRefusal) {
  struct Case {
    const char* message;
    const char* word;
    const char* topic;  // "" for none shown
    // True just for a rule message whose name has no topic: signsearch has then set its own error,
    // and contexthelp empties the status word again.
    bool cleared;       // statusword cleared
  };
  // Key words are tried in table order, so "Error: "x" is a free variable." stops at VARIABLE
  // before ERROR: is reached. The insert message holds no key word and is found by its word
  // "insert". In "Qq zz." both words are too short to be looked up.
  const Case cases[] = {
      {"Line 3 is not accessible.", "", "Accessibility", false},
      {"Error: \"x\" is a free variable.", "", "Connectives and Keys", false},
      {"Rule name not found.", "MP", "Mp", false},
      {"Rule name not found.", "XY", "", true},
      {"Misapplication of rule", "&I", "&I", false},
      {"Misapplication of rule.", "\xE3" "E", "VE", false},
      {"Misapplication of rule", "COM", "Com", false},
      {"You need to cite at least one more sentence as well.", "", "Citing a Subderivation", false},
      {"You cannot enter a PRIMARY assumption identical to the goal sentence!", "",
       "Primary Assumptions", false},
      {"The insert command requires exactly ONE line reference.", "", "Insert Command", false},
      {"Qq zz.", "", "", false},
  };
  for (const Case& c : cases) {
    kit::helpviewer.history.clear();
    // Puts "ERROR" in the status word, so an empty one afterwards can be told from one that was
    // never set.
    seterror(c.message);
    EXPECT_EQ(contexthelp(c.word, c.message), c.topic[0] != '\0') << c.message;
    EXPECT_EQ(shown(), c.topic) << c.message << " / " << c.word;
    EXPECT_EQ(msg.statusword.empty(), c.cleared) << c.message;
  }
}

TEST_F(Help, ContextHelpSplitsTheLineBeingCorrectedForItsRuleName) {
  testsupport::makeproof({{"P"}, {"Q"}});
  seterror("Misapplication of rule");
  input.inputline = "P&Q /1,2 ";
  // The text after the cursor is kept apart from inputline. Joined, they give "P&Q /1,2 &I", from
  // which splitinput gets the rule name &I.
  editor.rest = "&I";
  // With no name here and an empty word passed in, the topic can come solely from splitting the
  // line again.
  input.rulename.clear();
  EXPECT_TRUE(contexthelp("", msg.message));
  EXPECT_EQ(shown(), "&I");
  // The pieces of the line being corrected are as they were.
  EXPECT_EQ(input.inputline, "P&Q /1,2 ");
  // The split writes into the shared input record, so refusedrulename has to put back its copy; a
  // name left behind would show here.
  EXPECT_TRUE(input.rulename.empty());
  EXPECT_EQ(msg.message, "Misapplication of rule");
  EXPECT_EQ(msg.statusword, "ERROR");
}

// The history is not cleared between these calls; each expected topic differs from the one before,
// so a call that showed nothing would be noticed.
TEST_F(Help, TheHelpCommand) {
  helpcommand("RUL");
  EXPECT_EQ(shown(), "Rules");
  helpcommand("COM");
  EXPECT_EQ(shown(), "Commands");
  // With an error pending, the topic that explains it.
  seterror("Line 3 is not accessible.");
  helpcommand("");
  EXPECT_EQ(shown(), "Accessibility");
  // COM is the topic Commands even then.
  helpcommand("COM");
  EXPECT_EQ(shown(), "Commands");
}

TEST_F(Help, TopicForAMenuItem) {
  // No title begins with "STO", so it falls back to Commands. The blank title trims to an empty
  // text, which matches the first topic, Help on Help.
  const std::pair<const char*, const char*> cases[] = {
      {"Rows Option", "Rows Option"},    {"Selecting a problem", "Selecting a Problem"},
      {"Your own problems", "Your Own Problems"}, {"SAV", "Save Command"},
      {"STO", "Commands"},               {"HEL", "Help on Help"},
      {"Selecting Rule Sets", "Selecting Rule sets"}, {"   ", "Help on Help"},
  };
  for (const auto& [title, topic] : cases) {
    kit::helpviewer.history.clear();
    menuitemhelp(title);
    EXPECT_EQ(shown(), topic) << title;
  }
}

TEST_F(Help, StopClosesHelp) {
  input.rulename = "STO";
  docommand();
  EXPECT_FALSE(kit::helpopened());
  // helpcommand returns before it saves or draws anything when no image is open.
  helpcommand("RUL");  // nothing to show any more
  EXPECT_EQ(shown(), "");
}

// Help is not opened in a set-up here, because each test first prepares its own screen and key
// script.
class HelpScreen : public Program {
 protected:
  void TearDown() override {
    closehelp();
    Program::TearDown();
  }
};

// The whole screen, cursor and colour as they stand.
std::string screenstate() {
  // Joined into one string, so a single comparison also catches a changed cursor position, cursor
  // shape or colour.
  return kit::dumpscreen(true) + std::to_string(kit::wherex()) + "," + std::to_string(kit::wherey()) +
         "," + std::to_string(kit::textattr()) + "," + std::to_string(static_cast<int>(kit::cursorshape()));
}

TEST_F(HelpScreen, NoErrorShowsTheIndexAndEscGivesTheScreenBack) {
  // The first dump is taken with the index up; Down and Enter open its second entry, Introduction,
  // and the second dump shows that topic before Esc leaves.
  testsupport::freshscreen("{screen}{Down}{Enter}{screen}{Esc}");
  ASSERT_EQ(openhelp(), 0);
  selectproofwindow();
  kit::gotoxy(10, 20);
  // Taken after the window and cursor are set, since this is the state that the end of the help
  // session must give back.
  const std::string before = screenstate();
  helpcommand("");
  EXPECT_EQ(screenstate(), before);
  ASSERT_EQ(kit::screendumps().size(), 2u);
  const std::string index = kit::screendumps()[0];
  EXPECT_NE(testsupport::dumprow(index, 6).find("Index"), std::string::npos);
  EXPECT_NE(testsupport::dumprow(index, 7).find("Help on Help"), std::string::npos);
  EXPECT_EQ(testsupport::dumprow(index, 25),
            "\u2190\u2191\u2193\u2192, ENTER for cross reference.  ALT+F1=previous topic.  F1=index, ESC=exit.");
  EXPECT_NE(testsupport::dumprow(kit::screendumps()[1], 6).find(" Introduction "), std::string::npos);
  EXPECT_EQ(shown(), "Introduction");
}

TEST_F(HelpScreen, TheWindowGrowsWithTheScreen) {
  testsupport::freshscreen("{screen}{Esc}");
  ASSERT_TRUE(kit::setfont8x8(true));
  // The windows are laid out again for 50 rows; the keys line is placed from messagewindow, so it
  // would otherwise miss row 50. The help window ends at 50 - 5 = 45.
  setwindows(true);
  ASSERT_EQ(openhelp(), 0);
  helpcommand("RUL");
  // at() throws when no dump was taken, which fails the test instead of reading past the end.
  const std::string dump = kit::screendumps().at(0);
  EXPECT_NE(testsupport::dumprow(dump, 45).find("\u2518"), std::string::npos);  // bottom corner
  EXPECT_EQ(testsupport::dumprow(dump, 50).rfind("\u2190\u2191\u2193\u2192, ENT", 0), 0u);
}

TEST(HelpOpen, ResultCodesAndTheirTexts) {
  struct Case {
    const char* damage;
    int code;
    const char* text;
  };
  // The intact image comes first, so the failures after it also show that a refused image does not
  // leave the earlier one open.
  const Case cases[] = {
      {nullptr, 0, nullptr},
      {"missing", 2, "Help file Khelp.HLP not found"},
      {"truncate:2", 100, "Unexpected end of file reading Khelp.HLP"},
      {"truncate:5000", 100, "Unexpected end of file reading Khelp.HLP"},
      {"flip:0", 106, "Help file has invalid format"},
      {"flip:3000", 106, "Help file has invalid format"},
  };
  for (const Case& c : cases) {
    if (c.damage) setenv("KELVOR_TEST_HELPIMAGE", c.damage, 1);
    else unsetenv("KELVOR_TEST_HELPIMAGE");
    EXPECT_EQ(openhelp(), c.code) << (c.damage ? c.damage : "intact");
    EXPECT_EQ(kit::helpopened(), c.code == 0);
    if (c.text) {
      EXPECT_EQ(helpopenmessage(c.code), c.text);
    }
  }
  // The environment belongs to the whole process; left set, the variable would damage the image
  // for later tests that call openhelp.
  unsetenv("KELVOR_TEST_HELPIMAGE");
  closehelp();
  // These two codes are passed in directly, as none of the damage cases gives them; 5 takes the
  // default branch, which prints the number.
  EXPECT_EQ(helpopenmessage(203), "Insufficient heap space available");
  EXPECT_EQ(helpopenmessage(5), "Help initialization error 5");
}

TEST(HelpOpen, ADamagedImageStopsTheProgramWithItsMessage) {
  testsupport::TempDir dir;
  const std::string keys = dir.write("keys", "x");
  // The shell sets the variable for this one command, so the test process keeps its own
  // environment unchanged.
  const std::string command = "cd " + dir.path.string() +
                              " && KELVOR_TEST_HELPIMAGE=flip:100 " KELVOR_BINARY " --replay " + keys +
                              " >out 2>err";
  const int status = std::system(command.c_str());
  // system returns a wait status, not the exit code; WEXITSTATUS has meaning only after a normal
  // exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream out(dir.path / "out");
  std::string screen((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_EQ(testsupport::dumprow(screen, 24), "Help file has invalid format");
  std::ifstream err(dir.path / "err");
  std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  // The same text must reach both streams: on row 24 of the screen in standard output, and with
  // the program name before it in standard error.
  EXPECT_EQ(text, "kelvor3: Help file has invalid format\n");
}

}  // namespace
