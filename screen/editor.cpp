// Module Editor: the line editor. The field is the part of the cursor's row
// from the line's sentence column on; input.inputline holds the text left of
// the cursor and editor.rest the text right of it while a run lasts.
#include "screen/editor.h"

#include <cctype>
#include <string>

#include "config/settings.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/keys.h"
#include "screen/display.h"
#include "screen/kmenu.h"
#include "screen/screener.h"

EditorState editor;
EditorLinks editorlinks;

void reseteditor() { editor = EditorState(); }

namespace {

constexpr int lastfieldcolumn = 78;  // the text may not reach this column

const char* const instruction =
    "Use HOME & arrow keys. BACKSPACE & DEL delete 1; ESC deletes all. \x11\xD9 when done";

// The line being edited (the caller's reference), or none.
LineDescriptor* current() { return editor.line ? *editor.line : nullptr; }

LineDescriptor* inputdescriptor() {
  return proof.linecount > 0 && proof.linecount <= linetablesize ? proof.lines[proof.linecount]
                                                                : nullptr;
}

void place() {
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}

void setcursorcolumn(int x) { proof.cursorcolumn = static_cast<std::uint8_t>(x < 1 ? 1 : x); }

void setleft(const std::string& text) {
  input.inputline = text;
  editor.leftlength = static_cast<std::int16_t>(input.inputline.length());
}

// The text an editing run on line c starts with: its display text, or its
// sentence when it has none.
std::string fieldtext(const LineDescriptor* c) {
  return c->hasdisplay ? std::string(c->displaytext) : std::string(c->sentence);
}

// Writes text at a proof window position and clears the rest of the row.
void writefield(int x, int row, const std::string& text) {
  selectproofwindow();
  kit::gotoxy(x, row);
  putclipped(text);
  cleartoend();
}

// The rest of the text redrawn from the cursor, the row cleared behind it.
void redrawrest() {
  place();
  putclipped(editor.rest);
  cleartoend();
  place();
}

void computerunflags() {
  LineDescriptor* in = inputdescriptor();
  editor.intemplate = proof.linecount > 0 && in && proof.cursorrow > in->screenrow;
  std::string text = input.inputline.str() + editor.rest.str();
  editor.hasmeta = text.find(static_cast<char>(settings.leftmetasign)) != std::string::npos;
}

bool ismovementkey(int scancode) {
  switch (scancode) {
    case kit::scan::up:
    case kit::scan::down:
    case kit::scan::pgup:
    case kit::scan::pgdn:
    case kit::scan::ctrlpgup:
    case kit::scan::ctrlpgdn:
      return true;
    default:
      return false;
  }
}

// Alt+E, Alt+R, Alt+O, Alt+P, Alt+F, Alt+H, Alt+L and F10 (F9 stands in for
// F10 where terminals keep F10 for themselves).
bool ismenukey(int scancode) {
  switch (scancode) {
    case 18: case 19: case 24: case 25: case 33: case 35: case 38:
    case kit::scan::f10: case kit::scan::f9:
      return true;
    default:
      return false;
  }
}

void openmenus(int scancode) {
  LineDescriptor** caller = editor.line;
  menuloop(scancode == kit::scan::f9 ? kit::scan::f10 : scancode);
  editor.line = caller;
  if (msg.statusword == statusescaped && caller) {
    // Nothing was chosen: a fresh editing run on an empty line.
    writefield(editor.fieldstart, proof.cursorrow, "");
    setcursorcolumn(editor.fieldstart);
    showprompt();
    clearinput();
    editline(*caller);
    editor.line = caller;
  }
  editor.leftlength = static_cast<std::int16_t>(input.inputline.length());
  editor.editcopy = input.inputline;
  editor.rest.clear();
  msg.statusword.clear();
  setcursorcolumn(editor.fieldstart);
  editor.done = "done";
}

// A character that no line can hold is refused aloud, with the signs to use
// instead, rather than vanishing from the line.
void refusecharacter() {
  showmessage("That character cannot be typed here; type the signs as & v ~ > < V ] =", true);
  place();
}

void handleextended(int scancode) {
  if (ismenukey(scancode)) {
    openmenus(scancode);
    return;
  }
  // A click on the bar row opens the menus there; other clicks are ignored.
  if (scancode == kit::mousescan) {
    if (kit::lastmouseevent().row == 1) openmenus(menuclickkey);
    return;
  }
  if (ismovementkey(scancode)) {
    moveamong(scancode);
    return;
  }
  switch (scancode) {
    case kit::scan::left: cursorleft(); break;
    case kit::scan::right: cursorright(); break;
    case kit::scan::ctrlleft: wordleft(); break;
    case kit::scan::ctrlright: wordright(); break;
    case kit::scan::home: cursorhome(); break;
    case kit::scan::end: cursorend(); break;
    case kit::scan::del: deleteright(); break;
    case kit::scan::f1:
      if (editorlinks.help) editorlinks.help(input.rulename);
      break;
    case kit::scan::untypable: refusecharacter(); break;
    default: break;  // every other extended key is ignored
  }
}

void handlechar(int k) {
  switch (k) {
    case kit::enterkey: finishline(); return;
    case kit::backspacekey: deleteleft(); return;
    case kit::esckey: clearline(); return;
    default: break;
  }
  // Printable characters, and screen signs typed directly. Other characters
  // of the code page (é, ½) have no place in a line; control keys (DEL too) do nothing.
  if ((k >= 32 && k <= 126) || (k >= 128 && k <= 255 && islogicalsign(static_cast<char>(k))))
    insertchar(static_cast<unsigned char>(k));
  else if (k >= 128)
    refusecharacter();
}

void dispatch(bool extended, int code) {
  if (extended) {
    handleextended(code);
  } else {
    handlechar(code);
  }
}

// One character moves from the end of the left text to the front of rest.
void shiftleftone() {
  std::string left = input.inputline;
  if (left.empty()) return;
  editor.rest = left.back() + std::string(editor.rest);
  left.pop_back();
  setleft(left);
  setcursorcolumn(proof.cursorcolumn - 1);
}

// One character moves from the front of rest to the end of the left text.
void shiftrightone() {
  std::string right = editor.rest;
  if (right.empty()) return;
  setleft(input.inputline.str() + right.front());
  editor.rest = right.substr(1);
  setcursorcolumn(proof.cursorcolumn + 1);
}

// The text ends in the first four letters of the rule name EQUIV, in any case.
bool endsinequi(const std::string& t) {
  if (t.size() < 4) return false;
  std::string last = t.substr(t.size() - 4);
  for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return last == "EQUI";
}

std::string rightaligned(const std::string& digits) {
  return digits.size() >= 3 ? digits : std::string(3 - digits.size(), ' ') + digits;
}

}  // namespace

