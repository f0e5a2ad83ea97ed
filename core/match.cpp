#include "core/match.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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
    case 'P':
      return 1;
    case 'Q':
      return 2;
    case 'R':
      return 3;
    default:
      return 0;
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

namespace {

// Component ends over one premise text, each position scanned at most once:
// the replacement rules lay their patterns at every start, and the same
// components are asked for again and again.
struct ComponentEnds {
  explicit ComponentEnds(const std::string& text) : t(text), ends(text.size() + 2, -1) {}
  int at(int pos) {
    if (pos < 1 || pos > static_cast<int>(t.size()) + 1) return componentend(t, pos);
    int& e = ends[static_cast<std::size_t>(pos)];
    if (e < 0) e = componentend(t, pos);
    return e;
  }
  const std::string& t;
  std::vector<int> ends;
};

bool layover(const std::string& pattern, const std::string& t, int start, int& pos,
             ComponentEnds& component) {
  for (SentenceStr& b : matcher.bindings) b.clear();
  matcher.quantifiervariable = '\0';
  const int length = static_cast<int>(t.size());
  pos = start;
  for (const char c : pattern) {
    if (const int m = metavariableindex(c)) {
      int e = component.at(pos);
      if (e > length) e = length;
      const int n = e - pos + 1;
      if (n > 0) {
        // No component longer than a sentence can be one.
        if (n > static_cast<int>(SentenceStr::capacity)) return false;
        const std::string& b = matcher.bindings[m].str();
        const bool equal = b.size() == static_cast<std::size_t>(n) &&
                           t.compare(static_cast<std::size_t>(pos - 1), b.size(), b) == 0;
        if (!equal) {
          if (!b.empty()) return false;
          matcher.bindings[m] =
              t.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(n));
        }
        pos = e + 1;
      } else if (!matcher.bindings[m].empty()) {
        return false;  // an empty component equals no binding
      }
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

}  // namespace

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

// Whether s is the expected conclusion: the text before the start, the
// conclusion k, and the text from pos on (compared in place, since most
// starts of a replacement rule do not give it).
bool expected(const std::string& t, int start, const std::string& k, int pos,
              const std::string& s) {
  const std::size_t before = static_cast<std::size_t>(start - 1);
  const std::size_t from = std::min(static_cast<std::size_t>(pos - 1), t.size());
  const std::size_t after = t.size() - from;
  if (s.size() != before + k.size() + after) return false;
  return s.compare(0, before, t, 0, before) == 0 && s.compare(before, k.size(), k) == 0 &&
         s.compare(before + k.size(), after, t, from, after) == 0;
}

// The first position at which a and b differ (one past the shorter when
// one begins the other).
int firstdifference(const std::string& a, const std::string& b) {
  const auto d = std::mismatch(
      a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin());
  return static_cast<int>(d.first - a.begin()) + 1;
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
  ComponentEnds component(t);
  // The text before the start is carried into the conclusion unchanged, so a
  // typed sentence can only come from a start up to its first difference
  // from the premise text.
  const int lateststart = slash ? static_cast<int>(t.size())
                                : std::max(firstdifference(t, sentence), firstdifference(t, c));
  const int first = (rule >= 1 && rule <= numberofrules) ? firstvariant(rule) : 1;
  const int last = (rule >= 1 && rule <= numberofrules) ? rules.lastvariant[rule] : 0;
  for (int v = first; v <= last && v <= numberofforms; ++v) {
    const std::string premise = rules.ruleforms[v].premise;
    const std::string conclusion = rules.ruleforms[v].conclusion;
    const int tries =
        rule <= rules.lastinferencerule ? 1 : std::min(static_cast<int>(t.size()), lateststart);
    for (int s = 1; s <= tries; ++s) {
      int pos = s;
      if (!layover(premise, t, s, pos, component)) continue;
      if (isquantifierrule(rule)) {
        checkquantifierrule(msg.message, msg.statusword, rule, matcher.quantifiervariable,
                            sentence);
        if (failed()) {
          undodischarge();
          return;
        }
      }
      const std::string k = buildconclusion(conclusion);
      if (!slash && rule != ruleOrI) {
        if (expected(t, s, k, pos, sentence) || expected(t, s, k, pos, c)) return;
        continue;
      }
      const std::string e = copystr(t, 1, s - 1) + k + copystr(t, pos, static_cast<int>(t.size()));
      if (slash) {
        // The first form and start that match decide: what they yield is
        // entered, or the line is refused; no later start or form is tried.
        std::string stored;
        bool toolong = false;
        if (fillablesentence(e, stored, toolong)) {
          input.sentencepart = stored;
          msg.statusword = statusslashconvention;
          return;
        }
        seterror(toolong ? toolongmessage : "Misapplication of rule");
        undodischarge();
        return;
      }
      if (e == sentence || e == c || partialdisjunction(e, sentence, c)) return;
    }
  }
  seterror("Misapplication of rule");
  undodischarge();
}
