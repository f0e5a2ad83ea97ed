#include "commands/generate.h"

#include <cstring>

#include "commands/filedialog.h"
#include "config/settings.h"
#include "core/state.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "kit/files.h"
#include "screen/display.h"

namespace {

const char* const crlf = "\r\n";
constexpr int enterkey = 13;
constexpr int backspacekey = 8;
constexpr int hintlimit = 80;

// A sentence in internal notation. The conversion may report a malformed
// sentence through the message area, which this command leaves untouched.
std::string internalsentence(const std::string& s) {
  MessageArea saved = msg;
  std::string t = s;
  tointernalform(t);
  msg = saved;
  return t;
}

// A justification in internal notation: each logical sign (in a rule name
// such as >E) its internal character.
std::string internaljustification(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (islogicalsign(c)) c = tointernalsign(c);
  return t;
}

// One line typed at the cursor, as the console reads a line: characters
// echoed, Backspace rubbing out, Enter ending it.
std::string readconsoleline() {
  std::string text;
  for (;;) {
    int key = kit::readkey();
    if (kit::keysexhausted()) break;  // a headless run whose keys have run out
    if (key == 0) {
      kit::readkey();
      continue;
    }
    if (key == enterkey) break;
    if (key == backspacekey) {
      if (!text.empty()) {
        text.pop_back();
        int x = kit::wherex();
        if (x > 1) {
          kit::gotoxy(x - 1, kit::wherey());
          kit::write(' ');
          kit::gotoxy(x - 1, kit::wherey());
        }
      }
    } else if (key >= 32 && key != 127 && static_cast<int>(text.size()) < hintlimit) {
      text += static_cast<char>(key);
      if (kit::wherex() < kit::screencols() - 1) kit::write(static_cast<char>(key));
    }
  }
  return text;
}

// The first GENERATE of the session: the dialogue opens the generate file.
bool opengeneratefile() {
  std::string name;
  bool opened = askworkfile("Generate", FileMode::generate, name);
  redrawproof();
  backtoproof();
  return opened;
}

}  // namespace

std::string problemlines() {
  std::string text = internalsentence(proof.goal) + crlf;
  for (int i = 1; i <= proof.linecount - 1 && i <= maxnumberedlines; ++i) {
    const LineDescriptor* d = proof.lines[i];
    if (!d) continue;
    text += internalsentence(d->sentence) + "," + internaljustification(d->justification) + "," +
            d->scope.str() + crlf;
  }
  return text;
}

std::string problemclosing(const std::string hints[3]) {
  std::string text;
  for (int h = 0; h < 3; ++h) text += "*" + hints[h] + crlf;
  return text + "*****,*****,*****" + crlf;
}

void generatecommand() {
  if (!outputfiles.genopen) {
    if (!opengeneratefile()) {
      clearmessageline(1);
      clearmessageline(2);
      messageat(2, 1, "Generate command terminated.  Press any key to return to KELVOR3...",
                settings.okmessagecolor);
      waitkey();
      clearmessageline(2);
      backtoproof();
      return;
    }
  }
  clearmessageline(1);
  clearmessageline(2);
  messageat(2, 1, "Generating a KELVOR-readable file of the numbered lines of the proof.",
            settings.okmessagecolor);
  kit::clreol();
  std::string problem = problemlines();

  messageat(1, 1, "Now enter three hints to be stored with the problem. ", settings.okmessagecolor);
  std::string hints[3];
  for (int h = 0; h < 3; ++h) {
    clearmessageline(2);
    messageat(2, 1, "Hint #" + std::to_string(h + 1) + "? ", settings.okmessagecolor);
    hints[h] = readconsoleline();
  }
  problem += problemclosing(hints);

  // The problem goes to the file in one write: a write that fails leaves the
  // problems generated before intact and no half problem behind.
  kit::OutFile& file = outputfiles.generatefile;
  bool ok = kit::writebytes(file, problem) && kit::flushfile(file);
  clearmessageline(1);
  clearmessageline(2);
  if (ok) {
    outputfiles.genopen = true;
    messageat(2, 1, "File generated successfully.  Press any key to return to KELVOR3...",
              settings.okmessagecolor);
  } else {
    std::string reason = "The problem could not be written to the generate file";
    if (file.error) reason += std::string(": ") + std::strerror(file.error);
    messageat(1, 1, reason + ".", settings.notokmessagecolor);
    messageat(2, 1, "Generate command terminated.  Press any key to return to KELVOR3...",
              settings.okmessagecolor);
    kit::closefile(file);
    outputfiles.genopen = false;
  }
  waitkey();
  clearmessageline(2);
  clearmessageline(1);
  backtoproof();
}
