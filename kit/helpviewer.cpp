/*
 * Keeps one opened help text and runs a modal window over it. All settings, topics and the places
 * seen live in the global helpviewer; a Viewer holds just the current place: topic, top row and
 * highlighted reference. showhelptopic saves the screen, then draws, reads a key and moves that
 * place until Esc, and puts the screen back. Topics and references are numbered from 1, with 0 for
 * none, so indexing subtracts one. An image must be opened first, otherwise the topic count is 0
 * and the calls that take or look for a topic do nothing or return an empty result.
 */
#include "kit/helpviewer.h"

#include <cctype>

#include "kit/keys.h"
#include "kit/kitstate.h"
#include "kit/picklist.h"
#include "kit/screensave.h"

namespace kit {

HelpViewerState helpviewer;

namespace {

constexpr std::size_t historylimit = 100;

// Used as indexes into helpviewer.colours, so the order must stay that of the colours described at
// helpcolourcount.
enum Colour { cframe, ctext, cxref, cselected, ctitle, cindexitem, cindexframe, cmarks };

std::uint8_t colour(Colour c) { return helpviewer.colours[c]; }

// The text rectangle inside the frame, with a blank column on each side.
int textleft() { return helpviewer.area.x1 + 2; }
// Takes off two frame columns and two blank ones: the default area, columns 26..80 and rows 6..20,
// leaves 51 columns and 13 rows.
int textwidth() { return helpviewer.area.x2 - helpviewer.area.x1 - 3; }
int textrows() { return helpviewer.area.y2 - helpviewer.area.y1 - 1; }

// The minimum differences of 4 and 2 leave at least one text column and one text row.
// pickhelptopic and showhelptopic test this before anything is drawn.
bool areafits(const Rect& a) {
  return a.x1 >= 1 && a.y1 >= 1 && a.x2 <= screenwidth && a.y2 <= kitstate.rows &&
         a.x2 - a.x1 >= 4 && a.y2 - a.y1 >= 2;
}

std::string squeezed(const std::string& s) {
  std::string out;
  // The cast matters for titles with bytes above 127, since toupper is undefined for negative
  // values other than EOF.
  for (char c : s)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct Viewer {
  HelpSeen now;
  const HelpTopic& topic() const { return helpviewer.topics[now.topic - 1]; }
  int rowcount() const { return static_cast<int>(topic().rows.size()); }
  // The highest top row that still fills the window: 40 rows in 13 lines give 28. A shorter topic
  // stays at 1.
  int lasttop() const { return rowcount() > textrows() ? rowcount() - textrows() + 1 : 1; }
  // The reference number must be 1 or more; callers rule out 0 first.
  bool visible(int xref) const {
    int row = topic().xrefs[xref - 1].row;
    return row >= now.top && row < now.top + textrows();
  }

  // After a scroll: a highlighted cross reference that left the window gives
  // way to the first one in it (or the last, scrolling up).
  void fitselection(bool down) {
    if (now.selected > 0 && visible(now.selected)) return;
    now.selected = 0;
    int n = static_cast<int>(topic().xrefs.size());
    for (int i = 1; i <= n; ++i) {
      // Scrolling down tries the references from the first on, scrolling up from the last back.
      // With none in the window the highlight stays 0.
      int x = down ? i : n + 1 - i;
      if (visible(x)) {
        now.selected = x;
        return;
      }
    }
  }

  void scrollto(int top, bool down) {
    // Clamps here, so the key handling can pass positions beyond either end.
    now.top = top < 1 ? 1 : top > lasttop() ? lasttop() : top;
    fitselection(down);
  }

  // Left/Right: the neighbouring cross reference, brought into the window.
  void step(int delta) {
    int n = static_cast<int>(topic().xrefs.size());
    if (n == 0) return;
    // With nothing highlighted, forward starts at the first reference and backward at the last;
    // past either end it wraps.
    int x = now.selected == 0 ? (delta > 0 ? 1 : n) : now.selected + delta;
    if (x < 1) x = n;
    if (x > n) x = 1;
    now.selected = x;
    int row = topic().xrefs[x - 1].row;
    if (row < now.top) now.top = row;
    // Scrolls just far enough to put the row on the bottom line: row 30 in a window of 13 rows
    // gives top 18.
    if (row >= now.top + textrows()) now.top = row - textrows() + 1;
  }

  void remember() const {
    // Drops the oldest place first, so the list never grows beyond the limit here.
    if (helpviewer.history.size() >= historylimit)
      helpviewer.history.erase(helpviewer.history.begin());
    helpviewer.history.push_back(now);
  }

  void open(int n) {
    // Must come before now is replaced: it stores the place being left, with its scroll position
    // and highlight, for back to restore.
    remember();
    now = HelpSeen{n, 1, 0};
    fitselection(true);
  }

  void back() {
    if (helpviewer.history.empty()) return;
    now = helpviewer.history.back();
    helpviewer.history.pop_back();
    // The stored number is used as an index into topics, so one outside them falls back to topic
    // 1.
    if (now.topic < 1 || now.topic > static_cast<int>(helpviewer.topics.size())) now = HelpSeen{};
  }

  // The cross reference under a click, or 0.
  int clicked(const MouseEvent& m) const {
    // With the frame's top at row 6, a click on row 7 means the row at now.top. Column 41 with the
    // text starting at 28 is text column 14.
    int row = now.top + (m.row - helpviewer.area.y1 - 1);
    int col = m.col - textleft() + 1;
    if (m.row <= helpviewer.area.y1 || m.row >= helpviewer.area.y2 || col < 1) return 0;
    const std::vector<HelpXref>& xs = topic().xrefs;
    for (std::size_t i = 0; i < xs.size(); ++i)
      if (xs[i].row == row && col >= xs[i].col && col < xs[i].col + xs[i].length)
        return static_cast<int>(i) + 1;
    return 0;
  }

  void draw() const {
    const Rect& a = helpviewer.area;
    frame(a.x1, a.y1, a.x2, a.y2, colour(cframe), FrameChars{}, std::string());
    std::string title = " " + topic().title + " ";
    int room = a.x2 - a.x1 - 1;
    if (static_cast<int>(title.size()) > room) title.resize(static_cast<std::size_t>(room));
    // Centred between the corners: " Alpha " has 7 characters in a room of 53, so it starts at
    // column 27 + 23 = 50.
    fastwrite(title, a.y1, a.x1 + 1 + (room - static_cast<int>(title.size())) / 2, colour(ctitle));
    for (int r = 0; r < textrows(); ++r) {
      int screenrow = a.y1 + 1 + r;
      int row = now.top + r;
      std::string text = row <= rowcount() ? topic().rows[row - 1] : std::string();
      if (static_cast<int>(text.size()) > textwidth()) text.resize(static_cast<std::size_t>(textwidth()));
      // Padding to the full width wipes what the previous topic or scroll position left on the
      // line; longer rows were cut above, not wrapped.
      text.resize(static_cast<std::size_t>(textwidth()), ' ');
      fastwrite(" " + text + " ", screenrow, a.x1 + 1, colour(ctext));
      const std::vector<HelpXref>& xs = topic().xrefs;
      for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i].row != row || xs[i].col > textwidth()) continue;
        int len = xs[i].length;
        // Cuts a reference that runs over the edge, so that the frame keeps its colour: column 50
        // with length 5 in 51 columns colours two.
        if (xs[i].col + len - 1 > textwidth()) len = textwidth() - xs[i].col + 1;
        // Has to follow the fastwrite of the row, which lays the plain text colour over the whole
        // line.
        fillattr(screenrow, textleft() + xs[i].col - 1, len,
                 static_cast<int>(i) + 1 == now.selected ? colour(cselected) : colour(cxref));
      }
    }
    // The arrows sit on the frame's own lines, so they are drawn after it.
    if (now.top > 1) fastwrite("\x18", a.y1, a.x2 - 1, colour(cmarks));
    if (now.top < lasttop()) fastwrite("\x19", a.y2, a.x2 - 1, colour(cmarks));
    gotoxy(1, 1);
  }
};

