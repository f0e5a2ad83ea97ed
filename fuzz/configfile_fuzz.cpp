// The configuration-file reader on arbitrary file contents, through the
// start-up that reads it (welcome screen, the file, the sign classes and
// rule table built from what was read, the windows laid out), then a
// stored proof drawn in full with the signs and colours read and a line
// typed and checked, so that odd settings meet the code that uses them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "commands/problems.h"
#include "config/startup.h"
#include "maincycle.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::workinfreshdirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writefile("kconfig.kel", data, size);
  fuzz::freshprogram();
  // The start-up's steps but the opening of the help text, which reads no
  // setting and would cost most of the time.
  startupdisplay();
  startupsettings();
  startupstate();
  welcomescreen();
  startupconfig();
  startuptables();
  fuzz::nodiagnostics();

  readproblemfile(fuzz::smallproblems);
  problemstore.currentproblem = problemstore.lastproblem = 1;
  installproblem(1, 2);
  resetmessages();
  fuzz::nodiagnostics();

  std::vector<kit::Key> keys{kit::charkey(kit::esckey)};
  for (char c : std::string("R /2 4 >E")) keys.push_back(kit::charkey(c));
  keys.push_back(kit::charkey(kit::enterkey));
  fuzz::setkeys(keys);
  getinput();
  processinput();
  fuzz::nodiagnostics();
  fuzz::checklinelist();
  return 0;
}
