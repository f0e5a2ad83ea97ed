// Typed lines against a small proof: each line of the input is typed key by
// key into the line editor, then split by the tokenizer and put through the
// syntax check, the justification check and the rule check, and entered
// when it passes, exactly as the main cycle does. A refused line is cleared
// with Esc before the next is typed. The commands that work on the proof in
// place (delete, insert, discharge, lines, uncle, hints, the rule sets and
// options, redraw) run too; those that load, save, print, open help or end
// the program are skipped.
//
// The first byte chooses the problem, how much of its stored solution is
// shown, and the rule sets.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/commanda.h"
#include "commands/problems.h"
#include "fuzz/fuzzsupport.h"
#include "maincycle.h"
#include "screen/editor.h"

namespace {

// The first three non-blank characters of a line, uppercased.
std::string commandword(const std::string& line) {
  std::string w;
  for (char c : line) {
    if (c == ' ') continue;
    w += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (w.size() == 3) break;
  }
  return w;
}

bool inplacecommand(const std::string& line) {
  static const char* const words[] = {"DEL", "INS", "DIS", "RED", "PLU", "MIN", "LIN", "UNC",
                                      "HIN", "JVN", "JVA", "JVE", "SOY", "SON", "PAY", "PAN",
                                      "FRY", "FRN", "PRO", "GET"};
  std::string w = commandword(line);
  for (const char* c : words)
    if (w == c) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::freshprogram();
  readproblemfile(fuzz::smallproblems);
  int k = 1 + (data[0] & 3) % 3;
  int revealed = (data[0] >> 2) & 7;
  if (data[0] & 0x80) proof.ruleset.clear();
  problemstore.currentproblem = problemstore.lastproblem = static_cast<std::int16_t>(k);
  installproblem(k, revealed);
  resetmessages();
  fuzz::nodiagnostics();

  std::size_t pos = 1;
  int typed = 0;
  while (pos < size && typed < 120) {
    ++typed;
    std::vector<kit::Key> keys{kit::charkey(kit::esckey)};
    for (; pos < size && data[pos] != '\n'; ++pos)
      if (data[pos] >= 32 && data[pos] != 127) keys.push_back(kit::charkey(data[pos]));
    ++pos;
    keys.push_back(kit::charkey(kit::enterkey));
    fuzz::setkeys(keys);

    // One turn of the main cycle, the refused line cleared by the Esc.
    obtaininput();
    const std::string line = input.inputline;
    if (iscommand(line) && line.find('/') == std::string::npos && !inplacecommand(line)) {
      resetmessages();
      continue;
    }
    processinput();
    fuzz::onlyexpecteddiagnostics(line);
    fuzz::checklinelist();
  }
  return 0;
}
