// Start-up: the welcome screen, the reading of the configuration file on the
// last row, the settings and state it leaves, and the tables built after it.
#include "config/startup.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/problems.h"
#include "config/configfile.h"
#include "config/settings.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/headless.h"
#include "kit/run.h"
#include "screen/display.h"

namespace {

namespace fs = std::filesystem;

// The welcome screen as the replay dump shows it.
const char* const welcome =
    "┌──────────────────────────────────────────────────────────────────────────────┐\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                  Welcome to                                  │\n"
    "│                                                                              │\n"
    "│                   ║ ╔╝  ╔══   ║     ║  ║  ╔══╗  ╔══╗  ═══╗                   │\n"
    "│                   ╠═╣   ╠═    ║     ╚╗╔╝  ║  ║  ╠═╦╝   ══╣                   │\n"
    "│                   ║ ╚╗  ╚══   ╚══    ╚╝   ╚══╝  ║ ╚╗  ═══╝                   │\n"
    "│                                                                              │\n"
    "│                     A proof checker for natural deduction                    │\n"
    "│                   systems in sentential and predicate logic.                 │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n"
    "│                                                                              │\n";

// Kept apart from the rows above because the frame ends on row 24, the row the missing-file
// message overwrites; that test joins its message straight to the first 23 rows.
const char* const framebottom =
    "└──────────────────────────────────────────────────────────────────────────────┘\n";

// Drops the dump's closing marker by length alone, without comparing the text; a dump shorter than
// the marker comes back unchanged.
std::string screenwithout(const std::string& dump) {
  const std::string end = "--------\n";
  return dump.size() >= end.size() ? dump.substr(0, dump.size() - end.size()) : dump;
}

// The helpers write kconfig.kel by relative name into the current directory. A test that calls
// neither of them before startup() gets the missing-file path.
class Startup : public testsupport::InDir {
 protected:
  void SetUp() override {
    InDir::SetUp();
    resetrules();
  }
  void shippedconfig() {
    fs::copy_file(std::string(KELVOR_SOURCE_DIR) + "/data/kconfig.kel", "kconfig.kel");
  }
  // The shipped file with line n replaced.
  void changedconfig(int n, const std::string& text) {
    // Lines are split at the line feed only, so a carriage return at the end of a line stays in
    // the string and is written back as it was.
    std::ifstream in(std::string(KELVOR_SOURCE_DIR) + "/data/kconfig.kel", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // n is 1-based and must lie within the file, since the index is unchecked: n = 5 replaces
    // lines[4]. The carriage return is added because the text passed in has none.
    lines[static_cast<std::size_t>(n - 1)] = text + "\r";
    // The stream is closed when the helper returns, so the file is complete before startup() reads
    // it.
    std::ofstream out("kconfig.kel", std::ios::binary);
    for (const std::string& l : lines) out << l << "\n";
  }

};

TEST_F(Startup, WelcomeScreenWhileTheFileIsRead) {
  shippedconfig();
  // The dump has to come before the key: once x answers the prompt, startuptables clears the
  // screen.
  kit::startheadlessfortest("{screen}x");
  startup();
  ASSERT_EQ(kit::screendumps().size(), 1u);
  std::string expected = std::string(welcome) + framebottom + "Press any key to begin...\n";
  EXPECT_EQ(screenwithout(kit::screendumps()[0]), expected);
  // Colours: the text in sentencecolor, the name light red, the frame grey.
  // The screen is cleared once the key has been pressed.
  EXPECT_FALSE(kit::keysexhausted());
  // Together with the check above: the script is used up to its last item, yet startup has not
  // asked for a key beyond it.
  EXPECT_EQ(kit::headless.next, kit::headless.items.size());
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(kit::cellat(row, col).ch, ' ');
  // The short beep before the key.
  ASSERT_FALSE(kit::recordedtones().empty());
  EXPECT_EQ(kit::recordedtones().back(), (kit::Tone{2000, 40}));
}

TEST_F(Startup, WelcomeColours) {
  // No keys are needed, because none of the three steps called here waits for one; the waiting is
  // in startupconfig.
  kit::startheadlessfortest("");
  // setdefaults keeps monodisplay, so the 14 expected below depends on that flag being 0 on entry.
  setdefaults();
  startupstate();
  welcomescreen();
  // The text is written from column 30 with six leading blanks, which puts the W in column 36.
  EXPECT_EQ(kit::cellat(4, 36).attr, 14);   // "Welcome to", sentencecolor
  EXPECT_EQ(kit::cellat(6, 21).attr, 12);   // block letters
  EXPECT_EQ(kit::cellat(10, 23).attr, 14);
  // The frame is drawn after the text, whose rows 10 and 11 start with blanks in column 1 and
  // would otherwise wipe out the left border.
  EXPECT_EQ(kit::cellat(1, 1).attr, 7);     // frame
  EXPECT_EQ(proof.cursorcolumn, 10);
  // Taken from proofrows, so startupstate must have laid out the windows before welcomescreen
  // runs.
  EXPECT_EQ(proof.cursorrow, 20);
}

TEST_F(Startup, MissingFileIsShownThenTheStartPrompt) {
  // Two waits, each dumped before its key: a answers the missing-file message, b the start prompt.
  kit::startheadlessfortest("{screen}a{screen}b");
  startup();
  ASSERT_EQ(kit::screendumps().size(), 2u);
  std::string fault = std::string(welcome) +
                      "The configuration file \"kconfig.kel\" is missing.\n"
                      "For now will use defaults.  Press any key...\n";
  EXPECT_EQ(screenwithout(kit::screendumps()[0]), fault);
  // Only the last row changes between the dumps. The new prompt has 25 characters and the old text
  // 44, so without the clreol in startupconfig the last 19 would remain.
  std::string begin = std::string(welcome) +
                      "The configuration file \"kconfig.kel\" is missing.\n"
                      "Press any key to begin...\n";
  EXPECT_EQ(screenwithout(kit::screendumps()[1]), begin);
  EXPECT_FALSE(kit::keysexhausted());
  EXPECT_EQ(settings.negationsign, 170);
}

TEST_F(Startup, SettingsAndStateAfterStartUp) {
  shippedconfig();
  // Stale values are planted first, so the checks below prove that startup resets them rather than
  // finding them untouched.
  proof.ruleset = "";
  proof.linecount = 4;
  input.rulename = "SAV";
  msg.statusword = "ERROR";
  problemstore.problemcount = 7;
  kit::startheadlessfortest("x");
  startup();
  EXPECT_EQ(proof.ruleset.str(), "PLUS");
  EXPECT_EQ(proof.linecount, 0);
  EXPECT_TRUE(input.rulename.empty());
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(problemstore.problemcount, 0);
  EXPECT_EQ(kit::screenrows(), 25);
  // With framing on, the proof window covers rows 3 to 22, the messages 24 and 25.
  EXPECT_EQ(proofwindow.y1, 3);
  EXPECT_EQ(proofwindow.y2, 22);
  EXPECT_EQ(proofrows, 20);
  EXPECT_EQ(messagewindow.y1, 24);
  EXPECT_EQ(messagewindow.y2, 25);
  EXPECT_EQ(geometry.framechars.vertical, 179);
  EXPECT_EQ(geometry.framechars.topleft, 218);
  // The derived tables use the screen signs.
  EXPECT_EQ(rules.rulenames[9].str(), "\xAAI");
  EXPECT_TRUE(isnegation(static_cast<char>(170)));
}

TEST_F(Startup, ConfiguredNegationSignReachesTheRules) {
  changedconfig(5, "45 negationsign");
  kit::startheadlessfortest("x");
  startup();
  ASSERT_TRUE(configfile.complete);
  EXPECT_EQ(rules.rulenames[9].str(), "-I");
  EXPECT_EQ(rules.rulenames[10].str(), "-E");
  // The default sign must stop counting as negation, which shows that the character classes are
  // built from the settings as they stand after the file is read.
  EXPECT_FALSE(isnegation(static_cast<char>(170)));
  // Form 11 of -I: premise P-Q, conclusion -P, in the configured sign.
  EXPECT_EQ(rules.ruleforms[11].conclusion.str(), "-P");
}

TEST_F(Startup, SilentWhenTheFileTurnsSoundOff) {
  // The defaults turn sounding on, and the file is read before the short beep, so its 0 must
  // already apply to that beep.
  changedconfig(34, "0 sounding");
  kit::startheadlessfortest("x");
  startup();
  EXPECT_EQ(settings.sounding, 0);
  EXPECT_TRUE(kit::recordedtones().empty());
}

TEST_F(Startup, MonochromeDisplayGivesTheMonochromeSet) {
  kit::startheadlessfortest("xx", kit::Adapter::mono);
  // The order matters: startupsettings picks the colour set from the monodisplay value that
  // startupdisplay stores.
  startupdisplay();
  startupsettings();
  EXPECT_EQ(settings.monodisplay, 1);
  EXPECT_EQ(settings.sentencecolor, 15);
  EXPECT_EQ(settings.linecolor, 7);
  EXPECT_EQ(settings.notokmessagecolor, 7);

  // The second pass starts with monodisplay at 1 and must bring it back to 0, moving sentencecolor
  // from 15 to 14. It also leaves the shared settings on the colour set.
  kit::startheadlessfortest("xx", kit::Adapter::vga);
  startupdisplay();
  startupsettings();
  EXPECT_EQ(settings.monodisplay, 0);
  EXPECT_EQ(settings.sentencecolor, 14);
}

}  // namespace