std::vector<std::string> indexitems() {
  std::vector<std::string> items;
  // Titles stay in topic order, so a position in the list is also the topic number.
  for (const HelpTopic& t : helpviewer.topics) items.push_back(t.title);
  return items;
}

}  // namespace

void resethelpviewer() { helpviewer = HelpViewerState(); }

int openhelpimage(const unsigned char* data, std::size_t size) {
  // Closing first drops the old history, whose topic numbers belong to the previous text. A failed
  // decode then leaves no topics and help closed.
  closehelpimage();
  int code = decodehelpimage(data, size, helpviewer.topics);
  helpviewer.open = code == helpok;
  return code;
}

// Area, colours and the index setting survive closing; resethelpviewer resets those too.
void closehelpimage() {
  helpviewer.open = false;
  helpviewer.topics.clear();
  helpviewer.history.clear();
}

bool helpopened() { return helpviewer.open; }

void sethelparea(const Rect& area) { helpviewer.area = area; }

void sethelpcolours(const std::uint8_t (&colours)[helpcolourcount]) {
  for (int i = 0; i < helpcolourcount; ++i) helpviewer.colours[i] = colours[i];
}

void sethelppickindex(bool on) { helpviewer.pickindex = on; }

// Gives 0 while help is closed, which makes the range checks and searches that use it fail without
// a test of their own.
int helptopiccount() { return helpviewer.open ? static_cast<int>(helpviewer.topics.size()) : 0; }

