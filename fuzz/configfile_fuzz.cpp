// The configuration-file reader on arbitrary file contents, through the
// start-up that reads it (welcome screen, the file, the sign classes and
// rule table built from what was read, the windows laid out), then a
// stored proof drawn in full with the signs and colours read and a line
// typed and checked, so that odd settings meet the code that uses them.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/problems.h"
#include "config/startup.h"
#include "fuzz/fuzzsupport.h"
#include "maincycle.h"

namespace {

// Whether the file gave the logical signs values that make sentences
// ambiguous: a sign that is a letter, a digit, a blank, a bracket, a
// separator, code 0, another class's character, or the same as another sign
// (universalsign 82 makes R both a sentence letter and a quantifier). The
// scanning routines then report what they cannot read as internal faults;
// such a file is a fault of its own, so only memory faults and undefined
// behaviour count there.
bool ambiguoussigns() {
  struct Sign {
    std::uint8_t value;
    const char* own;  // the class's fixed characters
  };
  const Sign signs[] = {
      {settings.conjunctionsign, "&"},   {settings.disjunctionsign, "v"},
      {settings.negationsign, "-~"},     {settings.conditionalsign, ".>"},
      {settings.biconditionalsign, "<"}, {settings.universalsign, "V"},
      {settings.existentialsign, "]"},   {settings.identitysign, "="},
      {settings.leftmetasign, ""},       {settings.rightmetasign, ""},
  };
  const std::string fixed = "&v-~.><V]=";
  for (const Sign& a : signs) {
    char c = static_cast<char>(a.value);
    bool own = c != '\0' && std::string(a.own).find(c) != std::string::npos;
    if (!own && (a.value == 0 || std::isalnum(a.value) || std::string(" ()[]/,").find(c) != std::string::npos ||
                 fixed.find(c) != std::string::npos))
      return true;
    for (const Sign& b : signs)
      if (&a != &b && a.value == b.value) return true;
  }
  return false;
}

}  // namespace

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
  const bool ambiguous = ambiguoussigns();
  if (!ambiguous) fuzz::nodiagnostics();

  readproblemfile(fuzz::smallproblems);
  problemstore.currentproblem = problemstore.lastproblem = 1;
  installproblem(1, 2);
  resetmessages();
  if (!ambiguous) fuzz::nodiagnostics();

  std::vector<kit::Key> keys{kit::charkey(kit::esckey)};
  for (char c : std::string("R /2 4 >E")) keys.push_back(kit::charkey(c));
  keys.push_back(kit::charkey(kit::enterkey));
  fuzz::setkeys(keys);
  getinput();
  processinput();
  if (ambiguous) cleardiagnostics();
  fuzz::nodiagnostics();
  fuzz::checklinelist();
  return 0;
}
