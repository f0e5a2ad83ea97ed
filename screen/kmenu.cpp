// Module Kmenu: the menu tree handed to the kit's menu engine, the menu loop
// that turns a choice into a typed command, and the number and line prompts.
#include "screen/kmenu.h"

#include <charconv>

#include "commands/commanda.h"
#include "config/settings.h"
#include "commands/problems.h"
#include "kit/crt.h"
#include "kit/menu.h"
#include "kit/promptwindow.h"
#include "screen/display.h"
#include "screen/editor.h"
#include "screen/menutree.h"

// Builds the menu tree in the kit, runs it, and leaves the chosen command as text plus numeric
// references. initmenus has to come before menuloop, because it sets the colours, the keys that
// end a choice and the tree. menuloop gets an item number from the kit, looks up its code with
// commandcode, and for some items calls asknumber or getlinenumber, which share the key reader
// readanswer. The results travel in inputline and in input.citationcount and input.citations,
// whose first reference is at index 1. A cancel at any stage comes back as one flag that empties
// inputline.
KmenuLinks kmenulinks;

namespace {

const char* const menuinstruction =
    "Use cursor keys or highlighted letters to move around.  ESCape cancels.";
const char* const numberinstruction =
    "Enter the number you desire (up to 2 digits), or press ESCape to cancel.";
const char* const lineinstruction =
    "Enter a line number (up to 2 digits), a line letter, or ESCape to cancel.";

// Colours in the order frame, header, body, selected item, highlighted
// letter, help line, disabled item, shadow.
constexpr kit::MenuColours colourset{0x07, 0x07, 0x1E, 0x70, 0x1F, 0x0E, 0x1A, 0x78};
constexpr kit::MenuColours monochromeset{0x07, 0x07, 0x07, 0x70, 0x0F, 0x07, 0x00, 0x70};

constexpr kit::FrameChars barframe{255, 255, 255, 255, 255, 255};
constexpr kit::FrameChars pulldownframe{218, 191, 192, 217, 196, 179};

// The prompt windows: white on black inside, the frame in attribute 7.
constexpr std::uint8_t promptattr = 15, promptframeattr = 7;

// The hot key of an Alt scan code + 128, or null.
const MenuHotKey* hotkeyof(int k) {
  // menuloop keeps extended keys as scan code + 128, so Alt+R (scan 19) is looked up as 147 and
  // cannot be confused with a plain character code.
  for (const MenuHotKey& h : menuhotkeys)
    if (h.altscan + 128 == k) return &h;
  return nullptr;
}

bool isaltscan(int k) {
  for (const MenuHotKey& h : menuhotkeys)
    if (h.altscan == k) return true;
  return false;
}

// Screen row screenrows - 1 (message row 1) cleared, text written there.
void promptline(const std::string& text, int colour) {
  selectmessagewindow();
  kit::gotoxy(1, 1);
  kit::textcolor(colour);
  kit::clreol();
  kit::write(text);
  kit::clreol();
}

void clearpromptline() {
  selectmessagewindow();
  kit::gotoxy(1, 1);
  kit::clreol();
}

// The decimal value of text; false when it is empty or not all digits.
bool decimal(const std::string& text, int& value) {
  // An empty answer leaves value untouched, so callers reset their own number before asking again.
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  // Parsing may stop early and still succeed; comparing p with end rejects text with anything
  // after the digits.
  return ec == std::errc() && p == end;
}

// Reads keys into text until Enter (true) or Esc (false); accept says which
// character may be appended. label + text is written again after each key.
bool readanswer(const std::string& label, std::string& text, bool (*accept)(const std::string&, int)) {
  for (;;) {
    int key = kit::readkey();
    if (key == 0) {
      // An extended key arrives as 0 followed by a second code. That code has to be read away
      // here, or the next pass would take it for a typed character.
      kit::readkey();  // extended keys and clicks are ignored
      continue;
    }
    if (key == kit::esckey) return false;
    if (key == kit::enterkey) return true;
    if (key == kit::backspacekey) {
      if (!text.empty()) text.pop_back();
    } else if (accept(text, key)) {
      text += static_cast<char>(key);
    }
    kit::gotoxy(1, 1);
    kit::write(label + text);
    // Wipes the character that a backspace has just removed from text.
    kit::clreol();
  }
}

bool isdigitkey(int key) { return key >= '0' && key <= '9'; }

bool acceptnumber(const std::string& text, int key) { return isdigitkey(key) && text.size() < 2; }

bool acceptline(const std::string& text, int key) {
  // A letter is taken only as the first character, but a digit may still follow it: "b1" gets
  // through here and is turned down later by getlinenumber, which asks again.
  if (key >= 'a' && key <= 'z') return text.empty();
  return isdigitkey(key) && text.size() < 2;
}

}  // namespace