void clearinput() {
  input.inputline.clear();
  input.sentencepart.clear();
  input.rulename.clear();
  editor.leftlength = 0;
  input.citationcount = 0;
  input.templaterefcount = 0;
  input.rulenumber = 0;
  for (int i = 1; i <= 5; ++i) {
    input.citations[i] = 0;
    input.templaterefs[i] = ' ';
  }
}

void editloop(LineDescriptor*& c) {
  editor.line = &c;
  // Type-ahead is kept: a key script (replays and tests) is all typed ahead.
  editor.rest.clear();
  editor.done = "notdone";
  kit::textcolor(settings.messbackgroundcolor);
  selectproofwindow();
  computerunflags();
  if (!failed()) choosehint();
  place();
  for (;;) {
    int k = kit::readkey();
    handlekey(k);
    if (k == kit::enterkey || editor.done == "done") break;
  }
}

void handlekey(int key) {
  if (key == 0) {
    dispatch(true, kit::readkey());
  } else {
    dispatch(false, key);
  }
}

void editline(LineDescriptor*& c) {
  clearinput();
  editor.fieldstart = proof.cursorcolumn;
  editor.fieldend = static_cast<std::int16_t>(proof.cursorcolumn - 1);
  editloop(c);
}

void reeditline(LineDescriptor*& c) {
  showmessage(msg.message, true);
  if (failed() && editor.editcopy.str().find('/') == std::string::npos && c &&
      !c->justification.empty()) {
    editor.editcopy = editor.editcopy.str() + " /" + c->justification.str();
    kit::textcolor(settings.messbackgroundcolor);
    writefield(editor.fieldstart, proof.cursorrow, editor.editcopy);
  }
  clearinput();
  setleft(editor.editcopy);
  editor.fieldstart = proof.cursorcolumn;
  editor.fieldend = static_cast<std::int16_t>(proof.cursorcolumn + editor.leftlength - 1);
  if (proof.cursorrow != 25) {
    if (editor.leftlength > 0) {
      selectmessagewindow();
      kit::gotoxy(1, 2);
      kit::textcolor(settings.messbackgroundcolor);
      putclipped(instruction);
      kit::clreol();
      selectproofwindow();
    } else {
      choosehint();
    }
  }
  setcursorcolumn(editor.fieldend + 1);
  editloop(c);
  if (proof.cursorrow != proofrows) showprompt();
  clearmessagerow(1);
  msg.statusword.clear();
  selectproofwindow();
}

