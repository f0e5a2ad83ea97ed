// Template generation: how the named rule can produce the sentence of the
// analysed line, found by trying the rule's forms in turn, and the template
// lines for the premises and subderivations it still needs.
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/deleteinsert.h"
#include "config/settings.h"
#include "core/match.h"
#include "core/rules.h"
#include "core/syntax.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "screen/display.h"
#include "screen/editor.h"
#include "screen/screener.h"
#include "templates/template.h"

namespace {

// The signs of the built forms, as screen signs.
char negsign() { return classes.displaysigns[1]; }
char orsign() { return classes.displaysigns[3]; }
char allsign() { return classes.displaysigns[8]; }
char somesign() { return classes.displaysigns[9]; }

// P, Q and R give 0, 1 and 2, the index into metaname and metaformula of the bindings. Any other
// character gives -1, which the callers sort out with k >= 0 before they index.
int metaindex(char c) { return (c >= 'P' && c <= 'R') ? c - 'P' : -1; }
bool isterm(char c) { return isconstant(c) || isvariable(c); }

// Rules that introduce the main connective of their conclusion.
bool introduces(int r) {
  // matchconclusion demands of these rules that the sentence has the same main connective as the
  // conclusion form. The two quantifier rules belong here, but rebuilds takes them out again,
  // since their sentence is kept as it stands.
  switch (r) {
    case ruleAndI: case ruleCondI: case ruleNegI: case ruleOrI: case ruleBicondI:
    case ruleUnivI: case ruleExistI: case ruleMT: case ruleHS:
      return true;
    default:
      return false;
  }
}

// Rules whose analysed line is rebuilt from the conclusion form.
bool rebuilds(int r) { return introduces(r) && r != ruleUnivI && r != ruleExistI; }

// This and the next test rest on the order of the rule numbers, so a rule added between the two
// ends becomes part of the group.
bool isreplacementrule(int r) { return r >= ruleCOM && r <= ruleQN; }

bool isquantifierrule(int r) { return r >= ruleUnivE && r <= ruleExistI; }

// The form letter a form text stands for when it is one metavariable,
// possibly with a term; -1 otherwise.
int formmeta(const std::string& f) {
  // The term is dropped from the result: "Pa" and "Px" both give 0, so they share one binding. A
  // form such as "(x)Px" is longer than two characters and gives -1, and is then matched by its
  // structure.
  if (f.size() == 1) return metaindex(f[0]);
  if (f.size() == 2 && isterm(f[1])) return metaindex(f[0]);
  return -1;
}

char leftsign() { return static_cast<char>(settings.leftmetasign); }
char rightsign() { return static_cast<char>(settings.rightmetasign); }

// Exactly three characters are accepted, so a metavariable that carries a term, one character
// longer, is not open in this sense and is bound as ordinary formula text.
bool isthreemeta(const std::string& t) {
  return t.size() == 3 && t[0] == leftsign() && t[2] == rightsign() && iscapital(t[1]);
}

void split(const std::string& s, char& mc, std::string& a, std::string& b, bool& ok) {
  MessageStr message;
  MessageStr status;
  mainconnective(s, mc, a, b, message, status);
  ok = !(status == statuserror);
}

// Binds form letter k to a component, or compares it with the binding. A
// component that is one open metavariable passes its display name on.
bool bindmeta(TemplateBindings& b, int k, const std::string& comp) {
  // A letter is held either as a formula or as a display name. The first component met sets it and
  // later ones must agree: with P bound to "A", a second P laid over "B" fails. A letter that
  // already has a name refuses a formula.
  const std::string c = storedform(comp);
  if (isthreemeta(c)) {
    if (!b.metaformula[k].empty()) return b.metaformula[k] == c;
    if (b.metaname[k] != ' ') return b.metaname[k] == c[1];
    b.metaname[k] = c[1];
    return true;
  }
  if (!b.metaformula[k].empty()) return b.metaformula[k] == c;
  if (b.metaname[k] != ' ') return false;
  b.metaformula[k] = c;
  return true;
}

// Declared ahead because matchpart and matchcomponent call each other, one level of the formula at
// a time.
bool matchpart(const std::string& form, const std::string& s, TemplateBindings& b, bool swap);

bool matchcomponent(const std::string& f, const std::string& s, TemplateBindings& b) {
  const std::string fn = storedform(f);
  // A form side with nothing in it agrees only with an equally empty side of the sentence.
  if (fn.empty()) return storedform(s).empty();
  if (const int k = formmeta(fn); k >= 0) return bindmeta(b, k, s);
  return matchpart(fn, s, b, false);
}

// A form laid over a sentence: the same main connective and components that
// agree with the bindings (unbound letters are bound). With swap the two
// components of the sentence are taken the other way round.
bool matchpart(const std::string& form, const std::string& s, TemplateBindings& b, bool swap) {
  const std::string fn = storedform(form);
  // A form that is a single letter takes the whole sentence, so it must be dealt with before the
  // sentence is split at its main connective.
  if (const int k = formmeta(fn); k >= 0) return bindmeta(b, k, s);
  char mf = ' ', ms = ' ';
  std::string f1, f2, s1, s2;
  bool ok = true;
  split(fn, mf, f1, f2, ok);
  if (!ok) return false;
  split(storedform(s), ms, s1, s2, ok);
  if (!ok || mf != ms) return false;
  // The exchange applies to this level only, since matchcomponent goes on into the parts with swap
  // off.
  if (swap) std::swap(s1, s2);
  // When the second component fails, the bindings made by the first stay in b. A caller that wants
  // to try again must therefore work on a copy, as matchcitations does.
  return matchcomponent(f1, s1, b) && matchcomponent(f2, s2, b);
}

// Equal but for blanks and outer brackets, any constant or variable
// standing against any constant or variable.
bool looseequal(const std::string& a, const std::string& b) {
  // Terms are compared place by place and not paired up: "Fab" agrees with "Fxy", while "Fa" and
  // "Ga" differ at the first letter. Blanks and outer brackets go first so that the two lengths
  // can be compared.
  std::string x = a, y = b;
  removeblanks(x);
  removeblanks(y);
  stripouterbrackets(x);
  stripouterbrackets(y);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i] && !(isterm(x[i]) && isterm(y[i]))) return false;
  return true;
}