std::string helptopictitle(int n) {
  if (n < 1 || n > helptopiccount()) return std::string();
  return helpviewer.topics[n - 1].title;
}

int findhelptopic(const std::string& text, HelpTitleTest test) {
  if (!test) return 0;
  for (int n = 1; n <= helptopiccount(); ++n)
    if (test(helpviewer.topics[n - 1].title, text)) return n;
  return 0;
}

int findhelptitle(const std::string& text) {
  const std::string wanted = squeezed(text);
  // A text of nothing but blanks finds no topic. Otherwise whole titles are compared: " g A m m a"
  // finds "Gamma", "Gam" does not.
  if (wanted.empty()) return 0;
  for (int n = 1; n <= helptopiccount(); ++n)
    if (squeezed(helpviewer.topics[n - 1].title) == wanted) return n;
  return 0;
}

int pickhelptopic(int current) {
  if (helptopiccount() == 0 || !areafits(helpviewer.area)) return 0;
  PickColours pc;
  pc.frame = colour(cindexframe);
  pc.item = colour(cindexitem);
  pc.selected = colour(cselected);
  pc.title = colour(ctitle);
  return picklist(indexitems(), helpviewer.area, pc, "Index", current);
}

void showhelptopic(int n) {
  // Returns before the screen is saved or changed, so there is nothing to give back.
  if (n < 1 || n > helptopiccount() || !areafits(helpviewer.area)) return;
  SavedScreen saved = savescreen();
  setcursor(CursorShape::hidden);
  mouseevents(true);
  window(1, 1, screenwidth, kitstate.rows);
  Viewer v;
  v.now = HelpSeen{n, 1, 0};
  v.fitselection(true);
  for (;;) {
    v.draw();
    int k = readkey();
    if (k == esckey) break;
    if (k == enterkey || k == tabkey) {
      if (k == tabkey) {
        // Enter on a topic without a highlighted reference in the window does nothing.
        v.step(1);
      } else if (v.now.selected > 0 && v.visible(v.now.selected)) {
        v.open(v.topic().xrefs[v.now.selected - 1].topic);
      }
      continue;
    }
    if (k != 0) continue;
    // A 0 from readkey announces a second code, which is read here even if no case handles it;
    // left unread, it would be taken for a key of its own on the next pass.
    switch (readkey()) {
      case scan::up: v.scrollto(v.now.top - 1, false); break;
      case scan::down: v.scrollto(v.now.top + 1, true); break;
      // Moves by the full window height with no row repeated: from top 2 with 13 rows, PgDn goes
      // to 15.
      case scan::pgup: v.scrollto(v.now.top - textrows(), false); break;
      case scan::pgdn: v.scrollto(v.now.top + textrows(), true); break;
      case scan::home: case scan::ctrlpgup: v.scrollto(1, true); break;
      case scan::end: case scan::ctrlpgdn: v.scrollto(v.lasttop(), false); break;
      case scan::left: case scan::shifttab: v.step(-1); break;
      case scan::right: v.step(1); break;
      case scan::altf1: v.back(); break;
      case scan::f1:
        if (helpviewer.pickindex) {
          int chosen = pickhelptopic(v.now.topic);
          // Esc in the index gives 0 and leaves the topic and its place as they were, with nothing
          // added to the history.
          if (chosen > 0) v.open(chosen);
        }
        break;
      case mousescan: {
        int x = v.clicked(lastmouseevent());
        if (x > 0) v.open(v.topic().xrefs[x - 1].topic);
        break;
      }
      default: break;
    }
  }
  // The topic left is the first that Alt+F1 goes back to next time.
  v.remember();
  restorescreen(saved);
}

}  // namespace kit
