// The rule check of a proof line, with the slash convention: a line typed
// as a slash and a justification only gets the sentence that the rule yields
// from the cited lines. The line may have been moved out of the
// subderivation it cites (provisional discharge); any refusal moves it back.
#pragma once

#include <string>

// Whether e, the sentence the slash convention computed, may be entered: at
// most 80 characters and a well-formed sentence (a template sentence with
// metavariables only the length). stored receives its stored form; toolong
// tells which of the two failed.
bool fillablesentence(const std::string& e, std::string& stored, bool& toolong);

// The message for a computed sentence that does not fit in a line.
extern const char* const toolongmessage;

// The main cycle's rule check after the justification check passed (rule
// numbers 3 and above; nothing for P and A): the forms of the rule are matched
// against the cited lines, or the empty sentence filled in (statusword "SLASH
// CONVENTION"). Refusals set statusword "ERROR" and undo a provisional
// discharge.
void checkrule();
