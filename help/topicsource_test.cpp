// The topic files and their check: the real files pass, and each fault the
// build step must refuse, made in a copy of the real files, fails it with a
// message naming the file and the fault.
#include "help/topicsource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "tests/testsupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

const std::string realtopics = std::string(KELVOR_SOURCE_DIR) + "/help/topics";

// A file that cannot be opened gives an empty string, so the caller sees a failed text check and
// not an exception.
std::string readfile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream b;
  b << in.rdbuf();
  return b.str();
}

std::string joined(const std::vector<std::string>& errors) {
  std::string s;
  for (const std::string& e : errors) s += e + "\n";
  return s;
}

TEST(TopicSources, TheRealFilesPassWithTheTitlesInOrder) {
  std::vector<kit::HelpTopic> topics;
  std::vector<std::string> errors;
  // ASSERT ends the test here with all the messages, since the loop below makes sense only for a
  // full set of topics.
  ASSERT_TRUE(readtopicsources(realtopics, topics, errors)) << joined(errors);
  ASSERT_EQ(topics.size(), 129u);
  for (int i = 0; i < helptopiccount; ++i) {
    EXPECT_EQ(topics[i].title, helptitles[i]);
    EXPECT_FALSE(topics[i].rows.empty()) << helptitles[i];
    for (const kit::HelpXref& x : topics[i].xrefs) {
      // The row is asserted, not just expected, because the last check uses x.row - 1 as an index.
      ASSERT_GE(x.row, 1);
      ASSERT_LE(x.row, static_cast<int>(topics[i].rows.size()));
      // The last column of a reference must lie inside its row: column 5 with length 2 ends at 6.
      EXPECT_LE(x.col + x.length - 1, static_cast<int>(topics[i].rows[x.row - 1].size()));
    }
  }
  // The sign titles are the code page 437 glyphs.
  EXPECT_EQ(topics[75 - 1].title, "\xC4\x10");
  EXPECT_EQ(topics[77 - 1].title, "\xC4\x10" "E");
  EXPECT_EQ(topics[82 - 1].title, "\xAA" "E");
  EXPECT_EQ(topics[88 - 1].title, "\xF0I");
}

TEST(TopicSources, MarkupBecomesShownTextAndCrossReferences) {
  std::vector<kit::HelpTopic> topics(1);
  std::vector<std::string> errors;
  // Number 72 makes "&" the expected title, so the text must begin with that line to pass. The
  // third line holds signs outside ASCII, each of which must become a single byte.
  readtopicsource(72, "&\nSee [[&I]] and [[the rules|Rules]].\n\u2200x \u2203y \u2192 \u00AC \u2261 \u2502\n\n",
                  topics[0], errors);
  ASSERT_TRUE(errors.empty()) << joined(errors);
  ASSERT_EQ(topics[0].rows.size(), 2u);  // the blank row at the end is dropped
  EXPECT_EQ(topics[0].rows[0], "See &I and the rules.");
  EXPECT_EQ(topics[0].rows[1], "\xE3x \xE4y \x1A \xAA \xF0 \xB3");
  ASSERT_EQ(topics[0].xrefs.size(), 2u);
  EXPECT_EQ(topics[0].xrefs[0].row, 1);
  EXPECT_EQ(topics[0].xrefs[0].col, 5);
  EXPECT_EQ(topics[0].xrefs[0].length, 2);
  EXPECT_EQ(topics[0].xrefs[0].topic, 73);
  EXPECT_EQ(topics[0].xrefs[1].col, 12);
  EXPECT_EQ(topics[0].xrefs[1].length, 9);
  EXPECT_EQ(topics[0].xrefs[1].topic, 65);
}

// A fault made in a copy of the real files, and a piece of the message the
// check must give for it.
struct Fault {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::function<void(const fs::path&)> make;
  // Only a part of the joined messages, so further errors caused by the same change do not matter.
  const char* expected;
};