void edittemplateline(LineDescriptor*& c) {
  std::string previous = input.inputline;
  std::string tail;
  std::size_t slash = previous.find('/');
  if (slash != std::string::npos) {
    std::size_t from = (slash > 0 && previous[slash - 1] == ' ') ? slash - 1 : slash;
    tail = previous.substr(from);
  }
  clearinput();
  std::string text;
  if (c) text = fieldtext(c);
  if (!tail.empty() && (!c || c->justification.empty() || failed())) {
    text += tail;
  } else if (failed() && c && !c->justification.empty()) {
    text += " /" + c->justification;
  }
  setleft(text);
  if (c) {
    proof.cursorrow = static_cast<std::uint8_t>(c->screenrow);
    editor.fieldstart = c->column;
  } else {
    editor.fieldstart = proof.cursorcolumn;
  }
  kit::textcolor(settings.messbackgroundcolor);
  if (failed()) {
    writefield(editor.fieldstart, proof.cursorrow, input.inputline);
  } else if (c) {
    // The run starts with the line's own text, which an Esc of the last run
    // may have wiped from the screen only: the line is shown as it stands.
    if (c == proof.goalline) {
      const WordStr last = input.lastcommand;
      drawgoalline(proof.goal);
      input.lastcommand = last;
    } else {
      drawline(c);
    }
    selectproofwindow();
  }
  editor.fieldend = static_cast<std::int16_t>(editor.fieldstart + editor.leftlength - 1);
  setcursorcolumn(editor.fieldend + 1);
  kit::textcolor(settings.messbackgroundcolor);
  choosehint();
  if (failed()) showmessage(msg.message, true);
  editloop(c);
  clearmessagerow(1);
  msg.statusword.clear();
  selectproofwindow();
}

bool ishyphen(const std::string& t) {
  int p = static_cast<int>(t.size());
  while (p >= 1 && charat(t, p) == ' ') --p;
  if (p < 1) return false;
  char c = charat(t, p);
  if (c >= '0' && c <= '9') {
    // After a line number a hyphen starts a range; after a range's end not.
    while (charat(t, p) >= '0' && charat(t, p) <= '9') --p;
    while (charat(t, p) == ' ') --p;
    return charat(t, p) != '-';
  }
  if (c >= 'a' && c <= 'z' && standsalone(t, p)) {
    // A lone template letter can start a range of letters; a lone v counts
    // only inside a justification.
    int q = p - 1;
    while (charat(t, q) == ' ') --q;
    if (charat(t, q) == '-') return false;
    return c != 'v' || t.find('/') != std::string::npos;
  }
  return false;
}