// The parts of a premise form, one whole sentence each.
std::vector<std::string> partsof(const std::string& form) {
  // Positions count from 1. The form built for ruleExistE falls into the existential sentence, the
  // instance and "Q", in the same order as the premise slots 1, 2 and 3 of the analysis.
  std::vector<std::string> parts;
  const int len = static_cast<int>(form.size());
  int p = 1;
  while (p <= len) {
    int e = componentend(form, p);
    if (e > len) e = len;
    // At least one character is taken each time round; an end before p would keep the loop from
    // moving on.
    if (e < p) e = p;
    parts.push_back(copystr(form, p, e - p + 1));
    p = e + 1;
  }
  return parts;
}

// The quantifier prefix at the front of s (behind negations): its variable,
// and in body the text after it.
bool quantifierfront(const std::string& s, char& variable, std::string& body) {
  // The negations are stepped over and are not part of body, so a caller that must tell a negated
  // sentence from a plain one has to test for that itself.
  int p = 1;
  while (isnegation(charat(s, p))) ++p;
  if (!isquantifierat(s, p)) return false;
  char q = ' ';
  variable = ' ';
  readpastquantifier(s, p, q, variable);
  body = copystr(s, p, static_cast<int>(s.size()));
  return isvariable(variable);
}

// What one request needs besides the analysis record.
struct Request {
  LineDescriptor* line = nullptr;  // the analysed line
  std::string sentence;            // its sentence, stored form
  int rule = 0;
  int needed = 0;
  std::vector<std::string> parts;
};

// The replacement machinery of the slash convention on one line: what the
// rule makes of its sentence (yield), or whether sentence follows from it.
// refusal receives the machinery's message when it refuses.
bool applyreplacement(int rule, int citation, const std::string& sentence, std::string& yield,
                      std::string* refusal = nullptr) {
  // matchrule works on the global input and msg, so both are copied here and put back at the end.
  // The caller's own citations and message survive the trial.
  const InputPieces keptinput = input;
  const MessageArea keptmsg = msg;
  // Citation 0 stands for the goal line. With no line behind the number the function returns
  // before it has changed anything.
  LineDescriptor* cited = citation == 0 ? proof.goalline
                                        : (citation <= linetablesize ? proof.lines[citation] : nullptr);
  if (!cited) return false;
  // The premise text is read from the line: its sentence in the stored form.
  const SentenceStr keptsentence = cited->sentence;
  // This changes the real proof line for the length of the trial. An early return added between
  // here and the restoring line would leave the proof altered.
  cited->sentence = storedform(cited->sentence);
  for (int i = 1; i <= 5; ++i) input.citations[i] = 0;
  input.citations[1] = static_cast<std::int16_t>(citation);
  input.citationcount = 1;
  input.rulenumber = static_cast<std::int16_t>(rule);
  input.rulename = rules.rulenames[rule];
  input.dischargemode.clear();
  input.sentencepart = sentence;
  msg.message.clear();
  msg.statusword.clear();
  matchrule();
  bool ok;
  // An empty sentence asks what the rule yields, and success is then shown by the slash convention
  // status. A given sentence asks for a check, and success is then the absence of a failure.
  if (sentence.empty()) {
    ok = msg.statusword == statusslashconvention;
    yield = input.sentencepart;
  } else {
    ok = !failed();
    if (!ok && refusal) *refusal = msg.message;
  }
  cited->sentence = keptsentence;
  input = keptinput;
  msg = keptmsg;
  return ok;
}

// The forms of the rules whose forms are built rather than taken from the
// table. False (with the message) when no constant is left.
bool buildforms(const Request& q, int variant, Analysis& a) {
  TemplateBindings& b = a.templatebindings;
  // The variable is "x" unless the search has set another, as it does for ruleQN from the sentence
  // itself. The string x carries the closing bracket of the prefix, and P('a') gives "Pa".
  const char v = b.instancevariable == ' ' ? 'x' : b.instancevariable;
  const std::string x = std::string(1, v) + ")";
  auto P = [&](char c) { return std::string("P") + c; };
  switch (q.rule) {
    case ruleOrI:
      a.premiseform = "P";
      // The first variant lets the premise be the left side of the disjunction, the other one the
      // right side.
      a.conclusionform = variant == firstvariant(ruleOrI) ? std::string("(P") + orsign() + "Q)"
                                                          : std::string("(Q") + orsign() + "P)";
      return true;
    case ruleUnivE: {
      // An instance of a universal sentence may use any constant, so one that the proof already
      // holds is preferred, with "a" when it holds none.
      const char c = b.instanceconstant == ' ' ? firstusedconstant() : b.instanceconstant;
      b.instanceconstant = c;
      a.premiseform = "(" + std::string(1, allsign()) + x + P(v);
      a.conclusionform = P(c);
      return true;
    }
    case ruleUnivI: {
      char c = b.instanceconstant;
      // newconstant moves proof.lastconstant on, so the letter is used up even if the search fails
      // later. A constant already in the bindings is taken first for that reason.
      if (c == ' ') c = newconstant();
      if (c == ' ') return false;
      b.instanceconstant = c;
      a.premiseform = P(c);
      a.conclusionform = "(" + std::string(1, allsign()) + x + P(v);
      return true;
    }
    case ruleExistE: {
      char c = b.instanceconstant;
      // Only a look ahead: peeknewconstant works on a copy of the counter, so proof.lastconstant
      // stays where it was.
      if (c == ' ') c = peeknewconstant();
      if (c == ' ') return false;
      b.instanceconstant = c;
      a.premiseform = "(" + std::string(1, somesign()) + x + P(v) + P(c) + "Q";
      a.conclusionform = "Q";
      return true;
    }
    case ruleExistI: {
      const char c = b.instanceconstant == ' ' ? firstusedconstant() : b.instanceconstant;
      b.instanceconstant = c;
      a.premiseform = P(c);
      a.conclusionform = "(" + std::string(1, somesign()) + x + P(v);
      return true;
    }
    case ruleQN:
      // The first variant goes from a negated existential to a universal with the negation inside;
      // the other goes from a negated universal to an existential.
      if (variant == firstvariant(ruleQN)) {
        a.premiseform = negsign() + std::string("(") + somesign() + x + P(v);
        a.conclusionform = "(" + std::string(1, allsign()) + x + negsign() + P(v);
      } else {
        a.premiseform = negsign() + std::string("(") + allsign() + x + P(v);
        a.conclusionform = "(" + std::string(1, somesign()) + x + negsign() + P(v);
      }
      return true;
    default:
      return true;
  }
}

