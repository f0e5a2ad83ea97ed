// The drive and file-name dialogue. Every step is explained on the screen and
// asks for consent; the student can retry or give up at any point. An
// existing file is never overwritten: it is appended to with consent, or
// another name must be given. A name with a character the dialogue does not
// take never reaches the file system.
#include "commands/filedialog.h"

#include "config/settings.h"
#include "core/state.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "screen/display.h"
#include "screen/screener.h"

// Runs a question-and-answer loop that turns keystrokes into a drive letter, a file name and, for
// saving and generating, an open file in the shared outputfiles. Control usually enters through
// introandaskfile, which draws the opening texts and passes to askfile once askyesno returns true.
// Each round of askfile reads a drive and a name, resolves and tries the path, then asks for
// agreement; a refusal or failure starts another round or ends the dialogue. Prompts go to the
// message window and explanations to the proof window, so the helpers select their window before
// placing the cursor. Callers finish with backtoproof, which restores the proof's own cursor.
OutputFiles outputfiles;

// The files are closed before the assignment, which replaces both file objects and puts both flags
// back to false. It may also be called when neither file was opened.
void resetoutputfiles() {
  kit::closefile(outputfiles.savefile);
  kit::closefile(outputfiles.generatefile);
  outputfiles = OutputFiles();
}

namespace {

constexpr int esckey = 27;
constexpr int enterkey = 13;
constexpr int backspacekey = 8;
// The insertion point at which a name is full: 24 characters with the prefix.
constexpr int namelimit = 25;

// One key: the character code, or 0 with the scan code read and dropped.
int readplainkey(bool& extended) {
  // An extended key arrives as 0 followed by a scan code. The second read removes that code, which
  // would otherwise be taken for the next typed character.
  int k = kit::readkey();
  extended = k == 0;
  if (extended) kit::readkey();
  return k;
}

// Message line 2 cleared, the text written from column 1 in the colour; the
// cursor stays behind it in the message window.
void promptline2(const std::string& text, int colour) {
  selectmessagewindow();
  kit::gotoxy(1, 2);
  kit::clreol();
  kit::textcolor(colour);
  putclipped(text);
}

// A key echoed behind a prompt, when it is a character that shows.
void echo(int key) {
  // The column test keeps the echo off the right edge: on a screen of 80 columns, column 78 is the
  // last one that can receive it.
  if (key >= 32 && key != 127 && kit::wherex() < kit::screencols() - 1) kit::write(static_cast<char>(key));
}

// The dialogue's texts, placed relative to its base row.
struct Dialogue {
  FileMode mode;
  int base;

  void text(int r, int col, int colour, const std::string& s) const {
    selectproofwindow();
    kit::gotoxy(col, base + r);
    kit::textcolor(colour);
    putclipped(s);
  }
  void text(int r, int colour, const std::string& s) const { text(r, 10, colour, s); }
  void clearrow(int r, int col = 1) const {
    selectproofwindow();
    // Rows outside the proof window are skipped, so a base row near the bottom does no harm here;
    // text has no such check.
    if (base + r < 1 || base + r > proofrows) return;
    kit::gotoxy(col, base + r);
    kit::clreol();
  }
  // Every row from r down to the last row but one.
  void clearfrom(int r) const {
    // The loop counts in window rows and converts back for clearrow. With base 2 and r 4 it starts
    // at window row 6.
    for (int row = base + r; row <= proofrows - 1; ++row) clearrow(row - base);
  }
  bool load() const { return mode == FileMode::load; }
  // Load mode has no output file and would fall through to the generate file, so callers test
  // load() first.
  kit::OutFile& file() const {
    return mode == FileMode::save ? outputfiles.savefile : outputfiles.generatefile;
  }
};

// The last drive letter offered. A setting outside the letters is held to
// them: below 1 there would be no drive to choose, above 26 no letter.
char lastdrive(FileMode mode) {
  if (mode == FileMode::load) return 'H';
  // A setting of 3 gives 'C', 0 is raised to 1 and gives 'A', and 200 is cut to 26 and gives 'Z'.
  int n = settings.highestdrive;
  if (n < 1) n = 1;
  if (n > 26) n = 26;
  return static_cast<char>('A' + n - 1);
}

bool singledrive(FileMode mode) {
  return mode != FileMode::load && lastdrive(mode) == 'A';
}

// Upper case is used for the comparison alone. The caller's key keeps its case, so typing b for
// drive B yields a name such as "b:proofs.txt".
bool indriverange(int key, char last) {
  if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  return key >= 'A' && key <= last;
}

// What the mode's file is for, in the texts of the dialogue.
const char* escapedtext(FileMode mode) {
  // Each text completes the sentence that askfile starts on the row above, "or give up and quit".
  switch (mode) {
    case FileMode::save: return "trying to SAVE your current proof";
    case FileMode::generate: return "generating a file of problems.";
    case FileMode::load: return "trying to LOAD your own problem file.";
  }
  return "";
}

}  // namespace

