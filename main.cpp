// KELVOR3: the program body and the command line.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/checkfile.h"
#include "commands/verifyfile.h"
#include "core/state.h"
#include "maincycle.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "kit/textfile.h"

namespace {

// The exit statuses promised at the end of this text are produced by usageerror, checkedoutput and
// the batch commands, so a change to either side has to be made in both.
const char* usage =
    "Usage: kelvor3 [OPTION]...\n"
    "A proof checker for natural deduction in sentential and predicate logic.\n"
    "\n"
    "  (no option)        run interactively in the terminal (at least 80 x 25)\n"
    "  --replay FILE      run on a headless screen with keys from the key script\n"
    "                     FILE (- for standard input); the screen is printed at\n"
    "                     each {screen} of the script and at the end\n"
    "    --adapter mono|cga|ega|vga   the display adapter to pretend (vga)\n"
    "    --attrs          print each row's attributes after it\n"
    "  --check FILE...    enter the stored solution of every problem of each\n"
    "                     problem file through the checker and report, one line\n"
    "                     per problem, ok or the first refusal\n"
    "  --verify FILE...   re-check every proof page that SAVE (or PRINT to a file)\n"
    "                     wrote to each save file: every line is entered again\n"
    "                     through the checker; one line per page, ok with its\n"
    "                     premises and conclusion, or the first refusal. The\n"
    "                     print signs are those of kconfig.kel, or the defaults\n"
    "    --rules SD|PLUS  (--check, --verify) the rule sets to check under: SD\n"
    "                     and PD, or SD+ and PD+ (PLUS, the default)\n"
    "    --json           (--check, --verify) one JSON document with the same\n"
    "                     facts instead of the report lines\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 after STOP, 1 when the help text cannot be opened, 2 for a\n"
    "usage error. --check, --verify: 0 when every problem or page is ok, 1 when\n"
    "one is not (or a file holds none), 2 when a file cannot be read. Output\n"
    "that cannot be written gives 2.\n";

// Returns the usage status itself, so that a caller can report and leave main in one statement.
int usageerror(const std::string& text) {
  std::cerr << "kelvor3: " << text << "\n" << "Try 'kelvor3 --help'.\n";
  return 2;
}

// The whole key script ("-": standard input), or false when it cannot be
// read: missing, a directory, no permission, a read error.
bool readall(const std::string& name, std::string& text) {
  if (name != "-") return kit::readfile(name, text);
  std::ostringstream buffer;
  // Empty standard input sets the fail bit of buffer, but str() still gives an empty string, so it
  // counts as an empty script.
  buffer << std::cin.rdbuf();
  text = buffer.str();
  return true;
}

// Output that could not be written is a failure: the stream is checked after
// the last flush, and a message goes to standard error.
int checkedoutput(int code) {
  std::cout.flush();
  // Text written to std::cout may still sit in the C library's buffer, where a full device shows
  // only at fflush. Both layers are therefore checked, and a failure replaces the code passed in,
  // whatever it was.
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "kelvor3: cannot write the output\n";
    return 2;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::string error;
    if (!kit::startterminal(error)) {
      std::cerr << "kelvor3: " << error << "\n";
      return 2;
    }
    int code = maincycle();
    // Control must not come back from here: the statements below read args[0], and args is empty
    // in this branch.
    kit::terminate(code);
  }

  // A reference into args, valid to the end of main because the vector is not changed after this
  // point.
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    std::cout << usage;
    return checkedoutput(0);
  }
  if (first == "--version") {
    std::cout << "kelvor3 " << KELVOR_VERSION << "\n";
    return checkedoutput(0);
  }
  if (first == "--replay") {
    std::string script;
    kit::Adapter adapter = kit::Adapter::vga;
    bool attrs = false;
    // Starts at 1 to pass over the mode word. The options and the script name may come in either
    // order, which is why a missing script is reported only after the loop.
    for (std::size_t i = 1; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a == "--attrs") {
        attrs = true;
      } else if (a == "--adapter") {
        // The bound is tested before the increment below, so an option standing last gives a
        // message instead of a read past the vector.
        if (i + 1 >= args.size()) return usageerror("--adapter needs mono, cga, ega or vga");
        const std::string& v = args[++i];
        if (v == "mono") adapter = kit::Adapter::mono;
        else if (v == "cga") adapter = kit::Adapter::cga;
        else if (v == "ega") adapter = kit::Adapter::ega;
        else if (v == "vga") adapter = kit::Adapter::vga;
        else return usageerror("unknown adapter '" + v + "'");
      } else if (script.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
        // Taken only while script is empty, so a second name falls through to the error branch. A
        // lone "-" is accepted here and later makes readall use standard input.
        script = a;
      } else {
        return usageerror("unexpected argument '" + a + "'");
      }
    }
    if (script.empty()) return usageerror("--replay needs a key script");
    std::string text;
    // The script is read in full before the headless screen is started, so an unreadable one ends
    // as an ordinary usage error.
    if (!readall(script, text)) return usageerror("cannot read key script '" + script + "'");
    std::string error;
    if (!kit::startheadless(text, adapter, attrs, error)) return usageerror(error);
    echodiagnostics(stderr);
    int code = maincycle();
    kit::terminate(code);
  }
  if (first == "--check" || first == "--verify") {
    const bool verify = first == "--verify";
    std::vector<std::string> files;
    bool plainrules = false;
    bool json = false;
    // Rule options and files may be mixed; they apply to the whole run, not to the files after
    // them. When --rules is repeated the last one decides.
    for (std::size_t i = 1; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a == "--rules") {
        if (i + 1 >= args.size()) return usageerror("--rules needs SD or PLUS");
        const std::string& v = args[++i];
        if (v == "SD") plainrules = true;
        else if (v == "PLUS") plainrules = false;
        else return usageerror("unknown rule sets '" + v + "' (SD or PLUS)");
      } else if (a == "--json") {
        json = true;
      } else {
        // A word that is neither option counts as a file name, and the files keep the order in
        // which they were typed.
        files.push_back(a);
      }
    }
    if (files.empty())
      return usageerror(verify ? "--verify needs at least one save file"
                               : "--check needs at least one problem file");
    int code = verify ? verifysavefiles(files, plainrules, std::cout, std::cerr, json)
                      : checkproblemfiles(files, plainrules, std::cout, std::cerr, json);
    // A write failure turns even a result of 0 or 1 into 2, so a truncated report cannot pass for
    // a finished one.
    return checkedoutput(code);
  }
  return usageerror("unknown option '" + first + "'");
}
