// Helpers of the checking tests: a fresh program on the headless kit, small
// proofs built directly as descriptors, input lines given as the tokenizer
// leaves them, and the checks run in the main cycle's order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/justify.h"
#include "core/match.h"
#include "reset.h"
#include "core/rules.h"
#include "core/slash.h"
#include "core/state.h"
#include "core/syntax.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "screen/display.h"

namespace checktest {

// Default screen signs, as bytes.
const std::string NEG = "\xAA";   // negationsign 170
const std::string IF = "\x1A";    // conditionalsign 26
const std::string IFF = "\xF0";   // biconditionalsign 240
const std::string ALL = "\xE3";   // universalsign 227
const std::string SOME = "\xE4";  // existentialsign 228

// A sentence written with the internal characters (- > < V ]) in the form
// the lines hold: screen signs, stored form. The sentence must be legal.
inline std::string S(const std::string& typed) {
  std::string s = typed;
  todisplayform(s);
  MessageStr status;
  MessageStr message;
  checksyntax(s, status, message);
  EXPECT_TRUE(status.empty()) << typed << ": " << message.str();
  return s;
}

// A rule name as the tokenizer leaves it: a leading logical sign as its
// screen sign.
inline std::string rule(const std::string& name) {
  std::string r = name;
  if (!r.empty() && islogicalsign(r[0])) r[0] = todisplaysign(r[0]);
  return r;
}

// One line of a test proof. justification "P" and "A" make assumptions
// ("Assumption", rule 1 or 2); anything else is kept as the text.
struct Line {
  std::string sentence;
  std::string scope = "00";
  std::string justification = "P";
};

// Every record back to its start-up state, the kit on the headless backend
// with the keys given, the rule sets SD+ and PD+.
inline void freshprogram(const std::string& keys = "") {
  kit::startheadlessfortest(keys);
  resetall();
  preparerules();
  setwindows(true);
}

// Lines 1..n as entered lines, the input line n + 1 (with the scope of line
// n, or inputscope when given) and the goal line, linked in that order.
inline void makeproof(const std::vector<Line>& lines, const std::string& goal = "Z",
                      const std::string* inputscope = nullptr) {
  resetproof();
  LineDescriptor* prev = nullptr;
  auto link = [&prev](LineDescriptor* d) {
    d->prev = prev;
    if (prev) prev->next = d;
    prev = d;
  };
  int n = 0;
  for (const Line& l : lines) {
    ++n;
    LineDescriptor* d = allocdescriptor();
    d->kind = LineKind::numbered;
    d->linenumber = static_cast<std::uint8_t>(n);
    d->label = std::to_string(n);
    d->sentence = S(l.sentence);
    d->scope = l.scope;
    d->column = static_cast<std::uint8_t>(4 * (l.scope.size() / 2) + 6);
    d->screenrow = static_cast<std::int16_t>(n);
    d->justification = (l.justification == "P" || l.justification == "A") ? "Assumption"
                                                                           : l.justification;
    d->rule = l.justification == "P" ? ruleP : l.justification == "A" ? ruleA : 0;
    proof.lines[n] = d;
    link(d);
  }
  LineDescriptor* in = allocdescriptor();
  in->linenumber = static_cast<std::uint8_t>(n + 1);
  in->scope = inputscope ? *inputscope : (n > 0 ? lines.back().scope : std::string("00"));
  in->column = static_cast<std::uint8_t>(4 * (in->scope.length() / 2) + 6);
  in->screenrow = static_cast<std::int16_t>(n + 1);
  proof.lines[n + 1] = in;
  link(in);
  LineDescriptor* g = allocdescriptor();
  g->kind = LineKind::goal;
  g->label = "??";
  g->sentence = S(goal);
  g->screenrow = 20;
  proof.goalline = g;
  link(g);
  proof.goal = g->sentence;
  proof.linecount = static_cast<std::int16_t>(n + 1);
  proof.currentline = in;
}

// The input line as the tokenizer leaves it: the sentence (written as for
// S, empty for the slash convention), the rule name and the citations (a
// range end negative).
inline void typed(const std::string& sentence, const std::string& rulename,
                  const std::vector<int>& citations = {}) {
  resetinput();
  input.sentencepart = sentence.empty() ? std::string() : S(sentence);
  input.rulename = rule(rulename);
  input.citationcount = static_cast<std::int16_t>(citations.size());
  for (std::size_t i = 0; i < citations.size() && i < 5; ++i)
    input.citations[i + 1] = static_cast<std::int16_t>(citations[i]);
  std::string text = input.sentencepart.str() + " /";
  for (int c : citations) {
    text += c < 0 ? '-' : ' ';
    text += std::to_string(c < 0 ? -c : c);
  }
  input.inputline = text + " " + input.rulename.str();
  msg.message.clear();
  msg.statusword = "SLASH FOUND";
}

// The checks of a proof line in the main cycle's order; the message, empty
// when the line may be entered.
inline std::string check() {
  checkjustification();
  if (!failed() && input.rulenumber >= 3) checkrule();
  return failed() ? msg.message.str() : std::string();
}

// Auxiliary assumptions nested levels deep, line k opening level k with the
// sentence letter A, B, ...; scope receives the innermost scope.
inline std::vector<Line> nestedassumptions(int levels, std::string& scope) {
  std::vector<Line> lines;
  scope = "00";
  for (int k = 1; k <= levels; ++k) {
    scope += static_cast<char>('0' + k / 10);
    scope += static_cast<char>('0' + k % 10);
    lines.push_back({std::string(1, static_cast<char>('A' + k - 1)), scope, "A"});
  }
  return lines;
}

inline std::string inputscope() { return proof.lines[proof.linecount]->scope; }

}  // namespace checktest