bool askyesno() {
  int key = 0;
  for (;;) {
    // The prompt is redrawn on each pass, which wipes the echo of a key that was not an answer.
    promptline2("Do you want to continue? (y/n) ", settings.sentencecolor);
    bool extended = false;
    key = readplainkey(extended);
    // A headless run whose keys have run out answers no.
    if (kit::keysexhausted()) key = 'n';
    if (extended) continue;
    echo(key);
    if (key == 'y' || key == 'Y' || key == 'n' || key == 'N') break;
  }
  selectmessagewindow();
  kit::gotoxy(1, 2);
  kit::clreol();
  backtoproof();
  return key == 'y' || key == 'Y';
}

// The backslash stays permitted because a path may precede the name, while the colon is refused
// because askfile supplies the drive prefix itself.
bool permittedinname(int key) {
  if (key < 32 || key > 126) return false;
  switch (key) {
    case '"': case '+': case ',': case '/': case ':': case ';':
    case '<': case '=': case '>': case '[': case ']': case '|':
      return false;
    default:
      return true;
  }
}

// The name is edited in place and arrives holding the prefix, for example "A:", which counts
// towards the length limit and can be rubbed out like typed characters.
bool readfilename(std::string& name) {
  // The characters echoed behind the prompt; the drive prefix is not shown,
  // so rubbing it out leaves the prompt as it is.
  int shown = 0;
  for (;;) {
    bool extended = false;
    int key = readplainkey(extended);
    if (!extended && key == esckey) {
      name.clear();
      return false;
    }
    if (!extended && key == backspacekey) {
      if (!name.empty()) {
        name.pop_back();
        // With nothing echoed, x is set to 1 so that the erasing below is skipped and the prompt
        // survives. Backspace on an empty name does nothing and does not buzz.
        int x = shown > 0 ? kit::wherex() : 1;
        if (shown > 0) --shown;
        if (x > 1) {
          kit::gotoxy(x - 1, kit::wherey());
          kit::write(' ');
          kit::gotoxy(x - 1, kit::wherey());
        }
      }
    } else if (!extended && permittedinname(key)) {
      name += static_cast<char>(key);
      kit::write(static_cast<char>(key));
      ++shown;
    } else if (extended || key != enterkey) {
      lowbuzz();
    }
    // The length is tested after the key is handled, so a full name ends without Enter. "A:" plus
    // 22 typed characters is 24, and 24 + 1 reaches the limit of 25. Further keys already typed
    // stay unread and go to the next question.
    if ((!extended && key == enterkey) || static_cast<int>(name.size()) + 1 >= namelimit) break;
  }
  return true;
}

