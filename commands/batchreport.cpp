/*
 * Carries the outcome of a batch run from per-file reports to screen lines, a status and one JSON
 * document. readbatchfile comes first for a file; on false the report is already in reports and
 * status is untouched, so the caller moves on and sets status itself. Once the items are judged,
 * endfilereport counts them and stores a copy of the report, so later changes to report are lost.
 * writejsonreport then takes the whole list together with the final status.
 */
#include "commands/batchreport.h"

#include <nlohmann/json.hpp>

#include "kit/cp437.h"
#include "kit/textfile.h"

namespace {

using nlohmann::ordered_json;

std::string utf8(const std::string& cp437) { return kit::cp437stringtoutf8(cp437); }

ordered_json item(const ItemReport& r, bool pages) {
  const Verdict& v = r.verdict;
  ordered_json j;
  j[pages ? "page" : "problem"] = r.number;
  if (pages) j["title"] = utf8(r.title);
  j["status"] = verdictstatus(v.kind);
  // Lines count from 1, so the default 0 means that no line applies; null keeps the key present.
  j["line"] = v.line > 0 ? ordered_json(v.line) : ordered_json(nullptr);
  j["message"] = v.message.empty() ? ordered_json(nullptr) : ordered_json(utf8(v.message));
  ordered_json premises = ordered_json::array();
  for (const std::string& p : v.premises) premises.push_back(utf8(p));
  j["premises"] = premises;
  j["conclusion"] = v.conclusion.empty() ? ordered_json(nullptr) : ordered_json(utf8(v.conclusion));
  j["text"] = utf8(verdicttext(v, pages));
  return j;
}

}  // namespace

bool readbatchfile(FileReport& report, const std::string& kind, std::vector<FileReport>& reports,
                   std::ostream& err, std::string& bytes) {
  if (kit::readfile(report.file, bytes)) return true;
  report.error = "cannot read the " + kind + " file";
  err << "kelvor3: " << report.error << " '" << report.file << "'\n";
  reports.push_back(report);
  return false;
}

void endfilereport(FileReport& report, const std::string& items, std::vector<FileReport>& reports,
                   std::ostream& out, bool json, int& status) {
  int ok = 0;
  for (const ItemReport& r : report.items) ok += r.verdict.kind == Verdict::Kind::ok;
  report.ok = ok;
  reports.push_back(report);
  const int count = static_cast<int>(report.items.size());
  if (count == 0) {
    // Empty, binary, or not a file of this kind: nothing was checked.
    if (!json) out << report.file << ": no " << items << " in this file\n";
    // Raises 0 to 1 but leaves a 2 from an unreadable file standing.
    if (status == 0) status = 1;
    return;
  }
  if (!json) out << report.file << ": " << count << " " << items << ", " << ok << " ok\n";
  if (ok < count && status == 0) status = 1;
}

void writejsonreport(std::ostream& out, const std::string& mode, bool plainrules,
                     const std::vector<FileReport>& files, int status) {
  const bool pages = mode == "verify";
  ordered_json doc;
  doc["mode"] = mode;
  doc["rules"] = plainrules ? "SD" : "PLUS";
  ordered_json list = ordered_json::array();
  for (const FileReport& f : files) {
    ordered_json j;
    // A file name is bytes; JSON needs UTF-8, so invalid bytes are replaced.
    j["file"] = f.file;
    j["readable"] = f.error.empty();
    if (!f.error.empty()) j["error"] = f.error;
    if (!f.warning.empty()) j["warning"] = f.warning;
    ordered_json items = ordered_json::array();
    for (const ItemReport& r : f.items) items.push_back(item(r, pages));
    j[pages ? "pages" : "problems"] = items;
    j["count"] = f.items.size();
    j["ok"] = f.ok;
    list.push_back(j);
  }
  doc["files"] = list;
  doc["status"] = status;
  // Indent 2, and false leaves UTF-8 unescaped; without replace, dump would throw on an invalid
  // byte.
  out << doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
}
