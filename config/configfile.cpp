/*
 * Reads the configuration file line by line against a fixed table and stores each accepted value
 * in the global settings through a member pointer. readconfigfile drives the reading: readline
 * parses and checks one line and returns a message, and showfault displays a non-empty message and
 * waits for a key. Both display and messages take the line number from configfile.linecounter, so
 * it must advance only after a line has succeeded. Values are stored as they are read, so a fault
 * leaves the earlier lines in force. The monochrome switch comes after the last line because it
 * replaces colours that the file also sets.
 */
#include "config/configfile.h"

#include <cstdint>
#include <string>

#include "config/settings.h"
#include "kit/crt.h"
#include "kit/textfile.h"

ConfigFileState configfile;

ConfigLinks configlinks;

void resetconfigfile() { configfile = ConfigFileState(); }

namespace {

const char* const filename = "kconfig.kel";
const char* const progresslabel = "Reading configuration file, line # ";
constexpr int countercolumn = 35;
// Also the size of the table. With fewer entries than this, the remainder would be zero-filled and
// so pass as headings without a complaint.
constexpr int linesinfile = 49;
// Number of characters searched for the key, counted after the number and the one blank that ends
// it. A key that is cut off by this limit counts as missing.
constexpr std::size_t restlimit = 80;

// Selects the accepted range in readline: 0..255 for a sign, 0..1 for a flag, 0..31 for a colour
// or drive. A heading has no value.
enum class Kind { heading, sign, flag, colour, drive };

struct ConfigLine {
  Kind kind;
  const char* key;
  // Null for headings, so readline has to return before it reaches the assignment through this
  // pointer.
  std::uint8_t Settings::*field;
};

// The 49 lines of the file, in order; headings carry no key.
const ConfigLine configlines[linesinfile] = {
    {Kind::heading, "", nullptr},                                       // 1
    {Kind::heading, "", nullptr},                                       // 2
    {Kind::sign, "conjunctionsign", &Settings::conjunctionsign},        // 3
    {Kind::sign, "disjunctionsign", &Settings::disjunctionsign},        // 4
    {Kind::sign, "negationsign", &Settings::negationsign},              // 5
    {Kind::sign, "conditionalsign", &Settings::conditionalsign},        // 6
    {Kind::sign, "biconditionalsign", &Settings::biconditionalsign},    // 7
    {Kind::sign, "universalsign", &Settings::universalsign},            // 8
    {Kind::sign, "existentialsign", &Settings::existentialsign},        // 9
    {Kind::sign, "identitysign", &Settings::identitysign},              // 10
    {Kind::sign, "leftmetasign", &Settings::leftmetasign},              // 11
    {Kind::sign, "rightmetasign", &Settings::rightmetasign},            // 12
    {Kind::sign, "horizontalsign", &Settings::horizontalsign},          // 13
    {Kind::sign, "verticalsign", &Settings::verticalsign},              // 14
    {Kind::sign, "cornersign", &Settings::cornersign},                  // 15
    {Kind::heading, "", nullptr},                                       // 16
    {Kind::flag, "canbackspace", &Settings::canbackspace},              // 17
    {Kind::flag, "wantpagebreaks", &Settings::wantpagebreaks},          // 18
    {Kind::heading, "", nullptr},                                       // 19
    {Kind::sign, "conjunctionprint", &Settings::conjunctionprint},      // 20
    {Kind::sign, "disjunctionprint", &Settings::disjunctionprint},      // 21
    {Kind::sign, "negationprint", &Settings::negationprint},            // 22
    {Kind::sign, "conditionalprint", &Settings::conditionalprint},      // 23
    {Kind::sign, "biconditionalprint", &Settings::biconditionalprint},  // 24
    {Kind::sign, "universalprint", &Settings::universalprint},          // 25
    {Kind::sign, "existentialprint", &Settings::existentialprint},      // 26
    {Kind::sign, "identityprint", &Settings::identityprint},            // 27
    {Kind::sign, "leftmetaprint", &Settings::leftmetaprint},            // 28
    {Kind::sign, "rightmetaprint", &Settings::rightmetaprint},          // 29
    {Kind::sign, "horizontalprint", &Settings::horizontalprint},        // 30
    {Kind::sign, "verticalprint", &Settings::verticalprint},            // 31
    {Kind::sign, "cornerprint", &Settings::cornerprint},                // 32
    {Kind::heading, "", nullptr},                                       // 33
    {Kind::flag, "sounding", &Settings::sounding},                      // 34
    {Kind::flag, "framing", &Settings::framing},                        // 35
    {Kind::flag, "autoassuming", &Settings::autoassuming},              // 36
    {Kind::flag, "autojoining", &Settings::autojoining},                // 37
    {Kind::flag, "pausing", &Settings::pausing},                        // 38
    {Kind::flag, "monochromemode", &Settings::monochromemode},          // 39
    {Kind::heading, "", nullptr},                                       // 40
    {Kind::colour, "sentencecolor", &Settings::sentencecolor},          // 41
    {Kind::colour, "linecolor", &Settings::linecolor},                  // 42
    {Kind::colour, "numbercolor", &Settings::numbercolor},              // 43
    {Kind::colour, "justifycolor", &Settings::justifycolor},            // 44
    {Kind::colour, "okmessagecolor", &Settings::okmessagecolor},        // 45
    {Kind::colour, "notokmessagecolor", &Settings::notokmessagecolor},  // 46
    {Kind::colour, "messbackgroundcolor", &Settings::messbackgroundcolor},  // 47
    {Kind::heading, "", nullptr},                                       // 48
    {Kind::drive, "highestdrive", &Settings::highestdrive},             // 49
};

// Writes text at column col of row in the current text colour.
void writeat(const std::string& text, int row, int col) {
  kit::fastwrite(text, row, col, kit::textattr());
}

// Clears row from column col to the right edge in the current colour.
void clearfrom(int row, int col) {
  // Columns count from 1, hence the + 1: on 80 columns, col 51 gives 30 blanks for columns 51..80.
  // A text that fills the row gives col 81 and width 0, and nothing is written.
  int width = kit::screencols() - col + 1;
  if (width > 0) writeat(std::string(static_cast<std::size_t>(width), ' '), row, col);
}

// Pads to two places so that a one-digit number covers the same columns as a two-digit one; longer
// numbers pass unchanged.
std::string twowide(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? " " + s : s;
}

void showcounter(int statusrow) { writeat(twowide(configfile.linecounter), statusrow, countercolumn); }

// Shows a fault on the row above the status row, the line clause and the
// prompt on the status row, and waits for a key.
void showfault(const std::string& text, int statusrow, bool lineconcerned) {
  // This colour may itself have come from the file, if the fault lies after its line.
  kit::textcolor(settings.notokmessagecolor);
  writeat(text, statusrow - 1, 1);
  clearfrom(statusrow - 1, 1 + static_cast<int>(text.size()));
  // The line clause and the prompt stay in the error colour.
  clearfrom(statusrow, 1);
  std::string prompt;
  if (lineconcerned) prompt = "Error at line " + twowide(configfile.linecounter) + "of the file. ";
  prompt += "For now will use defaults.  Press any key...";
  writeat(prompt, statusrow, 1);
  // The prompt was placed by screen position, while gotoxy gets a position relative to the current
  // window, so the window's origin is subtracted. The cursor lands just behind the prompt.
  kit::gotoxy(static_cast<int>(prompt.size()) + 1 - kit::currentwindow().x1 + 1,
              statusrow - kit::currentwindow().y1 + 1);
  kit::waitforkey();
  // The colour in force before the fault is not restored; later output starts in this one.
  kit::textcolor(settings.messbackgroundcolor);
}

std::string keymessage(const char* key) {
  return std::string("Expected a config file line assigning a value to variable \"") + key +
         "\".";
}

// Reads one line of the file; returns the fault message, empty on success.
// Where the line runs out before its value and key, the fault depends on
// whether the file ended there.
std::string readline(kit::TextReader& in, const ConfigLine& line) {
  // Tested before fetching, so a file that stops between two lines is reported at the first absent
  // line, even where a heading is due.
  if (in.atend()) return "Unexpected end of config file";
  const std::string text = in.nextline();
  if (line.kind == Kind::heading) return std::string();
  const char* const unexpectedend = "Unexpected end of config file";
  long number = 0;
  // Counts digits merely to tell "no number yet" from a number of value 0; a blank ends the number
  // only after at least one digit.
  int digits = 0;
  std::size_t i = 0;
  for (;; ++i) {
    // "38" followed by a line end is a faulty integer, but "38" as the last bytes of the file is
    // an unexpected end.
    if (i >= text.size()) return in.ended ? "Config file has faulty integer" : unexpectedend;
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      // Saturates: anything this large fails every range check.
      if (number < 100000) number = number * 10 + (c - '0');
      ++digits;
    } else if (c == ' ' && digits > 0) {
      // Steps over the blank that ended the number, so the rest starts behind it; i is at most
      // text.size(), which substr accepts.
      ++i;
      break;
    } else {
      return "Config file has faulty integer";
    }
  }
  if (i >= text.size() && !in.ended) return unexpectedend;
  const std::string rest = text.substr(i, restlimit);
  std::size_t start = rest.find_first_not_of(' ');
  std::string key = line.key;
  // The npos test must come first, since compare throws on a start beyond the string. Only the
  // key's own length is compared, with case, so "disjunctionsignXYZ" passes for disjunctionsign
  // and "Negationsign" fails.
  if (start == std::string::npos || rest.compare(start, key.size(), key) != 0)
    return keymessage(line.key);
  switch (line.kind) {
    case Kind::sign:
      if (number > 255) return "Config file needs an ASCII value between 0 and 255";
      break;
    case Kind::flag:
      if (number > 1) return "Config file needs a value of 0 or 1";
      break;
    case Kind::colour:
    case Kind::drive:
      if (number > 31) return "Config file needs a value between 0 and 31";
      break;
    case Kind::heading:
      break;
  }
  // Reached only after the key and range checks, so a faulty line leaves its setting untouched and
  // the value fits in eight bits.
  settings.*line.field = static_cast<std::uint8_t>(number);
  return std::string();
}

