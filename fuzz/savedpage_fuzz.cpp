// The saved-page reader and checker (kelvor3 --verify) on arbitrary file
// contents: the pages read back from the file and each one rebuilt and typed
// line by line through the main cycle, reported as text or, for every third
// input, as JSON. An odd-sized input is checked under the plain rule sets.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "commands/savedpage.h"
#include "commands/verifyfile.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::workinfreshdirectory();
  return 0;
}

namespace {

// Whether a line the checker types from these pages holds a number too big
// for a citation: the page's lines are read as the checker reads them,
// blanks taken out of sentences (which joins digits that stood apart).
bool typesbignumber(const std::string& bytes) {
  for (const SavedPage& page : readsavedpages(bytes)) {
    if (fuzz::hasbignumber(page.goal)) return true;
    for (const SavedLine& line : page.lines)
      if (fuzz::hasbignumber(line.sentence + " /" + line.justification)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshprogram();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool bignumber = typesbignumber(bytes);
  fuzz::writefile("pages.txt", data, size);
  std::ostringstream out;
  std::ostringstream err;
  const int status = verifysavefiles({"pages.txt"}, size % 2 == 1, out, err, size % 3 == 0);
  if (status < 0 || status > 2) fuzz::finding("exit status " + std::to_string(status));
  if (status == 2) fuzz::finding("the save file was not read: " + err.str());
  // A citation too big for a number is reported as the student's when one
  // was typed; any other diagnostic is a fault.
  for (const std::string& d : diagnostics())
    if (!fuzz::expecteddiagnostic(d, bignumber)) fuzz::finding("internal diagnostic: " + d);
  cleardiagnostics();
  fuzz::checklinelist();
  return 0;
}
