// What the fuzz targets share: a fresh program on the headless kit before
// each input, keys handed to the headless backend directly, and the checks
// that turn a silent fault into a finding (an internal diagnostic, a line
// list whose links disagree).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/settings.h"
#include "reset.h"
#include "core/rules.h"
#include "core/state.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/run.h"
#include "screen/display.h"

namespace fuzz {

// Every record back to its start-up state and the kit on a fresh headless
// screen without keys, the rule tables ready, as the checking tests start.
inline void freshprogram() {
  kit::startheadlessfortest("");
  resetall();
  preparerules();
  setwindows(true);
}

// The keys the program reads next, in place of whatever the backend has left.
inline void setkeys(const std::vector<kit::Key>& keys) {
  kit::headless.items.clear();
  for (const kit::Key& k : keys) kit::headless.items.push_back({kit::ScriptItem::key, k});
  kit::headless.next = 0;
  kit::headless.exhausted = false;
}

// Three problems: a conditional proof with a subderivation, a predicate
// proof with an existential subderivation, and identity.
inline const char* const smallproblems =
    "(P>R)\r\n"
    "(P>Q),Assumption,00\r\n"
    "(Q>R),Assumption,00\r\n"
    "P,Assumption,0003\r\n"
    "Q,1 3 >E,0003\r\n"
    "R,2 4 >E,0003\r\n"
    "(P>R),3-5 >I,00\r\n"
    "*Assume P.\r\n"
    "*****,*****,*****\r\n"
    "]x(Fx&Gx)\r\n"
    "Vx(Fx>Gx),Assumption,00\r\n"
    "]xFx,Assumption,00\r\n"
    "Fa,Assumption,0003\r\n"
    "(Fa>Ga),1 VE,0003\r\n"
    "Ga,4 3 >E,0003\r\n"
    "(Fa&Ga),3 5 &I,0003\r\n"
    "]x(Fx&Gx),6 ]I,0003\r\n"
    "]x(Fx&Gx),2 3-7 ]E,00\r\n"
    "*Take Fa.\r\n"
    "*****,*****,*****\r\n"
    "(Gb&a=b)\r\n"
    "a=b,Assumption,00\r\n"
    "Ga,Assumption,00\r\n"
    "Gb,2 1 =E,00\r\n"
    "(Gb&a=b),3 1 &I,00\r\n"
    "*Replace a by b.\r\n"
    "*****,*****,*****\r\n";

[[noreturn]] inline void finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// An internal diagnostic is a consistency fault of the program.
inline void nodiagnostics() {
  if (!diagnostics().empty()) finding("internal diagnostic: " + diagnostics().front());
}

// Diagnostics that the program gives for what a student typed rather than
// for a fault of its own: the tokenizer's for a citation that is no 16-bit
// number (expected only when a line held such a number), and goal
// analysis's for a template line edited out of its logical form.
inline const char* const bignumberdiagnostic =
    "Addnumberreference failed to convert a purported integer!";
inline const char* const templateeditdiagnostics[] = {
    "You changed the logical form of the template sentence. Press any key.",
    "Template.findmismatches found less in textptr^ than in text.",
    "Template.findmismatches found more in textptr^ than in text.",
    "Template.findmismatches found more than 3 metavariables in a sentence",
};

inline bool hasbignumber(const std::string& line) {
  long value = 0;
  bool indigits = false;
  for (char c : line) {
    if (c >= '0' && c <= '9') {
      value = indigits ? value * 10 + (c - '0') : c - '0';
      indigits = true;
      if (value > 32767) return true;
    } else {
      indigits = false;
    }
  }
  return false;
}

inline bool expecteddiagnostic(const std::string& d, bool typedbignumber) {
  if (d == bignumberdiagnostic) return typedbignumber;
  for (const char* t : templateeditdiagnostics)
    if (d == t) return true;
  return false;
}

// The diagnostics of one typed line: those it may cause forgiven, any other
// a finding.
inline void onlyexpecteddiagnostics(const std::string& line) {
  for (const std::string& d : diagnostics())
    if (!expecteddiagnostic(d, hasbignumber(line))) finding("internal diagnostic: " + d);
  cleardiagnostics();
}

// The line list: each link answered by its partner, no cycle, and every
// entry of the line table a member of the list.
inline void checklinelist() {
  LineDescriptor* first = firstdescriptor();
  std::vector<const LineDescriptor*> members;
  for (LineDescriptor* d = first; d; d = d->next) {
    if (members.size() > 400) finding("the line list has a cycle");
    if (d->next && d->next->prev != d) finding("a line's successor does not lead back to it");
    members.push_back(d);
  }
  for (int i = 1; i <= linetablesize; ++i) {
    const LineDescriptor* d = proof.lines[i];
    if (!d) continue;
    bool found = false;
    for (const LineDescriptor* m : members) found = found || m == d;
    if (!found) finding("line table entry " + std::to_string(i) + " is not in the line list");
  }
}

}  // namespace fuzz

namespace fuzz {

// A directory of its own to work in, made once per fuzzer run: the files a
// target writes for the program to read stay out of the way.
inline void workinfreshdirectory() {
  std::string templ = "/tmp/kelvorfuzz.XXXXXX";
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  if (!mkdtemp(name.data()) || chdir(name.data()) != 0) finding("no working directory");
}

// Writes bytes to a file of the working directory.
inline void writefile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) finding("cannot write " + name);
  if (size > 0 && std::fwrite(data, 1, size, f) != size) finding("cannot write " + name);
  std::fclose(f);
}

}  // namespace fuzz
