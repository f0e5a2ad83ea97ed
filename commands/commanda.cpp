// The command dispatcher: one row per command code, each with the procedure
// that carries it out. Refusals leave `message` and "ERROR"; nothing else is
// changed by a refused command.
#include "commands/commanda.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "commands/deleteinsert.h"
#include "commands/problems.h"
#include "commands/solutions.h"
#include "config/settings.h"
#include "core/state.h"
#include "kit/crt.h"
#include "screen/display.h"
#include "screen/screener.h"

namespace {

const char* const unrecognized =
    "I don't recognize your input as a sentence or command. It may need a slash (/).";

// Writes text on message row 1 or 2 in the given colour, clears the rest of
// the row and returns to the proof window and the cursor, in the colour that
// follows every message.
void messageline(int row, const std::string& text, int colour) {
  selectmessagewindow();
  kit::gotoxy(1, row);
  kit::textcolor(colour);
  kit::write(text);
  kit::clreol();
  kit::textcolor(settings.messbackgroundcolor);
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}

// Waits for one key; an extended key is read with its scan code.
void waitkey() {
  if (kit::readkey() == 0) kit::readkey();
}

std::string problemcountmessage() {
  return "Sorry, there are only " + std::to_string(problemstore.problemcount) +
         " problems in that problem set.";
}

// The memory the system could still allocate: the operating system's
// estimate of available memory, or its free pages when it gives none.
unsigned long long freebytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      std::istringstream fields(line.substr(13));
      unsigned long long kb = 0;
      if (fields >> kb) return kb * 1024ULL;
    }
  }
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pagesize = sysconf(_SC_PAGESIZE);
  if (pages < 0 || pagesize < 0) return 0;
  return static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pagesize);
}

// ---------------------------------------------------------------------------
// The commands.

void memcommand() {
  clearmessages();
  messageline(1, "You have " + std::to_string(freebytes()) + " bytes free.  Press any key...",
              settings.messbackgroundcolor);
  waitkey();
}

void stopcommand() {
  kit::window(1, 1, kit::screencols(), kit::screenrows());
  kit::clrscr();
  kit::textbackground(0);
  kit::textcolor(14);
  kit::setcursor(kit::CursorShape::normal);
}

void deletecommand() {
  if (input.citationcount != 2) {
    seterror("You need to specify the first AND last lines you wish to DELETE: <a> - <b>.");
    return;
  }
  deletelines(proof.currentline);
}

void dischargecommand() { discharge(); }

void frameoncommand() {
  if (!settings.framing) frameon();
}

void frameoffcommand() {
  if (settings.framing) frameoff();
}

void hintcommandrow() { hintcommand(input.citationcount, input.citations[1]); }

void insertcommand() {
  if (input.citationcount != 1) {
    seterror("The insert command requires exactly ONE line reference.");
    return;
  }
  int n = input.citations[1];
  // Without a problem on the screen there is no line to insert above, even
  // when the lines of a proof given up by a load are still in the table.
  if (n < 1 || n > linetablesize || !proof.lines[n] || proof.linecount < 1) {
    seterror("You have referred to a line that does not exist.");
    return;
  }
  insertline(n, proof.currentline);
}

void linescommandrow() { linescommand(input.citationcount, input.citations[1]); }

// What every load by the dispatcher does after the loader: a loaded set
// makes the proof on the screen given up; the loader has shown its own
// message either way.
void afterload() {
  if (msg.statusword == statusescaped) return;
  if (msg.statusword == statuserror) {
    msg.statusword.clear();
  } else {
    proof.linecount = 0;
    problemstore.linesshown = 0;
    problemstore.currentproblem = 0;
    msg.statusword = statusrestart;
  }
  msg.message.clear();
}

void loadcommand() {
  loadproblemset(input.citations[1]);
  afterload();
}

void redrawcommand() {
  fitrows(proof.currentline);
  redrawandplace(topscreenline(proof.currentline), proof.currentline);
}

void minuscommand() {
  proof.ruleset.clear();
  messageline(1, "Rule sets are now SD and PD.", settings.okmessagecolor);
}

void pluscommand() {
  proof.ruleset = "PLUS";
  messageline(1, "Rule sets are now SD+ and PD+.", settings.okmessagecolor);
}

