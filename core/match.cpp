#include "core/match.h"

#include <cstdlib>
#include <string>

#include "core/justify.h"
#include "core/quantifier.h"
#include "core/rules.h"
#include "core/slash.h"
#include "core/state.h"
#include "core/utils.h"

MatchState matcher;

void resetmatch() { matcher = MatchState(); }

int metavariableindex(char c) {
  switch (c) {
    case 'P': return 1;
    case 'Q': return 2;
    case 'R': return 3;
    default: return 0;
  }
}

std::string premisetext() {
  std::string t;
  for (int i = 1; i <= input.citationcount && i <= 5; ++i) {
    const int k = std::abs(input.citations[i]);
    const LineDescriptor* d = nullptr;
    if (k == 0)
      d = proof.goalline;
    else if (k <= linetablesize)
      d = proof.lines[k];
    if (d) t += d->sentence.str();
  }
  return t;
}

bool laypattern(const std::string& pattern, const std::string& t, int start, int& pos) {
  for (SentenceStr& b : matcher.bindings) b.clear();
  matcher.quantifiervariable = '\0';
  const int length = static_cast<int>(t.size());
  pos = start;
  for (const char c : pattern) {
    if (const int m = metavariableindex(c)) {
      int e = componentend(t, pos);
      if (e > length) e = length;
      const std::string component = copystr(t, pos, e - pos + 1);
      // No component longer than a sentence can be one.
      if (component.size() > SentenceStr::capacity) return false;
      if (matcher.bindings[m] == component) {
      } else if (!matcher.bindings[m].empty()) {
        return false;
      } else {
        matcher.bindings[m] = component;
      }
      if (e + 1 > pos) pos = e + 1;
    } else {
      const int code = connectivecode(c);
      if (code == 0 || code != connectivecode(charat(t, pos))) return false;
      ++pos;
      if (isquantifier(c)) {
        matcher.quantifiervariable = charat(t, pos);
        ++pos;
      }
    }
  }
  return true;
}

std::string buildconclusion(const std::string& pattern) {
  std::string k;
  for (const char c : pattern) {
    if (const int m = metavariableindex(c)) {
      k += matcher.bindings[m].str();
    } else {
      k += c;
      if (isquantifier(c) && matcher.quantifiervariable != '\0') k += matcher.quantifiervariable;
    }
  }
  return k;
}

namespace {

// s is one bracketed whole: its first bracket closes at its last character.
bool bracketedwhole(const std::string& s) {
  return isopeningbracket(charat(s, 1)) && matchingbracket(s, 1) == static_cast<int>(s.size());
}

// The partial conclusions of vI: the disjunction must begin with "(", the
// premise and the disjunction sign, or end with the sign, the premise and
// ")". The brackets compared must be the outer pair of the whole sentence,
// so that the disjunction found is its main connective (and a sentence such
// as the negation of a disjunction does not pass).
bool partialdisjunction(const std::string& e, const std::string& sentence, const std::string& c) {
  const int n = static_cast<int>(e.size());
  for (const std::string* s : {&sentence, &c}) {
    if ((leftpart(*s, n) == e || rightpart(*s, n) == e) && bracketedwhole(*s)) return true;
  }
  return false;
}

bool isquantifierrule(int rule) { return rule >= ruleUnivE && rule <= ruleExistI; }

}  // namespace

void matchrule() {
  const int rule = input.rulenumber;
  const std::string t = premisetext();
  const std::string sentence = input.sentencepart;
  const bool slash = sentence.empty();
  // The sentence with its quantifiers written without brackets; the
  // normalisation must not disturb the message area.
  std::string c = sentence;
  {
    const MessageArea kept = msg;
    stripquantifierparens(c);
    msg = kept;
  }
  bool toolong = false;
  const int first = (rule >= 1 && rule <= numberofrules) ? firstvariant(rule) : 1;
  const int last = (rule >= 1 && rule <= numberofrules) ? rules.lastvariant[rule] : 0;
  for (int v = first; v <= last && v <= numberofforms; ++v) {
    const std::string premise = rules.ruleforms[v].premise;
    const std::string conclusion = rules.ruleforms[v].conclusion;
    const int tries = rule <= rules.lastinferencerule ? 1 : static_cast<int>(t.size());
    for (int s = 1; s <= tries; ++s) {
      int pos = s;
      if (!laypattern(premise, t, s, pos)) continue;
      if (isquantifierrule(rule)) {
        checkquantifierrule(msg.message, msg.statusword, rule, matcher.quantifiervariable,
                            sentence);
        if (failed()) {
          undodischarge();
          return;
        }
      }
      const std::string e =
          copystr(t, 1, s - 1) + buildconclusion(conclusion) + copystr(t, pos, static_cast<int>(t.size()));
      if (slash) {
        std::string stored;
        bool toolongnow = false;
        if (fillablesentence(e, stored, toolongnow)) {
          input.sentencepart = stored;
          msg.statusword = "SLASH CONVENTION";
          return;
        }
        toolong = toolong || toolongnow;
        continue;
      }
      if (e == sentence || e == c) return;
      if (rule == ruleOrI && partialdisjunction(e, sentence, c)) return;
    }
  }
  seterror(toolong ? toolongmessage : "Misapplication of rule");
  undodischarge();
}
