// The proof in progress: line descriptors, the line list and line table, the
// counters of the proof, the pieces of the input line and the message area.
// All of it is global state of one run; every record has a reset function.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/bstr.h"

// The status words a check or a command leaves in msg.statusword (empty for
// success), and the discharge mode of a provisional discharge.
inline constexpr const char* statuserror = "ERROR";
inline constexpr const char* statuswarning = "WARNING";
inline constexpr const char* statusslashfound = "SLASH FOUND";
inline constexpr const char* statusslashconvention = "SLASH CONVENTION";
inline constexpr const char* statusdone = "DONE";
inline constexpr const char* statusescaped = "escaped";
inline constexpr const char* statusrestart = "restart";
inline constexpr const char* provisionaldischarge = "PROVISIONAL DISCHARGE";

// The scope path of the outermost level, and the justification text of an
// assumption (primary or auxiliary).
inline constexpr const char* outerscope = "00";
inline constexpr const char* assumptionjustification = "Assumption";

// Kinds of line.
enum class LineKind : std::uint8_t {
  input = 0,      // a fresh descriptor, the input line while it is typed
  numbered = 1,   // an entered line shown with its number
  templated = 2,  // a line produced by goal analysis, labelled with a letter
  goal = 3,       // the goal line at the foot of the proof, labelled "??"
  bar = 4,        // the horizontal bar below assumptions
  spacer = 5,     // an empty line between two adjacent subderivations
};

constexpr int maxnumberedlines = 96;
constexpr int linetablesize = 122;  // 1..96 numbers, 97..122 letters 'a'..'z'

struct LineDescriptor {
  LineKind kind = LineKind::input;
  std::int16_t screenrow = 0;
  std::uint8_t column = 10;
  std::uint8_t linenumber = 0;
  SentenceStr sentence;
  LabelStr label;
  std::uint8_t displaylength = 0;
  // The sentence as shown; absent (hasdisplay false) until first drawn.
  bool hasdisplay = false;
  std::string displaytext;
  ScopeStr scope = outerscope;
  JustificationStr justification;
  std::uint8_t rule = 0;
  std::uint8_t cited[6] = {0, 0, 0, 0, 0, 0};  // [1..5]
  LineDescriptor* next = nullptr;
  LineDescriptor* prev = nullptr;
};

// The proof: line table and counters.
struct ProofState {
  LineDescriptor* lines[linetablesize + 1] = {};  // [1..122]
  std::int16_t linecount = 0;
  SentenceStr goal;
  LineDescriptor* goalline = nullptr;
  LineDescriptor* currentline = nullptr;
  std::uint8_t cursorcolumn = 10;
  std::uint8_t cursorrow = 1;
  bool intemplate = false;
  bool noproblem = true;
  WordStr ruleset = "PLUS";
  // Per-problem counters of goal analysis: the last template letter and the
  // last metavariable display name handed out, and the last constant handed
  // out as a new one ('\0' while none has been).
  char lasttemplateletter = 'a' - 1;
  char lastmetaname = 'A' - 1;
  char lastconstant = '\0';
  // "Quod Erat Demonstrandum!" has been announced and the key that answers
  // it not yet read.
  bool goalannounced = false;
};

// The pieces of the input line, filled by the tokenizer.
struct InputPieces {
  SentenceStr inputline;
  SentenceStr sentencepart;
  WordStr rulename;
  std::int16_t citations[6] = {0, 0, 0, 0, 0, 0};  // [1..5]
  std::int16_t citationcount = 0;
  char templaterefs[6] = {' ', ' ', ' ', ' ', ' ', ' '};  // [1..5]
  std::int16_t templaterefcount = 0;
  std::int16_t rulenumber = 0;
  MessageStr dischargemode;
  WordStr lastcommand;
};

// The message area through which every check reports.
struct MessageArea {
  MessageStr message;
  MessageStr statusword;
};

extern ProofState proof;
extern InputPieces input;
extern MessageArea msg;

// Convenience: statusword tests.
inline bool failed() { return msg.statusword == statuserror; }
inline void seterror(const std::string& text) {
  msg.message = text;
  msg.statusword = statuserror;
}

// The diagnostic sink: internal consistency faults, shown nowhere on the
// screen. With an echo stream set (the replay mode sets standard error) each
// is also written there as "kelvor3: internal fault: TEXT".
void diagnose(const std::string& text);
void echodiagnostics(std::FILE* to);
const std::vector<std::string>& diagnostics();
void cleardiagnostics();

// Allocation of descriptors. Refuses with "You are out of memory." when the
// system cannot spare the reserve; the list owns its descriptors.
LineDescriptor* allocdescriptor();
void freedescriptor(LineDescriptor* d);
// Releases every descriptor of the list containing d (or of the whole proof).
void freealllines();

void resetproof();       // ProofState to its start-up state, the list freed
void resetinput();       // InputPieces to the start-up state
void resetmessages();    // MessageArea cleared

// Operations on the proof state. proofrows is the number of rows of the
// proof window, where the goal line stands at the foot.
void enterline(int proofrows);
void addgoaldescriptor(LineDescriptor* after, const std::string& goalsentence, int proofrows);
void pushprimary(LineDescriptor* d);
void unenterprimary(LineDescriptor* e);
void computeflags();  // intemplate and noproblem
// The last entered line ends the proof: the goal (or the goal line itself)
// at the outermost level, not as an assumption.
bool proofcomplete();
int numberof(const LineDescriptor* d);
int previousnumber(const LineDescriptor* d);
bool siblingscopes(const LineDescriptor* a, const LineDescriptor* b);
// The justification text for the current citations and a rule name.
std::string justificationtext(const std::int16_t* citations, int count, const std::string& name);
// The first descriptor of the line list (walks back from any known line).
LineDescriptor* firstdescriptor();
