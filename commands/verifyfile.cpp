// A page's derivation is typed as the stored solutions of --check are: the
// goal (the goal line, or a finished page's last line), then every numbered
// line, assumptions as P or A, at the level its scope bars show: a line with
// more bars than the one above opens a subderivation (it must be an
// assumption), fewer bars close subderivations.
#include "commands/verifyfile.h"

#include <cstdio>

#include "commands/batchreport.h"
#include "config/configfile.h"
#include "core/state.h"
#include "kit/cp437.h"
#include "kit/run.h"
#include "kit/textfile.h"

namespace {

std::string twodigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

// The scope paths the page's bars show: the open assumptions from the
// outermost level in. A line whose bars stand deeper than any open
// subderivation gets a scope no line can be entered at, so that it is
// refused as entered at another level.
std::vector<std::string> scopesofbars(const std::vector<SavedLine>& lines) {
  std::vector<std::string> scopes;
  std::vector<int> open;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SavedLine& l = lines[i];
    const int k = static_cast<int>(i) + 1;
    std::size_t depth = l.bars < 1 ? 0 : static_cast<std::size_t>(l.bars - 1);
    bool opens = l.assumption() && depth >= 1;
    std::size_t parent = opens ? depth - 1 : depth;
    std::string scope = outerscope;
    if (parent > open.size()) {
      for (int o : open) scope += twodigits(o);
      scope += "99";
      scopes.push_back(scope);
      continue;
    }
    open.resize(parent);
    if (opens) open.push_back(k);
    for (int o : open) scope += twodigits(o);
    scopes.push_back(scope);
  }
  return scopes;
}

}  // namespace

Verdict verifypage(const SavedPage& page, bool plainrules) {
  Verdict v;
  if (page.unreadable > 0) {
    v.kind = Verdict::Kind::unreadable;
    v.line = page.unreadable;
    return v;
  }
  if (page.truncated) {
    v.kind = Verdict::Kind::truncated;
    return v;
  }
  if (!page.hasgoal && page.lines.empty()) {
    v.kind = Verdict::Kind::empty;
    return v;
  }
  const std::string goal = page.hasgoal ? page.goal : page.lines.back().sentence;

  // The lines up to the first one the page numbers out of order.
  std::size_t inorder = 0;
  while (inorder < page.lines.size() && page.lines[inorder].number == static_cast<int>(inorder) + 1)
    ++inorder;
  const std::vector<std::string> scopes = scopesofbars(page.lines);
  std::vector<SolutionFields> fields;
  for (std::size_t i = 0; i < inorder; ++i) {
    SolutionFields f;
    f.sentence = page.lines[i].sentence;
    f.justification = page.lines[i].justification;
    f.scope = scopes[i];
    f.commas = 2;
    fields.push_back(f);
  }
  v = checkderivation(goal, fields, plainrules);
  if (inorder < page.lines.size() &&
      (v.kind == Verdict::Kind::ok || v.kind == Verdict::Kind::notcomplete)) {
    v.kind = Verdict::Kind::refused;
    v.line = static_cast<int>(inorder) + 1;
    v.message = "numbered " + std::to_string(page.lines[inorder].number) + " on the page";
  }
  return v;
}

int verifysavefiles(const std::vector<std::string>& files, bool plainrules, std::ostream& out,
                    std::ostream& err, bool json) {
  if (!startchecking(true))
    err << "kelvor3: kconfig.kel: reading stopped at line " << configfile.linecounter
        << "; the settings from there on are the defaults\n";
  int status = 0;
  std::vector<FileReport> reports;
  for (const std::string& file : files) {
    FileReport report;
    report.file = file;
    std::string bytes;
    if (!readbatchfile(report, "save", reports, err, bytes)) {
      status = 2;
      continue;
    }
    int leading = 0;
    const std::vector<SavedPage> pages = readsavedpages(bytes, &leading);
    if (leading > 0 && !pages.empty()) {
      report.warning = "line " + std::to_string(leading) + ": text before the first page, left out";
      err << file << ": " << report.warning << "\n";
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
      Verdict verdict = verifypage(pages[p], plainrules);
      if (!json)
        out << file << ": page " << p + 1 << ": " << kit::cp437stringtoutf8(verdicttext(verdict, true))
            << "\n";
      report.items.push_back(ItemReport{static_cast<int>(p) + 1, verdict, pages[p].title});
    }
    // No pages: empty, binary, a problem file (no production line).
    endfilereport(report, "pages", reports, out, json, status);
  }
  kit::shutdownkit();
  if (json) writejsonreport(out, "verify", plainrules, reports, status);
  return status;
}