// Three flags steer the rounds: result means a file has been obtained, goon that the student has
// not given up, and hint that an earlier round failed or was refused. A continue goes back to the
// loop test, so a round that clears goon ends the dialogue that way too.
bool askfile(FileMode mode, int baserow, std::string& filename) {
  const Dialogue d{mode, baserow};
  const char last = lastdrive(mode);
  bool result = false;
  bool goon = true;
  bool hint = false;

  while (!result && goon) {
    // The hint uses rows 0 to 2, which the paths that set it clear before another round begins.
    if (hint) {
      d.text(0, settings.okmessagecolor, "If the file you named could not be opened, make sure that");
      d.text(1, settings.okmessagecolor, "the drive you specify is available and not full, and that");
      d.text(2, settings.okmessagecolor, "your filename is a legal one.");
    }
    filename.clear();

    // With a single drive no letter is asked for and this 'A' goes into the name; Esc is then
    // noticed only while the name is read.
    int drive = 'A';
    bool escaped = false;
    if (!singledrive(mode)) {
      d.text(4, settings.sentencecolor,
             std::string("First specify the drive (A thru ") + last + ") on which to " +
                 (d.load() ? "find" : "place "));
      d.text(5, settings.sentencecolor, "the file.  Use one letter, or press ESC to abort.");
      for (;;) {
        promptline2("Drive? ", settings.sentencecolor);
        bool extended = false;
        drive = readplainkey(extended);
        // Exhausted keys count as Esc, which leads to the question about giving up.
        if (kit::keysexhausted()) drive = esckey;
        if (extended) continue;
        echo(drive);
        if (drive == esckey || indriverange(drive, last)) break;
      }
      escaped = drive == esckey;
    } else {
      d.text(4, settings.sentencecolor, "Check that you have a floppy disk in drive A and that");
      d.text(5, settings.sentencecolor, "the drive door is shut.  Press ESC to abort.");
    }

    if (!escaped) {
      if (!singledrive(mode)) {
        // Clearing from column 20 keeps "the file." at the start of the row and removes only the
        // instructions behind it.
        d.clearrow(5, 20);
        d.text(5, 40, settings.okmessagecolor,
               "Drive will be: " + std::string(1, static_cast<char>(drive)));
      }
      d.text(7, settings.sentencecolor,
             "Now name a file.  Names are up to eight letters long, followed");
      d.text(8, settings.sentencecolor,
             "optionally by a period and up to 3 more letters. You may precede");
      d.text(9, settings.sentencecolor,
             "the filename with a pathname (between \"\\\" marks).  ESC aborts. ");
      filename = std::string(1, static_cast<char>(drive)) + ":";
      promptline2("Filename? ", settings.sentencecolor);
      escaped = !readfilename(filename);
      selectmessagewindow();
      kit::gotoxy(1, 2);
      kit::clreol();
    }

    if (escaped) {
      // Only rows from 4 down are cleared, so a hint from an earlier round stays visible.
      d.clearfrom(4);
      d.text(4, settings.okmessagecolor, "You have ESCaped from specifying a drive and file name.");
      d.text(5, settings.okmessagecolor, "You can continue and try again, or give up and quit");
      d.text(6, settings.okmessagecolor, escapedtext(mode));
      if (askyesno()) {
        d.clearfrom(4);
        continue;
      }
      goon = false;
      break;
    }

    // Column 59 is where "You may precede" begins. That sentence ran on into row 9, which is about
    // to be replaced, so its first half goes too.
    d.clearrow(8, 59);
    d.clearrow(9);
    d.text(9, settings.okmessagecolor, "Will try file:  " + filename);

    std::string path;
    // A name that cannot be resolved leaves exists false and is not passed to createfile or
    // canread; it ends in the failure branch, as "c:..\escape.txt" does.
    bool named = kit::resolvefilename(filename, path);
    bool exists = named && kit::canread(path);
    bool failure = false;
    bool declined = false;
    if (!d.load()) {
      if (!exists) {
        // The file is opened here, ahead of the final question, so result can already be true when
        // the student is asked to agree.
        result = named && kit::createfile(d.file(), path);
        failure = !result;
      } else {
        d.text(11, settings.notokmessagecolor,
               "File " + filename + " already exists. The " +
                   (mode == FileMode::save ? "SAVE command would" : "Generate command would"));
        d.text(12, settings.notokmessagecolor,
               "append new material to its end.  You can continue (and add");
        d.text(13, settings.notokmessagecolor, "to the current file), or stop and give a new name.");
        if (askyesno()) {
          result = kit::appendfile(d.file(), path);
          failure = !result;
        } else {
          declined = true;
        }
      }
    } else {
      // Loading only checks that the file can be read. It opens nothing, and result stays false
      // until the final yes.
      failure = !exists;
    }

    if (failure) {
      d.clearrow(11);
      d.clearrow(12);
      d.text(11, settings.notokmessagecolor, "An error resulted from attempting to open " + filename);
      d.text(12, settings.notokmessagecolor, "You will need to specify a new filename and try again.");
      goon = askyesno();
      hint = true;
      // The rows are cleared only for another round; after a no the error text stays on the
      // screen.
      if (goon) d.clearfrom(0);
      continue;
    }
    if (declined) {
      d.clearfrom(0);
      hint = true;
      continue;
    }

    // These rows may still hold the question about appending.
    d.clearrow(11);
    d.clearrow(12);
    d.clearrow(13);
    d.text(11, settings.okmessagecolor,
           "File " + filename + " is available. If you decide to continue");
    d.text(12, settings.okmessagecolor,
           d.load() ? "KELVOR3 will attempt to read a problem set from that file."
                    : "it will be used for the remainder of this session to store");
    std::string closing = "Otherwise stop and specify a new file.";
    if (mode == FileMode::save) closing = "your SAVES.  " + closing;
    if (mode == FileMode::generate) closing = "your new problems.  " + closing;
    d.text(13, settings.okmessagecolor, closing);
    if (askyesno()) {
      result = true;
      break;
    }
    d.clearfrom(0);
    // The file opened above is closed but not removed. Giving a newly created file's name again in
    // the next round therefore brings up the question about appending.
    if (!d.load()) kit::closefile(d.file());
    // Without this reset a successful open would end the loop and report a file that has just been
    // closed.
    result = false;
    hint = true;
  }
  backtoproof();
  if (!result) filename.clear();
  return result;
}

