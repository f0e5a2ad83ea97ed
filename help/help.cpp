#include "help/help.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/state.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "help/helpimage.h"
#include "kit/crt.h"
#include "kit/helpviewer.h"
#include "kit/screensave.h"
#include "screen/display.h"
#include "screen/editor.h"

const char* const helpkeys =
    "\x1B\x18\x19\x1A, ENTER for cross reference.  ALT+F1=previous topic.  F1=index, ESC=exit.";

namespace {

constexpr std::uint8_t helpcolours[kit::helpcolourcount] = {14, 7, 12, 112, 15, 15, 15, 15};
constexpr int helpkeyscolour = 14;

const char* const notopic =
    "Sorry, I have no entries under that topic.  Press F1 to get the help index.";

std::string upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

bool equalsignoringcase(const std::string& title, const std::string& text) {
  return upper(trimmed(title)) == upper(trimmed(text));
}

// The window from column 26, rows 6 to 20; on a taller screen it grows
// down to five rows above the bottom, leaving the message rows free.
void placehelp() {
  int bottom = kit::screenrows() > 25 ? kit::screenrows() - 5 : 20;
  kit::sethelparea(kit::Rect{26, 6, 80, bottom});
  kit::sethelpcolours(helpcolours);
  kit::sethelppickindex(true);
}

void showhelpkeys() {
  std::string line = helpkeys;
  line.resize(static_cast<std::size_t>(kit::screencols()), ' ');
  kit::fastwrite(line, messagewindow.y1 + 1, 1, helpkeyscolour);
}

// The whole screen is kept while help is up and given back afterwards, with
// the window, the cursor and the colour as they were.
struct HelpSession {
  kit::SavedScreen saved = kit::savescreen();
  HelpSession() {
    placehelp();
    showhelpkeys();
  }
  ~HelpSession() { kit::restorescreen(saved); }
};

bool show(int topic) {
  if (topic <= 0) return false;
  kit::showhelptopic(topic);
  return true;
}

int beginning(const std::string& text) { return kit::findhelptopic(text, titlebegins); }

// The rule name of the refused input: the line as it stands in the editor
// split again, leaving every piece of the input and the message area as it
// was.
std::string refusedrulename() {
  const InputPieces keptinput = input;
  const MessageArea keptmsg = msg;
  const std::string whole = input.inputline.str() + editor.rest.str();
  input.inputline = whole;
  splitinput();
  std::string name = input.rulename;
  input = keptinput;
  msg = keptmsg;
  return name;
}

const char* const rulemessageparts[] = {"hat rule", "legal rule name", "Rule name not found",
                                      "that replacement rule", "More numbers or fewer hyphens",
                                      "you have extra spaces"};

// Messages about the rule name or its application.
bool rulerelated(const std::string& m) {
  // The quantifier rules end the same message with a full stop.
  if (m == "Misapplication of rule" || m == "Misapplication of rule.") return true;
  for (const char* p : rulemessageparts)
    if (m.find(p) != std::string::npos) return true;
  return false;
}

// Key words of a message, in the order they are tried, and the beginning of
// the title each leads to.
struct KeyWord {
  const char* word;
  const char* topic;
};
const KeyWord keywords[] = {
    {"CONTRADICT", "contradict"},
    {"CIT", "citing"},
    {"ACCESS", "accessibility"},
    {"PRIMARY", "Primary"},
    {"ASSUMPTION", "Auxiliary"},
    {"UNDISCHARG", "Auxiliary"},
    {"CONSTANT", "Connectives and Keys"},
    {"VARIABLE", "Connectives and Keys"},
    {"VACUOUS", "Connectives and Keys"},
    {"CONNECTIVE", "Connectives and Keys"},
    {"QUANTIFIER", "Connectives and Keys"},
    {"ERROR:", "Sentences"},
    {"RULE NAME", "Rules"},
};

// The words of a message: split at blanks, double quotes, commas and full
// stops.
std::vector<std::string> messagewords(const std::string& m) {
  std::vector<std::string> words;
  std::string w;
  for (char c : m + " ") {
    if (c == ' ' || c == '"' || c == ',' || c == '.') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  return words;
}

// The damage the tests ask for through KELVOR_TEST_HELPIMAGE.
std::vector<unsigned char> testimage(const char* damage) {
  std::vector<unsigned char> image(helpimagedata, helpimagedata + helpimagesize);
  const std::string d = damage;
  if (d == "missing") return {};
  if (d.rfind("truncate:", 0) == 0) {
    unsigned long n = std::strtoul(d.c_str() + 9, nullptr, 10);
    if (n < image.size()) image.resize(n);
  } else if (d.rfind("flip:", 0) == 0) {
    unsigned long n = std::strtoul(d.c_str() + 5, nullptr, 10);
    if (n < image.size()) image[n] = static_cast<unsigned char>(~image[n]);
  }
  return image;
}

}  // namespace

int openhelp() {
  if (const char* damage = std::getenv("KELVOR_TEST_HELPIMAGE")) {
    std::vector<unsigned char> image = testimage(damage);
    return kit::openhelpimage(image.data(), image.size());
  }
  return kit::openhelpimage(helpimagedata, helpimagesize);
}

void closehelp() { kit::closehelpimage(); }

std::string helpopenmessage(int code) {
  switch (code) {
    case kit::helpnotfound: return "Help file Khelp.HLP not found";
    case kit::helptruncated: return "Unexpected end of file reading Khelp.HLP";
    case kit::helpinvalid: return "Help file has invalid format";
    case kit::helpnoheap: return "Insufficient heap space available";
    default: return "Help initialization error " + std::to_string(code);
  }
}

bool titlebegins(const std::string& title, const std::string& text) {
  const std::string t = upper(trimmed(text));
  return upper(title).compare(0, t.size(), t) == 0;
}

bool titleequals(const std::string& title, const std::string& text) {
  return trimmed(title) == trimmed(text);
}

std::string helpglyph(char c) {
  if (isconditional(c)) return "\xC4\x10";
  if (isbiconditional(c)) return "\xF0";
  if (isconjunction(c)) return "&";
  if (isdisjunction(c)) return "v";
  if (isnegation(c)) return "\xAA";
  if (isexistential(c)) return "]";
  if (isuniversal(c)) return "V";
  if (isidentity(c)) return "=";
  return " ";
}

bool signsearch(const std::string& word) {
  std::string text = word;
  if (!word.empty() && word[0] == '?') {
    const std::string line = trimmed(input.inputline);
    text = line.size() <= 3 ? word.substr(1) : line.substr(1);
  }
  text = trimmed(text);
  int topic = 0;
  if (!text.empty() && islogicalsign(text[0])) {
    // Signs become the glyphs of the titles, and only a title that is the
    // same, case counted, will do: vE and VE are different topics.
    std::string glyphs;
    for (char c : text) glyphs += islogicalsign(c) ? helpglyph(c) : std::string(1, c);
    topic = kit::findhelptopic(glyphs, titleequals);
  } else if (!text.empty()) {
    topic = kit::findhelptopic(text, equalsignoringcase);
    if (topic == 0) topic = kit::findhelptitle(text);
    if (topic == 0) topic = beginning(text);
  }
  if (topic > 0) return show(topic);
  seterror(notopic);
  return false;
}

bool contexthelp(const std::string& word, const std::string& message) {
  std::string w = word.empty() ? refusedrulename() : word;
  if (rulerelated(message) && !w.empty()) {
    if (signsearch(w)) return true;
    msg.statusword.clear();
    return false;
  }
  const std::string m = upper(message);
  for (const KeyWord& k : keywords) {
    if (m.find(k.word) == std::string::npos) continue;
    int topic = beginning(k.topic);
    if (topic > 0) return show(topic);
    break;
  }
  for (const std::string& part : messagewords(message)) {
    if (part.size() <= 2) continue;
    int topic = beginning(part);
    if (topic > 0) return show(topic);
  }
  return false;
}

void helpcommand(const std::string& word) {
  if (!kit::helpopened()) return;
  HelpSession session;
  if (!word.empty() && word[0] == '?') {
    signsearch(word);
  } else if (word == "RUL") {
    show(kit::findhelptitle("rules"));
  } else if (word != "COM") {
    if (failed() && !msg.message.empty() && contexthelp(word, msg.message)) return;
    show(kit::pickhelptopic(1));
  } else {
    show(kit::findhelptitle("commands"));
  }
}

void menuitemhelp(const std::string& title) {
  if (!kit::helpopened()) return;
  HelpSession session;
  int topic = beginning(title);
  if (topic == 0) topic = kit::findhelptopic("Commands", titleequals);
  show(topic);
}
