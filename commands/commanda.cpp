// The command dispatcher and the command table: one row per command code,
// each with the procedure that carries it out. Refusals leave `message` and
// "ERROR"; nothing else is changed by a refused command.
#include "commands/commanda.h"

#include <cstdint>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <unistd.h>

#include "commands/deleteinsert.h"
#include "commands/filedialog.h"
#include "commands/generate.h"
#include "commands/output.h"
#include "commands/ownfile.h"
#include "commands/problems.h"
#include "commands/solutions.h"
#include "config/settings.h"
#include "core/state.h"
#include "core/utils.h"
#include "help/help.h"
#include "kit/crt.h"
#include "kit/menu.h"
#include "screen/display.h"
#include "screen/kmenu.h"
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
  kit::waitforkey();
  clearmessages();
  selectproofwindow();
}

void stopcommand() {
  closeoutputfiles();
  kit::window(1, 1, kit::screencols(), kit::screenrows());
  kit::clrscr();
  kit::textbackground(0);
  kit::textcolor(14);
  closehelp();
  kit::setcursor(kit::CursorShape::normal);
}

void deletecommand() { deletelines(proof.currentline); }

void dischargecommand() { discharge(); }

void frameoncommand() {
  if (settings.framing) return;
  frameon();
  drawmenubar();
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}

void frameoffcommand() {
  if (settings.framing) frameoff();
}

void hintcommandrow() { hintcommand(input.citationcount, input.citations[1]); }

void insertcommand() {
  int n = input.citations[1];
  // Without a problem on the screen there is no line to insert above.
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
    kit::setmenuitem(getnextitem);
  }
  msg.message.clear();
}

// The Load menu, opened on the first built-in set: the chosen set is loaded.
// Escaping from it leaves the screen as it was and "escaped". The input
// pieces of the command are kept: the menus leave their choice aside.
void loadmenu() {
  const InputPieces typed = input;
  kit::setmenuitem(loadsetitem);
  SentenceStr chosen;
  MessageStr status;
  menuloop(32, chosen, status);
  input = typed;
  const std::string code = chosen.str();
  if (code.rfind("LO", 0) != 0) {
    // The screen as it was, without the command typed on the line: the
    // proof (or the empty proof area) and the status corner again.
    if (proof.currentline) {
      redrawandplace(topscreenline(proof.currentline), proof.currentline);
    } else {
      clearproofarea();
      drawstatus();
    }
    if (proof.linecount > 0) showinputprompt(); else showprompt();
    msg.statusword = statusescaped;
    return;
  }
  if (code == "LOY") {
    if (const Command* c = findcommand("LOY"); c && c->run) c->run();
    return;
  }
  loadproblemset(code[4] - '0');
}

void loadcommand() {
  if (input.citationcount < 1) {
    loadmenu();
  } else {
    loadproblemset(input.citations[1]);
  }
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
  if (problemstore.problemcount == 0) {
    // No set loaded: the Load menu first, then whatever set is loaded.
    loadmenu();
    afterload();
    msg.statusword = statusrestart;
    clearmessages();
  }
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

// The menu tree is built again for the new height: its help line stands on
// the last row.
void zoomcommand() {
  togglerows();
  if (failed()) return;
  kit::discardmenu();
  buildmenus();
  if (settings.framing) {
    drawmenubar();
    selectproofwindow();
    kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
  }
}

void savecommand() {
  if (!saveproof()) seterror("Error in saving file.");
  redrawproof();
}

void printcommand() {
  printproof();
  redrawproof();
}

// HELP: the index, RULES: the topic Rules, a "?" word: the topic of a sign
// or a name.
void helpindexcommand() { helpcommand(input.rulename); }
void rulescommand() { helpcommand("RUL"); }
void signhelpcommand() { helpcommand(input.rulename); }


}  // namespace

// ---------------------------------------------------------------------------
// The command table, in the order of the command codes: for each code the
// menu items that stand for it, whether a typed word with that code is a
// command, what the dispatcher checks before the procedure runs, and the
// procedure. LO1..LO4 are menu items only: the Load menu turns them into
// LOA 1 .. LOA 4, so they are never dispatched. The sign codes (menu items
// 30..37) are what the Rules menu yields for the forms of each connective;
// every word beginning with "?" runs their one procedure.

