// Joining and matching template lines: a complete template line directly
// below the input line is checked like a typed line and becomes the next
// numbered line; a template line whose sentence stands on an earlier line
// is dropped in favour of it, its citations rewritten.
#include <cstdlib>
#include <string>

#include "commands/deleteinsert.h"
#include "config/settings.h"
#include "core/justify.h"
#include "core/match.h"
#include "core/rules.h"
#include "core/slash.h"
#include "core/syntax.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "screen/display.h"
#include "screen/editor.h"
#include "screen/screener.h"
#include "templates/template.h"

namespace {

// Accepts the constant or the spelled-out word, but not a bare "A"; joinone tests for "A" and for
// ruleA itself.
bool isassumption(const LineDescriptor* d) {
  return d->justification == assumptionjustification || d->justification == "ASSUMPTION";
}

// The walks over the list pass these kinds by. The input line is among them, so a walk that has to
// stop at it must test for it first.
bool skippable(const LineDescriptor* d) {
  return d->kind == LineKind::input || d->kind == LineKind::bar || d->kind == LineKind::spacer;
}

// proof.linecount is the number the next line will get, so its slot holds the input line. The
// result is null when the count is out of range or the slot is empty; callers must test it.
LineDescriptor* inputdescriptor() {
  return proof.linecount > 0 && proof.linecount <= linetablesize ? proof.lines[proof.linecount]
                                                                : nullptr;
}

// The display text comes first because it can carry metavariable signs, which readytojoin looks
// for.
std::string shown(const LineDescriptor* d) {
  return d->hasdisplay ? d->displaytext : spacedform(d->sentence);
}

// Takes the run first..last out in one piece: links inside the run stay, its two outer ends become
// null. Nothing is freed and proof.lines is not touched, so the caller must see to both.
void unlink(LineDescriptor* first, LineDescriptor* last) {
  if (first->prev) first->prev->next = last->next;
  if (last->next) last->next->prev = first->prev;
  first->prev = nullptr;
  last->next = nullptr;
}

// a must not be null. Its old successor is read before a->next is overwritten; the other way
// round, the rest of the list would be lost.
void linkafter(LineDescriptor* a, LineDescriptor* first, LineDescriptor* last) {
  last->next = a->next;
  if (a->next) a->next->prev = last;
  a->next = first;
  first->prev = a;
}

// A scope holds two characters per level and each level indents by four columns: length 4 gives 4
// * 2 + 6 = 14.
void setcolumn(LineDescriptor* d) {
  d->column = static_cast<std::uint8_t>(4 * (d->scope.length() / 2) + 6);
}

// Line numbers stand in a scope as two digits, so 7 becomes "07" and 12 stays "12".
std::string twodigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The rows fitted round c and the whole window drawn again.
void redrawaround(LineDescriptor* c) {
  if (!c) return;
  fitrows(c);
  redrawandplace(topscreenline(c), c);
}

// A refused number: the line shows its label again.
void refusenumber(LineDescriptor* l) {
  // Zero means that no number was typed, so carryouttemplatework will not take the refused one up
  // again.
  l->linenumber = 0;
  selectproofwindow();
  if (l->screenrow >= 1 && l->screenrow <= proofrows) drawline(l);
  proof.cursorcolumn = static_cast<std::uint8_t>(l->column);
  proof.cursorrow = static_cast<std::uint8_t>(l->screenrow);
}

// One line made the next numbered line (the join without what follows it).
void joinone(LineDescriptor* l) {
  LineDescriptor* in = inputdescriptor();
  // Without an input line there is no slot to take over, so one is made behind l's predecessor
  // first.
  if (!in) {
    LineDescriptor* after = l->prev;
    LineDescriptor* t = nullptr;
    Makenewline(proof.linecount, after, t);
    in = inputdescriptor();
    if (!in) return;
  }
  const int n = proof.linecount;
  const std::string newlabel = std::to_string(n);
  // Copied now because the input line is blanked or freed below, while a provisional discharge
  // still needs the scope the checks left in it.
  const ScopeStr checkedscope = in->scope;
  const bool discharged = input.dischargemode == provisionaldischarge;
  const bool assumption = isassumption(l) || l->justification == "A" || input.rulenumber == ruleA;
  // Letter codes also index proof.lines: label "a" gives slot 97. Zero means there is no letter to
  // replace, as on the goal line. Citations are rewritten while l still has its old label.
  const int oldcode = (l != proof.goalline && !l->label.empty()) ? l->label.code(1) : 0;
  if (oldcode >= 'a' && oldcode <= 'z') replacereference(l, l->label, newlabel);

  // Spacer lines between the input line and l separate nothing any more.
  for (LineDescriptor* x = in->next; x && x != l;) {
    LineDescriptor* next = x->next;
    if (x->kind == LineKind::spacer) {
      unlink(x, x);
      freedescriptor(x);
    }
    x = next;
  }
  // l leaves its place, with the bar line below an assumption.
  LineDescriptor* last = l;
  // The run to be moved is l alone, or l and its bar, so that the bar stays directly below its
  // assumption.
  if (assumption && l->next && l->next->kind == LineKind::bar) last = l->next;
  unlink(l, last);

  LineDescriptor* a = in->prev;
  // The predecessor a is read before the input line is unlinked, since unlink clears that pointer.
  if (a && siblingscopes(a, l)) {
    // The input line stays as the spacer line between two subderivations.
    in->kind = LineKind::spacer;
    in->linenumber = 0;
    in->label.clear();
    in->sentence.clear();
    in->justification.clear();
    in->hasdisplay = false;
    in->displaytext.clear();
    in->displaylength = 0;
    // The spacer belongs to the enclosing derivation, so it gets l's scope without the last
    // two-digit pair.
    in->scope = copystr(l->scope, 1, static_cast<int>(l->scope.length()) - 2);
    setcolumn(in);
    proof.lines[n] = nullptr;
    a = in;
    linkafter(a, l, last);
  } else {
    // l has already left the list, so this is whatever follows the joined run. It is needed only
    // when the input line was the head, because linkafter has no line to hang the run on then.
    LineDescriptor* successor = in->next;
    unlink(in, in);
    // The slot is emptied before the descriptor is freed, so the table does not point at released
    // memory.
    proof.lines[n] = nullptr;
    freedescriptor(in);
    if (a) {
      linkafter(a, l, last);
    } else {
      // l heads the list now.
      last->next = successor;
      if (successor) successor->prev = last;
    }
  }
  l->linenumber = static_cast<std::uint8_t>(n);
  l->label = newlabel;
  // Rows follow from the line above: with a on row 4, l gets row 5, a bar row 6, and the lines
  // below count on from 7.
  l->screenrow = static_cast<std::int16_t>(a ? a->screenrow + 1 : 1);
  proof.lines[n] = l;
  // The letter's slot is cleared only while it still points at l; a slot that holds another line
  // is left alone.
  if (oldcode >= 'a' && oldcode <= 'z' && proof.lines[oldcode] == l) proof.lines[oldcode] = nullptr;
  if (l != proof.goalline) l->kind = LineKind::numbered;
  if (last != l) last->screenrow = static_cast<std::int16_t>(l->screenrow + 1);
  if (last->next) renumberdownwards(last->next, last->screenrow + 1);
  if (assumption) {
    const std::string two = twodigits(n);
    const std::string scope = l->scope;
    if (scope.size() >= 4 && scope.compare(scope.size() - 2, 2, two) == 0)
      l->scope = scope.substr(0, scope.size() - 2);
  } else if (discharged) {
    l->scope = checkedscope;
  }

  // Entered, drawn, and followed by the next input line.
  enterline(proofrows);
  if (failed()) return;
  l->hasdisplay = false;
  LineDescriptor* drawn = nullptr;
  selectproofwindow();
  drawlines(proof.goal, n, n, n + 1, drawn);
  // The count goes up only after enterline has succeeded; until then n is still the number being
  // entered.
  proof.linecount = static_cast<std::int16_t>(n + 1);
  LineDescriptor* after = drawn ? drawn : l;
  LineDescriptor* pushed = nullptr;
  Makenewline(proof.linecount, after, pushed);
  if (failed()) return;
  proof.currentline = after;
  // Spacer lines left directly below the new input line separate nothing.
  for (LineDescriptor* x = after->next; x && x->kind == LineKind::spacer;) {
    LineDescriptor* next = x->next;
    unlink(x, x);
    freedescriptor(x);
    x = next;
  }
  // A joined goal line is the end of the list until the goal test makes a
  // fresh one; the rows stand as they are.
  if (l != proof.goalline) redrawaround(proof.currentline);
}

// The lines at most 96 and subderivations at most 19 deep, as for typed lines.
void checklimits() {
  // Reached from checktemplateline, so a full proof refuses the line before joinone changes the
  // list.
  if (proof.linecount >= maxnumberedlines) {
    seterror("This proof has no room for more lines; it can have at most 95.");
    return;
  }
  if (input.rulenumber == ruleA && proof.linecount > 1) {
    LineDescriptor* d = inputdescriptor();
    // An assumption opens a level and so needs room for two more characters in the scope.
    if (d && d->scope.length() + 2 > static_cast<int>(ScopeStr::capacity))
      seterror("Subderivations can be nested at most 19 deep.");
  }
}

}  // namespace

