// The checker of saved pages: pages saved by the program itself (the replay
// tests/replay/verify_pages.keys) are verified, then copies edited by hand,
// pages saved with other print signs, the JSON report, and files that are no
// save files at all.
#include "commands/verifyfile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/savedpage.h"
#include "config/settings.h"
#include "kit/textfile.h"
#include "tests/testsupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The program with these arguments (quoted for sh) in directory dir.
Outcome runin(const fs::path& dir, const std::string& arguments) {
  Outcome r;
  const std::string command = "cd '" + dir.string() + "' && " + KELVOR_BINARY + " " + arguments +
                              " 2>stderr.txt";
  const testsupport::CommandRun done = testsupport::runcommand(command);
  r.status = done.status;
  r.out = done.out;
  r.err = testsupport::readall(dir / "stderr.txt");
  return r;
}

// s with its first "from" replaced by "to"; the test fails when from is not there.
std::string edited(const std::string& s, const std::string& from, const std::string& to) {
  std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << "not in the page: " << from;
  if (at == std::string::npos) return s;
  return s.substr(0, at) + to + s.substr(at + from.size());
}

// The data files in dir, kconfig.kel replaced when kconfig is given, and the
// pages of verify_pages.keys saved there to pages.txt.
void savepages(const fs::path& dir, const std::string& kconfig = std::string()) {
  for (const auto& f : fs::directory_iterator(fs::path(KELVOR_SOURCE_DIR) / "data"))
    fs::copy_file(f.path(), dir / f.path().filename(), fs::copy_options::overwrite_existing);
  if (!kconfig.empty()) std::ofstream(dir / "kconfig.kel", std::ios::binary) << kconfig;
  const fs::path keys = fs::path(KELVOR_SOURCE_DIR) / "tests/replay/verify_pages.keys";
  Outcome r = runin(dir, "--replay '" + keys.string() + "' >/dev/null");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "pages.txt"));
}

// What --verify says of the six pages of verify_pages.keys.
const std::vector<std::string> verdicts = {
    "page 1: ok: therefore P → (Q → P)",
    "page 2: ok: therefore (P & Q) ≡ (Q & P)",
    "page 3: ok: (P & Q) → R, ¬R therefore ¬(Q & P)",
    "page 4: ok: (∃x)Fx, (∀x)(Fx → Gx) therefore (∃x)Gx",
    "page 5: ok: ¬(∀x)Fx therefore (∃x)¬Fx",
    "page 6: not complete",
};

std::string report(const std::string& file, std::vector<std::string> lines, int ok) {
  std::string text;
  for (const std::string& l : lines) text += file + ": " + l + "\n";
  return text + file + ": " + std::to_string(lines.size()) + " pages, " + std::to_string(ok) +
         " ok\n";
}

// The pages the program saved verify as the proofs they are, under either
// rule set; the saved file is the one the replay keeps beside it.
TEST(VerifyRoundTrip, SavedPagesVerify) {
  testsupport::TempDir dir;
  savepages(dir.path);
  EXPECT_EQ(testsupport::readall(dir.path / "pages.txt"),
            testsupport::readall(fs::path(KELVOR_SOURCE_DIR) / "tests/replay/verify_pages.expect/pages.txt"));

  Outcome r = runin(dir.path, "--verify pages.txt");
  EXPECT_EQ(r.out, report("pages.txt", verdicts, 5));
  EXPECT_EQ(r.status, 1) << "the unfinished page is not ok";
  EXPECT_EQ(r.err, "");

  // Under SD and PD the derived rule and QN are refused where they stand.
  std::vector<std::string> plain = verdicts;
  plain[2] = "page 3: line 3: This rule is in SD+ or PD+.  Use the PLUS command.";
  plain[4] = "page 5: line 2: This rule is in SD+ or PD+.  Use the PLUS command.";
  r = runin(dir.path, "--rules SD --verify pages.txt");
  EXPECT_EQ(r.out, "") << "options stand after --verify";
  r = runin(dir.path, "--verify pages.txt --rules SD");
  EXPECT_EQ(r.out, report("pages.txt", plain, 3));
  EXPECT_EQ(r.status, 1);

  // The finished pages alone: all ok, status 0. The proof of a printed page
  // with overstrikes reads the same.
  std::string bytes = testsupport::readall(dir.path / "pages.txt");
  dir.write("finished.txt", bytes.substr(0, bytes.find("\r\nUnfinished\r\n")));
  fs::copy_file(fs::path(KELVOR_SOURCE_DIR) / "tests/replay/print_file.expect/printed.txt",
                dir.path / "printed.txt");
  r = runin(dir.path, "--verify finished.txt printed.txt");
  EXPECT_EQ(r.out, report("finished.txt", {verdicts.begin(), verdicts.end() - 1}, 5) +
                       report("printed.txt",
                              {"page 1: ok: therefore (P → Q) → ((Q → R) → (P → R))"}, 1));
  EXPECT_EQ(r.status, 0) << r.err;
}

