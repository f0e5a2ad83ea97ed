// The batch checker of problem files. Each problem is started as a problem of
// one's own (NEW, then the goal typed), and every stored solution line is
// typed as a student would type it: its sentence in screen form, a slash and
// its justification, P or A for assumptions. The main cycle's own steps
// judge each line, so a line is ok here exactly when the system accepts it.
#include "commands/checkfile.h"

#include <string>
#include <vector>

#include "commands/commanda.h"
#include "commands/problems.h"
#include "config/settings.h"
#include "config/startup.h"
#include "core/quantifier.h"
#include "core/state.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "kit/cp437.h"
#include "kit/run.h"
#include "kit/textfile.h"
#include "maincycle.h"
#include "reset.h"
#include "screen/display.h"

namespace {

// Types one input line through the main cycle, as the editor hands it over.
void typeline(const std::string& text) {
  input.inputline = text;
  msg.statusword.clear();
  msg.message.clear();
  processinput();
}

// The ranges c-e cited in a justification's citation part.
struct Range {
  int first = 0;
  int last = 0;
};
std::vector<Range> citedranges(const std::string& numbers) {
  std::vector<Range> ranges;
  std::vector<int> values;
  std::vector<bool> afterhyphen;
  bool hyphen = false;
  std::size_t p = 0;
  while (p < numbers.size()) {
    char c = numbers[p];
    if (c >= '0' && c <= '9') {
      int value = 0;
      while (p < numbers.size() && numbers[p] >= '0' && numbers[p] <= '9') {
        if (value < 10000) value = value * 10 + (numbers[p] - '0');
        ++p;
      }
      values.push_back(value);
      afterhyphen.push_back(hyphen);
      hyphen = false;
      continue;
    }
    if (c == '-') hyphen = true;
    ++p;
  }
  for (std::size_t i = 1; i < values.size(); ++i)
    if (afterhyphen[i] && !afterhyphen[i - 1]) ranges.push_back(Range{values[i - 1], values[i]});
  return ranges;
}

// The line closes the innermost subderivation the input line stands in by
// citing it: the provisional discharge will move it out.
bool closesbyciting(const std::string& justification, const std::string& inputscope) {
  std::string numbers;
  WordStr name;
  splitjustification(justification, numbers, name);
  for (const Range& r : citedranges(numbers)) {
    if (r.first < 1 || r.first >= proof.linecount || r.first > maxnumberedlines) continue;
    const LineDescriptor* c = proof.lines[r.first];
    if (c && c->scope == inputscope) return true;
  }
  return false;
}

LineDescriptor* inputlineof() {
  if (proof.linecount < 1 || proof.linecount > maxnumberedlines) return nullptr;
  return proof.lines[proof.linecount];
}

// A stored solution names every sentence, so the quantifier rules have
// nothing to ask; should they, the answer is empty and the line is refused.
std::string noanswer() { return std::string(); }
void noprompt(bool) {}

// Starts the kit and the program state as start-up does, without the
// welcome screen and the configuration file: the built-in signs and colours.
void startchecking() {
  kit::startheadlessfortest("");
  installhooks();
  quantifierhooks.ask = noanswer;
  quantifierhooks.clear = noprompt;
  startupdisplay();
  startupsettings();
  startupstate();
  startuptables();
  settings.sounding = 0;
  settings.pausing = 0;
  clearproofarea();
}

}  // namespace