void backtoproof() {
  kit::textcolor(settings.messbackgroundcolor);
  // The window is selected before the cursor is placed, because the proof's column and row are
  // relative to it.
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}

void messageat(int row, int col, const std::string& text, int colour) {
  selectmessagewindow();
  kit::gotoxy(col, row);
  kit::textcolor(colour);
  putclipped(text);
}

void clearmessageline(int row) {
  selectmessagewindow();
  kit::gotoxy(1, row);
  kit::clreol();
}

void waitkey() {
  // An extended key needs both reads, or its scan code would answer whatever is asked next.
  if (kit::readkey() == 0) kit::readkey();
}

void introtexts(int firstrow, int colour, const char* const* texts, int count) {
  selectproofwindow();
  kit::textcolor(colour);
  // Nothing here limits the rows, so the caller must choose a count that fits below firstrow.
  for (int i = 0; i < count; ++i) {
    kit::gotoxy(10, firstrow + i);
    putclipped(texts[i]);
  }
}

bool introandaskfile(const char* const* texts, int count, FileMode mode, std::string& filename) {
  selectproofwindow();
  kit::clrscr();
  introtexts(2, settings.sentencecolor, texts, count);
  // On no, askfile is not run and filename keeps whatever the caller passed in. The dialogue's
  // base row equals the first text row, so later hints take the place of the opening texts.
  return askyesno() && askfile(mode, 2, filename);
}

bool askworkfile(const std::string& command, FileMode mode, std::string& filename) {
  // This string must outlive the call below, since the array holds only a pointer into it.
  const std::string first = "To use the " + command + " command, you will need a second floppy";
  const char* const texts[] = {
      first.c_str(),
      "disk, or a hard disk, in order to store your work. ",
      "(The disk containing KELVOR3 is already full.) ",
  };
  return introandaskfile(texts, 3, mode, filename);
}

void redrawproof() {
  LineDescriptor* c = proof.currentline;
  // Both tests are needed before topscreenline is given the line: an empty proof or a null current
  // line gets the cleared area instead.
  if (proof.linecount > 0 && c) {
    redrawandplace(topscreenline(c), c);
  } else {
    clearproofarea();
  }
}