// The whole file is read and changed before it is opened for writing, which empties it. The
// temporary stream closes at the end of its statement, so the next reader finds the full text.
void rewrite(const fs::path& dir, const char* file, const std::function<std::string(std::string)>& f) {
  const fs::path p = dir / file;
  std::string text = f(readfile(p));
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string titleonly(const std::string& text) { return text.substr(0, text.find('\n') + 1); }
// The text must end with a line feed; otherwise the new line would join the last one instead of
// standing on its own.
std::string appended(const std::string& text, const std::string& line) { return text + line + "\n"; }

// Each entry works on a fresh copy, so it undoes nothing. Expected numbers follow from the input:
// 39 x's, a blank and the 12 letters of "Introduction" make 52 columns, though the file line is 56
// long. "caf\xE9" breaks at its fourth byte, because 0xE9 announces two more bytes that never
// come.
const Fault faults[] = {
    {"EmptyBody", [](const fs::path& d) { rewrite(d, "002.txt", titleonly); },
     "002.txt: the topic has no text below its title"},
    {"BlankBody", [](const fs::path& d) { rewrite(d, "003.txt", [](std::string t) { return titleonly(t) + "   \n\n"; }); },
     "003.txt: the topic has no text below its title"},
    {"MissingTopic", [](const fs::path& d) { fs::remove(d / "005.txt"); },
     "005.txt: missing (topic \"Your Input\")"},
    {"TitlesOutOfOrder",
     [](const fs::path& d) {
       // The swap goes through a third name, because a rename onto an existing file would replace
       // it. "tmp" is gone again before the check runs.
       fs::rename(d / "010.txt", d / "tmp");
       fs::rename(d / "011.txt", d / "010.txt");
       fs::rename(d / "tmp", d / "011.txt");
     },
     "010.txt:1: title \"Scrolling\", expected \"Moving the Cursor\""},
    {"TitleMisspelt", [](const fs::path& d) { rewrite(d, "065.txt", [](std::string t) { return "Rule" + t.substr(5); }); },
     "065.txt:1: title \"Rule\", expected \"Rules\""},
    {"CrossReferenceToNoTitle", [](const fs::path& d) { rewrite(d, "004.txt", [](std::string t) { return appended(t, "See [[Top-Down]]."); }); },
     "names no topic title (\"Top-Down\")"},
    {"CrossReferenceUnclosed", [](const fs::path& d) { rewrite(d, "004.txt", [](std::string t) { return appended(t, "See [[Top Down."); }); },
     "cross reference \"[[\" without \"]]\""},
    {"CrossReferenceWithoutText", [](const fs::path& d) { rewrite(d, "004.txt", [](std::string t) { return appended(t, "See [[|Top Down]]."); }); },
     "shows no text"},
    {"LineTooWide", [](const fs::path& d) { rewrite(d, "006.txt", [](std::string t) { return appended(t, std::string(51, 'x')); }); },
     "51 columns wide, at most 50"},
    {"TooWideAsShown",
     [](const fs::path& d) { rewrite(d, "006.txt", [](std::string t) { return appended(t, std::string(39, 'x') + " [[Introduction]]"); }); },
     "52 columns wide"},
    {"CharacterWithoutCode", [](const fs::path& d) { rewrite(d, "007.txt", [](std::string t) { return appended(t, "a \u2227 b"); }); },
     "has the character \u2227 (U+2227), which has no code page 437 code"},
    {"PiIsNotTheUniversalSign", [](const fs::path& d) { rewrite(d, "007.txt", [](std::string t) { return appended(t, "(\u03C0x)Fx"); }); },
     "(U+03C0), which has no code page 437 code"},
    {"NotUtf8", [](const fs::path& d) { rewrite(d, "007.txt", [](std::string t) { return appended(t, "caf\xE9"); }); },
     "is not UTF-8 at byte 4"},
    {"Tab", [](const fs::path& d) { rewrite(d, "008.txt", [](std::string t) { return appended(t, "a\tb"); }); }, ": tab"},
    {"TrailingBlank", [](const fs::path& d) { rewrite(d, "008.txt", [](std::string t) { return appended(t, "ab "); }); },
     ": trailing blank"},
    {"CarriageReturn", [](const fs::path& d) { rewrite(d, "008.txt", [](std::string t) { return appended(t, "ab\r"); }); },
     "carriage return"},
    {"NoFinalLineFeed", [](const fs::path& d) { rewrite(d, "009.txt", [](std::string t) { return t + "end"; }); },
     "009.txt: does not end with a line feed"},
    {"TopicBeyondTheLast", [](const fs::path& d) { std::ofstream(d / "130.txt") << "More\ntext\n"; },
     "130.txt: not a topic file"},
};

class TopicFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(TopicFaults, FailTheCheckWithTheirMessage) {
  TempDir dir;
  fs::copy(realtopics, dir.path);
  GetParam().make(dir.path);
  std::vector<kit::HelpTopic> topics;
  std::vector<std::string> errors;
  EXPECT_FALSE(readtopicsources(dir.path.string(), topics, errors));
  EXPECT_NE(joined(errors).find(GetParam().expected), std::string::npos) << joined(errors);
}

// Makes one test for each entry of faults, so a new fault needs only a new entry there.
INSTANTIATE_TEST_SUITE_P(Each, TopicFaults, ::testing::ValuesIn(faults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TopicSources, TheBuildStepFailsOnAFaultAndNamesIt) {
  TempDir dir;
  fs::copy(realtopics, dir.path / "topics");
  rewrite(dir.path / "topics", "063.txt", [](std::string t) { return appended(t, "See [[Acessibility]]."); });
  // helpgen is looked for in the directory of KELVOR_BINARY and must be built before this test
  // runs.
  const std::string helpgen = (fs::path(KELVOR_BINARY).parent_path() / "helpgen").string();
  const std::string out = (dir.path / "image.cpp").string();
  const std::string command =
      helpgen + " " + (dir.path / "topics").string() + " " + out + " 2>" + (dir.path / "err").string();
  // A helpgen that could not start would also give a nonzero result, so the message checks below
  // are what show that the fault was found.
  EXPECT_NE(std::system(command.c_str()), 0);
  const std::string err = readfile(dir.path / "err");
  EXPECT_NE(err.find("063.txt:"), std::string::npos) << err;
  EXPECT_NE(err.find("names no topic title (\"Acessibility\")"), std::string::npos) << err;
  // No image may be left behind, or a later build step could take it for a finished one.
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