// The conclusion form laid over the analysed sentence.
bool matchconclusion(const Request& q, Analysis& a) {
  TemplateBindings& b = a.templatebindings;
  const std::string& s = q.sentence;
  char mf = ' ', ms = ' ';
  std::string f1, f2, s1, s2;
  bool ok = true;
  split(a.conclusionform, mf, f1, f2, ok);
  {
    // mainconnective is called directly here, and not through split, because its message is wanted
    // for the user when the sentence cannot be analysed.
    MessageStr message;
    MessageStr status;
    mainconnective(s, ms, s1, s2, message, status);
    if (status == statuserror) {
      seterror(message);
      return false;
    }
  }
  // generate writes newsentence back to the line when it is filled. For the rules that rebuild it
  // stays empty, and the line is then made from the conclusion form and the bindings.
  if (!rebuilds(q.rule)) a.newsentence = s;
  if (introduces(q.rule)) {
    if (mf != ms) {
      const std::string c(1, mf);
      if (ms == ' ') {
        seterror("That rule introduces a main connective of \"" + c + "\", but your sentence is atomic.");
      } else {
        seterror("That rule introduces a main connective of \"" + c + "\", but yours is \"" +
                 std::string(1, ms) + "\".");
      }
      return false;
    }
    if (q.rule == ruleUnivI || q.rule == ruleExistI) {
      char v = ' ';
      std::string body;
      if (!quantifierfront(s, v, body)) {
        seterror("Sorry, I cannot generate a template for that rule.");
        return false;
      }
      // The body becomes the instance that P stands for: the universal of "Fx" with constant "a"
      // binds P to "Fa". matchcitations compares the cited line with this text, so it must be set
      // before the citations are looked at.
      replaceletter(b.instanceconstant, v, body);
      stripouterbrackets(body);
      b.metaformula[0] = storedform(body);
      return true;
    }
    // Only sides that are a single metavariable are bound here. A side with structure of its own
    // is passed over without a comparison.
    const int left = formmeta(storedform(f1));
    if (left >= 0 && !bindmeta(b, left, s1)) return false;
    if (!f2.empty()) {
      const int right = formmeta(storedform(f2));
      if (right >= 0 && !bindmeta(b, right, s2)) return false;
    }
    return true;
  }
  if (q.rule == ruleUnivE) {
    bool found = false;
    // The first constant from the left replaces the one buildforms had chosen, because the premise
    // is to be formed by generalising a constant that the sentence really contains.
    constantofsentence(s, b.instanceconstant, found);
    return found;
  }
  if (isreplacementrule(q.rule)) {
    // With different main connectives the form cannot be laid over the sentence. The rule is then
    // applied to the sentence itself and the result taken as the premise, which works because a
    // replacement rule holds in both directions.
    if (mf != ms) {
      std::string yield;
      if (!applyreplacement(q.rule, numberof(q.line), std::string(), yield)) {
        seterror("Sorry, I do not see how to apply that replacement rule.");
        return false;
      }
      a.premisesentence[1] = yield;
      return true;
    }
    // A failure here ends only this variant; variantsearch goes on with the next form of the rule.
    if (!matchcomponent(f1, s1, b) || !matchcomponent(f2, s2, b)) {
      seterror("Sorry, I cannot generate a template for that rule.");
      return false;
    }
    return true;
  }
  // The conclusion is one metavariable: the whole sentence.
  const int k = formmeta(storedform(a.conclusionform));
  // An empty sentence gets this far only for ruleExistE. It binds nothing, and Q stays open for a
  // cited conclusion.
  if (k >= 0 && !s.empty()) return bindmeta(b, k, s);
  return true;
}

// The cited lines laid over the premise parts (rules P .. DS).
bool matchcitations(const Request& q, Analysis& a) {
  TemplateBindings& b = a.templatebindings;
  int nparts = q.needed;
  // With one citation only the existential is looked for. The other two parts are single
  // metavariables and could take a sentence of any shape, so a wrong citation would be accepted as
  // one of them.
  if (q.rule == ruleExistE && input.citationcount == 1) nparts = 1;
  if (nparts > static_cast<int>(q.parts.size())) nparts = static_cast<int>(q.parts.size());
  // Each part takes the first unused citation that fits, and a choice is not undone later. The
  // order typed need not be that of the form: if part 1 rejects the first citation and takes the
  // second, the first is still open to part 2.
  bool used[6] = {};
  for (int j = 1; j <= nparts && j <= 5; ++j) {
    const std::string& part = q.parts[static_cast<std::size_t>(j - 1)];
    for (int i = 1; i <= input.citationcount && i <= 5; ++i) {
      if (used[i]) continue;
      // A negative citation marks the end of a range, so "3-5" is held as 3 and -5.
      const int c = std::abs(input.citations[i]);
      const std::string cs = storedform(proof.lines[c]->sentence);
      // Each attempt works on a copy, since a failed match can leave half of its bindings behind.
      // The copy becomes the real bindings only when the line fits.
      TemplateBindings trial = b;
      bool fits;
      if (q.rule == ruleUnivE) {
        char v = ' ';
        std::string body;
        // quantifierfront also accepts a prefix behind negations. Looking for the universal sign
        // in second place, just after the opening bracket, rules those sentences out.
        fits = quantifierfront(cs, v, body) && isuniversal(charat(cs, 2)) &&
               looseequal(body, q.sentence);
      } else if (q.rule == ruleUnivI || q.rule == ruleExistI) {
        // The constant need not be the chosen one: with P bound to "Fa", a cited "Fb" fits as
        // well, because looseequal lets terms stand for each other.
        fits = looseequal(cs, b.metaformula[0]);
      } else {
        fits = matchpart(part, cs, trial, false);
        if (!fits && (q.rule == ruleAndE || q.rule == ruleAndER || q.rule == ruleOrI ||
                      q.rule == ruleBicondE)) {
          // The second attempt starts from the bindings as they were before this line, not from
          // what the first attempt left.
          trial = b;
          fits = matchpart(part, cs, trial, true);
        }
      }
      if (fits) {
        b = trial;
        used[i] = true;
        a.premisesentence[j] = cs;
        a.premisesource[j] = static_cast<std::int16_t>(c);
        break;
      }
    }
  }
  // A citation without a part is an error, but a part without a citation is not: its source stays
  // 0 and generate makes a template line for it.
  for (int i = 1; i <= input.citationcount && i <= 5; ++i) {
    if (!used[i]) {
      seterror(input.citationcount == 1
                   ? "The sentence you cite cannot be used for that rule."
                   : "One or more of the sentences you cite cannot be used for that rule.");
      return false;
    }
  }
  return true;
}

