// What the tests share: a fresh program on the headless kit, fixtures that
// fail a test leaving diagnostics unread, a temporary directory, the default
// signs as bytes, small proofs built directly as descriptors or entered the
// way the main cycle enters them, input lines as the tokenizer leaves them,
// and the screen read back cell by cell.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/problems.h"
#include "config/configfile.h"
#include "config/settings.h"
#include "core/justify.h"
#include "core/match.h"
#include "core/rules.h"
#include "core/slash.h"
#include "core/state.h"
#include "core/syntax.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "kit/textfile.h"
#include "maincycle.h"
#include "reset.h"
#include "screen/display.h"
#include "screen/editor.h"
#include "screen/screener.h"

namespace testsupport {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The default screen signs, as bytes.

const std::string NEG = "\xAA";   // negationsign 170
const std::string IF = "\x1A";    // conditionalsign 26
const std::string IFF = "\xF0";   // biconditionalsign 240
const std::string ALL = "\xE3";   // universalsign 227
const std::string SOME = "\xE4";  // existentialsign 228
const std::string LM = "\xAE";    // leftmetasign 174
const std::string RM = "\xAF";    // rightmetasign 175

// ---------------------------------------------------------------------------
// A fresh program and the fixtures.

// Every record back to its start-up state, the kit on the headless backend
// with the keys given, the rules in the screen signs, the windows of a framed
// screen.
inline void freshprogram(const std::string& keys = "", kit::Adapter adapter = kit::Adapter::vga) {
  kit::startheadlessfortest(keys, adapter);
  resetall();
  preparerules();
  setwindows(true);
}

// A fresh program whose proof area is drawn as start-up leaves it.
inline void freshscreen(const std::string& keys = "", kit::Adapter adapter = kit::Adapter::vga) {
  freshprogram(keys, adapter);
  clearproofarea();
}

// The diagnostics received so far, which count as read from then on.
inline std::vector<std::string> takediagnostics() {
  std::vector<std::string> taken = diagnostics();
  cleardiagnostics();
  return taken;
}

// Every record at its start-up state, no kit: for the procedures that draw
// nothing. A test that leaves a diagnostic unread (see takediagnostics)
// fails.
class Records : public ::testing::Test {
 protected:
  void SetUp() override { resetall(); }
  void TearDown() override {
    const std::vector<std::string> unread = takediagnostics();
    if (!unread.empty()) {
      std::string shown;
      for (std::size_t i = 0; i < unread.size() && i < 5; ++i) shown += "\n  " + unread[i];
      ADD_FAILURE() << unread.size() << " unread diagnostic(s):" << shown;
    }
    resetproof();
  }
};

// A fresh program (freshprogram) for each test; unread diagnostics fail it.
class Program : public Records {
 protected:
  void SetUp() override { freshprogram(); }
  void TearDown() override {
    Records::TearDown();
    kit::shutdownkit();
  }
};

// A directory of its own below /tmp, removed with everything in it at the
// end; with enter, also the working directory until then.
class TempDir {
 public:
  explicit TempDir(bool enter = false) {
    char templ[] = "/tmp/kelvor-test-XXXXXX";
    if (mkdtemp(templ) == nullptr) ADD_FAILURE() << "no temporary directory";
    path = templ;
    if (enter) {
      home = fs::current_path();
      fs::current_path(path);
    }
  }
  ~TempDir() {
    if (!home.empty()) fs::current_path(home);
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes a file of these bytes in the directory; returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
    return (path / name).string();
  }