void menucolours(bool mono) {
  // The terminal draws its own mouse pointer; the clicks are turned on again.
  if (kit::mousepresent()) kit::mouseevents(true);
  kit::setmenucolours(mono ? monochromeset : colourset);
}

void buildmenus() {
  kit::discardmenu();
  for (std::size_t r = 0; r < menutreesize; ++r) {
    const MenuTreeRow& row = menutree[r];
    // A nonzero col marks a row that opens a new menu, the bar when pulldown is 0 and a pull-down
    // otherwise. The frame is described before the row's own item is added; rows with col 0 only
    // add an item.
    if (row.pulldown == 0 && row.col != 0) {
      kit::menubar(row.col, row.row, row.width, barframe);
    } else if (row.col != 0) {
      kit::menupulldown(row.pulldown, row.col, row.row, row.width, pulldownframe);
    }
    kit::menuitem(row.pulldown, row.name, row.position, row.letter, row.n, row.help);
  }
  kit::resetmenu();
}

void initmenus() {
  kit::setmenuhelphook(menuhelp);
  kit::mouseevents(true);
  menucolours(settings.monodisplay != 0);
  // These keys end a choice inside the kit, which lets menuloop see a hot key pressed in one menu
  // and move to another.
  std::vector<kit::Key> keys;
  for (const MenuHotKey& h : menuhotkeys) keys.push_back(kit::extkey(h.altscan));
  kit::setmenuselectionkeys(keys);
  buildmenus();
}

void menusformonochrome() {
  kit::discardmenu();
  menucolours(true);
  buildmenus();
}

void drawmenubar() {
  // The body colour comes from the kit's current set, so menucolours must have run first.
  std::uint8_t body = kit::menustate.colours.body;
  kit::fastwrite(std::string(static_cast<std::size_t>(kit::screencols()), ' '), 1, 1, body);
  for (const MenuTitle& t : menutitles) kit::fastwrite(t.name, 1, t.col, body);
  kit::textbackground(0);
  kit::textcolor(settings.messbackgroundcolor);
}

std::string menuhelptitle(int i) {
  // Items without a help topic fall back to their command code: item 4 gives "Load Command", item
  // 10 gives "STO".
  std::string topic = menuhelptopic(i);
  if (!topic.empty()) return topic;
  return commandcode(i);
}

void menuhelp(int unit, int i) {
  if (unit != kit::menuhelpunit || i == 0) return;
  if (kmenulinks.menutopic) kmenulinks.menutopic(menuhelptitle(i));
}

int asknumber(int i, bool& cancelled) {
  cancelled = false;
  const std::string code = commandcode(i);
  int col = 0, row = 0;
  if (code == "LIN") {
    col = 53;
    row = 5;
  } else if (code == "HIN") {
    col = 53;
    row = 4;
  } else if (code == "PRO") {
    col = 16;
    row = 5;
  } else {
    return 0;
  }
  promptline(numberinstruction, settings.sentencecolor);
  // Ten columns with the frame leave eight inside: four for "n = ", two for the digits and two
  // spare.
  if (!kit::openpromptwindow(col, row, col + 9, row + 2, promptattr, promptframeattr)) {
    cancelled = true;
    clearpromptline();
    return 0;
  }
  kit::textcolor(settings.messbackgroundcolor);
  int number = 0;
  for (;;) {
    kit::clrscr();
    std::string text;
    kit::setcursor(kit::CursorShape::normal);
    kit::gotoxy(1, 1);
    kit::write("n = ");
    if (!readanswer("n = ", text, acceptnumber)) {
      cancelled = true;
      number = 0;
      break;
    }
    if (decimal(text, number)) break;
    // Reached on an empty Enter; the window is cleared and the question repeated.
    number = 0;
  }
  kit::closepromptwindow();
  clearpromptline();
  return number;
}