// The quantifier step: the premise of VE, the assumption and conclusion of
// ]E, from the analysed sentence and the cited existential.
bool quantifierstep(Request& q, Analysis& a) {
  TemplateBindings& b = a.templatebindings;
  if (q.rule == ruleUnivE) {
    // Nothing has to be built when the premise was cited, as its sentence is already in slot 1.
    if (!a.premisesentence[1].empty() || q.sentence.empty()) return true;
    char c = b.instanceconstant;
    bool ok = true;
    if (c == ' ') constantofsentence(q.sentence, c, ok);
    if (!ok) return false;
    char v = ' ';
    // The variable must be absent from the sentence, or the new quantifier would bind occurrences
    // that were there before. For "Rax" the constant is "a", "x" is taken, and the premise is the
    // universal over "y" of "Ryx".
    freshvariable(q.sentence, v, ok);
    if (!ok) return false;
    std::string body = storedform(q.sentence);
    replaceletter(v, c, body);
    a.premisesentence[1] = std::string("(") + allsign() + v + ")" + body;
    return true;
  }
  if (q.rule == ruleExistE) {
    // Slot 1 is the existential, slot 2 the assumption and slot 3 the conclusion of the
    // subderivation. From an existential over "Fx" and the constant "a" the assumption becomes
    // "Fa".
    if (!a.premisesentence[1].empty() && a.premisesentence[2].empty()) {
      char v = ' ';
      std::string body;
      if (quantifierfront(a.premisesentence[1], v, body)) {
        replaceletter(b.instanceconstant, v, body);
        a.premisesentence[2] = storedform(body);
      }
    }
    // The subderivation ends in the same sentence as the analysed line, so whichever of the two is
    // known supplies the other.
    if (!q.sentence.empty() && a.premisesentence[3].empty()) {
      a.premisesentence[3] = q.sentence;
    } else if (q.sentence.empty() && !a.premisesentence[3].empty()) {
      a.newsentence = a.premisesentence[3];
    }
  }
  return true;
}

// The variant search: the first form of the rule that produces the
// analysed sentence and fits the cited lines.
bool variantsearch(Request& q) {
  for (int i = 1; i <= input.citationcount && i <= 5; ++i) {
    const int c = std::abs(input.citations[i]);
    // matchcitations reads proof.lines[c] without a test, so every citation it will use has to be
    // checked here first.
    if (c < 1 || c > linetablesize || !proof.lines[c] || proof.lines[c]->sentence.empty()) {
      seterror("You have cited a sentence in your justification that does not exist.");
      return false;
    }
    std::string refusal;
    if (!scannable(proof.lines[c]->sentence, refusal)) {
      seterror(refusal);
      return false;
    }
  }
  if (q.rule <= ruleA || rules.lastvariant[q.rule] == 0) {
    seterror("Assumptions can only be entered on a numbered line; they have no templates.");
    return false;
  }
  const int first = firstvariant(q.rule);
  const int last = rules.lastvariant[q.rule];
  for (int v = first; v <= last && v <= numberofforms; ++v) {
    msg.message.clear();
    msg.statusword.clear();
    Analysis& a = templates.analysis;
    // The copy is needed because the next line clears the record. Without the constant from it,
    // ruleUnivI would ask newconstant again and use up another letter for each further variant.
    const TemplateBindings kept = a.templatebindings;
    a = Analysis();
    // A quantifier rule keeps the constant chosen for its first variant.
    if (v != first) a.templatebindings.instanceconstant = kept.instanceconstant;
    // These table forms stand unless buildforms replaces them for the rule.
    a.premiseform = rules.ruleforms[v].premise;
    a.conclusionform = rules.ruleforms[v].conclusion;
    if (q.rule == ruleQN) {
      char var = ' ';
      std::string body;
      if (quantifierfront(q.sentence, var, body)) a.templatebindings.instancevariable = var;
    }
    // Returning at once, not trying the next variant, is right because running out of constants
    // does not depend on the variant.
    if (!buildforms(q, v, a)) return false;
    {
      int e = componentend(a.conclusionform, 1);
      a.conclusionform = copystr(a.conclusionform, 1, e);
    }
    q.parts = partsof(a.premiseform);
    // The conclusion goes first: the letters it binds are what the cited lines are then compared
    // with.
    bool ok = matchconclusion(q, a);
    if (ok && input.citationcount + input.templaterefcount > 0) {
      // Rules up to ruleDS are matched by laying their forms over the cited lines. The later ones
      // are handed to the rule check through applyreplacement, which accepts one premise only.
      if (q.rule <= ruleDS) {
        ok = matchcitations(q, a);
      } else if (input.citationcount <= 1) {
        const int c = std::abs(input.citations[1]);
        std::string unused;
        std::string refusal;
        ok = applyreplacement(q.rule, c, q.sentence, unused, &refusal);
        if (ok) {
          a.premisesentence[1] = storedform(proof.lines[c]->sentence);
          a.premisesource[1] = static_cast<std::int16_t>(c);
        } else {
          // The refusal of the rule check stands, as for a typed line.
          seterror(refusal.empty() ? std::string("The sentence you cite cannot be used for that rule.")
                                   : refusal);
        }
      } else {
        seterror("One or more of the sentences you cite cannot be used for that rule.");
        ok = false;
      }
    }
    if (ok && isquantifierrule(q.rule)) ok = quantifierstep(q, a);
    if (ok) {
      msg.message.clear();
      msg.statusword.clear();
      return true;
    }
    // Each round clears the message, so the user sees the one from the last variant tried. This
    // general text is used only when that variant failed without a message of its own.
    if (!failed()) seterror("Sorry, I cannot generate a template for that rule.");
  }
  return false;
}