bool openconfig(kit::TextReader& in) {
  return kit::readfile(kit::datafilepath(filename), in.bytes);
}

}  // namespace

void readconfigfile(int statusrow) {
  // Both fields are set anew so that a second reading does not inherit the first one's result. The
  // settings are not reset here: whatever they hold stands until its line is read.
  configfile.linecounter = 1;
  configfile.complete = false;
  kit::textcolor(settings.okmessagecolor);
  writeat(progresslabel, statusrow, 1);
  kit::TextReader in;
  if (!openconfig(in)) {
    showfault("The configuration file \"kconfig.kel\" is missing.", statusrow, false);
    return;
  }
  // Table and file advance together, one entry per line, so the position in the file decides which
  // key is expected.
  for (const ConfigLine& line : configlines) {
    std::string fault = readline(in, line);
    if (!fault.empty()) {
      showfault(fault, statusrow, true);
      return;
    }
    ++configfile.linecounter;
    showcounter(statusrow);
  }
  configfile.complete = true;
  // Asked for in the file: the monochrome colour set overrides the colour
  // lines just read.
  if (settings.monochromemode == 1 && settings.monodisplay == 0) {
    // With monodisplay set, a later reading skips this block and keeps the colours it finds in the
    // file.
    settings.monodisplay = 1;
    setcolourset(true);
    if (configlinks.monochromeswitched) configlinks.monochromeswitched();
  }
}
