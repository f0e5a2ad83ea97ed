// The configuration file reader: complete readings, every fault with its
// message and line, the defaults for what was not read, the monochrome switch.
#include "config/configfile.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/headless.h"
#include "kit/run.h"

namespace {

namespace fs = std::filesystem;

// Keys, values and changed values of the 49 lines; an empty key is a heading.
struct Line {
  // Headings hold an empty string, not a null pointer, because the tests look at the first
  // character.
  const char* key;
  int value;    // the default
  // Differs from the default on each value line except monochromemode, which stays 0: a 1 there
  // would switch the colour set and overwrite the colour values the tests expect.
  int changed;  // another valid value
};

// Line n of the file is element n - 1. The values are written out apart from the reader's own
// table, so a wrong key or order there shows up as a failed test.
const std::vector<Line> filelines = {
    {"", 0, 0},
    {"", 0, 0},
    {"conjunctionsign", 38, 43},
    {"disjunctionsign", 118, 124},
    {"negationsign", 170, 126},
    {"conditionalsign", 26, 62},
    {"biconditionalsign", 240, 60},
    {"universalsign", 227, 86},
    {"existentialsign", 228, 69},
    {"identitysign", 61, 58},
    {"leftmetasign", 174, 123},
    {"rightmetasign", 175, 125},
    {"horizontalsign", 0, 196},
    {"verticalsign", 0, 179},
    {"cornersign", 0, 192},
    {"", 0, 0},
    {"canbackspace", 0, 1},
    {"wantpagebreaks", 0, 1},
    {"", 0, 0},
    {"conjunctionprint", 38, 42},
    {"disjunctionprint", 118, 86},
    {"negationprint", 45, 126},
    {"conditionalprint", 62, 41},
    {"biconditionalprint", 61, 35},
    {"universalprint", 86, 65},
    {"existentialprint", 93, 69},
    {"identityprint", 61, 73},
    {"leftmetaprint", 60, 91},
    {"rightmetaprint", 62, 93},
    {"horizontalprint", 45, 61},
    {"verticalprint", 124, 33},
    {"cornerprint", 43, 42},
    {"", 0, 0},
    {"sounding", 1, 0},
    {"framing", 1, 0},
    {"autoassuming", 1, 0},
    {"autojoining", 1, 0},
    {"pausing", 1, 0},
    {"monochromemode", 0, 0},
    {"", 0, 0},
    {"sentencecolor", 14, 11},
    {"linecolor", 1, 2},
    {"numbercolor", 14, 3},
    {"justifycolor", 7, 4},
    {"okmessagecolor", 7, 5},
    {"notokmessagecolor", 12, 28},
    {"messbackgroundcolor", 15, 6},
    {"", 0, 0},
    {"highestdrive", 6, 26},
};

// The setting of line n (1-based) in a settings record.
int settingof(const Settings& s, int n) {
  // Listed in file order, with null at the headings. Callers must skip heading lines, since the
  // result is dereferenced without a check.
  const std::uint8_t* fields[] = {
      nullptr, nullptr, &s.conjunctionsign, &s.disjunctionsign, &s.negationsign,
      &s.conditionalsign, &s.biconditionalsign, &s.universalsign, &s.existentialsign,
      &s.identitysign, &s.leftmetasign, &s.rightmetasign, &s.horizontalsign, &s.verticalsign,
      &s.cornersign, nullptr, &s.canbackspace, &s.wantpagebreaks, nullptr, &s.conjunctionprint,
      &s.disjunctionprint, &s.negationprint, &s.conditionalprint, &s.biconditionalprint,
      &s.universalprint, &s.existentialprint, &s.identityprint, &s.leftmetaprint,
      &s.rightmetaprint, &s.horizontalprint, &s.verticalprint, &s.cornerprint, nullptr,
      &s.sounding, &s.framing, &s.autoassuming, &s.autojoining, &s.pausing, &s.monochromemode,
      nullptr, &s.sentencecolor, &s.linecolor, &s.numbercolor, &s.justifycolor,
      &s.okmessagecolor, &s.notokmessagecolor, &s.messbackgroundcolor, nullptr,
      &s.highestdrive};
  return *fields[n - 1];
}

// The 49 lines, with the changed values where changed is true, heading
// lines holding a short text; each line as its own string.
std::vector<std::string> makelines(bool changed) {
  std::vector<std::string> out;
  for (const Line& l : filelines) {
    // Headings need a line of their own, or the reader would match the following values against
    // the wrong keys.
    if (*l.key == '\0')
      out.push_back("Heading line, ignored");
    else
      out.push_back(std::to_string(changed ? l.changed : l.value) + " " + l.key);
  }
  return out;
}

// The first n lines of the file with the changed values.
std::vector<std::string> firstlines(std::size_t n) {
  std::vector<std::string> lines = makelines(true);
  // Cuts the list for n up to 49; a larger n would append empty lines.
  lines.resize(n);
  return lines;
}

// The last line gets its line end too, so a shortened file stops cleanly between two lines and not
// inside one.
std::string join(const std::vector<std::string>& lines, const std::string& eol) {
  std::string s;
  for (const std::string& l : lines) s += l + eol;
  return s;
}

// Row of the screen as code page 437 bytes, trailing blanks removed.
std::string row(int r) {
  std::string s;
  // Screen columns count from 1, as in the reader's own output.
  for (int c = 1; c <= kit::screencols(); ++c) s += static_cast<char>(kit::cellat(r, c).ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string errorline(int n) {
  std::string num = std::to_string(n);
  if (num.size() < 2) num = " " + num;
  return "Error at line " + num + "of the file. For now will use defaults.  Press any key...";
}

// Starts each test from default settings, rebuilt classes and a simulated screen with three keys
// waiting. The tests compare the number of keys consumed to see whether a fault paused the
// reading.
class ConfigFile : public testsupport::InDir {
 protected:
  void SetUp() override {
    InDir::SetUp();
    setdefaults();
    resetclasses();
    // The queued keys let a fault's wait for a key return, so a test that expects one fault can
    // run on without supplying its own.
    kit::startheadlessfortest("xyz");
  }
  void writefile(const std::string& bytes, const std::string& where = "kconfig.kel") {
    // Binary mode keeps CR and LF exactly as given. The temporary stream is closed at the end of
    // the statement, so the file is complete before it is read.
    std::ofstream(where, std::ios::binary) << bytes;
  }
  // Position in the queue of simulated keys; it starts again at 0 with each new headless start.
  int keysread() const { return static_cast<int>(kit::headless.next); }

};

// Checks the data file in the source tree against the defaults held in Settings, so the two have
// to be changed together.
TEST_F(ConfigFile, ShippedFileReadsCompletelyWithEveryDefault) {
  std::ifstream in(std::string(KELVOR_SOURCE_DIR) + "/data/kconfig.kel", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  // 49 lines, each ended by CR LF.
  int crlf = 0;
  // Written as i + 1 < size so that the look at the next byte stays within the string.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++crlf;
  EXPECT_EQ(crlf, 49);
  // Together with the CR LF count this shows that no LF stands alone.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 49);
  // Every setting away from its default first, so that each must be read.
  writefile(join(makelines(true), "\r\n"));
  // Without this first reading, a line that was skipped by the second one would still hold its
  // default and go unnoticed.
  readconfigfile(25);
  ASSERT_TRUE(configfile.complete);
  writefile(bytes);
  readconfigfile(25);
  EXPECT_TRUE(configfile.complete);
  // The counter names the next line to read, so it is one past the last.
  EXPECT_EQ(configfile.linecounter, 50);
  const Settings defaults;
  for (int n = 1; n <= 49; ++n)
    if (*filelines[n - 1].key) {
      EXPECT_EQ(settingof(settings, n), settingof(defaults, n)) << "line " << n;
    }
  // No blank before 50: the two-place counter covers the label's last blank.
  EXPECT_EQ(row(25), "Reading configuration file, line #50");
  EXPECT_EQ(keysread(), 0);
}

// Besides LF and CR LF, a lone CR is tried as the line end.
TEST_F(ConfigFile, ChangedValuesTakeEffectWithLfOrCrLf) {
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    // Back to the defaults, so that the values of one pass cannot satisfy the checks of the next.
    settings = Settings();
    writefile(join(makelines(true), eol));
    readconfigfile(25);
    // Prints the code of the first line-end character, as the character itself would not be
    // readable in a message.
    ASSERT_TRUE(configfile.complete) << "line end " << int(eol[0]);
    for (int n = 1; n <= 49; ++n)
      if (*filelines[n - 1].key) {
        EXPECT_EQ(settingof(settings, n), filelines[n - 1].changed) << "line " << n;
      }
  }
  // No key was taken in any of the three passes, so no fault was shown.
  EXPECT_EQ(keysread(), 0);
}

// A line replaced by other text, and the fault it must give.
struct Fault {
  // Counts from 1, as in the message; the text carries no line end of its own.
  int line;
  std::string text;
  const char* message;
};

TEST_F(ConfigFile, EachFaultGivesItsMessageAndLine) {
  // The cases cover each check in readline: the form of the number, the key, then the range. The
  // long row of nines tests the saturation: the number stops growing at 999999 and still fails the
  // limit of 255. Boundary values 256, 2 and 32 lie just above their ranges.
  const Fault faults[] = {
      {3, "38conjunctionsign", "Config file has faulty integer"},
      {3, " 38 conjunctionsign", "Config file has faulty integer"},
      {3, "38", "Config file has faulty integer"},
      {3, "+38 conjunctionsign", "Config file has faulty integer"},
      {3, "x", "Config file has faulty integer"},
      {3, "38 ",
       "Expected a config file line assigning a value to variable \"conjunctionsign\"."},
      {3, "38 conjunction",
       "Expected a config file line assigning a value to variable \"conjunctionsign\"."},
      {5, "170 Negationsign",
       "Expected a config file line assigning a value to variable \"negationsign\"."},
      {4, "118 negationsign",
       "Expected a config file line assigning a value to variable \"disjunctionsign\"."},
      // Only the first 80 characters after the number are looked at.
      {3, "38 " + std::string(70, ' ') + "conjunctionsign",
       "Expected a config file line assigning a value to variable \"conjunctionsign\"."},
      {5, "256 negationsign", "Config file needs an ASCII value between 0 and 255"},
      {5, "99999999999999999999 negationsign",
       "Config file needs an ASCII value between 0 and 255"},
      {34, "2 sounding", "Config file needs a value of 0 or 1"},
      {18, "10 wantpagebreaks", "Config file needs a value of 0 or 1"},
      {42, "32 linecolor", "Config file needs a value between 0 and 31"},
      {49, "32 highestdrive", "Config file needs a value between 0 and 31"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(std::string("line ") + std::to_string(f.line) + ": " + f.text);
    settings = Settings();
    std::vector<std::string> lines = makelines(true);
    // Replaces one line and leaves the others valid, so the reader reaches the fault with the
    // earlier changed values already stored.
    lines[static_cast<std::size_t>(f.line - 1)] = f.text;
    writefile(join(lines, "\r\n"));
    // A new start per case gives a single waiting key and sets the key count back, so that exactly
    // one key can be expected below.
    kit::startheadlessfortest("x");
    readconfigfile(25);
    EXPECT_FALSE(configfile.complete);
    EXPECT_EQ(row(24), f.message);
    EXPECT_EQ(row(25), errorline(f.line));
    // The colours in force when the fault is met, possibly read from the file.
    EXPECT_EQ(kit::cellat(24, 1).attr & 15, settings.notokmessagecolor & 15);
    EXPECT_EQ(kit::cellat(25, 1).attr & 15, settings.notokmessagecolor & 15);
    // The last column shows that the whole status row was cleared in the error colour, beyond the
    // end of the prompt.
    EXPECT_EQ(kit::cellat(25, 80).attr & 15, settings.notokmessagecolor & 15);
    EXPECT_EQ(keysread(), 1);
    EXPECT_EQ(kit::textattr() & 15, settings.messbackgroundcolor & 15);
    // Lines before the fault took effect, the rest kept the defaults.
    const Settings defaults;
    for (int n = 1; n <= 49; ++n) {
      // Needed before settingof, which has a null pointer for headings.
      if (!*filelines[n - 1].key) continue;
      int expected = n < f.line ? filelines[n - 1].changed : settingof(defaults, n);
      EXPECT_EQ(settingof(settings, n), expected) << "setting of line " << n;
    }
  }
}

TEST_F(ConfigFile, ShortFilesEndUnexpectedly) {
  const struct {
    std::string bytes;
    int line;
  } cases[] = {
      {"", 1},
      {join(firstlines(20), "\r\n"), 21},
      {"Heading\r\nHeading\r\n38", 3},          // end of file inside the number
      {"Heading\r\nHeading\r\n38 ", 3},         // end of file before the key
      {join(firstlines(48), "\r\n"), 49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("fault at line " + std::to_string(c.line));
    settings = Settings();
    writefile(c.bytes);
    // One key for the one fault each case must show.
    kit::startheadlessfortest("x");
    readconfigfile(25);
    EXPECT_FALSE(configfile.complete);
    EXPECT_EQ(row(24), "Unexpected end of config file");
    // The message is the same for all cases; the line number tells where the file stopped.
    EXPECT_EQ(row(25), errorline(c.line));
    EXPECT_EQ(keysread(), 1);
  }
}

TEST_F(ConfigFile, TwentyLinesTakeEffectAndTheRestKeepsDefaults) {
  std::vector<std::string> lines = makelines(true);
  lines.resize(20);
  writefile(join(lines, "\r\n"));
  // The fault's wait is answered by a key from the fixture's set-up.
  readconfigfile(25);
  EXPECT_EQ(settings.conjunctionprint, 42);  // line 20
  EXPECT_EQ(settings.disjunctionprint, 118);  // line 21
  EXPECT_EQ(settings.canbackspace, 1);
  EXPECT_EQ(settings.sounding, 1);
  EXPECT_EQ(settings.highestdrive, 6);
}

TEST_F(ConfigFile, BlanksBeforeTheKeyAndTextAfterItAreIgnored) {
  std::vector<std::string> lines = makelines(false);
  // The tail runs past the 80 characters searched, but the key lies well inside them. The next
  // line must still be read from its own beginning.
  lines[2] = "43      conjunctionsign  and whatever follows, " + std::string(120, '*');
  // Accepted because the comparison stops at the length of the key.
  lines[3] = "124 disjunctionsignXYZ";
  writefile(join(lines, "\r\n"));
  readconfigfile(25);
  EXPECT_TRUE(configfile.complete);
  EXPECT_EQ(settings.conjunctionsign, 43);
  EXPECT_EQ(settings.disjunctionsign, 124);
  EXPECT_EQ(settings.negationsign, 170);  // the long line's rest was skipped
}

TEST_F(ConfigFile, TextAfterLine49IsIgnored) {
  // The added text has lines that would be faults if they were parsed, and bytes outside ASCII.
  writefile(join(makelines(true), "\r\n") + "garbage\r\n 12x\r\n\xff\xfe");
  readconfigfile(25);
  EXPECT_TRUE(configfile.complete);
  EXPECT_EQ(settings.highestdrive, 26);
  // No key taken and an empty row 24 show that the reader stopped after its 49 entries without a
  // fault.
  EXPECT_EQ(keysread(), 0);
  EXPECT_EQ(row(24), "");
}

TEST_F(ConfigFile, ChangedNegationSignChangesTheClasses) {
  std::vector<std::string> lines = makelines(false);
  // 45 is the code of '-', replacing the default 170.
  lines[4] = "45 negationsign";
  writefile(join(lines, "\r\n"));
  readconfigfile(25);
  ASSERT_TRUE(configfile.complete);
  // The character classes are built from the settings, so this has to follow the reading.
  buildclasses();
  EXPECT_TRUE(isnegation('-'));
  // '~' counts as negation whatever sign is configured, whereas 170 did so just as the configured
  // sign.
  EXPECT_TRUE(isnegation('~'));
  EXPECT_FALSE(isnegation(static_cast<char>(170)));
  EXPECT_TRUE(isconjunction('&'));
}

TEST_F(ConfigFile, MonochromeModeSwitchesOnlyAfterACompleteReading) {
  std::vector<std::string> lines = makelines(true);
  lines[38] = "1 monochromemode";
  writefile(join(lines, "\r\n"));
  readconfigfile(25);
  ASSERT_TRUE(configfile.complete);
  EXPECT_EQ(settings.monodisplay, 1);
  // The file said 11; the monochrome set, applied after the last line, replaced it.
  EXPECT_EQ(settings.sentencecolor, 15);
  EXPECT_EQ(settings.linecolor, 7);
  EXPECT_EQ(settings.numbercolor, 7);
  EXPECT_EQ(settings.justifycolor, 7);
  EXPECT_EQ(settings.okmessagecolor, 7);
  EXPECT_EQ(settings.notokmessagecolor, 7);
  EXPECT_EQ(settings.messbackgroundcolor, 15);
  EXPECT_EQ(settings.framecolor, 7);
  EXPECT_EQ(settings.highestdrive, 26);  // not a colour

  // A fault in line 40 or later: monochromemode read, not applied.
  settings = Settings();
  // The first half left monodisplay at 1, which would by itself prevent a switch, so the second
  // half starts from fresh settings.
  setdefaults();
  lines[44] = "32 okmessagecolor";
  writefile(join(lines, "\r\n"));
  kit::startheadlessfortest("x");
  readconfigfile(25);
  EXPECT_FALSE(configfile.complete);
  EXPECT_EQ(settings.monochromemode, 1);
  // The early return on a fault comes before the switch, so the flag is stored but has no effect
  // on the colours.
  EXPECT_EQ(settings.monodisplay, 0);
  EXPECT_EQ(settings.sentencecolor, 11);  // line 41 as read
  EXPECT_EQ(settings.okmessagecolor, 7);  // default
}

TEST_F(ConfigFile, ColourLinesStandOnAMonochromeDisplay) {
  // The switch applies only while monodisplay is off; a display already
  // monochrome keeps what the file says.
  settings.monodisplay = 1;
  setdefaults();
  std::vector<std::string> lines = makelines(true);
  lines[38] = "1 monochromemode";
  writefile(join(lines, "\r\n"));
  readconfigfile(25);
  ASSERT_TRUE(configfile.complete);
  // 11 and 28 are the file's values; the monochrome set would have given 15 and 7.
  EXPECT_EQ(settings.sentencecolor, 11);
  EXPECT_EQ(settings.notokmessagecolor, 28);
}

TEST_F(ConfigFile, MissingFileIsReportedWithoutLineClause) {
  // No file has been written by this test, so the reader fails on opening and parses no line.
  readconfigfile(25);
  EXPECT_FALSE(configfile.complete);
  EXPECT_EQ(row(24), "The configuration file \"kconfig.kel\" is missing.");
  // The prompt stands alone, since there is no line to name.
  EXPECT_EQ(row(25), "For now will use defaults.  Press any key...");
  EXPECT_EQ(kit::cellat(25, 1).attr & 15, settings.notokmessagecolor & 15);
  EXPECT_EQ(keysread(), 1);
  const Settings defaults;
  for (int n = 1; n <= 49; ++n)
    if (*filelines[n - 1].key) {
      // A missing file must leave the settings exactly as they were before the call, here the
      // defaults.
      EXPECT_EQ(settingof(settings, n), settingof(defaults, n)) << "line " << n;
    }
}

TEST_F(ConfigFile, DataDirectoryIsSearchedAfterTheCurrentOne) {
  fs::create_directory("nodata");
  std::vector<std::string> lines = makelines(false);
  lines[2] = "43 conjunctionsign";
  // The only copy so far lies in the subdirectory, so a complete reading shows that it was found
  // there.
  writefile(join(lines, "\r\n"), "nodata/kconfig.kel");
  readconfigfile(25);
  EXPECT_TRUE(configfile.complete);
  EXPECT_EQ(settings.conjunctionsign, 43);

  // A different value from the other copy, so the result tells which of the two files was read.
  lines[2] = "42 conjunctionsign";
  writefile(join(lines, "\r\n"));
  readconfigfile(25);
  EXPECT_EQ(settings.conjunctionsign, 42);  // the current directory first
}

TEST_F(ConfigFile, FaultsAreShownOnTheCallersRows) {
  std::vector<std::string> lines = makelines(false);
  lines[6] = "999 biconditionalsign";
  writefile(join(lines, "\r\n"));
  kit::startheadlessfortest("x");
  // Row 20 instead of 25 shows that the fault row follows the argument: the message goes to row
  // 19, the prompt to row 20.
  readconfigfile(20);
  EXPECT_EQ(row(19), "Config file needs an ASCII value between 0 and 255");
  EXPECT_EQ(row(20), errorline(7));
  // Nothing may appear on the bottom row when the caller names another one.
  EXPECT_EQ(row(25), "");
}

}  // namespace
