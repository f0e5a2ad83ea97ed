#include "screen/kmenu.h"

#include "core/utils.h"

// Item number -> command code, in item order. The codes of items 8 to 55
// are also the typed command words.
const char commandtable[commandcount + 1][4] = {
    "   ",                                                  // 0, unused
    "   ", "   ", "LO1", "LO2", "LO3", "LO4", "LOY",        // 1..7
    "SAV", "PRI", "STO", "   ", "GET", "PRO", "NEW",        // 8..14
    "   ", "RED", "DEL", "DIS", "   ", "HEL", "   ",        // 15..21
    "HIN", "LIN", "UNC", "   ", "   ", "MIN", "PLU",        // 22..28
    "   ", "?& ", "?v ", "?\xAA ", "?> ", "?\xF0 ", "?Vx",  // 29..35
    "?]x", "?= ", "RUL", "DIS", "   ", "   ", "SOY",        // 36..42
    "SON", "ZOO", "INS", "   ", "FRY", "FRN", "   ",        // 43..49
    "JVN", "JVA", "JVE", "   ", "PAY", "PAN",               // 50..55
};

std::string commandcode(int n) {
  if (n < 1 || n > commandcount) return "   ";
  return commandtable[n];
}

namespace {

constexpr int firsttypedcommand = 8;

// Words that are commands without being menu codes, or whose menu code
// differs from the typed word.
const char* const extracommands[] = {"LOY", "PRO", "LOA", "GEN", "MEM"};

}  // namespace

bool iscommand(const std::string& s) {
  std::size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  std::string w = s.substr(start, 3);
  if (w[0] == '?') return true;
  for (char& c : w) c = commandletter(c);
  for (const char* word : extracommands)
    if (w == word) return true;
  for (int n = firsttypedcommand; n <= commandcount; ++n) {
    std::string code = commandtable[n];
    if (code != "   " && w == code) return true;
  }
  return false;
}

// The pull-down menus arrive with the menu engine of the kit; until then
// opening them chooses nothing, so the caller goes on as after Esc.
void menuloop(int key, SentenceStr& inputline, MessageStr& statusword) {
  (void)key;
  inputline.clear();
  statusword = statusescaped;
}