// The label a citation shows: a letter code as its letter.
std::string labeltext(int c) {
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c));
  return std::to_string(c);
}

void setcolumn(LineDescriptor* d) {
  // The scope grows by two characters with each subderivation and the column by four: length 1
  // gives column 6, length 3 gives 10, length 5 gives 14.
  d->column = static_cast<std::uint8_t>(4 * (d->scope.length() / 2) + 6);
}

// A fresh descriptor directly above the analysed line, with its scope.
LineDescriptor* addabove(LineDescriptor* analysed, LineKind kind) {
  LineDescriptor* before = analysed->prev;
  LineDescriptor* t = nullptr;
  insertabove(analysed, t);
  LineDescriptor* d = analysed->prev;
  // Success is read from the list itself: if the line above is the same as before, nothing was
  // inserted. As each new line goes directly above the analysed one, lines appear in the order
  // they are added.
  if (!d || d == before) return nullptr;
  d->kind = kind;
  d->scope = analysed->scope;
  d->label = kind == LineKind::spacer ? " " : "";
  setcolumn(d);
  if (kind == LineKind::bar) d->column = static_cast<std::uint8_t>(d->column + 5);
  return d;
}

void giveletter(LineDescriptor* d) {
  // There must be a letter left, or the result is '\0'. maketemplates makes sure of that with
  // linesneeded before generate starts.
  const char letter = nexttemplateletter();
  d->label = std::string(1, letter);
  // Letter codes and line numbers share one index into proof.lines: template "a" sits at 97. That
  // is why a label can be stored in the same fields as a number.
  d->linenumber = static_cast<std::uint8_t>(letter);
  proof.lines[static_cast<unsigned char>(letter)] = d;
}

// The sentence of the template line for one part.
std::string partsentence(const std::string& part, const SentenceStr& supplied,
                         TemplateBindings& b) {
  // A sentence found by the search goes before the form. Otherwise the form is filled from b,
  // which is passed by reference so that a letter named for one part keeps its name in the next.
  if (!supplied.empty()) return storedform(supplied);
  std::string s;
  makebindings(metaform(part), b, s);
  return storedform(s);
}

LineDescriptor* newtemplateline(LineDescriptor* analysed, const std::string& sentence) {
  LineDescriptor* d = addabove(analysed, LineKind::templated);
  if (!d) return nullptr;
  d->sentence = sentence;
  setdisplaytext(d, spacedform(d->sentence));
  giveletter(d);
  return d;
}

// The template lines a request needs, counted before any is made.
int linesneeded(const Request& q, const Analysis& a) {
  const int p = rules.premisecount[q.rule];
  int count = 0;
  // Only lines that carry a letter are counted, so spacers and bars are left out. With one
  // premise, one ordinary subderivation, nothing cited and no label on the analysed line, the
  // count is 1 + 2 + 1 = 4.
  for (int i = 1; i <= p; ++i)
    if (a.premisesource[i] == 0) ++count;
  for (int k = 1; k <= rules.subderivationcount[q.rule]; ++k) {
    // Slots for premises come first, then a pair for each subderivation: with p = 1 and k = 1 the
    // assumption is in slot 2 and the conclusion in slot 3.
    const int pi = p + 2 * k - 1;
    if (a.premisesource[pi] != 0 && pi + 1 <= 5 && a.premisesource[pi + 1] != 0) continue;
    // The two negation rules need an assumption, a sentence and the negation of that sentence;
    // other subderivations need only their first and last line.
    count += (q.rule == ruleNegI || q.rule == ruleNegE) ? 3 : 2;
  }
  if (q.line->label.empty()) ++count;
  return count;
}

// Whether every metavariable of the new lines gets a display name; the
// counter and bindings are left as they were.
bool namesenough(const Request& q, const Analysis& a) {
  const char keptname = proof.lastmetaname;
  TemplateBindings b = a.templatebindings;
  bool ok = true;
  std::string s;
  for (std::size_t j = 0; j < q.parts.size() && j < 5; ++j) {
    // makebindings stands before "&& ok" so that it runs for each part even after a failure. This
    // is a rehearsal of the naming in generate, on copied bindings.
    if (a.premisesentence[j + 1].empty()) ok = makebindings(metaform(q.parts[j]), b, s) && ok;
  }
  if (rebuilds(q.rule)) ok = makebindings(metaform(a.conclusionform), b, s) && ok;
  proof.lastmetaname = keptname;
  return ok;
}