void insertchar(unsigned char k) {
  if (editor.rest.length() + proof.cursorcolumn >= lastfieldcolumn) return;
  const char ch = static_cast<char>(k);
  std::string converted;
  if ((ch == 'V' || ch == 'v') && endsinequi(input.inputline)) {
    // The last letter of the rule name EQUIV, not a quantifier or disjunction.
    converted = ch;
  } else if (ch != '-' && islogicalsign(ch)) {
    converted = todisplaysign(ch);
  } else if (ch == '-') {
    converted = ishyphen(input.inputline) ? '-' : static_cast<char>(settings.negationsign);
  } else if (ch == '\\') {
    converted = "/";
  } else if (ch >= '0' && ch <= '9' && editor.leftlength < 3 &&
             input.inputline.str().find('/') == std::string::npos) {
    // A justification begun at the start of a line gets its slash.
    converted = std::string("/") + ch;
  } else {
    converted = ch;
  }
  place();
  putclipped(converted + editor.rest);
  setleft(input.inputline.str() + converted);
  const int n = static_cast<int>(converted.size());
  setcursorcolumn(proof.cursorcolumn + n);
  editor.fieldend = static_cast<std::int16_t>(editor.fieldend + n);
  place();
}

void finishline() {
  setleft(input.inputline.str() + editor.rest.str());
  editor.editcopy = input.inputline;
  editor.rest.clear();
  msg.statusword.clear();
  setcursorcolumn(editor.fieldstart);
  editor.done = "done";
  const std::string& text = input.inputline;
  if (text.empty() || text == " ") return;
  LineDescriptor* c = current();
  if (editor.intemplate && c) {
    // A command typed behind the own text of a template line or the goal
    // line is the command alone, as typed on the input line: the line keeps
    // its text.
    const std::string own = fieldtext(c);
    if (!own.empty() && text.size() > own.size() && text.compare(0, own.size(), own) == 0) {
      const std::size_t from = text.find_first_not_of(' ', own.size());
      if (from != std::string::npos && commandtest && commandtest(text.substr(from))) {
        setleft(text.substr(from));
        editor.editcopy = input.inputline;
        return;
      }
    }
  }
  // A command typed over a template line is no edit of it.
  if (editor.intemplate && c && c != proof.goalline && (!c->hasdisplay || c->displaytext != text) &&
      !(commandtest && commandtest(text)))
    saveline(text, c);
}

void saveline(const std::string& text, LineDescriptor* c) {
  if (!c) return;
  if (text.empty() || text == " ") {
    diagnose("Editor.saveline called to save an empty inputstring");
    return;
  }
  // The message, status, rule name, sentence part and citation count of this
  // split are its own; the globals they would overwrite are put back.
  const InputPieces savedpieces = input;
  const MessageArea savedmessages = msg;
  MessageStr message;
  MessageStr status;
  WordStr rulename;
  SentenceStr sentencepart;
  std::int16_t citationcount = 0;
  splitinput(text, message, status, rulename, sentencepart, citationcount, input.templaterefcount);
  input.inputline = savedpieces.inputline;
  input.sentencepart = savedpieces.sentencepart;
  input.rulename = savedpieces.rulename;
  input.citationcount = savedpieces.citationcount;
  input.rulenumber = savedpieces.rulenumber;
  input.dischargemode = savedpieces.dischargemode;
  input.lastcommand = savedpieces.lastcommand;
  msg = savedmessages;
  // Nothing before the slash (a template request) leaves the line's sentence.
  if (sentencepart.empty()) return;
  if (c->sentence.str().find(static_cast<char>(settings.leftmetasign)) == std::string::npos)
    c->sentence = sentencepart;
  setdisplaytext(c, spacedform(sentencepart));
}

