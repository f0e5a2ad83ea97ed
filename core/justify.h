// Justification checking: before a rule is matched, the justification of the
// input line lines[linecount] is checked against the proof so far. The rule
// must exist and be in force, the cited numbers must be earlier lines, cited
// ranges must be whole subderivations, the counts must fit the rule, every
// citation must be accessible, the negation rules need a contradiction, and
// primary assumptions may only head the proof. A line that cites the
// subderivation it stands in is moved out of it on the spot (provisional
// discharge) and moved back when any later check refuses it.
#pragma once

#include <cstdint>
#include <string>

#include "core/bstr.h"

// What a provisional discharge needs to be undone.
struct JustifyState {
  ScopeStr scopebeforedischarge;  // the input line's scope before it was moved out
};

extern JustifyState justify;

void resetjustify();

// Checks the justification of the input line from the input pieces
// (input.rulename, input.sentencepart, input.citations, input.citationcount)
// against proof.lines, proof.linecount, proof.goal and proof.ruleset. Sets
// input.rulenumber; clears and then possibly sets input.dischargemode and
// the input line's scope; reports through msg (statusword empty on success,
// "ERROR" and the first fault's message otherwise). The "SLASH FOUND" left
// by the tokenizer is cleared.
void checkjustification();

// The same with the pieces passed as arguments: rulename and sentence are
// copied into the input pieces, the results copied out to the references
// (which may be the globals themselves).
void checkjustification(MessageStr& message, MessageStr& statusword, MessageStr& dischargemode,
                        const std::string& rulename, const std::string& sentence,
                        std::int16_t& rulenumber);

// The common failure exit: statusword "ERROR", and a provisional discharge
// undone.
void failcheck();

// Moves the input line out of its innermost subderivation and sets
// input.dischargemode to "PROVISIONAL DISCHARGE" (at most once per check).
void dischargeprovisionally();

// When a provisional discharge is in force, the input line gets back the
// scope it had before and input.dischargemode is cleared; otherwise nothing.
void undodischarge();
