// The saved-page reader and checker (kelvor3 --verify) on arbitrary file
// contents: the pages read back from the file and each one rebuilt and typed
// line by line through the main cycle, reported as text or, for every third
// input, as JSON. An odd-sized input is checked under the plain rule sets.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "commands/verifyfile.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::workinfreshdirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshprogram();
  fuzz::writefile("pages.txt", data, size);
  std::ostringstream out;
  std::ostringstream err;
  const int status = verifysavefiles({"pages.txt"}, size % 2 == 1, out, err, size % 3 == 0);
  if (status < 0 || status > 2) fuzz::finding("exit status " + std::to_string(status));
  if (status == 2) fuzz::finding("the save file was not read: " + err.str());
  // A page's lines are typed as a student types them: a citation too big
  // for a line number is reported as the student's, any other diagnostic
  // is a fault.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string& d : diagnostics())
    if (!fuzz::expecteddiagnostic(d, fuzz::hasbignumber(bytes)))
      fuzz::finding("internal diagnostic: " + d);
  cleardiagnostics();
  fuzz::checklinelist();
  return 0;
}
