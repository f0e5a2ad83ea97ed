// The help viewer: a help text in the image format of kit/helpimage.h,
// opened once, its topics found by title and shown in a framed window.
//
// Keys while a topic is shown: Up and Down scroll a row, PgUp and PgDn a
// window's height, Home and End (or Ctrl+PgUp, Ctrl+PgDn) go to the top and
// the end; Left and Right (or Shift+Tab, Tab) choose the cross reference
// before or after the highlighted one; Enter, or a click on a cross
// reference, opens the topic it leads to; Alt+F1 goes back through the
// topics seen; F1 shows the index of all topics as a pick list; Esc ends.
// Every other key is ignored. The screen is given back exactly as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/crt.h"
#include "kit/helpimage.h"

namespace kit {

// The help colours, in this order: frame, text, cross reference,
// highlighted cross reference, title, index items, index frame, marks of
// more text above or below.
constexpr int helpcolourcount = 8;

struct HelpSeen {
  int topic = 1;
  int top = 1;       // the topic row on the window's first row
  int selected = 0;  // index into the topic's xrefs + 1, 0 none
};

struct HelpViewerState {
  bool open = false;
  std::vector<HelpTopic> topics;
  Rect area{26, 6, 80, 20};  // the frame's corners
  std::uint8_t colours[helpcolourcount] = {14, 7, 12, 112, 15, 15, 15, 15};
  bool pickindex = true;     // F1 shows the index as a pick list
  std::vector<HelpSeen> history;  // the topics seen, for Alt+F1
};

extern HelpViewerState helpviewer;

// Nothing open, the default window and colours, no topics seen.
void resethelpviewer();

// Opens a help image (copied out; the block may go afterwards): its result
// code (kit/helpimage.h); on failure help stays closed.
int openhelpimage(const unsigned char* data, std::size_t size);
void closehelpimage();
bool helpopened();

// Where the window stands, its colours, whether F1 gives the index.
void sethelparea(const Rect& area);
void sethelpcolours(const std::uint8_t (&colours)[helpcolourcount]);
void sethelppickindex(bool on);

int helptopiccount();
// The title of topic n (1-based), empty outside the topics.
std::string helptopictitle(int n);

// The first topic whose title passes test(title, text); 0 for none.
using HelpTitleTest = bool (*)(const std::string& title, const std::string& text);
int findhelptopic(const std::string& text, HelpTitleTest test);
// The kit's own title search: the first title equal to the text when case
// and blanks are not counted; 0 for none.
int findhelptitle(const std::string& text);

// Shows topic n and runs the viewer until Esc (nothing for an unknown
// topic or a closed help).
void showhelptopic(int n);
// The index as a pick list with `current` highlighted: the chosen topic, 0
// after Esc.
int pickhelptopic(int current = 1);

}  // namespace kit