void newcommand() { newproblem(); }

// GET and PRO: with exactly one reference that problem, otherwise the next.
void problemcommand() {
  int n = 0;
  if (input.citationcount != 1) {
    if (problemstore.lastproblem < problemstore.problemcount) {
      n = problemstore.lastproblem + 1;
    } else {
      seterror(problemcountmessage());
      return;
    }
  } else {
    n = input.citations[1];
    if (n <= 0) {
      seterror("To request a problem type PRO or PRO <n>, where <n> is a positive integer");
      return;
    }
    if (n > problemstore.problemcount) {
      seterror(problemcountmessage());
      return;
    }
  }
  resetproof();
  problemstore.currentproblem = static_cast<std::int16_t>(n);
  problemstore.lastproblem = static_cast<std::int16_t>(n);
  problemstore.linesshown = 0;
  installproblem(n, 0);
  drawstatus();
  showinputprompt();
}

void unclecommandrow() { unclecommand(); }

void soundsoncommand() { settings.sounding = 1; }
void soundsoffcommand() { settings.sounding = 0; }
void pausesoncommand() { settings.pausing = 1; }
void pausesoffcommand() { settings.pausing = 0; }

void joinnothingcommand() {
  settings.autojoining = 0;
  settings.autoassuming = 0;
}

void joinassumptionscommand() {
  settings.autoassuming = 1;
  settings.autojoining = 0;
}

void joineverythingcommand() {
  settings.autojoining = 1;
  settings.autoassuming = 1;
}

void zoomcommand() {
  if (kit::adapter() < kit::Adapter::ega) {
    seterror("Sorry, that command only works on systems with enhanced graphics adapters.");
    return;
  }
  togglerows();
}

// ---------------------------------------------------------------------------
// The command table: a code and its procedure. A row with needsreference
// runs only when the command carries at least one reference.

struct CommandRow {
  const char* code;
  void (*run)();
  bool needsreference;
};

const CommandRow commandrows[] = {
    {"MEM", memcommand, false},
    {"STO", stopcommand, false},
    {"DEL", deletecommand, false},
    {"DIS", dischargecommand, false},
    {"FRY", frameoncommand, false},
    {"FRN", frameoffcommand, false},
    {"HIN", hintcommandrow, false},
    {"INS", insertcommand, false},
    {"LIN", linescommandrow, false},
    {"LOA", loadcommand, true},
    {"RED", redrawcommand, false},
    {"MIN", minuscommand, false},
    {"PLU", pluscommand, false},
    {"NEW", newcommand, false},
    {"PRO", problemcommand, false},
    {"GET", problemcommand, false},
    {"UNC", unclecommandrow, false},
    {"SOY", soundsoncommand, false},
    {"SON", soundsoffcommand, false},
    {"PAY", pausesoncommand, false},
    {"PAN", pausesoffcommand, false},
    {"JVN", joinnothingcommand, false},
    {"JVA", joinassumptionscommand, false},
    {"JVE", joineverythingcommand, false},
    {"ZOO", zoomcommand, false},
};

const CommandRow* findrow(const std::string& code) {
  for (const CommandRow& row : commandrows)
    if (code == row.code) return &row;
  return nullptr;
}

}  // namespace

bool dispatches(const std::string& code) { return findrow(code) != nullptr; }

void newproblem() {
  resetproof();
  problemstore.currentproblem = 0;
  problemstore.linesshown = 0;
  problemstore.hintsshown = 3;
  proof.cursorcolumn = 10;
  proof.cursorrow = static_cast<std::uint8_t>(proofrows);
  clearproofarea();
  drawstatus();
  messageline(1, "Enter a goal sentence.  No justification is needed.  Press ESC+ENTER to exit.",
              settings.okmessagecolor);
  messageline(2,
              "Once your goal is accepted, PRIMARY assumptions are justified by using \"/P\".",
              settings.okmessagecolor);
}

void docommand() {
  // The word counts by its first three characters from here on: the main
  // cycle ends on "STO" and remembers "NEW" as the last command.
  input.rulename = cut(input.rulename, 3);
  const CommandRow* row = findrow(input.rulename);
  if (!row || (row->needsreference && input.citationcount < 1)) {
    seterror(unrecognized);
    return;
  }
  row->run();
}