// Sentences whose display forms, with the blanks around their connectives,
// run past the 80 characters a line keeps are saved whole, a finished line
// with its justification right behind it, and the pages verify.
TEST(VerifyRoundTrip, LongSentencesAreSavedWhole) {
  testsupport::TempDir dir;
  for (const auto& f : fs::directory_iterator(fs::path(KELVOR_SOURCE_DIR) / "data"))
    fs::copy_file(f.path(), dir.path / f.path().filename());
  const std::string a = "((P&Q)&(P&Q))&((P&Q)&(P&Q))";
  const std::string b = "((P&Q)&(P&Q))&((P&Q)&P)";
  const std::string goal = "(" + a + ")&(" + b + ")";
  dir.write("long.keys", "x{Esc}NEW\n" + goal + "\n" + a + " /P\n" + b +
                             " /P\n{Esc}SAVE\nyalong.txt\nyUnfinished\n " + goal +
                             " /1,2 &I\n{Esc}SAVE\nFinished\n STOP\n");
  Outcome r = runin(dir.path, "--replay long.keys >/dev/null");
  ASSERT_EQ(r.status, 0) << r.err;

  const std::string shown = "(((P & Q) & (P & Q)) & ((P & Q) & (P & Q))) & "
                            "(((P & Q) & (P & Q)) & ((P & Q) & P))";
  ASSERT_EQ(shown.size(), 83u);
  const std::string bytes = testsupport::readall(dir.path / "long.txt");
  EXPECT_NE(bytes.find("\r\n ??   |  " + shown + "\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\n  3   |  " + shown + "1 2 &I\r\n"), std::string::npos) << bytes;

  r = runin(dir.path, "--verify long.txt");
  const std::string premises =
      "((P & Q) & (P & Q)) & ((P & Q) & (P & Q)), ((P & Q) & (P & Q)) & ((P & Q) & P)";
  const std::string finished = "page 2: ok: " + premises + " therefore " + shown;
  EXPECT_EQ(r.out, report("long.txt", {"page 1: not complete", finished}, 1));
  EXPECT_EQ(r.err, "");
}

// A page changed by hand after it was saved gets the refusal of the changed
// line; the other pages keep their verdicts.
TEST(VerifyRoundTrip, HandEditedPagesAreRefused) {
  testsupport::TempDir dir;
  savepages(dir.path);
  const std::string saved = testsupport::readall(dir.path / "pages.txt");
  struct {
    const char* what;
    std::string from, to;
    std::size_t page;  // 1-based
    std::string verdict;
  } cases[] = {
      {"a sentence", "  3   |   |   |  P    ", "  3   |   |   |  Q    ", 1,
       "line 3: Misapplication of rule"},
      {"a sentence in a quantifier proof", "  4   |   |  Fa > Ga ", "  4   |   |  Fb > Ga ", 4,
       "line 4: Misapplication of rule"},
      {"a rule name", "3 COM\r\n", "3 DN\r\n", 3, "line 4: Misapplication of rule"},
      {"a cited subderivation", "1 3-6 ]E\r\n", "1 3-5 ]E\r\n", 4,
       "line 7: You have not cited a proper subderivation."},
      {"a citation", "1 2 MT\r\n", "1 1 MT\r\n", 3, "line 3: Misapplication of rule"},
      // Line 3 stands in the first subderivation, so the second one, which
      // line 4 cites, holds its assumption only.
      {"a scope bar taken away", "  3   |   |   |  P    ", "  3   |   |  P        ", 1,
       "line 4: You have not cited a proper subderivation."},
      {"a line number", "  7   |   |  P     ", "  8   |   |  P     ", 2,
       "line 7: numbered 8 on the page"},
      {"a primary assumption added", "  2   |  -R        ", "  2   |  R         ", 3,
       "line 3: Misapplication of rule"},
  };
  for (const auto& c : cases) {
    dir.write("edited.txt", edited(saved, c.from, c.to));
    Outcome r = runin(dir.path, "--verify edited.txt");
    std::vector<std::string> expected = verdicts;
    expected[c.page - 1] = "page " + std::to_string(c.page) + ": " + c.verdict;
    EXPECT_EQ(r.out, report("edited.txt", expected, 4)) << c.what;
    EXPECT_EQ(r.status, 1) << c.what;
  }
}

