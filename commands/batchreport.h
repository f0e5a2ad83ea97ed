// The JSON report of the batch checkers (kelvor3 --check and --verify with
// --json): one document holding, for every file, each problem's or page's
// verdict with the same facts as the report lines.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/checkfile.h"

// One problem or page.
struct ItemReport {
  int number = 0;
  Verdict verdict;
  std::string title;  // a page's title (code page 437); empty for problems
};

// One file: its verdicts, or why it could not be read.
struct FileReport {
  std::string file;
  std::string error;    // the file could not be read (then no items)
  std::string warning;  // read only in part (UTF-8)
  std::vector<ItemReport> items;
  int ok = 0;
};

// Reads a file of the batch into bytes. When it cannot be read: "cannot read
// the <kind> file" is its report's error, told on err, the report is added to
// reports, and false.
bool readbatchfile(FileReport& report, const std::string& kind, std::vector<FileReport>& reports,
                   std::ostream& err, std::string& bytes);

// Ends the report of a file that was read: its ok count from its items, the
// report added to reports, and (without json) the summary line on out,
// items being the plural ("pages", "problems"). A file with no items, or one
// with an item that is not ok, makes status 1 unless it is set already.
void endfilereport(FileReport& report, const std::string& items, std::vector<FileReport>& reports,
                   std::ostream& out, bool json, int& status);

// mode is "check" (items are problems) or "verify" (items are pages).
// Writes the document and a line end. Texts of the system are given as
// UTF-8 with the screen's glyphs, as the report lines give them.
void writejsonreport(std::ostream& out, const std::string& mode, bool plainrules,
                     const std::vector<FileReport>& files, int status);
