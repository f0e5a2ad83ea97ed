// The batch checker of problem files. Each problem is started as a problem of
// one's own (NEW, then the goal typed), and every stored solution line is
// typed as a student would type it: its sentence in screen form, a slash and
// its justification, P or A for assumptions. The main cycle's own steps
// judge each line, so a line is ok here exactly when the system accepts it.
#include "commands/checkfile.h"

#include <string>
#include <vector>

#include "commands/batchreport.h"
#include "commands/commanda.h"
#include "commands/problems.h"
#include "config/configfile.h"
#include "config/settings.h"
#include "config/startup.h"
#include "core/quantifier.h"
#include "core/state.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "kit/cp437.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "kit/textfile.h"
#include "maincycle.h"
#include "reset.h"
#include "screen/display.h"

namespace {

// Types one input line through the main cycle, as the editor hands it over.
// What the last typed line left as an internal diagnostic, if anything.
std::string typeddiagnostic;

void typeline(const std::string& text) {
  const std::size_t before = diagnostics().size();
  input.inputline = text;
  msg.statusword.clear();
  msg.message.clear();
  processinput();
  typeddiagnostic = diagnostics().size() > before ? diagnostics().back() : std::string();
}

// Why the last typed line was refused: its message, or, when it gave none
// (a citation too big for a number stops the reading with a diagnostic
// only), the diagnostic.
std::string refusal() {
  if (!msg.message.empty()) return msg.message.str();
  if (!typeddiagnostic.empty()) return typeddiagnostic;
  return "not accepted";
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

// A line's sentence as the screen shows it, whole.
std::string shown(const LineDescriptor* d) {
  return d->hasdisplay ? wholedisplaytext(d) : displayform(d->sentence);
}

}  // namespace

bool startchecking(bool readconfig) {
  kit::startheadlessfortest("");
  installhooks();
  quantifierhooks.ask = noanswer;
  quantifierhooks.clear = noprompt;
  startupdisplay();
  startupsettings();
  startupstate();
  bool ok = true;
  if (readconfig) {
    // As start-up reads it; a fault waits for a key, and the headless
    // screen answers at once.
    std::string bytes;
    const bool present = kit::readfile(kit::datafilepath("kconfig.kel"), bytes);
    readconfigfile(kit::screenrows());
    ok = !present || configfile.complete;
  }
  startuptables();
  settings.sounding = 0;
  settings.pausing = 0;
  clearproofarea();
  return ok;
}

std::string verdicttext(const Verdict& v, bool argument) {
  switch (v.kind) {
    case Verdict::Kind::ok: {
      std::string text = "ok";
      if (!argument) return text;
      text += ":";
      for (std::size_t i = 0; i < v.premises.size(); ++i)
        text += (i == 0 ? " " : ", ") + v.premises[i];
      return text + " therefore " + v.conclusion;
    }
    case Verdict::Kind::refused:
      return "line " + std::to_string(v.line) + ": " + v.message;
    case Verdict::Kind::goalrefused:
      return "goal: " + v.message;
    case Verdict::Kind::notcomplete:
      return "not complete";
    case Verdict::Kind::unreadable:
      return "unreadable line " + std::to_string(v.line);
    case Verdict::Kind::truncated:
      return "truncated";
    case Verdict::Kind::empty:
      return "no proof on this page";
  }
  return std::string();
}

const char* verdictstatus(Verdict::Kind kind) {
  switch (kind) {
    case Verdict::Kind::ok: return "ok";
    case Verdict::Kind::refused: return "refused";
    case Verdict::Kind::goalrefused: return "goal refused";
    case Verdict::Kind::notcomplete: return "not complete";
    case Verdict::Kind::unreadable: return "unreadable";
    case Verdict::Kind::truncated: return "truncated";
    case Verdict::Kind::empty: return "empty";
  }
  return "";
}

Verdict checkderivation(const std::string& goal, const std::vector<SolutionFields>& lines,
                        bool plainrules) {
  Verdict v;
  auto goalrefused = [&v](const std::string& message) {
    v.kind = Verdict::Kind::goalrefused;
    v.message = message;
    return v;
  };
  auto refused = [&v](int line, const std::string& message) {
    v.kind = Verdict::Kind::refused;
    v.line = line;
    v.message = message;
    return v;
  };

  proof.ruleset = plainrules ? "" : "PLUS";
  resetmessages();
  typeline("NEW");
  if (failed()) return goalrefused(refusal());

  if (goal.find_first_not_of(' ') == std::string::npos) return goalrefused("no sentence");
  if (iscommand(goal)) return goalrefused("read as a command");
  typeline(goal);
  if (failed()) return goalrefused(refusal());
  if (proof.linecount != 1) return goalrefused("not accepted");
  if (proof.goalline) v.conclusion = shown(proof.goalline);

  for (const SolutionFields& f : lines) {
    const int k2 = proof.linecount;
    const std::string& sentence = f.sentence;
    if (sentence.find_first_not_of(' ') == std::string::npos) return refused(k2, "no sentence");
    if (k2 >= maxnumberedlines) return refused(k2, "beyond the last line number");

    bool assumption = f.justification == assumptionjustification;
    bool primary = assumption && f.scope == outerscope;
    std::string target = f.scope;
    if (assumption && !primary && target.length() >= 4) target = copystr(target, 1, target.length() - 2);

    // Leave the subderivations the line stands outside of, unless the line
    // closes the innermost one itself by citing it.
    for (;;) {
      LineDescriptor* in = inputlineof();
      if (!in) return refused(k2, "no input line");
      const std::string scope = in->scope;
      std::size_t keep = target.size() < 2 ? 2 : target.size();
      if (scope.size() <= keep) break;
      if (!assumption && scope.size() == keep + 2 && closesbyciting(f.justification, scope)) break;
      typeline("DIS");
      if (failed()) return refused(k2, refusal());
      if (inputlineof() && inputlineof()->scope.length() >= static_cast<int>(scope.size()))
        return refused(k2, "cannot discharge");
    }

    std::string justification = assumption ? (primary ? "P" : "A") : f.justification.str();
    std::string typed = sentence + " /" + justification;
    if (typed.size() > SentenceStr::capacity) typed = sentence + "/" + justification;
    if (typed.size() > SentenceStr::capacity) return refused(k2, "longer than an input line");
    typeline(typed);
    if (failed()) return refused(k2, refusal());
    if (proof.linecount != k2 + 1) return refused(k2, "not entered");
    LineDescriptor* entered = proof.lines[k2];
    if (!entered || entered->scope != f.scope) return refused(k2, "scope differs");
    if (entered->scope == outerscope && entered->justification == assumptionjustification)
      v.premises.push_back(shown(entered));
  }
  v.kind = proofcomplete() ? Verdict::Kind::ok : Verdict::Kind::notcomplete;
  return v;
}

Verdict checkstoredproblem(int k, bool plainrules) {
  const ProblemStore& ps = problemstore;
  if (k < 1 || k > ps.problemcount || k > maxproblems) {
    Verdict v;
    v.kind = Verdict::Kind::goalrefused;
    v.message = "not loaded";
    return v;
  }
  const ProblemLines span = problemlines(k);
  std::vector<SolutionFields> lines;
  for (int s = span.first + 1; s < span.end; ++s) lines.push_back(splitsolutionline(ps.problemtext[s]));
  return checkderivation(span.goal, lines, plainrules);
}

int checkproblemfiles(const std::vector<std::string>& files, bool plainrules, std::ostream& out,
                      std::ostream& err, bool json) {
  startchecking(false);
  int status = 0;
  std::vector<FileReport> reports;
  for (const std::string& file : files) {
    FileReport report;
    report.file = file;
    std::string bytes;
    if (!kit::readfile(file, bytes)) {
      report.error = "cannot read the problem file";
      err << "kelvor3: " << report.error << " '" << file << "'\n";
      reports.push_back(report);
      status = 2;
      continue;
    }
    emptyproblemstore();
    problemstore.problemset = 5;
    resetmessages();
    ProblemFileResult read = readproblemfile(bytes);
    if (read.lost) {
      report.warning = kit::cp437stringtoutf8(msg.message.str());
      err << file << ": " << report.warning << "\n";
      if (status == 0) status = 1;
    }
    resetmessages();
    int ok = 0;
    const int count = problemstore.problemcount;
    for (int k = 1; k <= count; ++k) {
      Verdict verdict = checkstoredproblem(k, plainrules);
      if (verdict.kind == Verdict::Kind::ok) ++ok;
      // Messages hold screen signs: shown as their glyphs, as on the screen.
      if (!json) out << file << ": problem " << k << ": " << kit::cp437stringtoutf8(verdicttext(verdict, false)) << "\n";
      report.items.push_back(ItemReport{k, verdict, std::string()});
    }
    report.ok = ok;
    reports.push_back(report);
    if (count == 0) {
      // Empty, not a problem file, or no star line: nothing was checked.
      if (!json) out << file << ": no problems in this file\n";
      if (status == 0) status = 1;
      continue;
    }
    if (!json) out << file << ": " << count << " problems, " << ok << " ok\n";
    if (ok < count && status == 0) status = 1;
  }
  kit::shutdownkit();
  if (json) writejsonreport(out, "check", plainrules, reports, status);
  return status;
}
