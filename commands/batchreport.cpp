#include "commands/batchreport.h"

#include <nlohmann/json.hpp>

#include "kit/cp437.h"

namespace {

using nlohmann::ordered_json;

std::string utf8(const std::string& cp437) { return kit::cp437stringtoutf8(cp437); }

ordered_json item(const ItemReport& r, bool pages) {
  const Verdict& v = r.verdict;
  ordered_json j;
  j[pages ? "page" : "problem"] = r.number;
  if (pages) j["title"] = utf8(r.title);
  j["status"] = verdictstatus(v.kind);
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
  out << doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
}
