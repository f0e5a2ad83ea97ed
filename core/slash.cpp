#include "core/slash.h"

#include <string>

#include "core/match.h"
#include "core/state.h"
#include "core/syntax.h"

const char* const toolongmessage = "The sentence that rule yields is longer than 80 characters.";

bool slashconvention() { return input.sentencepart.empty(); }

// A computed sentence goes into the line only when it is one: a sentence cut
// to fit, or one built from a match inside a quantifier prefix, must not be
// entered.
bool fillablesentence(const std::string& e, std::string& stored, bool& toolong) {
  toolong = e.size() > SentenceStr::capacity;
  if (toolong || e.empty()) return false;
  stored = e;
  MessageStr status;
  MessageStr message;
  checksyntax(stored, status, message);
  return !(status == "ERROR");
}

void checkrule() {
  if (failed() || input.rulenumber < 3) return;
  matchrule();
}