void getlinenumber(int i, std::int16_t& count, std::int16_t& number, std::string& text,
                   bool& cancelled) {
  const std::string code = commandcode(i);
  kit::textcolor(settings.sentencecolor);
  cancelled = false;
  // Written for the first reference only; the text stays on the message row while the second is
  // asked.
  if (count == 0) promptline(lineinstruction, settings.sentencecolor);
  std::string label = "Above line: ";
  int row = 5;
  if (code == "DEL") {
    label = count == 0 ? "From line: " : "To line: ";
    // The first window covers rows 6 to 8, so the second, starting at row 9, stands directly below
    // it.
    row = count == 0 ? 6 : 9;
  }
  const int col = 30;
  // "From line: " has 11 characters, giving 16 columns with the frame and 14 inside, enough for
  // the label, two digits and the cursor.
  const int width = static_cast<int>(label.size()) + 4;
  bool opened = kit::openpromptwindow(col, row, col + width, row + 2, promptattr, promptframeattr);
  if (!opened) {
    diagnose("Kmenu.getlinenumber unable to open a new window");
    cancelled = true;
  } else {
    kit::textcolor(settings.messbackgroundcolor);
    for (;;) {
      kit::clrscr();
      text.clear();
      kit::setcursor(kit::CursorShape::normal);
      kit::gotoxy(1, 1);
      kit::write(label);
      if (!readanswer(label, text, acceptline)) {
        cancelled = true;
        number = 0;
        break;
      }
      int value = 0;
      if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z') {
        // A line letter is returned as its character code, so "b" gives 98.
        number = static_cast<std::int16_t>(text[0]);
        break;
      }
      if (decimal(text, value)) {
        number = static_cast<std::int16_t>(value);
        break;
      }
      number = 0;
    }
    if (!cancelled) ++count;
  }
  // After the first DEL answer count is 1 and the window stays open, so both references are
  // visible together. The second answer, an INS answer or any cancel closes every prompt window.
  if (cancelled || code == "INS" || (code == "DEL" && count == 2)) {
    while (kit::promptwindowsopen() > 0) kit::closepromptwindow();
    clearpromptline();
  }
}

void menuloop(int key, SentenceStr& inputline, MessageStr& statusword) {
  clearinput();
  promptline(menuinstruction, settings.okmessagecolor);

  int k = key;
  // Brings a bare Alt scan code into the + 128 form that hotkeyof expects; a key already in that
  // form passes unchanged.
  if (isaltscan(k)) k += 128;
  kit::Key first;
  if (k == menuclickkey) first = kit::extkey(kit::mousescan);
  int i = 0;
  for (;;) {
    // Each pass starts at the hot key's first item, or at the current item when k is no hot key. A
    // choice ended by another hot key goes round again, so Alt+O inside File continues in Options.
    if (const MenuHotKey* h = hotkeyof(k)) kit::setmenuitem(h->firstitem);
    kit::Key end = first;
    // The opening click is handed over once; later passes start with an empty key.
    first = kit::Key();
    i = kit::menuchoice(end);
    k = end.code != 0 ? end.code : end.scan + 128;
    if (!hotkeyof(k)) break;
  }

  bool escaped = k == kit::esckey;
  inputline = commandcode(i);
  std::string text;
  if (!escaped) {
    // Items 3 to 6 map to sets 1 to 4, so item 4 gives "LOA 2" with 2 as its reference.
    if (i >= 3 && i <= 6) {
      // A built-in set: LOA 1 .. LOA 4.
      inputline = "LOA " + std::to_string(i - 2);
      input.citationcount = 1;
      input.citations[1] = static_cast<std::int16_t>(i - 2);
    } else if (i == 13 || i == 23 || (i == 22 && problemstore.hintsshown == 3)) {
      // Pro <n>, Lines <n>, and Hint once every hint has been shown.
      input.citationcount = 1;
      int n = asknumber(i, escaped);
      input.citations[1] = static_cast<std::int16_t>(n);
      inputline = commandcode(i) + " " + std::to_string(n);
    } else if (i == 17) {
      input.citationcount = 0;
      // citationcount doubles as the prompt's counter: 0 selects the "From line" question, and the
      // answer raises it to 1, which selects "To line" in the second call.
      getlinenumber(i, input.citationcount, input.citations[1], text, escaped);
      inputline = "DEL " + text;
      if (!escaped) {
        getlinenumber(i, input.citationcount, input.citations[2], text, escaped);
        inputline = inputline.str() + " - " + text;
      }
    } else if (i == 45) {
      input.citationcount = 0;
      getlinenumber(i, input.citationcount, input.citations[1], text, escaped);
      inputline = "INS " + text;
    }
  }
  // Nothing chosen: nothing is executed.
  if (escaped) inputline.clear();

  kit::erasemenu();
  clearmessages();
  if (settings.framing) {
    drawmenubar();
  } else {
    kit::fastwrite(std::string(static_cast<std::size_t>(kit::screencols()), ' '), 1, 1, 0x07);
  }
  // The cursor position is relative to the selected window, so the proof window is selected before
  // the cursor is put back.
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
  if (escaped) {
    showprompt();
    statusword = statusescaped;
  } else {
    statusword.clear();
  }
}
