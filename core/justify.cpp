/*
 * Decides whether the line being entered may be justified as typed, before its sentence is matched
 * against the rule's forms. The checks run in a fixed order and stop at the first fault: rule
 * name, rule set, cited numbers, ranges, counts, accessibility, then the demands of particular
 * rules. Later checks index proof lines by citation and count on the earlier ones having bounded
 * them. Along the way the input line's scope may be shortened; the old scope stays in shared state
 * so that a refusal, here or during matching, can put it back.
 */
#include "core/justify.h"

#include <cstdlib>
#include <string>

#include "config/settings.h"
#include "core/rules.h"
#include "core/state.h"

// The saved scope means something only while input.dischargemode equals provisionaldischarge.
JustifyState justify;

void resetjustify() { justify = JustifyState(); }

namespace {


// The citations in use; never more than the five slots.
int citationcount() {
  // A count of 9 reads as 5 and a negative one as 0, which keeps every loop over the citations
  // within slots 1 to 5.
  return input.citationcount < 0 ? 0 : input.citationcount > 5 ? 5 : input.citationcount;
}

// Lines count from 1. The result is null outside the table and may also be null for an unfilled
// slot, so callers test it.
LineDescriptor* lineat(int k) {
  if (k < 1 || k > linetablesize) return nullptr;
  return proof.lines[k];
}

// S(k): the scope of line k, empty for a line that does not exist.
std::string scopeof(int k) {
  const LineDescriptor* d = lineat(k);
  return d ? d->scope.str() : std::string();
}

// True for primary and auxiliary assumptions alike; callers tell them apart by comparing the scope
// with outerscope.
bool isassumption(int k) {
  const LineDescriptor* d = lineat(k);
  return d && d->justification == assumptionjustification;
}

// The first length(prefix) characters of s are prefix.
bool beginswith(const std::string& s, const std::string& prefix) {
  return copystr(s, 1, static_cast<int>(prefix.size())) == prefix;
}

// Each level takes two characters of a scope, so "000102" becomes "0001", the scope one level
// further out.
std::string withoutlevel(const std::string& scope) {
  return copystr(scope, 1, static_cast<int>(scope.size()) - 2);
}

void fail(const std::string& text) {
  msg.message = text;
  failcheck();
}

// A citation starts a range when the next one is a range end.
bool startsrange(int i) { return i < citationcount() && input.citations[i + 1] < 0; }

// Checks of the cited ranges; the number of subderivations that passed, or
// -1 after a failure.
int checksubderivations(int n) {
  int subcount = 0;
  for (int i = 1; i <= citationcount(); ++i) {
    if (input.citations[i] >= 0) continue;
    // A range end needs a positive number just before it. In 2, -3, -5 the last entry follows -3,
    // and a leading -3 follows nothing; both are refused here.
    const int c = i > 1 ? input.citations[i - 1] : 0;
    const int e = std::abs(input.citations[i]);
    if (c <= 0) {
      fail("More numbers or fewer hyphens needed");
      return -1;
    }
    if (e < c) {
      fail("You must cite the first line of the subderivation first, and last line second.");
      return -1;
    }
    if (!isassumption(c)) {
      fail("A subderivation must begin with an auxiliary assumption.");
      return -1;
    }
    const std::string sc = scopeof(c);
    if (sc == outerscope) {
      fail("A subderivation cannot begin with a primary assumption.");
      return -1;
    }
    bool proper = true;
    // Deeper lines extend the opening scope and so pass, while a sibling such as "0004" after
    // "0002" ends the loop.
    for (int k = c; k <= e && proper; ++k) proper = beginswith(scopeof(k), sc);
    if (proper) proper = scopeof(e) == sc;
    // The range must reach the subderivation's last line, so the line after it may not share its
    // scope. When that line is the input line, equality is fine: it still stands in the
    // subderivation it is about to close.
    if (proper && e + 1 != n) proper = scopeof(e + 1) != scopeof(e);
    if (!proper) {
      fail("You have not cited a proper subderivation.");
      return -1;
    }
    ++subcount;
  }
  return subcount;
}

bool needssubderivation(int rule) {
  return rule == ruleCondI || rule == ruleNegI || rule == ruleNegE || rule == ruleOrE ||
         rule == ruleBicondI || rule == ruleExistE;
}

bool checkcounts(int rule, int subcount) {
  const bool needs = needssubderivation(rule);
  if (needs && subcount == 0) {
    fail("For that rule you need to cite a subderivation, using a hyphen: <i> - <j>.");
    return false;
  }
  if (subcount > 0 && !needs) {
    fail("You seem to have cited a subderivation for a rule that does not require one.");
    return false;
  }
  // Catches a rule that does take subderivations but got the wrong number of them, such as vE with
  // one range instead of two.
  if (subcount != rules.subderivationcount[rule]) {
    fail("You have not cited the required number of subderivations for that rule.");
    return false;
  }
  // Each range uses two citations: 1, 2, -3, 4, -5 has five numbers and two ranges, leaving one
  // single sentence.
  const int sentences = citationcount() - 2 * subcount;
  if (sentences < rules.premisecount[rule]) {
    fail("You need to cite at least one more sentence as well.");
    return false;
  }
  if (sentences > rules.premisecount[rule]) {
    fail("You have cited too many sentences for that rule.");
    return false;
  }
  return true;
}

// Accessibility from the input line. A line that still stands directly in
// a cited subderivation is first moved out of it, so that every citation is
// judged from the level at which the line will be entered: a sentence inside
// the subderivation being closed is then no longer accessible.
bool checkaccessibility(int n, int subcount) {
  if (subcount > 0) {
    for (int i = 1; i <= citationcount(); ++i) {
      const int c = input.citations[i];
      if (c > 0 && startsrange(i) && lineat(n) && scopeof(n) == scopeof(c)) {
        dischargeprovisionally();
        break;
      }
    }
  }
  // Must be read after the possible move above, since every citation is judged from the new level.
  const std::string sn = scopeof(n);
  for (int i = 1; i <= citationcount(); ++i) {
    const int c = input.citations[i];
    if (c <= 0) continue;
    if (!startsrange(i)) {
      if (!beginswith(sn, scopeof(c))) {
        fail("Line " + std::to_string(c) + " is not accessible.");
        // A range needs only the level around it to be open: from "00", a range at "0002" passes,
        // but one at "000102" fails because "0001" does not begin "00".
        return false;
      }
    } else if (!beginswith(sn, withoutlevel(scopeof(c)))) {
      fail("Subderivation " + std::to_string(c) + "-" +
           std::to_string(std::abs(input.citations[i + 1])) + " is not accessible.");
      return false;
    }
  }
  return true;
}

// A line between the first and the last of the cited subderivation, at the
// level of the last, that contradicts the last.
bool findcontradiction() {
  // Takes the range from the first two slots, so the counts must have been checked beforehand.
  const int s = input.citations[1];
  const int e = std::abs(input.citations[2]);
  const LineDescriptor* last = lineat(e);
  if (!last) return false;
  const std::string neg(1, static_cast<char>(settings.negationsign));
  // Both ends are left out, so the opening assumption itself never serves as the contradicting
  // line.
  for (int k = s + 1; k <= e - 1; ++k) {
    const LineDescriptor* d = lineat(k);
    if (!d || d->scope != last->scope) continue;
    if (d->sentence == neg + last->sentence || neg + d->sentence == last->sentence) return true;
  }
  return false;
}

}  // namespace