  fs::path path;
  fs::path home;
};

// The whole of a file's bytes (empty when it cannot be read).
inline std::string readall(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a command through sh: the exit status (-1 when it did not exit) and
// what it wrote on its standard output.
struct CommandRun {
  int status = -1;
  std::string out;
};
inline CommandRun runcommand(const std::string& command) {
  CommandRun r;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, got);
  int status = pclose(pipe);
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

// An empty directory of its own as the working directory, and no installed
// data files: a data file is found in that directory or not at all.
class InDir : public ::testing::Test {
 protected:
  void SetUp() override {
    resetconfigfile();
    kit::datafiles.directory = dir + "/nodata";
    settings = Settings();
    resetclasses();
  }
  void TearDown() override { kit::resetdatafiles(); }
  TempDir temp{true};
  const std::string dir = temp.path.string();
};

// A fresh screen (freshscreen) for each test.
class Screen : public Program {
 protected:
  void SetUp() override { freshscreen(); }
};

// A fresh screen working in an empty directory of its own.
class ProgramInDir : public Program {
 protected:
  void SetUp() override {
    freshscreen();
    settings.sounding = 0;
    dir = std::make_unique<TempDir>(true);
  }
  void TearDown() override {
    dir.reset();
    Program::TearDown();
  }
  std::string writefile(const std::string& name, const std::string& bytes) {
    return dir->write(name, bytes);
  }
  std::unique_ptr<TempDir> dir;
};

// Lines ended by CR LF, as problem files and the configuration file have
// them.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// ---------------------------------------------------------------------------
// Proofs built as descriptors and input lines as the tokenizer leaves them.

// A sentence written with the internal characters (- > < V ]) in the form
// the lines hold: screen signs, stored form. The sentence must be legal.
inline std::string S(const std::string& typed) {
  std::string s = typed;
  todisplayform(s);
  MessageStr status;
  MessageStr message;
  checksyntax(s, status, message);
  EXPECT_TRUE(status.empty()) << typed << ": " << message.str();
  return s;
}

// A rule name as the tokenizer leaves it: a leading logical sign as its
// screen sign.
inline std::string rule(const std::string& name) {
  std::string r = name;
  if (!r.empty() && islogicalsign(r[0])) r[0] = todisplaysign(r[0]);
  return r;
}

// One line of a test proof. justification "P" and "A" make assumptions
// ("Assumption", rule 1 or 2); anything else is kept as the text.
struct Line {
  std::string sentence;
  std::string scope = outerscope;
  std::string justification = "P";
};

// Lines 1..n as entered lines, the input line n + 1 (with the scope of line
// n, or inputscope when given) and the goal line, linked in that order.
inline void makeproof(const std::vector<Line>& lines, const std::string& goal = "Z",
                      const std::string* inputscope = nullptr) {
  resetproof();
  LineDescriptor* prev = nullptr;
  auto link = [&prev](LineDescriptor* d) {
    d->prev = prev;
    if (prev) prev->next = d;
    prev = d;
  };
  int n = 0;
  for (const Line& l : lines) {
    ++n;
    LineDescriptor* d = allocdescriptor();
    d->kind = LineKind::numbered;
    d->linenumber = static_cast<std::uint8_t>(n);
    d->label = std::to_string(n);
    d->sentence = S(l.sentence);
    d->scope = l.scope;
    d->column = static_cast<std::uint8_t>(4 * (l.scope.size() / 2) + 6);
    d->screenrow = static_cast<std::int16_t>(n);
    d->justification = (l.justification == "P" || l.justification == "A")
                           ? std::string(assumptionjustification)
                           : l.justification;
    d->rule = l.justification == "P" ? ruleP : l.justification == "A" ? ruleA : 0;
    proof.lines[n] = d;
    link(d);
  }
  LineDescriptor* in = allocdescriptor();
  in->linenumber = static_cast<std::uint8_t>(n + 1);
  in->scope = inputscope ? *inputscope : (n > 0 ? lines.back().scope : std::string(outerscope));
  in->column = static_cast<std::uint8_t>(4 * (in->scope.length() / 2) + 6);
  in->screenrow = static_cast<std::int16_t>(n + 1);
  proof.lines[n + 1] = in;
  link(in);
  LineDescriptor* g = allocdescriptor();
  g->kind = LineKind::goal;
  g->label = "??";
  g->sentence = S(goal);
  g->screenrow = 20;
  proof.goalline = g;
  link(g);
  proof.goal = g->sentence;
  proof.linecount = static_cast<std::int16_t>(n + 1);
  proof.currentline = in;
}

// The input line as the tokenizer leaves it: the sentence (written as for
// S, empty for the slash convention), the rule name and the citations (a
// range end negative).
inline void typed(const std::string& sentence, const std::string& rulename,
                  const std::vector<int>& citations = {}) {
  resetinput();
  input.sentencepart = sentence.empty() ? std::string() : S(sentence);
  input.rulename = rule(rulename);
  input.citationcount = static_cast<std::int16_t>(citations.size());
  for (std::size_t i = 0; i < citations.size() && i < 5; ++i)
    input.citations[i + 1] = static_cast<std::int16_t>(citations[i]);
  std::string text = input.sentencepart.str() + " /";
  for (int c : citations) {
    text += c < 0 ? '-' : ' ';
    text += std::to_string(c < 0 ? -c : c);
  }
  input.inputline = text + " " + input.rulename.str();
  msg.message.clear();
  msg.statusword = statusslashfound;
}

// The checks of a proof line in the main cycle's order; the message, empty
// when the line may be entered.
inline std::string check() {
  checkjustification();
  if (!failed() && input.rulenumber >= 3) checkrule();
  return failed() ? msg.message.str() : std::string();
}

// Auxiliary assumptions nested levels deep, line k opening level k with the
// sentence letter A, B, ...; scope receives the innermost scope.
inline std::vector<Line> nestedassumptions(int levels, std::string& scope) {
  std::vector<Line> lines;
  scope = outerscope;
  for (int k = 1; k <= levels; ++k) {
    scope += static_cast<char>('0' + k / 10);
    scope += static_cast<char>('0' + k % 10);
    lines.push_back({std::string(1, static_cast<char>('A' + k - 1)), scope, "A"});
  }
  return lines;
}

inline std::string inputscope() { return proof.lines[proof.linecount]->scope; }

// Enters one line as the main cycle does after every check passed: the
// goal while linecount is 0, then proof lines (rule 1 P, 2 A, else a rule
// with its citations).
inline void enter(const std::string& sentence, int rulenumber = ruleP,
                  const std::vector<int>& citations = {}) {
  input.sentencepart = sentence;
  input.rulenumber = static_cast<std::int16_t>(rulenumber);
  input.citationcount = static_cast<std::int16_t>(citations.size());
  for (std::size_t i = 0; i < citations.size() && i < 5; ++i)
    input.citations[i + 1] = static_cast<std::int16_t>(citations[i]);
  enteranddraw();
}

// The input line made ready for typing, as the main cycle does.
inline void readyinput() { setcursor(proof.currentline); }

// ---------------------------------------------------------------------------
// The screen read back.

constexpr char scopebar = '\xB3';  // the vertical scope bar
constexpr char tee = '\xC3';       // where a bar line joins its scope bar
constexpr char dash = '\xC4';      // the run of a bar line

// Cells of the proof window: row and column relative to it.
inline kit::Cell cell(int row, int col) {
  return kit::cellat(proofwindow.y1 + row - 1, proofwindow.x1 + col - 1);
}
inline char ch(int row, int col) { return static_cast<char>(cell(row, col).ch); }
inline int attr(int row, int col) { return cell(row, col).attr; }

// s without its trailing blanks.
inline std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A proof window row as CP437 bytes, trailing blanks removed.
inline std::string prow(int row) {
  std::string s;
  for (int c = 1; c <= proofwindow.x2 - proofwindow.x1 + 1; ++c) s += ch(row, c);
  return rtrim(s);
}

// A whole screen row as CP437 bytes, trailing blanks removed.
inline std::string srow(int row) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += static_cast<char>(kit::cellat(row, c).ch);
  return rtrim(s);
}

// The two message rows.
inline std::string messagerow(int n) { return srow(messagewindow.y1 + n - 1); }

// Row r (1-based) of a screen dump (kit::dumpscreen), as printed.
inline std::string dumprow(const std::string& dump, int r) {
  std::size_t start = 0;
  for (int i = 1; i < r; ++i) start = dump.find('\n', start) + 1;
  return dump.substr(start, dump.find('\n', start) - start);
}

// n scope bars as drawn.
inline std::string bars(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(" ") + scopebar + "  ";
  return s;
}

}  // namespace testsupport