const Command commandtable[] = {
    // code   items     typed  check                    procedure
    {"MEM", {0, 0},   true,  Precheck::none,           memcommand},
    {"STO", {10, 0},  true,  Precheck::none,           stopcommand},
    {"DEL", {17, 0},  true,  Precheck::tworeferences,  deletecommand},
    {"DIS", {18, 39}, true,  Precheck::none,           dischargecommand},
    {"FRY", {47, 0},  true,  Precheck::none,           frameoncommand},
    {"FRN", {48, 0},  true,  Precheck::none,           frameoffcommand},
    {"GEN", {0, 0},   true,  Precheck::none,           generatecommand},
    {"HEL", {20, 0},  true,  Precheck::none,           helpindexcommand},
    {"RUL", {38, 0},  true,  Precheck::none,           rulescommand},
    {"HIN", {22, 0},  true,  Precheck::none,           hintcommandrow},
    {"INS", {45, 0},  true,  Precheck::onereference,   insertcommand},
    {"LIN", {23, 0},  true,  Precheck::none,           linescommandrow},
    {"LOA", {0, 0},   true,  Precheck::none,           loadcommand},
    {"LO1", {3, 0},   false, Precheck::none,           nullptr},
    {"LO2", {4, 0},   false, Precheck::none,           nullptr},
    {"LO3", {5, 0},   false, Precheck::none,           nullptr},
    {"LO4", {6, 0},   false, Precheck::none,           nullptr},
    {"LOY", {7, 0},   true,  Precheck::none,           loadyourown},
    {"RED", {16, 0},  true,  Precheck::none,           redrawcommand},
    {"MIN", {27, 0},  true,  Precheck::none,           minuscommand},
    {"PLU", {28, 0},  true,  Precheck::none,           pluscommand},
    {"NEW", {14, 0},  true,  Precheck::none,           newcommand},
    {"PRO", {13, 0},  true,  Precheck::none,           problemcommand},
    {"GET", {12, 0},  true,  Precheck::none,           problemcommand},
    {"PRI", {9, 0},   true,  Precheck::none,           printcommand},
    {"SAV", {8, 0},   true,  Precheck::none,           savecommand},
    {"UNC", {24, 0},  true,  Precheck::none,           unclecommandrow},
    {"SOY", {42, 0},  true,  Precheck::none,           soundsoncommand},
    {"SON", {43, 0},  true,  Precheck::none,           soundsoffcommand},
    {"PAY", {54, 0},  true,  Precheck::none,           pausesoncommand},
    {"PAN", {55, 0},  true,  Precheck::none,           pausesoffcommand},
    {"JVN", {50, 0},  true,  Precheck::none,           joinnothingcommand},
    {"JVA", {51, 0},  true,  Precheck::none,           joinassumptionscommand},
    {"JVE", {52, 0},  true,  Precheck::none,           joineverythingcommand},
    {"ZOO", {44, 0},  true,  Precheck::enhancedscreen, zoomcommand},
    {"?& ", {30, 0},  true,  Precheck::none,           signhelpcommand},
    {"?v ", {31, 0},  true,  Precheck::none,           signhelpcommand},
    {"?\xAA ", {32, 0}, true, Precheck::none,          signhelpcommand},
    {"?> ", {33, 0},  true,  Precheck::none,           signhelpcommand},
    {"?\xF0 ", {34, 0}, true, Precheck::none,          signhelpcommand},
    {"?Vx", {35, 0},  true,  Precheck::none,           signhelpcommand},
    {"?]x", {36, 0},  true,  Precheck::none,           signhelpcommand},
    {"?= ", {37, 0},  true,  Precheck::none,           signhelpcommand},
};

const std::span<const Command> commands(commandtable);

const Command* findcommand(const std::string& code) {
  const std::string w = code.substr(0, 3);
  for (const Command& c : commands) {
    if (c.code[0] == '?' ? !w.empty() && w[0] == '?' : w == c.code) return &c;
  }
  return nullptr;
}

std::string commandcode(int item) {
  for (const Command& c : commands)
    for (int i : c.menuitems)
      if (i != 0 && i == item) return c.code;
  return "   ";
}

bool iscommand(const std::string& s) {
  std::size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  std::string w = s.substr(start, 3);
  if (w[0] == '?') return true;
  for (char& c : w) c = commandletter(c);
  const Command* c = findcommand(w);
  return c && c->typed;
}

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

namespace {

// What the dispatcher checks before the procedure: false (with the refusal in
// the message area) when the command may not run.
bool precheckpasses(Precheck check) {
  switch (check) {
    case Precheck::none:
      return true;
    case Precheck::onereference:
      if (input.citationcount == 1) return true;
      seterror("The insert command requires exactly ONE line reference.");
      return false;
    case Precheck::tworeferences:
      if (input.citationcount == 2) return true;
      seterror("You need to specify the first AND last lines you wish to DELETE: <a> - <b>.");
      return false;
    case Precheck::enhancedscreen:
      if (kit::adapter() >= kit::Adapter::ega) return true;
      seterror("Sorry, that command only works on systems with enhanced graphics adapters.");
      return false;
  }
  return false;
}

}  // namespace

void docommand() {
  // The word counts by its first three characters from here on: the main
  // cycle ends on "STO" and remembers "NEW" as the last command.
  input.rulename = cut(input.rulename, 3);
  const Command* c = findcommand(input.rulename);
  if (!c || !c->typed || !c->run) {
    seterror(unrecognized);
    return;
  }
  if (precheckpasses(c->check)) c->run();
}