void failcheck() {
  msg.statusword = statuserror;
  undodischarge();
}

void dischargeprovisionally() {
  LineDescriptor* d = lineat(proof.linecount);
  if (!d || input.dischargemode == provisionaldischarge) return;
  // Saved before the scope is cut; the early return above keeps a second call from overwriting it
  // with the shortened one.
  justify.scopebeforedischarge = d->scope;
  d->scope = withoutlevel(d->scope);
  input.dischargemode = provisionaldischarge;
}

void undodischarge() {
  if (!(input.dischargemode == provisionaldischarge)) return;
  if (LineDescriptor* d = lineat(proof.linecount)) d->scope = justify.scopebeforedischarge;
  input.dischargemode.clear();
}

void checkjustification() {
  msg.statusword.clear();
  msg.message.clear();
  input.dischargemode.clear();
  const int n = proof.linecount;

  int rule = 0;
  if (!findrule(input.rulename, rule)) {
    input.rulenumber = 0;
    if (copystr(input.rulename, 1, 3) == "ASS")
      fail("Use \"P\" for primary assumptions and \"A\" for auxiliary assumptions.");
    else
      fail("I do not find a legal rule name in what you have typed.");
    return;
  }
  input.rulenumber = static_cast<std::int16_t>(rule);

  // Relies on rule numbers being ordered, with the plain rules up to lastplainrule.
  if (!(proof.ruleset == "PLUS") && rule > rules.lastplainrule) {
    fail("This rule is in SD+ or PD+.  Use the PLUS command.");
    return;
  }

  // A rule that needs citations, typed with none, still meets the counts.
  int subcount = 0;
  if (citationcount() > 0) {
    for (int i = 1; i <= citationcount(); ++i) {
      const int c = input.citations[i];
      // With n = 4, both 4 and -4 are refused and 3 passes; the input line can never cite itself.
      if (c == 0 || std::abs(c) >= n) {
        fail("Lines cited must be between 1 and " + std::to_string(n - 1));
        return;
      }
    }
    subcount = checksubderivations(n);
    if (subcount < 0) return;
  }
  if (!checkcounts(rule, subcount)) return;

  if (citationcount() > 0) {
    if (!checkaccessibility(n, subcount)) return;
    if (rule == ruleNegI || rule == ruleNegE) {
      if (findcontradiction()) return;
      fail("I do not find a CONTRADICTION in the subderivation you have cited.");
      return;
    }
  }

  const LineDescriptor* previous = lineat(n - 1);
  if (rule == ruleP && n != 1 &&
      !(previous && previous->justification == assumptionjustification && previous->scope == outerscope)) {
    fail("Sorry, it is Too Late for a primary assumption.");
    return;
  }
  // An empty sentence asks matchrule to build the conclusion from the cited premises, which these
  // rules do not allow.
  if ((rule == ruleP || rule == ruleA || rule == ruleOrI) && input.sentencepart.empty()) {
    fail("The slash convention is not available for that rule.");
    return;
  }
  const LineDescriptor* d = lineat(n);
  if (rule == ruleP && scopeof(n) == outerscope && !proof.goal.empty() &&
      (proof.goal == input.sentencepart || (d && proof.goal == d->sentence))) {
    fail("You cannot enter a PRIMARY assumption identical to the goal sentence!");
    return;
  }
}

void checkjustification(MessageStr& message, MessageStr& statusword, MessageStr& dischargemode,
                        const std::string& rulename, const std::string& sentence,
                        std::int16_t& rulenumber) {
  // Inputs are copied in before the check and results out after it, which lets the references name
  // the globals. Citations are not passed; they are still read from input.
  input.rulename = rulename;
  input.sentencepart = sentence;
  checkjustification();
  message = msg.message;
  statusword = msg.statusword;
  dischargemode = input.dischargemode;
  rulenumber = input.rulenumber;
}