void installtemplates() { editorlinks.readytojoin = readytojoin; }


bool readytojoin(LineDescriptor* l, int templaterefcount) {
  if (!l) return false;
  // A metavariable sign in the shown text means that part of the sentence is still open.
  if (shown(l).find(static_cast<char>(settings.leftmetasign)) != std::string::npos) return false;
  if (!l->prev && !isassumption(l)) return false;
  LineDescriptor* in = inputdescriptor();
  if (!in || l == in) return false;
  LineDescriptor* x = l->prev;
  while (x && x != in && skippable(x)) x = x->prev;
  // Only the first real line below the input line qualifies; another template line or a numbered
  // line in between stops the walk early.
  if (x != in || templaterefcount != 0) return false;
  if (isassumption(l)) {
    // An assumption deeper than the input line opens a subderivation there. At the same depth or
    // less, the line above must be a finished numbered line that is not itself an assumption, or
    // there must be none.
    if (in->scope.length() < l->scope.length()) return true;
    const LineDescriptor* above = in->prev;
    return !above || (above->kind == LineKind::numbered && !above->sentence.empty() &&
                      !(above->justification == assumptionjustification));
  }
  if (l == proof.goalline && l->justification.empty()) return false;
  // Codes from 97 up are template letters: a line citing one rests on a line that has no number
  // yet. The justification's text is searched for letters as well.
  for (int i = 1; i <= 5; ++i)
    if (l->cited[i] >= 97) return false;
  std::string numbers;
  WordStr name;
  splitjustification(l->justification, numbers, name);
  for (char c : numbers)
    if (c >= 'a' && c <= 'z') return false;
  return true;
}