void clearline() {
  editor.rest.clear();
  setleft("");
  setcursorcolumn(editor.fieldstart);
  editor.fieldend = static_cast<std::int16_t>(editor.fieldstart - 1);
  place();
  cleartoend();
  LineDescriptor* c = current();
  if (!editor.intemplate && c) {
    c->sentence.clear();
    c->displaylength = 0;
    c->hasdisplay = false;
    c->displaytext.clear();
  }
  clearmessagerow(1);
  if (input.lastcommand == "NEW") {
    // The "??" of the goal being typed disappears and the NEW mode ends.
    input.lastcommand.clear();
    kit::gotoxy(1, proofrows);
    kit::write("   ");
  }
  place();
}

void deleteleft() {
  if (proof.cursorcolumn <= editor.fieldstart) return;
  int first = 0, last = 0;
  if (editor.intemplate && editor.hasmeta &&
      findmeta(input.inputline.str() + editor.rest.str(), editor.leftlength, first, last)) {
    replacemeta(first, last);
    return;
  }
  setcursorcolumn(proof.cursorcolumn - 1);
  editor.fieldend = static_cast<std::int16_t>(editor.fieldend - 1);
  if (editor.leftlength > 0) setleft(cut(input.inputline, editor.leftlength - 1));
  redrawrest();
}

void deleteright() {
  if (editor.rest.empty()) return;
  int first = 0, last = 0;
  if (editor.intemplate && editor.hasmeta &&
      findmeta(input.inputline.str() + editor.rest.str(), editor.leftlength + 1, first, last)) {
    replacemeta(first, last);
    return;
  }
  editor.rest = editor.rest.str().substr(1);
  editor.fieldend = static_cast<std::int16_t>(editor.fieldend - 1);
  redrawrest();
}

namespace {

// On a template line, Left at the field's start and a second Home ask for
// the number the line is to be joined as; an answer finishes the line.
void askjoin() {
  int number = 0;
  bool cancelled = false;
  joinprompt(current(), number, cancelled);
  if (!cancelled) finishline();
}

}  // namespace

void cursorleft() {
  if (editor.fieldstart < proof.cursorcolumn) {
    shiftleftone();
  } else if (editor.intemplate) {
    askjoin();
  }
  place();
}

void cursorright() {
  if (editor.fieldend >= proof.cursorcolumn) {
    shiftrightone();
  } else if (editor.intemplate) {
    showjustification();
  }
  place();
}

void wordleft() {
  while (proof.cursorcolumn > editor.fieldstart) {
    shiftleftone();
    const std::string& left = input.inputline;
    if (left.empty() || left.back() == ' ') break;
  }
  place();
}

void wordright() {
  if (!(editor.fieldend < proof.cursorcolumn || proof.cursorcolumn > lastfieldcolumn)) {
    for (;;) {
      shiftrightone();
      if (editor.rest.empty() || editor.rest.at(1) == ' ' ||
          proof.cursorcolumn > lastfieldcolumn)
        break;
    }
  }
  place();
}

void cursorhome() {
  if (proof.cursorcolumn != editor.fieldstart) {
    editor.rest = input.inputline.str() + editor.rest.str();
    setleft("");
    setcursorcolumn(editor.fieldstart);
  } else if (editor.intemplate) {
    // Home pressed twice on a template line asks for its number.
    askjoin();
  }
  place();
}

void cursorend() {
  if (proof.cursorcolumn <= editor.fieldend) {
    setleft(input.inputline.str() + editor.rest.str());
    editor.rest.clear();
    setcursorcolumn(editor.fieldend + 1);
  } else if (editor.intemplate) {
    showjustification();
  }
  place();
}

