// SAVE and PRINT. A failed write ends the output with a message on the
// message rows; the session goes on, and the pages written before stay as
// they were (a page that cannot be written whole is taken back).
#include "commands/output.h"

#include <cstring>
#include <string>

#include "commands/filedialog.h"
#include "commands/proofpage.h"
#include "config/settings.h"
#include "core/state.h"
#include "kit/clock.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "screen/display.h"

namespace {

constexpr int enterkey = 13;
constexpr int backspacekey = 8;
constexpr int titlelimit = 79;

void clearboth() {
  clearmessageline(1);
  clearmessageline(2);
}

// The title of the page, typed on message line 2 behind its prompt. Only
// characters that print are taken: a control key or an extended key would
// put bytes into the file that act on the printer.
std::string readtitle() {
  const std::string prompt = "Enter a title, or press ENTER for none: ";
  clearboth();
  messageat(2, 1, prompt, settings.okmessagecolor);
  const int first = static_cast<int>(prompt.size()) + 1;
  const int room = kit::screencols() - first;  // the last cell of the row stays free
  std::string title;
  for (;;) {
    // What fits of the title's end is shown behind the prompt.
    selectmessagewindow();
    kit::gotoxy(first, 2);
    kit::clreol();
    kit::textcolor(settings.okmessagecolor);
    std::string shown = static_cast<int>(title.size()) > room
                            ? title.substr(title.size() - static_cast<std::size_t>(room))
                            : title;
    kit::write(shown);
    if (static_cast<int>(title.size()) >= titlelimit) break;
    int key = kit::readkey();
    if (kit::keysexhausted()) break;  // a headless run whose keys have run out
    if (key == 0) {
      kit::readkey();
      continue;
    }
    if (key == enterkey) break;
    if (key == backspacekey) {
      if (!title.empty()) title.pop_back();
    } else if (key >= 32 && key != 127) {
      title += static_cast<char>(key);
    }
  }
  return title;
}

bool send(const ProofSink& to, const std::string& bytes) {
  if (to.printer) return kit::printbytes(*to.printer, bytes);
  if (to.file) return kit::writebytes(*to.file, bytes);
  return false;
}

// Why the save file could not be written, on message line 1.
void showwritefailure(int error) {
  std::string text = "The save file could not be written";
  if (error) text += std::string(": ") + std::strerror(error);
  messageat(1, 1, text + ".", settings.notokmessagecolor);
  kit::clreol();
}

// The first SAVE of the session: the dialogue opens the save file.
bool firstsave(bool& failedwrite) {
  bool ok = false;
  std::string name;
  if (askworkfile("SAVE", FileMode::save, name)) {
    ProofSink to{&outputfiles.savefile, nullptr};
    ok = writeproof(to, false) && kit::flushfile(outputfiles.savefile);
    failedwrite = !ok;
    // A file that took no page is not kept open for the next SAVE, which
    // asks again.
    if (!ok) kit::closefile(outputfiles.savefile);
  }
  return ok;
}

}  // namespace

bool writeproof(const ProofSink& to, bool printing) {
  std::string title = readtitle();
  kit::textcolor(settings.okmessagecolor);
  if (printing) {
    clearmessageline(2);
    messageat(2, 1, "Printing your proof...", settings.okmessagecolor);
  }
  std::string page = proofpage(title, kit::now(), printing);
  bool ok = send(to, page);
  backtoproof();
  return ok;
}

bool saveproof() {
  bool result = true;
  bool failedwrite = false;
  if (outputfiles.saveopen) {
    ProofSink to{&outputfiles.savefile, nullptr};
    result = writeproof(to, false) && kit::flushfile(outputfiles.savefile);
    clearboth();
    if (result) {
      messageat(2, 1, "Save was successful.  ", settings.okmessagecolor);
    } else {
      failedwrite = true;
      outputfiles.saveopen = false;
      showwritefailure(outputfiles.savefile.error);
      kit::closefile(outputfiles.savefile);
      messageat(2, 1, "Save failed.  ", settings.okmessagecolor);
    }
  } else {
    bool ok = firstsave(failedwrite);
    clearboth();
    if (failedwrite) showwritefailure(outputfiles.savefile.error);
    messageat(2, 1, ok ? "Save was successful.  " : "Save terminated.  ", settings.okmessagecolor);
    outputfiles.saveopen = ok;
  }
  kit::textcolor(settings.okmessagecolor);
  putclipped("To return to KELVOR3, press any key...");
  waitkey();
  clearboth();
  backtoproof();
  return result;
}

bool printproof() {
  static const char* const warning[] = {
      "To use the PRINT command, you must first be sure that you",
      "are connected to a printer that is both ON and ON-LINE.",
      "If not, this command will not work, and it may lock up",
      "your system. The latter might happen because KELVOR3 will",
      "wait forever to get a response from a non-existent printer.",
  };
  static const char* const note[] = {
      "Note: if you dislike the way KELVOR3 prints logical symbols",
      "and lines on your printer, it can be reconfigured to print",
      "any characters you like.  See the \"Reconfiguration\" topic",
      "in the help system, and the file \"kconfig.kel\".  ",
  };
  selectproofwindow();
  kit::clrscr();
  introtexts(3, settings.sentencecolor, warning, 5);
  bool success = false;
  std::string reason;
  if (askyesno()) {
    introtexts(10, settings.okmessagecolor, note, 4);
    messageat(1, 1, "To continue, align the paper and check that the printer is ON and ON-LINE",
              settings.sentencecolor);
    backtoproof();
    if (askyesno()) {
      kit::Printer printer;
      if (!kit::openprinter(printer, kit::printerdestination())) {
        reason = "Your printer is not ready.  Check it and try again";
      } else {
        clearboth();
        messageat(1, 1,
                  "Transmitting to printer.  If you hear nothing, check your switches and cables;",
                  settings.okmessagecolor);
        messageat(2, 1,
                  "if that fails, just wait--the system will abort printing in about 2 minutes.",
                  settings.okmessagecolor);
        ProofSink to{nullptr, &printer};
        bool written = writeproof(to, true);
        success = kit::closeprinter(printer) && written;
        if (!success)
          reason = "Output aborted by system: no printer found, cable failure, or time-out. ";
      }
    }
  }
  // A failure keeps its reason in sight on message line 1 while the student
  // reads the outcome.
  clearboth();
  if (reason.empty()) {
    messageat(1, 1, success ? "Printing successful. " : "Printing terminated. ",
              settings.okmessagecolor);
    messageat(2, 1, "To return to KELVOR3, press any key...", settings.okmessagecolor);
  } else {
    messageat(1, 1, reason, settings.notokmessagecolor);
    messageat(2, 1, "Printing terminated. To return to KELVOR3, press any key...",
              settings.okmessagecolor);
  }
  waitkey();
  clearboth();
  backtoproof();
  return true;
}

void closeoutputfiles() {
  if (outputfiles.saveopen) {
    kit::writebytes(outputfiles.savefile, "\r\n");
    kit::flushfile(outputfiles.savefile);
  }
  if (kit::isopen(outputfiles.savefile)) kit::closefile(outputfiles.savefile);
  if (outputfiles.genopen || kit::isopen(outputfiles.generatefile)) {
    kit::flushfile(outputfiles.generatefile);
    kit::closefile(outputfiles.generatefile);
  }
  outputfiles.saveopen = false;
  outputfiles.genopen = false;
}
