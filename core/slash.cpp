#include "core/slash.h"

#include <string>

#include "config/settings.h"
#include "core/match.h"
#include "core/state.h"
#include "core/syntax.h"

const char* const toolongmessage = "The sentence that rule yields is longer than 80 characters.";

// A computed sentence goes into the line only when it is one: a sentence cut
// to fit must not be entered, nor a string that a match at an odd start put
// together. Template sentences still holding metavariables (goal analysis
// asks for their replacements) are only held to the length.
bool fillablesentence(const std::string& e, std::string& stored, bool& toolong) {
  toolong = e.size() > SentenceStr::capacity;
  if (toolong || e.empty()) return false;
  stored = e;
  if (e.find(static_cast<char>(settings.leftmetasign)) != std::string::npos) return true;
  MessageStr status;
  MessageStr message;
  checksyntax(stored, status, message);
  return !(status == statuserror);
}

void checkrule() {
  if (failed() || input.rulenumber < 3) return;
  matchrule();
}
