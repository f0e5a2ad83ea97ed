/*
 * Turns the UTF-8 topic files into help topics in code page 437, gathering faults as messages
 * instead of stopping at the first. readtopicsources loads the expected files and passes each text
 * to readtopicsource, which splits it into lines, converts them and hands the body lines to
 * readbodyline for their markup. Conversion comes first because titles and reference targets are
 * compared with helptitles, which is in code page 437. A faulty line may add no row, so rows and
 * file lines are sure to agree only when no error was added.
 */
#include "help/topicsource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/cp437.h"

// An entry's place fixes its topic number: index 64, "Rules", is topic 65. An entry left out would
// put a null pointer at the end, which the string comparisons cannot take. Some literals are split
// before E because E would be read as another digit of the hex escape.
const char* const helptitles[helptopiccount] = {
    "Help on Help", "Introduction", "Starting a Problem", "Bottom Up vs Top Down",
    "Your Input", "Sentences", "Common Typing Problems", "Connectives and Keys",
    "Editing Sentences", "Moving the Cursor", "Scrolling", "Deletions and Insertions",
    "Justifications", "Slash Convention", "Goal Analysis", "Analyzing Goal Sentences",
    "Analyzing Accessible Lines", "Top Down", "Bottom Up", "Templates",
    "Creating Templates", "Template Line References", "Template Ambiguities",
    "Metavariables", "Instantiating Metavariables", "Editing Templates",
    "Joining Templates", "Matching Templates", "Commands", "Generate Command",
    "Save Command", "Print Command", "Reconfiguration", "Reconfiguring Symbols",
    "Printing Symbols", "Your Own Problems", "Primary Assumptions", "Show Forms",
    "Selecting a Problem", "Load Command", "Hint Command", "Lines Command",
    "Uncle Command", "Redraw Command", "Delete Command", "Selecting Rule sets",
    "Insert Command", "Options", "Sounds Option", "Rows Option", "Frame Option",
    "Joining Option", "Pausing Option", "Subderivations", "Basics of Subderivations",
    "Creating a Subderivation", "Terminating a Subderivation", "Automatic Discharge",
    "Citing a Subderivation", "Auxiliary Assumptions", "Discharging an Auxiliary",
    "Scope", "Accessibility", "Discharge Command", "Rules", "SD Rules", "PD Rules",
    "SD+ Rules", "PD+ Rules", "Qn", "R", "&", "&I", "&E",
    "\xC4\x10", "\xC4\x10" "I", "\xC4\x10" "E",  // the conditional
    "\xAA", "\xAAI",                        // the negation sign
    "Contradiction", "Negation", "\xAA" "E", "v", "vE", "vI",
    "\xF0", "=", "\xF0I", "\xF0" "E",       // the biconditional, identity
    "Vx", "VE", "VI", "]x", "]I", "]E", "MT", "HS", "DS", "Com", "Dem", "Dn", "Idem",
    "Assoc", "Dist", "Trans", "Exp", "Impl", "Equiv", "Replacement Rules",
    "Hints on Applying Rules", "Syntactic Cookie Cutters", "Semantic Equivalence",
    "Syntactic Equivalence", "Simp", "Conj", "Cd", "Add", "Mp", "Cp", "Ne", "Ni", "Be",
    "Bi", "Ui", "Ug", "Ei", "Eg", "Assumptions", "Problems",
};

namespace {

std::string filename(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.txt", number);
  return name;
}

std::string shown(const std::string& cp437) { return kit::cp437stringtoutf8(cp437); }

int titlenumber(const std::string& cp437) {
  for (int i = 0; i < helptopiccount; ++i)
    if (cp437 == helptitles[i]) return i + 1;
  return 0;
}

// One line in UTF-8 to code page 437; a fault names the first character
// without a code.
bool tocp437(const std::string& utf8, std::string& out, std::string& fault) {
  out.clear();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // decodeutf8 moves pos even when it fails, so the start is kept for the message: in "caf\xE9"
    // the bad byte is at index 3 and is reported as byte 4.
    std::size_t at = pos;
    char32_t cp = 0;
    if (!kit::decodeutf8(utf8, pos, cp)) {
      fault = "is not UTF-8 at byte " + std::to_string(at + 1);
      return false;
    }
    // kit::unicodetocp437 would not do here: it turns → into the typed key '>', while
    // topiccharcode gives the arrow's own code, 26.
    int code = topiccharcode(cp);
    if (code < 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      fault = "has the character " + utf8.substr(at, pos - at) + " (" + hex +
              "), which has no code page 437 code";
      return false;
    }
    out += static_cast<char>(code);
  }
  return true;
}