std::string checkstoredproblem(int k, bool plainrules) {
  const ProblemStore& ps = problemstore;
  if (k < 1 || k > ps.problemcount || k > maxproblems) return "not loaded";
  int first = ps.problemstart[k];
  int end = ps.problemstart[k + 1];
  if (first < 1) first = 1;
  if (end > maxproblemlines + 1) end = maxproblemlines + 1;

  proof.ruleset = plainrules ? "" : "PLUS";
  resetmessages();
  typeline("NEW");
  if (failed()) return "goal: " + msg.message.str();

  std::string goal = first < end ? ps.problemtext[first].str() : std::string();
  todisplayform(goal);
  if (goal.find_first_not_of(' ') == std::string::npos) return "goal: no sentence";
  if (iscommand(goal)) return "goal: read as a command";
  typeline(goal);
  if (failed()) return "goal: " + msg.message.str();
  if (proof.linecount != 1) return "goal: not accepted";

  for (int s = first + 1; s < end; ++s) {
    const int k2 = proof.linecount;
    const std::string at = "line " + std::to_string(k2) + ": ";
    SolutionFields f = splitsolutionline(ps.problemtext[s]);
    std::string sentence = f.sentence;
    if (sentence.find_first_not_of(' ') == std::string::npos) return at + "no sentence";
    if (k2 >= maxnumberedlines) return at + "beyond the last line number";

    bool assumption = f.justification == assumptionjustification;
    bool primary = assumption && f.scope == outerscope;
    std::string target = f.scope;
    if (assumption && !primary && target.length() >= 4) target = copystr(target, 1, target.length() - 2);

    // Leave the subderivations the line stands outside of, unless the line
    // closes the innermost one itself by citing it.
    for (;;) {
      LineDescriptor* in = inputlineof();
      if (!in) return at + "no input line";
      const std::string scope = in->scope;
      std::size_t keep = target.size() < 2 ? 2 : target.size();
      if (scope.size() <= keep) break;
      if (!assumption && scope.size() == keep + 2 && closesbyciting(f.justification, scope)) break;
      typeline("DIS");
      if (failed()) return at + msg.message.str();
      if (inputlineof() && inputlineof()->scope.length() >= static_cast<int>(scope.size()))
        return at + "cannot discharge";
    }

    std::string justification = assumption ? (primary ? "P" : "A") : f.justification.str();
    std::string typed = sentence + " /" + justification;
    if (typed.size() > SentenceStr::capacity) typed = sentence + "/" + justification;
    if (typed.size() > SentenceStr::capacity) return at + "longer than an input line";
    typeline(typed);
    if (failed()) return at + msg.message.str();
    if (proof.linecount != k2 + 1) return at + "not entered";
    const LineDescriptor* entered = proof.lines[k2];
    if (!entered || entered->scope != f.scope) return at + "scope differs";
  }
  return proofcomplete() ? "ok" : "not complete";
}

int checkproblemfiles(const std::vector<std::string>& files, bool plainrules, std::ostream& out,
                      std::ostream& err) {
  startchecking();
  int status = 0;
  for (const std::string& file : files) {
    std::string bytes;
    if (!kit::readfile(file, bytes)) {
      err << "kelvor3: cannot read the problem file '" << file << "'\n";
      status = 2;
      continue;
    }
    emptyproblemstore();
    problemstore.problemset = 5;
    resetmessages();
    ProblemFileResult read = readproblemfile(bytes);
    if (read.lost) {
      err << file << ": " << kit::cp437stringtoutf8(msg.message.str()) << "\n";
      if (status == 0) status = 1;
    }
    resetmessages();
    int ok = 0;
    const int count = problemstore.problemcount;
    for (int k = 1; k <= count; ++k) {
      std::string verdict = checkstoredproblem(k, plainrules);
      if (verdict == "ok") ++ok;
      // Messages hold screen signs: shown as their glyphs, as on the screen.
      out << file << ": problem " << k << ": " << kit::cp437stringtoutf8(verdict) << "\n";
    }
    if (count == 0) {
      // Empty, not a problem file, or no star line: nothing was checked.
      out << file << ": no problems in this file\n";
      if (status == 0) status = 1;
      continue;
    }
    out << file << ": " << count << " problems, " << ok << " ok\n";
    if (ok < count && status == 0) status = 1;
  }
  kit::shutdownkit();
  return status;
}