// Generates the template lines above the analysed line; the justification
// of the analysed line cites them. Returns the last template line made.
LineDescriptor* generate(Request& q, LineDescriptor*& autoassumption) {
  Analysis& a = templates.analysis;
  TemplateBindings& b = a.templatebindings;
  LineDescriptor* l = q.line;
  // addabove copies the scope of the analysed line, so l->scope is moved inwards while a
  // subderivation is built. The outer scope is kept here to be put back after it.
  const ScopeStr outer = l->scope;
  const int p = rules.premisecount[q.rule];
  const int s = rules.subderivationcount[q.rule];
  std::string j;
  std::uint8_t cited[6] = {0, 0, 0, 0, 0, 0};
  LineDescriptor* last = nullptr;
  std::size_t pos = 0;
  auto nextpart = [&]() { return pos < q.parts.size() ? q.parts[pos++] : std::string(); };

  for (int i = 1; i <= p; ++i) {
    // The part is fetched even when the premise is cited, otherwise the later parts would slip out
    // of step with their slots.
    const std::string part = nextpart();
    if (a.premisesource[i] != 0) {
      j += labeltext(a.premisesource[i]) + ",";
      cited[i] = static_cast<std::uint8_t>(a.premisesource[i]);
      continue;
    }
    LineDescriptor* t = newtemplateline(l, partsentence(part, a.premisesentence[i], b));
    if (!t) return nullptr;
    j += t->label.str() + ",";
    cited[i] = static_cast<std::uint8_t>(t->linenumber);
    last = t;
    if (!addabove(l, LineKind::spacer)) return nullptr;
  }
  // The comma after the last premise becomes a blank, so "1,a," turns into "1,a ".
  if (!j.empty()) j.back() = ' ';
  for (int k = 1; k <= s; ++k) {
    if (!j.empty()) j += ' ';
    const int pi = p + 2 * k - 1;
    if (pi + 1 <= 5 && a.premisesource[pi] != 0 && a.premisesource[pi + 1] != 0) {
      j += labeltext(a.premisesource[pi]) + "-" + labeltext(a.premisesource[pi + 1]) + " ";
      cited[pi] = static_cast<std::uint8_t>(a.premisesource[pi]);
      cited[pi + 1] = static_cast<std::uint8_t>(a.premisesource[pi + 1]);
      // A cited subderivation needs no new lines, but its two parts still have to be passed over.
      pos += 2;
      continue;
    }
    const std::string assumptionpart = nextpart();
    LineDescriptor* first =
        newtemplateline(l, partsentence(assumptionpart, a.premisesentence[pi], b));
    if (!first) return nullptr;
    j += first->label.str() + "-";
    first->justification = assumptionjustification;
    // The scope of a subderivation is the outer scope, a "0" and the label of its assumption. It
    // can only be formed now, once the line has its letter, and the column has to be set again to
    // match.
    first->scope = outer.str() + "0" + first->label.str();
    setcolumn(first);
    l->scope = first->scope;
    // Only the first assumption that can be joined is remembered. The join waits for
    // maketemplates, because the lines above l are still being made.
    if (settings.autoassuming && !autoassumption &&
        readytojoin(first, input.templaterefcount) &&
        checktemplateline(first, first->sentence.str() + " /A ")) {
      autoassumption = first;
    }
    if (!addabove(l, LineKind::bar) || !addabove(l, LineKind::spacer)) return nullptr;
    const std::string conclusionpart = nextpart();
    LineDescriptor* end =
        newtemplateline(l, partsentence(conclusionpart, a.premisesentence[pi + 1], b));
    if (!end) return nullptr;
    if (q.rule == ruleNegI || q.rule == ruleNegE) {
      if (!addabove(l, LineKind::spacer)) return nullptr;
      // The negation is built after its positive sentence, so any name makebindings has just given
      // is used again and the two lines contradict each other: "B" is followed by the negation of
      // "B". The range cited ends at this second line.
      const std::string negated =
          a.premisesentence[pi + 1].empty()
              ? partsentence(negsign() + conclusionpart, SentenceStr(), b)
              : storedform(negsign() + a.premisesentence[pi + 1].str());
      end = newtemplateline(l, negated);
      if (!end) return nullptr;
    }
    // The scope goes back before the closing spacer, so that the spacer and whatever follows
    // belong to the outer level.
    l->scope = outer;
    if (!addabove(l, LineKind::spacer)) return nullptr;
    j += end->label.str() + " ";
    cited[pi] = first->linenumber;
    if (pi + 1 <= 5) cited[pi + 1] = end->linenumber;
    last = end;
  }
  j += " ";

  // The analysed line.
  if (!a.newsentence.empty()) {
    l->sentence = storedform(a.newsentence);
  } else if (!isquantifierrule(q.rule)) {
    // This comes after the premises so that the names given to their open letters appear in the
    // conclusion too. A quantifier rule without a new sentence leaves the line as it is.
    std::string rebuilt;
    makebindings(metaform(a.conclusionform), b, rebuilt);
    l->sentence = storedform(rebuilt);
  }
  setdisplaytext(l, spacedform(l->sentence));
  setcolumn(l);
  // The goal line keeps its own kind and label. Another unlabelled line gets its letter last, so
  // after two new premises "a" and "b" it can become "c".
  if (l != proof.goalline) {
    l->kind = LineKind::templated;
    if (l->label.empty()) giveletter(l);
  }
  l->justification = j + rules.rulenames[q.rule].str();
  l->rule = static_cast<std::uint8_t>(q.rule);
  for (int i = 0; i < 6; ++i) l->cited[i] = cited[i];
  return last;
}