void showjustification() {
  LineDescriptor* c = current();
  setleft(input.inputline.str() + editor.rest.str());
  editor.rest.clear();
  // The text already carries its justification (opened before): the cursor
  // simply stays behind it, so that the justification is never doubled.
  if (!c || c->justification == assumptionjustification ||
      input.inputline.str().find('/') != std::string::npos) {
    setcursorcolumn(editor.fieldstart + editor.leftlength);
    editor.fieldend = static_cast<std::int16_t>(proof.cursorcolumn - 1);
    return;
  }
  if (!c->justification.empty()) setleft(input.inputline.str() + " /");
  editor.fieldstart = c->column;
  kit::textcolor(settings.sentencecolor);
  writefield(editor.fieldstart, c->screenrow, input.inputline.str() + c->justification.str());
  kit::textcolor(settings.messbackgroundcolor);
  editor.rest = c->justification;
  setcursorcolumn(editor.fieldstart + editor.leftlength);
  editor.fieldend = static_cast<std::int16_t>(proof.cursorcolumn + editor.rest.length() - 1);
}

void joinprompt(LineDescriptor* c, int& number, bool& cancelled) {
  cancelled = false;
  if (!c) {
    cancelled = true;
    return;
  }
  const bool canappend =
      editorlinks.readytojoin && editorlinks.readytojoin(c, input.templaterefcount);
  const bool isassumption = c->justification == assumptionjustification;
  if (isassumption && !canappend) {
    cancelled = true;
    return;
  }
  const std::string count = std::to_string(proof.linecount);
  bool valid = false;
  while (!cancelled && !valid) {
    std::string proposal = canappend ? rightaligned(count) : "   ";
    std::string digits = canappend ? count : "";
    std::string prompt;
    if (canappend && isassumption) {
      prompt = "Press ENTER to append as line number " + count + ", or press ESCape to cancel.";
    } else if (canappend) {
      prompt = "Press ENTER to append as line number " + count +
               ", an earlier number to match, or ESCape.";
    } else {
      prompt = "Enter the number of an earlier line you wish to match, or ESCape to cancel.";
    }
    selectmessagewindow();
    kit::gotoxy(1, 2);
    kit::textcolor(settings.messbackgroundcolor);
    putclipped(prompt);
    kit::clreol();
    selectproofwindow();
    kit::textcolor(settings.numbercolor);
    kit::gotoxy(1, c->screenrow);
    putclipped(proposal);
    kit::gotoxy(3, c->screenrow);
    int typed = 0;
    for (;;) {
      int k = kit::readkey();
      if (k == 0) {
        int sc = kit::readkey();
        if (sc == kit::scan::right || sc == kit::scan::end) {
          cancelled = true;
          break;
        }
        continue;
      }
      if (k == kit::esckey) {
        cancelled = true;
        break;
      }
      if (k == kit::enterkey) break;
      if (k >= '0' && k <= '9' && typed < 3) {
        if (typed == 0) digits.clear();
        digits += static_cast<char>(k);
        ++typed;
      } else if (k == kit::backspacekey && typed > 0) {
        digits.pop_back();
        --typed;
      } else {
        continue;
      }
      kit::gotoxy(1, c->screenrow);
      putclipped(rightaligned(digits));
      kit::gotoxy(3, c->screenrow);
      if (typed == 3) break;
    }
    if (!cancelled) {
      if (!digits.empty() && digits.size() <= 3) {
        number = std::stoi(digits);
        valid = number >= 1 && number <= 95;
      }
    }
  }
  kit::textcolor(settings.numbercolor);
  kit::gotoxy(1, c->screenrow);
  if (cancelled) {
    putclipped("  " + c->label);
    showtemplatehint();
  } else {
    putclipped("  " + std::to_string(number));
    c->linenumber = static_cast<std::uint8_t>(number);
  }
  kit::textcolor(settings.messbackgroundcolor);
  place();
}