// Runs the checks on the shared input record and the input line's own descriptor. On success both
// stay as the checks left them, because joinone reads the rule number, the discharge mode and the
// scope from there. On a refusal both are put back and the message stays for the caller.
bool checktemplateline(LineDescriptor* l, const std::string& text) {
  const InputPieces saved = input;
  LineDescriptor* in = inputdescriptor();
  const ScopeStr savedscope = in ? in->scope : ScopeStr(outerscope);
  if (!l || !in) return false;

  // The justification: what follows the slash in text, the line's own, or
  // what can be one in text.
  std::string j;
  const std::size_t slash = text.find('/');
  if (slash != std::string::npos) {
    j = text.substr(slash);
  } else if (isassumption(l)) {
    j = "A";
  } else if (!l->justification.empty()) {
    j = l->justification;
  } else {
    // A justification typed without a slash follows the sentence: no part
    // of the sentence (a P or an A in it) is read as a rule name, so a line
    // with a sentence and nothing after it has no justification.
    const int length = static_cast<int>(text.size());
    std::string sentence = l->sentence;
    removeblanks(sentence);
    j = sentence.empty() ? text : std::string();
    // Tries each position, but only once the text before it, without blanks, is as long as the
    // sentence. With sentence "P" and text "P 1 R", position 1 is passed over, so the P is not
    // taken for a rule, and testing starts at 2.
    for (int a = 1; a <= length; ++a) {
      std::string before = copystr(text, 1, a - 1);
      removeblanks(before);
      if (before.size() < sentence.size()) continue;
      if (justificationstarts(text, a)) {
        j = copystr(text, a, length - a + 1);
        break;
      }
    }
  }
  std::string trimmed = j;
  removeblanks(trimmed);
  if (trimmed.empty() || trimmed == "/") {
    seterror("This line needs a justification before it can be joined.");
    // The scope has not been changed at this point, so only the input pieces need restoring.
    input = saved;
    return false;
  }
  if (j[0] != '/') j = "/" + j;
  {
    MessageStr message;
    MessageStr status;
    WordStr rulename;
    SentenceStr sentencepart;
    std::int16_t citationcount = 0;
    std::int16_t templaterefcount = 0;
    splitinput(j, message, status, rulename, sentencepart, citationcount, templaterefcount);
  }
  input.inputline = cut(text, SentenceStr::capacity);
  // The syntax check below puts the sentence in its stored form.
  {
    std::string sentence = l->sentence;
    removeblanks(sentence);
    input.sentencepart = sentence;
  }
  // A mode left from an earlier line would make joinone give this line the wrong scope.
  input.dischargemode.clear();
  // The input line borrows the template line's scope, so that the checks see the line where it
  // will stand.
  in->scope = l->scope;
  if (!failed()) {
    msg.message.clear();
    msg.statusword.clear();
    if (!input.sentencepart.empty()) checksyntax(input.sentencepart, msg.statusword, msg.message);
  }
  if (!failed()) checkjustification();
  if (!failed() && input.rulenumber >= 3) checkrule();
  if (!failed()) checklimits();
  if (msg.statusword == statusslashconvention) msg.statusword.clear();
  if (failed()) {
    input = saved;
    in->scope = savedscope;
    return false;
  }
  return true;
}