// kconfig.kel with every print sign changed: lines 20 to 32 replaced.
std::string othersigns() {
  std::string config = testsupport::readall(fs::path(KELVOR_SOURCE_DIR) / "data/kconfig.kel");
  const char* lines[] = {"94 conjunctionprint", "43 disjunctionprint", "126 negationprint",
                         "36 conditionalprint", "37 biconditionalprint", "64 universalprint",
                         "35 existentialprint", "61 identityprint", "91 leftmetaprint",
                         "93 rightmetaprint", "61 horizontalprint", "58 verticalprint",
                         "42 cornerprint"};
  std::istringstream in(config);
  std::string line, out;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n >= 20 && n <= 32) line = std::string(lines[n - 20]) + "\r";
    out += line + "\n";
  }
  return out;
}

// Pages saved with other print signs verify with the configuration file that
// wrote them, and not without it.
TEST(VerifyRoundTrip, OtherPrintSignsVerifyWithTheirConfiguration) {
  testsupport::TempDir dir;
  savepages(dir.path, othersigns());
  const std::string saved = testsupport::readall(dir.path / "pages.txt");
  EXPECT_NE(saved.find("  9   :  (P ^ Q) % (Q ^ P)                    1-4 5-8 %I\r\n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("      :   *=====\r\n"), std::string::npos);
  EXPECT_NE(saved.find("  2   :  (#x)~Fx "), std::string::npos);
  Outcome r = runin(dir.path, "--verify pages.txt");
  EXPECT_EQ(r.out, report("pages.txt", verdicts, 5));
  EXPECT_EQ(r.err, "");

  // A configuration file that ends early: the defaults from there on, and a
  // warning.
  std::string shortconfig = othersigns();
  std::size_t cut = 0;
  for (int n = 0; n < 25; ++n) cut = shortconfig.find('\n', cut) + 1;
  dir.write("kconfig.kel", shortconfig.substr(0, cut));
  r = runin(dir.path, "--verify pages.txt");
  EXPECT_EQ(r.err,
            "kelvor3: kconfig.kel: reading stopped at line 26; the settings from there on are "
            "the defaults\n");

  // With the default signs the same file shows no page line.
  testsupport::TempDir other;
  fs::copy_file(fs::path(KELVOR_SOURCE_DIR) / "data/kconfig.kel", other.path / "kconfig.kel");
  other.write("pages.txt", saved);
  r = runin(other.path, "--verify pages.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out, report("pages.txt", verdicts, 5));
  EXPECT_NE(r.out.find("pages.txt: page 1: unreadable line 6\n"), std::string::npos) << r.out;
}

// The JSON report holds the verdicts of the report lines: each problem's or
// page's text field is its report line, and status, line and message agree.
void comparejson(const Outcome& text, const Outcome& asjson, const char* items, const char* mode) {
  json doc = json::parse(asjson.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << asjson.out;
  EXPECT_EQ(doc["mode"], mode);
  EXPECT_EQ(doc["status"], text.status);
  EXPECT_EQ(asjson.status, text.status);
  const bool pages = items == std::string("pages");
  std::string rebuilt;
  for (const json& f : doc["files"]) {
    const std::string file = f.at("file");
    int ok = 0;
    for (const json& p : f.at(items)) {
      const std::string verdict = p.at("text");
      rebuilt += file + ": " + (pages ? "page " : "problem ") +
                 std::to_string(p.at(pages ? "page" : "problem").get<int>()) +
                 ": " + verdict + "\n";
      const std::string status = p.at("status");
      if (status == "ok") {
        ++ok;
        EXPECT_TRUE(p.at("line").is_null());
        EXPECT_TRUE(p.at("message").is_null());
      }
      if (status == "refused") {
        EXPECT_EQ(verdict, "line " + std::to_string(p.at("line").get<int>()) + ": " +
                               p.at("message").get<std::string>());
      }
      if (status == "ok" && pages) {
        std::string premises;
        for (const json& q : p.at("premises")) premises += (premises.empty() ? " " : ", ") + q.get<std::string>();
        EXPECT_EQ(verdict, "ok:" + premises + " therefore " + p.at("conclusion").get<std::string>());
      }
    }
    EXPECT_EQ(f.at("ok"), ok);
    EXPECT_EQ(f.at("count"), f.at(items).size());
    rebuilt += file + ": " + std::to_string(f[items].size()) + " " + items + ", " +
               std::to_string(ok) + " ok\n";
  }
  EXPECT_EQ(rebuilt, text.out);
}

TEST(VerifyJson, HoldsTheVerdictsOfTheText) {
  testsupport::TempDir dir;
  savepages(dir.path);
  const std::string saved = testsupport::readall(dir.path / "pages.txt");
  dir.write("edited.txt", edited(saved, "3 COM\r\n", "3 DN\r\n"));
  for (const std::string files : {"pages.txt", "pages.txt edited.txt --rules SD"}) {
    Outcome text = runin(dir.path, "--verify " + files);
    Outcome asjson = runin(dir.path, "--verify " + files + " --json");
    comparejson(text, asjson, "pages", "verify");
  }
  // A file that cannot be read is in the document too, with status 2.
  Outcome r = runin(dir.path, "--verify pages.txt missing.txt --json");
  json doc = json::parse(r.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << r.out;
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(doc["status"], 2);
  EXPECT_EQ(doc["files"][1]["readable"], false);
  EXPECT_EQ(doc["files"][0]["pages"][5]["title"], "Unfinished");
  EXPECT_EQ(doc["files"][0]["pages"][2]["premises"], json::array({"(P & Q) → R", "¬R"}));
}

TEST(CheckJson, HoldsTheVerdictsOfTheText) {
  testsupport::TempDir dir;
  dir.write("one.kel",
            "Q\r\n(P>Q),Assumption,00\r\nP,Assumption,00\r\nR,1 2 >E,00\r\n*a hint\r\n*****,*****,*****\r\n"
            "Q\r\n(P>Q),Assumption,00\r\nP,Assumption,00\r\nQ,1 2 >E,00\r\n*a hint\r\n*****,*****,*****\r\n");
  const std::string sets = std::string(KELVOR_SOURCE_DIR) + "/data/PROBS2.KEL one.kel";
  Outcome text = runin(dir.path, "--check " + sets);
  Outcome asjson = runin(dir.path, "--check " + sets + " --json");
  comparejson(text, asjson, "problems", "check");
  json doc = json::parse(asjson.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  const json& refused = doc["files"][1]["problems"][0];
  EXPECT_EQ(refused["status"], "refused");
  EXPECT_EQ(refused["line"], 3);
  EXPECT_EQ(refused["message"], "Misapplication of rule");
  EXPECT_EQ(doc["files"][1]["problems"][1]["premises"], json::array({"P → Q", "P"}));
  EXPECT_EQ(doc["files"][1]["problems"][1]["conclusion"], "Q");
}

// ---------------------------------------------------------------------------
// Reading pages, in the program itself.

class VerifyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // No kconfig.kel anywhere: the default print signs.
    kit::datafiles.directory = (dir.path / "nodata").string();
  }
  void TearDown() override { kit::resetdatafiles(); }
  int verify(const std::vector<std::string>& files) {
    out.str("");
    err.str("");
    return verifysavefiles(files, false, out, err);
  }
  testsupport::TempDir dir{true};
  std::ostringstream out;
  std::ostringstream err;
};

std::string page(const std::string& title, const std::vector<std::string>& lines) {
  std::string text = "\r\n" + title + "\r\nProduced by KELVOR3 at 09:30 on 12/24/26\r\n\r\n\r\n";
  for (const std::string& l : lines) text += l + "\r\n";
  return text + "\r\n\r\n";
}

// A finished proof written by hand to the layout: a line that reaches 50
// characters gets its justification at column 52, one that reaches 72 right
// behind its sentence.
TEST_F(VerifyFiles, PagesWrittenToTheLayout) {
  const std::string c = "(P & Q) & (P & Q)";
  const std::string a = "((P & Q) & (P & Q)) & ((P & Q) & (P & Q))";
  const std::string b = "(" + a + ") & (" + c + ")";
  std::vector<std::string> lines = {
      "  1   |  P & Q                                Assumption",
      "      +-----",
      "  2   |  " + c + "                    1 1 &I",
      "  3   |  " + a + " 2 2 &I",
      "  4   |  " + b + "3 2 &I",
  };
  ASSERT_EQ(lines[3].find("2 2 &I"), 51u);
  ASSERT_GE(9 + b.size(), 72u);
  std::string file = dir.write("hand.txt", page("", lines));
  EXPECT_EQ(verify({file}), 0) << out.str();
  EXPECT_EQ(out.str(), file + ": page 1: ok: P & Q therefore " + b + "\n" + file +
                           ": 1 pages, 1 ok\n");
  lines[4] = "  4   |  " + b + "3 3 &I";
  file = dir.write("hand.txt", page("", lines));
  EXPECT_EQ(verify({file}), 1);
  EXPECT_EQ(out.str(), file + ": page 1: line 4: Misapplication of rule\n" + file + ": 1 pages, 0 ok\n");
}

// A numbered line laid out as the writer lays it out: number column, bars,
// text, the justification at column 47 (the text here is short).
std::string numbered(int n, int bars, const std::string& text, const std::string& justification) {
  std::string line = n < 10 ? "  " + std::to_string(n) + "  " : " " + std::to_string(n) + "  ";
  for (int b = 0; b < bars; ++b) line += " |  ";
  line += text;
  return line + std::string(46 - line.size(), ' ') + justification;
}

// Two-digit line numbers, and pages with page breaks (the form feed line
// before the title) one after another.
TEST_F(VerifyFiles, LongPagesWithPageBreaks) {
  std::vector<std::string> lines = {numbered(1, 1, "P", "Assumption"), "      +-----"};
  for (int n = 2; n <= 11; ++n) lines.push_back(numbered(n, 1, "P", std::to_string(n - 1) + " R"));
  lines.push_back(numbered(12, 1, "P & P", "1 11 &I"));
  std::string one = page("Long", lines);
  one.insert(2, "\f\r\n");
  lines[12] = numbered(12, 1, "P & P", "1 12 &I");
  std::string two = page("Long, cited wrong", lines);
  two.insert(2, "\f\r\n");
  std::string file = dir.write("long.txt", one + two + "\r\n");
  EXPECT_EQ(verify({file}), 1);
  EXPECT_EQ(out.str(), file + ": page 1: ok: P therefore P & P\n" + file +
                           ": page 2: line 12: Lines cited must be between 1 and 11\n" + file +
                           ": 2 pages, 1 ok\n");
}

TEST(SavedPageReading, PrintSignsBackToTypedSigns) {
  testsupport::freshprogram();
  using namespace testsupport;
  struct {
    std::string printed, typed;
  } cases[] = {
      {"P > Q", "P" + IF + "Q"},
      {"(P & Q) = (Q & P)", "(P&Q)" + IFF + "(Q&P)"},
      {"-(Vx)Fx", NEG + "(" + ALL + "x)Fx"},
      {"(]x)(Fx v Gx)", "(" + SOME + "x)(FxvGx)"},
      // identity between terms, biconditional between sentences
      {"(a = b) = Fa", "(a=b)" + IFF + "Fa"},
      {"Fa = Gb", "Fa" + IFF + "Gb"},
      {"x = y", "x=y"},
  };
  for (const auto& c : cases) EXPECT_EQ(typedsentence(c.printed), c.typed) << c.printed;
  EXPECT_EQ(typedjustification("3-5 >I"), "3-5 " + IF + "I");
  EXPECT_EQ(typedjustification("1-2 3-4 =I"), "1-2 3-4 " + IFF + "I");
  EXPECT_EQ(typedjustification("3 EQUIV"), "3 EQUIV");
  EXPECT_EQ(typedjustification("Assumption"), "Assumption");
  EXPECT_EQ(typedjustification("1 FOO"), "1 FOO");
  EXPECT_TRUE(isproductionline("Produced by KELVOR3 at 14:05 on 03/21/92"));
  EXPECT_FALSE(isproductionline("Produced by KELVOR3 at 14:05 on 03/21/92 "));
  EXPECT_FALSE(isproductionline("Produced by KELVOR3 at 1405 on 03/21/92"));
}

// Files that are no save files, or damaged ones: a message per page or per
// file and status 1 or 2, never a crash.
TEST_F(VerifyFiles, BadInput) {
  const std::string good = page("t", {"  1   |  P                                    Assumption",
                                      "      +-----", "  2   |  P v Q                                1 vI"});
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919 + i / 13) % 256);
  const std::string problemfile =
      testsupport::readall(fs::path(KELVOR_SOURCE_DIR) / "data" / "PROBS1.KEL");
  struct {
    const char* what;
    std::string bytes;
    std::string report;  // after "FILE: "
  } cases[] = {
      {"the good page", good, "page 1: ok: P therefore P v Q\n1 pages, 1 ok"},
      {"empty", "", "no pages in this file"},
      {"binary", binary, "no pages in this file"},
      {"a problem file", problemfile, "no pages in this file"},
      {"cut inside the page", good.substr(0, good.size() - 30), "page 1: truncated\n1 pages, 0 ok"},
      {"cut after a line end", good.substr(0, good.size() - 4), "page 1: truncated\n1 pages, 0 ok"},
      {"a line of text in the page", edited(good, "      +-----", "see me after class"),
       "page 1: unreadable line 7\n1 pages, 0 ok"},
      {"a huge line", edited(good, "      +-----", std::string(1 << 20, 'P')),
       "page 1: unreadable line 7\n1 pages, 0 ok"},
      {"a huge sentence", edited(good, "P v Q   ", "P v Q" + std::string(100000, 'Q')),
       "page 1: unreadable line 8\n1 pages, 0 ok"},
      {"binary inside a page", edited(good, "      +-----", binary.substr(0, 200)),
       "page 1: unreadable line 7\n1 pages, 0 ok"},
      {"text after the goal line",
       page("", {"  1   |  P                                    Assumption", "  2   |  ",
                 " ??   |  P v Q", "  3   |  Q                                     2 R"}),
       "page 1: unreadable line 9\n1 pages, 0 ok"},
      {"a page without a proof", page("", {}), "page 1: no proof on this page\n1 pages, 0 ok"},
      // Off its column the justification is read as part of the sentence;
      // blanks removed, its digits join the sentence's into a citation too
      // big for a line number, refused with the range of lines.
      {"digits off the justification column",
       page("", {"  1   |  P                                    Assumption", "      +-----",
                 "  2   |  P v Q    22222      1 vI", "  3   |  ", " ??   |  P v Q"}),
       "page 1: line 2: Lines cited must be between 1 and 1\n"
       "1 pages, 0 ok"},
      {"a goal refused", page("", {"  1   |  ", " ??   |  P &"}),
       "page 1: goal: Error: \"&\" cannot be the last symbol of a sentence.\n1 pages, 0 ok"},
  };
  for (const auto& c : cases) {
    std::string file = dir.write("bad.txt", c.bytes);
    int status = verify({file});
    EXPECT_EQ(status, c.report.find(" 1 ok") != std::string::npos ? 0 : 1) << c.what;
    std::string expected;
    std::istringstream lines(c.report);
    for (std::string l; std::getline(lines, l);) expected += file + ": " + l + "\n";
    EXPECT_EQ(out.str(), expected) << c.what;
  }
  // Files that cannot be read: status 2, named on standard error; the
  // others are still verified.
  std::string file = dir.write("good.txt", good);
  EXPECT_EQ(verify({(dir.path / "missing.txt").string(), dir.path.string(), file}), 2);
  EXPECT_NE(err.str().find("cannot read the save file '" + (dir.path / "missing.txt").string() + "'"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("cannot read the save file '" + dir.path.string() + "'"),
            std::string::npos);
  EXPECT_NE(out.str().find(file + ": 1 pages, 1 ok\n"), std::string::npos);
}

// A thousand pages at once: the six pages of the replay 167 times. Prints
// the wall time, process start included.
TEST(VerifyProgram, AThousandPages) {
  testsupport::TempDir dir;
  std::string pages =
      testsupport::readall(fs::path(KELVOR_SOURCE_DIR) / "tests/replay/verify_pages.expect/pages.txt");
  std::string many;
  for (int k = 0; k < 167; ++k) many += pages;
  dir.write("many.txt", many);
  auto start = std::chrono::steady_clock::now();
  Outcome r = runin(dir.path, "--verify many.txt");
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.status, 1);
  const std::string summary = "many.txt: 1002 pages, 835 ok\n";
  ASSERT_GE(r.out.size(), summary.size());
  EXPECT_EQ(r.out.substr(r.out.size() - summary.size()), summary);
  std::printf("--verify of 1002 pages: %.3f s\n", seconds);
}

}  // namespace