// A body line: markup taken out into the shown text and its cross
// references, each checked.
void readbodyline(const std::string& where, int row, const std::string& line,
                  kit::HelpTopic& topic, std::vector<std::string>& errors) {
  std::string text;
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t open = line.find("[[", pos);
    std::size_t stray = line.find("]]", pos);
    // Both searches start after the last closed reference, so a "]]" met before the next "[[" has
    // no partner. Leaving here adds no row.
    if (stray != std::string::npos && (open == std::string::npos || stray < open)) {
      errors.push_back(where + ": \"]]\" without \"[[\"");
      return;
    }
    if (open == std::string::npos) {
      text += line.substr(pos);
      break;
    }
    text += line.substr(pos, open - pos);
    std::size_t close = line.find("]]", open + 2);
    if (close == std::string::npos) {
      errors.push_back(where + ": cross reference \"[[\" without \"]]\"");
      return;
    }
    // For "the rules|Rules" the label is "the rules" and the target "Rules"; without a bar the one
    // text serves as both.
    std::string inner = line.substr(open + 2, close - open - 2);
    std::size_t bar = inner.find('|');
    std::string label = bar == std::string::npos ? inner : inner.substr(0, bar);
    std::string target = bar == std::string::npos ? inner : inner.substr(bar + 1);
    int number = titlenumber(target);
    if (label.empty() || inner.find("[[") != std::string::npos) {
      errors.push_back(where + ": cross reference [[" + shown(inner) + "]] shows no text");
    } else if (number == 0) {
      errors.push_back(where + ": cross reference [[" + shown(inner) + "]] names no topic title (\"" +
                       shown(target) + "\")");
    } else {
      kit::HelpXref x;
      x.row = row;
      // Columns count from 1 in the shown text, one byte to a column: after "See " the size is 4,
      // so the reference starts at column 5.
      x.col = static_cast<int>(text.size()) + 1;
      x.length = static_cast<int>(label.size());
      x.topic = number;
      topic.xrefs.push_back(x);
    }
    // The label is added even after a faulty reference, so the width checked below is still that
    // of the whole shown line.
    text += label;
    pos = close + 2;
  }
  // Markup does not count: [[the rules|Rules]] takes 19 characters in the file and 9 here.
  if (text.size() > static_cast<std::size_t>(helpbodywidth))
    errors.push_back(where + ": " + std::to_string(text.size()) + " columns wide, at most " +
                     std::to_string(helpbodywidth));
  topic.rows.push_back(text);
}

}  // namespace

int topiccharcode(char32_t cp) {
  if (cp == 0x2200) return 227;  // ∀
  if (cp == 0x2203) return 228;  // ∃
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  // 0 and 255 stay out because both draw as a blank, which is already code 32. π and Σ find no
  // match, since cp437tounicode gives the quantifiers for their codes, and end as -1.
  for (int code = 1; code < 255; ++code) {
    if (code == 10 || code == 13 || code == 227 || code == 228) continue;
    if (kit::cp437tounicode(static_cast<std::uint8_t>(code)) == cp) return code;
  }
  return -1;
}

// number must be 1 to 129, as it indexes helptitles. Old contents of topic are dropped, while
// errors is only added to.
void readtopicsource(int number, const std::string& text, kit::HelpTopic& topic,
                     std::vector<std::string>& errors) {
  const std::string file = filename(number);
  topic = kit::HelpTopic();
  if (text.empty() || text.back() != '\n') {
    errors.push_back(file + ": does not end with a line feed");
    if (text.empty()) return;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  bool body = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = file + ":" + std::to_string(i + 1);
    const std::string& line = lines[i];
    // This and the tab test come before the conversion, which would refuse both with a less
    // telling message about a missing code.
    if (line.find('\r') != std::string::npos) {
      errors.push_back(where + ": carriage return (lines end with a line feed alone)");
      continue;
    }
    if (line.find('\t') != std::string::npos) {
      errors.push_back(where + ": tab");
      continue;
    }
    if (!line.empty() && line.back() == ' ') errors.push_back(where + ": trailing blank");
    std::string cp437, fault;
    if (!tocp437(line, cp437, fault)) {
      errors.push_back(where + ": " + fault);
      continue;
    }
    if (i == 0) {
      topic.title = cp437;
      if (cp437 != helptitles[number - 1])
        errors.push_back(where + ": title \"" + shown(cp437) + "\", expected \"" +
                         shown(helptitles[number - 1]) + "\"");
      continue;
    }
    if (cp437.find_first_not_of(' ') != std::string::npos) body = true;
    readbodyline(where, static_cast<int>(i), cp437, topic, errors);
  }
  // Blank rows at the end show nothing.
  while (!topic.rows.empty() && topic.rows.back().empty()) topic.rows.pop_back();
  // Rows made only of blanks are not empty and survive the trimming, so the flag decides instead
  // of the row count.
  if (!body) errors.push_back(file + ": the topic has no text below its title");
}

bool readtopicsources(const std::string& directory, std::vector<kit::HelpTopic>& topics,
                      std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  // Every topic gets its slot first, so a missing file leaves an empty topic and the others keep
  // their index, number - 1.
  topics.assign(helptopiccount, kit::HelpTopic());
  const std::size_t before = errors.size();
  for (int n = 1; n <= helptopiccount; ++n) {
    const fs::path path = fs::path(directory) / filename(n);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      errors.push_back(filename(n) + ": missing (topic \"" + shown(helptitles[n - 1]) + "\")");
      continue;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    readtopicsource(n, buffer.str(), topics[n - 1], errors);
  }
  // The second pass finds files the first never asked for. With ec, a directory that cannot be
  // opened gives a message instead of an exception.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(directory, ec)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".txt") continue;
    bool known = false;
    for (int n = 1; n <= helptopiccount && !known; ++n) known = name == filename(n);
    if (!known) errors.push_back(name + ": not a topic file (topics are 001.txt .. 129.txt)");
  }
  if (ec) errors.push_back(directory + ": cannot be read (" + ec.message() + ")");
  return errors.size() == before;
}