// All parts cited: the justification from the citations.
void completejustification(const Request& q) {
  const Analysis& a = templates.analysis;
  LineDescriptor* l = q.line;
  // When each part has a source, the labels follow the order of the parts, whatever order was
  // typed. If a source is missing, the citations are copied as typed.
  bool bypositions = true;
  for (int i = 1; i <= q.needed && i <= 5; ++i)
    if (a.premisesource[i] == 0) bypositions = false;
  std::string j;
  for (int i = 0; i < 6; ++i) l->cited[i] = 0;
  if (bypositions) {
    const int p = rules.premisecount[q.rule];
    for (int i = 1; i <= p; ++i) {
      j += labeltext(a.premisesource[i]) + " ";
      l->cited[i] = static_cast<std::uint8_t>(a.premisesource[i]);
    }
    for (int k = 1; k <= rules.subderivationcount[q.rule]; ++k) {
      const int pi = p + 2 * k - 1;
      j += labeltext(a.premisesource[pi]) + "-" + labeltext(a.premisesource[pi + 1]) + " ";
      l->cited[pi] = static_cast<std::uint8_t>(a.premisesource[pi]);
      l->cited[pi + 1] = static_cast<std::uint8_t>(a.premisesource[pi + 1]);
    }
  } else {
    for (int i = 1; i <= input.citationcount && i <= 5; ++i) {
      const int c = std::abs(input.citations[i]);
      const bool rangestart = i < input.citationcount && input.citations[i + 1] < 0;
      // The sign of a range end supplies the hyphen, and the start of a range gets no blank after
      // it: 3 and -5 give "3", then "-5 ", together "3-5 ".
      j += (input.citations[i] < 0 ? "-" : "") + labeltext(c) + (rangestart ? "" : " ");
      l->cited[i] = static_cast<std::uint8_t>(c);
    }
  }
  l->justification = j + rules.rulenames[q.rule].str();
  l->rule = static_cast<std::uint8_t>(q.rule);
}

// Whether l is still in the line list.
bool inlist(const LineDescriptor* l) {
  // Only the addresses are compared and l itself is not read, so this can be asked about a line
  // that has been deleted.
  for (const LineDescriptor* d = firstdescriptor(); d; d = d->next)
    if (d == l) return true;
  return false;
}

void redrawaround(LineDescriptor* c) {
  fitrows(c);
  redrawandplace(topscreenline(c), c);
}

// A yes-or-no question on the first message row, answered Y or y (yes), or
// N, n or ESC (no). It is asked again in place: the key echoed last stays
// behind the question until the next one is echoed over it.
bool askyes(const std::string& question) {
  int key = 0;
  clearmessagerow(1);
  for (;;) {
    showquestion(question);
    key = kit::readkey();
    if (key == 0) {
      // A zero announces a special key such as an arrow; its second code is read and dropped here,
      // or it would be taken as the answer.
      kit::readkey();
      continue;
    }
    if (key >= 32 && key <= 126) kit::write(std::string(1, static_cast<char>(key)));
    if (key == 27 || key == 'N' || key == 'n' || key == 'Y' || key == 'y') break;
  }
  return key == 'Y' || key == 'y';
}

}  // namespace

// Hands out the next letter after the last one given and moves the counter on, so a letter passed
// over is not tried again by later calls. '\0' means that none is left up to "z".
char nexttemplateletter() {
  // A letter still naming a line is passed over.
  while (proof.lasttemplateletter < 'z') {
    ++proof.lasttemplateletter;
    if (!proof.lines[static_cast<unsigned char>(proof.lasttemplateletter)])
      return proof.lasttemplateletter;
  }
  return '\0';
}

// The checks come first, then the question about an old justification, then variantsearch. If
// enough lines are cited, the analysed line is joined to the proof or just justified; otherwise
// generate puts the missing lines above it. currentline is changed to where the cursor should go.
void maketemplates(LineDescriptor*& currentline) {
  Request q;
  q.line = currentline;
  LineDescriptor* l = q.line;
  if (!l) {
    seterror("Move the cursor to the goal line or a template line first.");
    return;
  }
  int rule = 0;
  bool found = false;
  for (int k = 1; k <= numberofrules; ++k) {
    if (rules.rulenames[k].str() == input.rulename.str()) {
      rule = k;
      found = true;
      break;
    }
  }
  if (!found) {
    seterror("Rule name not found.");
    return;
  }
  q.rule = rule;
  // A subderivation counts as two citations, its first and last line, so a rule with one premise
  // and one subderivation needs 3.
  q.needed = rules.premisecount[rule] + 2 * rules.subderivationcount[rule];
  {
    std::string refusal;
    if (!scannable(l->sentence, refusal)) {
      seterror(refusal);
      return;
    }
  }
  q.sentence = storedform(l->sentence);
  if (q.sentence.empty() && rule != ruleExistE && rule > ruleA) {
    seterror("There is no sentence on this line to analyse.");
    return;
  }

  bool proceed = true;
  // This can delete lines, the analysed one included, so q.line must not be read again until
  // inlist has confirmed it.
  changejustification(l, rule, proceed);
  if (!proceed || failed()) return;
  if (!inlist(l)) {
    currentline = proof.lines[proof.linecount];
    seterror("The line to analyse was deleted.");
    return;
  }

  if (!variantsearch(q)) return;
  const std::string typedline = input.inputline;

  if (input.citationcount >= q.needed) {
    if (l == proof.goalline && l->justification.empty()) completejustification(q);
    // A line that is ready is checked as if typed and moved into the proof. If the check refuses
    // it, the line is left as it is and the message stands.
    if (readytojoin(l, input.templaterefcount)) {
      if (checktemplateline(l, typedline)) {
        jointemplate(l, typedline);
        currentline = proof.currentline ? proof.currentline : proof.lines[proof.linecount];
        if (!failed()) msg.statusword = statusdone;
      }
      return;
    }
    // The line cannot join yet, so only its justification is recorded.
    completejustification(q);
    currentline = l;
    redrawaround(l);
    setcurrentline(l);
    msg.statusword = statusdone;
    return;
  }

  // Limits, before anything is made.
  int available = 0;
  // Counted the way nexttemplateletter hands letters out: with "w" as the last one and "y" still
  // naming a line, only "x" and "z" are left, which makes 2.
  for (int c = proof.lasttemplateletter + 1; c <= 'z'; ++c)
    if (!proof.lines[c]) ++available;
  if (linesneeded(q, templates.analysis) > available) {
    seterror("All 26 template letters are used up in this problem.");
    return;
  }
  if (!namesenough(q, templates.analysis)) {
    seterror("All metavariable names from A to Z are used up in this problem.");
    return;
  }
  // Each subderivation adds two characters to the scope, "0" and a letter, so there must be room
  // for two more.
  if (rules.subderivationcount[rule] > 0 && l->scope.length() + 2 > static_cast<int>(ScopeStr::capacity)) {
    seterror("Subderivations can be nested at most 19 deep.");
    return;
  }

  // Put back below when no assumption is joined. After a join the last proof line may be the new
  // assumption, so the old scope is not written over it.
  const ScopeStr inputscope =
      proof.lines[proof.linecount] ? proof.lines[proof.linecount]->scope : ScopeStr(outerscope);
  LineDescriptor* autoassumption = nullptr;
  LineDescriptor* last = generate(q, autoassumption);
  // With nothing made, or after a failure in generate, the cursor falls back to the line above the
  // analysed one, or to that line itself.
  if (!last) last = l->prev ? l->prev : l;
  // The line two above the analysed line: the last template line made.
  while (last && last->prev && (last->kind == LineKind::spacer || last->kind == LineKind::bar)) last = last->prev;
  currentline = last;
  clearinput();
  // A failure during generation holds back both the automatic assumption and the final status of
  // done, so that its message stays visible.
  const bool memoryfailed = failed();

  if (autoassumption && !memoryfailed) {
    // The input record is filled as if the user had typed only the rule on the template line; the
    // sentence comes from the template itself.
    input.inputline = " /A";
    input.sentencepart = autoassumption->sentence;
    {
      MessageStr status;
      MessageStr message;
      checksyntax(input.sentencepart, status, message);
    }
    input.rulename = "A";
    input.rulenumber = ruleA;
    jointemplate(autoassumption, " /A");
    LineDescriptor* in = proof.lines[proof.linecount];
    // The cursor goes to whichever is lower on the screen, the joined assumption or the last
    // template line.
    if (in && last && in->screenrow > last->screenrow) last = in;
    currentline = last;
    clearinput();
    redrawaround(currentline);
  } else {
    if (proof.lines[proof.linecount]) proof.lines[proof.linecount]->scope = inputscope;
    redrawaround(currentline);
  }
  setcurrentline(currentline);
  if (!memoryfailed) msg.statusword = statusdone;
}