bool findmeta(const std::string& t, int p, int& first, int& last) {
  const char left = static_cast<char>(settings.leftmetasign);
  const char right = static_cast<char>(settings.rightmetasign);
  bool openfound = false;
  bool closefound = false;
  last = p;
  if (charat(t, last) == left) {
    openfound = true;
    first = last;
    ++last;
  }
  if (charat(t, last) == right) {
    closefound = true;
  } else {
    int q = last;
    while (q <= static_cast<int>(t.size()) && charat(t, q) != left && charat(t, q) != right) ++q;
    if (charat(t, q) != right) return false;
    closefound = true;
    last = q;
  }
  if (!openfound) {
    int q = p - 1;
    while (q >= 1 && charat(t, q) != left && charat(t, q) != right) --q;
    if (q >= 1 && charat(t, q) == left) {
      openfound = true;
      first = q;
    }
  }
  return openfound && closefound;
}

void replacemeta(int first, int last) {
  const int fromrest = last - editor.leftlength;
  std::string left = input.inputline;
  std::string right = editor.rest;
  std::string name = copystr(left, first, static_cast<int>(left.size())) +
                     copystr(right, 1, fromrest);
  name = cut(name, 15);
  selectmessagewindow();
  kit::gotoxy(1, 2);
  kit::textcolor(settings.messbackgroundcolor);
  putclipped("Enter the formula you would like to use to replace metavariable " + name + ".");
  kit::clreol();
  selectproofwindow();
  // The signs disappear and the name becomes blanks to type the formula in.
  setleft(copystr(left, 1, first - 1));
  right = copystr(right, fromrest + 1, static_cast<int>(right.size()));
  int blanks = last - first - 1;
  editor.rest = std::string(static_cast<std::size_t>(blanks > 0 ? blanks : 0), ' ') + right;
  setcursorcolumn(editor.fieldstart + first - 1);
  editor.fieldend =
      static_cast<std::int16_t>(editor.fieldstart + editor.leftlength + editor.rest.length() - 1);
  kit::textcolor(settings.sentencecolor);
  redrawrest();
  kit::textcolor(settings.messbackgroundcolor);
}

void moveamong(int scancode) {
  LineDescriptor* c = current();
  setleft(input.inputline.str() + editor.rest.str());
  editor.rest.clear();
  if (c && c->hasdisplay && c->displaytext != input.inputline.str()) {
    // Unfinished changes are dropped: the line as it was.
    drawline(c);
  } else if (c && !c->hasdisplay && !input.inputline.empty()) {
    writefield(editor.fieldstart, proof.cursorrow, "");
  }
  if (failed()) clearmessagerow(1);
  editor.editcopy = input.inputline;
  if (!c || !editor.line) return;
  LineDescriptor*& line = *editor.line;
  int key = scancode;
  bool extended = true;
  for (;;) {
    switch (key) {
      case kit::scan::down: linedown(line); break;
      case kit::scan::up: scrollup(line); break;
      case kit::scan::pgup: pageup(line); break;
      case kit::scan::pgdn: pagedown(line); break;
      default: break;  // Ctrl+PgUp and Ctrl+PgDn move nothing
    }
    int k = kit::readkey();
    if (k == 0) {
      key = kit::readkey();
      extended = true;
      if (ismovementkey(key)) continue;
    } else {
      key = k;
      extended = false;
    }
    break;
  }
  c = line;
  if (c && (c->screenrow < 1 || c->screenrow > proofrows)) {
    // The line the run goes on with is brought back into view before a key
    // acts on it.
    showline(line, false);
    c = line;
  }
  if (c) {
    setleft(fieldtext(c));
    editor.rest.clear();
    proof.cursorrow = static_cast<std::uint8_t>(c->screenrow);
    editor.fieldstart = c->column;
    editor.fieldend = static_cast<std::int16_t>(editor.fieldstart + editor.leftlength - 1);
    setcursorcolumn(editor.fieldstart + editor.leftlength);
    kit::textcolor(settings.messbackgroundcolor);
    computerunflags();
    choosehint();
    place();
  }
  dispatch(extended, key);
}