void jointemplate(LineDescriptor* l, const std::string& /*text*/) {
  const std::uint8_t sounding = settings.sounding;
  // Sound is off during an unpaused run of joins. Each way out of the loop passes the line below
  // it that restores the setting.
  if (settings.autojoining && !settings.pausing) settings.sounding = 0;
  LineDescriptor* current = l;
  while (current) {
    joinone(current);
    if (failed() || !settings.autojoining || proofcomplete()) break;
    LineDescriptor* in = inputdescriptor();
    LineDescriptor* next = in ? in->next : nullptr;
    while (next && skippable(next)) next = next->next;
    if (!next || !readytojoin(next, 0)) break;
    // Pieces left from the line just joined must not reach the next check; the empty text makes
    // that check use the line's own justification.
    clearinput();
    const bool passed = checktemplateline(next, "");
    // A refusal here only ends the run, so its message is dropped. An error from joinone leaves
    // the loop earlier and keeps its message.
    msg.message.clear();
    msg.statusword.clear();
    if (!passed) break;
    if (settings.pausing) {
      setcurrentline(next);
      kit::delay(templates.pauselength);
    }
    current = next;
  }
  settings.sounding = sounding;
}

void matchtemplate(LineDescriptor*& currentline, int n) {
  LineDescriptor* l = currentline;
  if (!l) return;
  // proof.linecount itself is the input line, so the last line that can be matched is one below
  // it.
  if (n < 1 || n >= proof.linecount) {
    seterror("There is no line with the number \"" + std::to_string(n) + "\".");
    refusenumber(l);
    return;
  }
  if (isassumption(l)) {
    seterror("Assumptions start new subderivations and so cannot be matched.");
    refusenumber(l);
    return;
  }
  if (l == proof.goalline) {
    seterror("The goal line cannot be matched; join it citing line " + std::to_string(n) +
             " with R.");
    refusenumber(l);
    return;
  }
  LineDescriptor* target = proof.lines[n];
  // Removing the blanks and spacing afresh makes "F&G" and "F  & G" compare equal.
  auto normal = [](const std::string& s) {
    std::string t = s;
    removeblanks(t);
    return spacedform(t);
  };
  if (!target || normal(shown(l)) != normal(shown(target))) {
    seterror("Your current sentence does not match the sentence at line " + std::to_string(n) + ".");
    refusenumber(l);
    return;
  }
  const std::string ts = target->scope;
  const std::string ls = l->scope;
  // The target's scope must be the beginning of l's: "0203" serves a line in "020305" but not one
  // in "0207". A target in the outer scope serves every line.
  if (ts != outerscope && (ls.size() < ts.size() || ls.compare(0, ts.size(), ts) != 0)) {
    seterror("Your current line is not accessible to the same sentences as is line " +
             std::to_string(n) + ".");
    refusenumber(l);
    return;
  }
  // A line that ends (or begins) a cited subderivation stays, unless the
  // line it is matched with stands directly above it.
  const char letter = l->label.empty() ? '\0' : l->label.at(1);
  bool ends = false;
  for (LineDescriptor* y = inputdescriptor(); y && letter; y = y->next) {
    if (skippable(y)) continue;
    std::string j = y->justification;
    removeblanks(j);
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (j[i] != letter) continue;
      const char before = i > 0 ? j[i - 1] : ' ';
      const char after = i + 1 < j.size() ? j[i + 1] : ' ';
      // A letter touching another letter belongs to a rule name and is no citation.
      if (islowercase(before) || iscapital(before) || islowercase(after) || iscapital(after))
        continue;
      // A hyphen marks a cited subderivation: in "a-c", both a and c are its ends.
      if (before == '-' || after == '-') ends = true;
    }
  }
  if (ends) {
    LineDescriptor* above = l->prev;
    while (above && (above->kind == LineKind::input || above->kind == LineKind::spacer)) above = above->prev;
    if (above != target) {
      seterror("That sentence must stay, to end that subderivation.  Do not match, reiterate.");
      refusenumber(l);
      return;
    }
  }

  const int code = letter ? static_cast<unsigned char>(letter) : 0;
  // Citations move to the number while l and its label still exist; l is freed further down.
  replacereference(l, l->label, std::to_string(n));
  LineDescriptor* below = l->next;
  LineDescriptor* above = l->prev;
  const int row = l->screenrow;
  unlink(l, l);
  // With l gone two spacers would meet, so the upper one goes too.
  if (above && below && above->kind == LineKind::spacer && below->kind == LineKind::spacer) {
    LineDescriptor* gone = above;
    above = above->prev;
    unlink(gone, gone);
    freedescriptor(gone);
  }
  if (code >= 'a' && code <= 'z' && proof.lines[code] == l) proof.lines[code] = nullptr;
  freedescriptor(l);
  if (below) renumberdownwards(below, row);
  LineDescriptor* c = below;
  while (c && (c->kind == LineKind::bar || c->kind == LineKind::spacer) && c->next) c = c->next;
  if (!c) c = inputdescriptor();
  // The caller's reference and proof.currentline both pointed at the freed line and must be moved
  // off it.
  currentline = c;
  proof.currentline = c;
  redrawaround(c);
  shortbeep();
}