void changejustification(LineDescriptor* l, int r, bool& proceed) {
  proceed = true;
  if (!l) return;
  // The scope of the whole subderivation is built from the label of this line, so it cannot take
  // another rule while the lines below it remain.
  if (l->justification == assumptionjustification) {
    seterror("To change this justification you must delete the entire subderivation.");
    proceed = false;
    return;
  }
  // There is nothing to ask when the line has no justification yet or already uses this rule.
  if (l->justification.empty() || l->rule == r) return;
  const bool yes = askyes("Do you want to change the justification for this sentence (y/n)? ");
  clearmessagerow(1);
  selectproofwindow();
  if (yes) {
    // offerdeletions reads the old rule and its cited lines from l, so they may be cleared only
    // afterwards. If it fails, proceed stays true, and for that reason maketemplates also tests
    // failed().
    offerdeletions(l);
    if (!failed()) {
      l->justification.clear();
      l->rule = 0;
      for (auto& c : l->cited) c = 0;
    }
    return;
  }
  seterror("Edit your justification, or move the cursor to a different line to cancel.");
  proceed = false;
}

namespace {

std::string quotedlabel(int c) { return "\"" + labeltext(c) + "\""; }

// offerdeletions passes over an assumption at the outermost level, as it does the goal line.
bool isprimaryassumption(const LineDescriptor* d) {
  return d && d->scope == outerscope && d->justification == assumptionjustification;
}

// Deletes the lines b to c with the line deletion of the commands.
void deleterange(int b, int c, LineDescriptor* l) {
  // deletelines takes its range from the first two citations. The ones the user typed are saved
  // and put back by offerdeletions.
  input.citations[1] = static_cast<std::int16_t>(b);
  input.citations[2] = static_cast<std::int16_t>(c);
  LineDescriptor* current = proof.currentline;
  deletelines(current);
  // A refused deletion is not an error of the request. If its status stayed, changejustification
  // would see a failure and keep the old justification.
  msg.message.clear();
  if (msg.statusword == statuserror) msg.statusword.clear();
  proof.currentline = inlist(l) ? l : current;
}

}  // namespace

void offerdeletions(LineDescriptor* l) {
  if (!l || l->rule < 1 || l->rule > numberofrules) return;
  const int p = rules.premisecount[l->rule];
  const int s = rules.subderivationcount[l->rule];
  std::int16_t kept[6];
  for (int i = 0; i < 6; ++i) kept[i] = input.citations[i];
  // The numbers are copied because a deletion may change l or remove it while the loops still need
  // them.
  std::uint8_t cited[6];
  for (int i = 0; i < 6; ++i) cited[i] = l->cited[i];
  for (int i = 1; i <= p && i <= 5; ++i) {
    const int b = cited[i];
    if (b == 0) break;
    LineDescriptor* d = b <= linetablesize ? proof.lines[b] : nullptr;
    // Earlier answers may have deleted the cited line or l itself, so both are looked up again
    // before each question.
    if (!d || isprimaryassumption(d) || d == proof.goalline || !inlist(l)) continue;
    if (askyes("Shall I delete sentence " + quotedlabel(b) + " (y/n)? ")) deleterange(b, b, l);
  }
  for (int i = p + 1; i <= p + 2 * s && i <= 5; i += 2) {
    const int b = cited[i];
    if (b == 0) break;
    // If no last line is recorded, the range shrinks to the one line b.
    const int c = (i + 1 <= 5 && cited[i + 1] != 0) ? cited[i + 1] : b;
    if (b > linetablesize || c > linetablesize || !proof.lines[b] || !proof.lines[c] || !inlist(l))
      continue;
    if (askyes("Shall I delete the subderivation from " + quotedlabel(b) + " to " +
               quotedlabel(c) + " (y/n)? "))
      deleterange(b, c, l);
  }
  clearmessagerow(1);
  for (int i = 0; i < 6; ++i) input.citations[i] = kept[i];
  selectproofwindow();
}