void carryouttemplatework(LineDescriptor*& currentline) {
  LineDescriptor* l = currentline;
  if (!l || proofcomplete()) return;
  for (int i = 1; i <= templates.replacementcount && i <= 3; ++i) {
    const Replacement& r = templates.replacements[i];
    if (r.designation == " " || r.designation.empty()) continue;
    replacemetabariable(r.designation.at(1), r.formula, l);
  }
  int n = 0;
  if (l == proof.goalline) {
    n = l->linenumber;
  } else {
    const int code = l->label.empty() ? 0 : l->label.code(1);
    // An unnumbered template line can hold its letter code here, such as 97 for "a". Only a value
    // that is neither zero nor that code was typed as a number.
    if (l->linenumber != 0 && l->linenumber != code) n = l->linenumber;
  }
  if (n == 0) {
    if (msg.statusword == statusslashfound) {
      maketemplates(currentline);
      if (!proofcomplete()) setcurrentline(currentline);
    }
    return;
  }
  if (n != proof.linecount) {
    matchtemplate(currentline, n);
    return;
  }
  if (!readytojoin(l, input.templaterefcount)) {
    seterror("You must complete more work above the current line before giving it a number.");
    refusenumber(l);
    return;
  }
  // A copy, because checktemplateline writes to input.inputline.
  const std::string text = input.inputline;
  if (!checktemplateline(l, text)) {
    // Keeps the reason for the refusal through the redrawing.
    const MessageArea kept = msg;
    refusenumber(l);
    msg = kept;
    return;
  }
  jointemplate(l, text);
  currentline = proof.currentline ? proof.currentline : inputdescriptor();
}

void templateregion(LineDescriptor*& currentline) {
  LineDescriptor* l = currentline;
  if (!l) return;
  if (proofcomplete()) {
    // A finished proof takes no more templates: the line stays as it was.
    if (msg.statusword == statusslashfound) msg.statusword.clear();
    if (l->screenrow >= 1 && l->screenrow <= proofrows) drawline(l);
    return;
  }
  if (l == proof.goalline && !input.sentencepart.empty() && !templates.templatepending) {
    // Only a well-formed sentence can be the goal again, and only one is
    // fit for the scanning routines that normalise it.
    std::string typed = input.sentencepart;
    MessageStr status;
    MessageStr message;
    checksyntax(typed, status, message);
    bool same = status.empty();
    if (same) {
      // Both sides are brought to one notation, so a goal retyped with other brackets or
      // quantifier parentheses still counts as unchanged.
      typed = storedform(typed);
      std::string goal = storedform(l->sentence);
      const MessageArea kept = msg;
      stripquantifierparens(typed);
      stripquantifierparens(goal);
      msg = kept;
      same = typed == goal;
    }
    if (!same) {
      seterror("The goal cannot be changed; for goal analysis, type a slash and a rule.");
      drawline(l);
      return;
    }
  }
  // Pending replacements or a typed number go first; carryouttemplatework then handles a slash
  // request itself when no number was typed.
  if (templates.templatepending) {
    carryouttemplatework(currentline);
  } else if (msg.statusword == statusslashfound) {
    kit::setcursor(kit::CursorShape::hidden);
    maketemplates(currentline);
    if (!proofcomplete()) setcurrentline(currentline);
  } else if (msg.statusword.empty()) {
    drawline(l);
  }
  if (msg.statusword == statusdone) msg.statusword.clear();
}
