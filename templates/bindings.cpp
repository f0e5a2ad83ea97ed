// Metavariables: rule forms turned into template sentences, the formulas
// typed over metavariables found after an edit, and their replacement on
// every template line that shows them.
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/syntax.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "screen/display.h"
#include "templates/template.h"

TemplateState templates;

void resettemplates() { templates = TemplateState(); }

namespace {

char leftsign() { return static_cast<char>(settings.leftmetasign); }
char rightsign() { return static_cast<char>(settings.rightmetasign); }

int metaindex(char c) { return (c >= 'P' && c <= 'R') ? c - 'P' : -1; }

bool isterm(char c) { return isconstant(c) || isvariable(c); }

// The next display name, or '\0' when "Z" has been handed out: names past
// it would collide with the brackets and signs.
char nextmetaname() {
  if (proof.lastmetaname >= 'Z') return '\0';
  ++proof.lastmetaname;
  return proof.lastmetaname;
}

}  // namespace

bool scannable(const std::string& s, std::string& message) {
  std::string t;
  for (char c : s) {
    if (c == ' ' || c == leftsign() || c == rightsign()) continue;
    t += c;
  }
  if (t.empty()) return true;
  MessageStr status;
  MessageStr refusal;
  checksyntax(t, status, refusal);
  message = refusal;
  return !(status == statuserror);
}

bool quantifiersok(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (isquantifier(s[i]) && (i + 1 >= s.size() || !isvariable(s[i + 1]))) return false;
  return true;
}

std::string storedform(const std::string& s) {
  std::string t = s;
  removeblanks(t);
  const MessageArea kept = msg;
  normaliseouterbrackets(t);
  msg = kept;
  return t;
}

// A text that is exactly one open metavariable: three characters, or four
// with a term.
bool isonemeta(const std::string& t) {
  const std::size_t n = t.size();
  return (n == 3 || n == 4) && t.front() == leftsign() && t.back() == rightsign() &&
         iscapital(t[1]) && (n == 3 || isterm(t[2]));
}

std::string metaform(const std::string& form) {
  std::string f = form;
  removeblanks(f);
  std::string r;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    const char after = i + 1 < f.size() ? f[i + 1] : '\0';
    const bool bracketed = i > 0 && f[i - 1] == '(' && i + 2 < f.size() && f[i + 2] == ')';
    if ((isexistential(c) || isuniversal(c)) && isvariable(after) && !bracketed) {
      // The quantifier with the variable of the form.
      r += '(';
      r += todisplaysign(c);
      r += after;
      r += ')';
      ++i;
    } else if (metaindex(c) >= 0 && isterm(after)) {
      r += leftsign();
      r += c;
      r += after;
      r += rightsign();
      ++i;
    } else if (metaindex(c) >= 0) {
      r += leftsign();
      r += c;
      r += rightsign();
    } else {
      r += c;
    }
  }
  stripouterbrackets(r);
  return r;
}

bool makebindings(const std::string& m, TemplateBindings& b, std::string& sentence) {
  sentence.clear();
  bool ok = true;
  const std::size_t n = m.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = m[i];
    if (c != leftsign() || i + 2 >= n) {
      sentence += c;
      continue;
    }
    const char x = m[i + 1];
    const bool three = m[i + 2] == rightsign();
    const bool four = !three && i + 3 < n && m[i + 3] == rightsign();
    const int k = metaindex(x);
    if (k < 0 || (!three && !four)) {
      diagnose("Template.makebindings found illegal metavariable!");
      sentence += c;
      continue;
    }
    if (!b.metaformula[k].empty()) {
      sentence += b.metaformula[k].str();
    } else {
      if (b.metaname[k] == ' ') {
        const char name = nextmetaname();
        if (name == '\0') {
          ok = false;
          b.metaname[k] = '?';
        } else {
          b.metaname[k] = name;
        }
      }
      sentence += leftsign();
      sentence += b.metaname[k];
      if (four) sentence += m[i + 2];
      sentence += rightsign();
    }
    i += three ? 2 : 3;
  }
  return ok;
}

bool checkreplacement(const std::string& f, std::string& message, bool openformula) {
  const std::string onewff = "A metavariable must be replaced by one well formed formula.";
  if (f.empty() || f == " ") {
    message = onewff;
    return false;
  }
  if (f.find(leftsign()) != std::string::npos || f.find(rightsign()) != std::string::npos) {
    message = "To replace a metavariable, scroll to it and press DEL or Backspace.";
    return false;
  }
  std::string refusal;
  if (!scannable(f, refusal)) {
    // A metavariable with a variable term stands for the body of a
    // quantified formula: its replacement may hold that variable free. The
    // free-variable test is the syntax checker's last, so such a formula is
    // otherwise whole.
    const std::string freevariable = "is a free variable.";
    const bool open = refusal.size() > freevariable.size() &&
                      refusal.compare(refusal.size() - freevariable.size(), freevariable.size(),
                                      freevariable) == 0;
    if (!openformula || !open) {
      message = onewff;
      return false;
    }
  }
  const std::string t = storedform(f);
  if (t.empty() || componentend(t, 1) < static_cast<int>(t.size())) {
    message = onewff;
    return false;
  }
  return true;
}

namespace {

void clearreplacements() {
  for (Replacement& r : templates.replacements) {
    r.designation = " ";
    r.formula.clear();
  }
  templates.replacementcount = 0;
}

// One metavariable t replaced by e: checked and recorded (three at most).
void recordreplacement(const std::string& t, const std::string& e, bool& ok) {
  if (templates.replacementcount >= 3) {
    diagnose("Template.findmismatches found more than 3 metavariables in a sentence");
    return;
  }
  std::string message;
  if (!checkreplacement(e, message, t.size() == 4 && isvariable(t[2]))) {
    clearreplacements();
    seterror(message);
    ok = false;
    return;
  }
  Replacement& r = templates.replacements[++templates.replacementcount];
  r.designation = t.substr(1, t.size() - 2);
  r.formula = storedform(e);
}

void split(const std::string& s, char& mc, std::string& first, std::string& second, bool& ok) {
  MessageStr message;
  MessageStr status;
  mainconnective(s, mc, first, second, message, status);
  if (status == statuserror) {
    seterror(message);
    ok = false;
  }
}

// One component pair of findmismatches (the left or the right ones).
void comparecomponents(const std::string& t, const std::string& e, bool& ok) {
  const std::string tn = storedform(t);
  const std::string en = storedform(e);
  if (isonemeta(tn) && tn != en) {
    recordreplacement(tn, e, ok);
  } else if (tn.empty() != en.empty()) {
    clearreplacements();
    diagnose(tn.empty() ? "Template.findmismatches found more in textptr^ than in text."
                        : "Template.findmismatches found less in textptr^ than in text.");
    ok = false;
  } else if (tn != en) {
    if (tn.find(leftsign()) != std::string::npos) {
      findmismatches(tn, en, ok);
    } else {
      clearreplacements();
      diagnose("You changed the logical form of the template sentence. Press any key.");
      ok = false;
    }
  }
}

// A warning on the first message row, without the error tone.
void showwarning(const std::string& text) {
  selectmessagewindow();
  kit::gotoxy(1, 1);
  kit::textcolor(settings.notokmessagecolor);
  putclipped(text);
  kit::clreol();
  kit::textcolor(settings.messbackgroundcolor);
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}

}  // namespace

void findmismatches(const std::string& t, const std::string& e, bool& ok) {
  if (!ok) return;
  const std::string tn = storedform(t);
  const std::string en = storedform(e);
  if (isonemeta(tn)) {
    if (tn != en) recordreplacement(tn, e, ok);
    return;
  }
  if (tn == en) return;
  char mt = ' ', me = ' ';
  std::string t1, t2, e1, e2;
  split(tn, mt, t1, t2, ok);
  if (ok) split(en, me, e1, e2, ok);
  if (!ok) {
    clearreplacements();
    return;
  }
  if (mt == ' ' || t1 == tn) {
    // No smaller parts to compare: the form was changed outside a
    // metavariable.
    clearreplacements();
    diagnose("You changed the logical form of the template sentence. Press any key.");
    ok = false;
    return;
  }
  if (mt != ' ' && mt != me) {
    clearreplacements();
    msg.message = "You changed a template connective, and results are unpredictable";
    msg.statusword = statuswarning;
    ok = false;
    return;
  }
  comparecomponents(t1, e1, ok);
  if (ok) comparecomponents(t2, e2, ok);
}

namespace {

// Whether the edited text e keeps everything of template t outside its
// metavariables, in order (blanks and the brackets round the whole ignored):
// what is wrong with e was then typed in place of a metavariable. t must be
// scannable; e is taken as plain text.
bool keepsform(const std::string& tn, const std::string& en);

bool onlyreplaced(const std::string& t, const std::string& e) {
  std::string tn = t, en = e;
  removeblanks(tn);
  removeblanks(en);
  if (keepsform(tn, en)) return true;
  const MessageArea kept = msg;
  stripouterbrackets(tn);
  msg = kept;
  return keepsform(tn, en);
}

bool keepsform(const std::string& tn, const std::string& en) {
  std::vector<std::string> kept(1);
  for (std::size_t i = 0; i < tn.size(); ++i) {
    if (tn[i] == leftsign()) {
      const std::size_t close = tn.find(rightsign(), i);
      if (close == std::string::npos) return false;
      kept.emplace_back();
      i = close;
    } else {
      kept.back() += tn[i];
    }
  }
  if (kept.size() < 2) return false;
  const std::string& head = kept.front();
  const std::string& tail = kept.back();
  if (en.size() < head.size() + tail.size() || en.compare(0, head.size(), head) != 0 ||
      en.compare(en.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  std::size_t at = head.size();
  const std::size_t end = en.size() - tail.size();
  for (std::size_t k = 1; k + 1 < kept.size(); ++k) {
    const std::size_t found = en.find(kept[k], at);
    if (found == std::string::npos || found + kept[k].size() > end) return false;
    at = found + kept[k].size();
  }
  return true;
}

}  // namespace

void examinetemplateline(LineDescriptor* l) {
  clearreplacements();
  templates.templatepending = false;
  if (!l) return;
  // A number typed in the number column (the letter's own code, or none,
  // means nothing is pending).
  bool numbertyped = false;
  if (l == proof.goalline) {
    numbertyped = l->kind == LineKind::goal && l->linenumber != 0;
  } else {
    const int code = l->label.empty() ? 0 : l->label.code(1);
    numbertyped = l->linenumber != 0 && l->linenumber != code;
  }
  if (numbertyped) templates.templatepending = true;
  if (!l->hasdisplay || l == proof.goalline) return;
  if (l->sentence.str().find(leftsign()) == std::string::npos) return;
  // Only a sentence (metavariables counting as sentence letters) can be
  // compared part by part; signs of a metavariable typed into it cannot.
  std::string refusal;
  if (!scannable(l->sentence, refusal) || !scannable(l->displaytext, refusal)) {
    const std::string& d = l->displaytext;
    if (d.find(leftsign()) != std::string::npos || d.find(rightsign()) != std::string::npos)
      refusal = "To replace a metavariable, scroll to it and press DEL or Backspace.";
    else if (std::string unused; scannable(l->sentence, unused) && onlyreplaced(l->sentence, d))
      refusal = "A metavariable must be replaced by one well formed formula.";
    seterror(refusal);
    return;
  }
  bool ok = true;
  char mt = ' ', me = ' ';
  std::string t1, t2, e1, e2;
  split(l->sentence, mt, t1, t2, ok);
  if (ok) split(l->displaytext, me, e1, e2, ok);
  if (!ok) return;
  if (mt != ' ' && mt != me) {
    msg.message = "Warning: You changed the main connective!";
    msg.statusword = statuswarning;
  } else {
    findmismatches(l->sentence, l->displaytext, ok);
  }
  if (msg.statusword == statuswarning) showwarning(msg.message);
  if (!(templates.replacements[1].designation == " ")) templates.templatepending = true;
}

namespace {

// The question of the constant to quantify, answered by a key: a constant
// of f, or blank after ESC.
char askconstant(const std::string& f, const LineDescriptor* line) {
  std::string shown = f;
  if (shown.size() >= 20) removeblanks(shown);
  if (shown.size() >= 20) shown = shown.substr(0, 15) + "...";
  const std::string question = "Which constant in \"" + shown + "\" do you want to quantify here? ";
  char answer = ' ';
  clearmessagerow(1);
  for (;;) {
    // Asked again in place: the key echoed last stays visible.
    showquestion(question);
    const int x = kit::wherex();
    // While no key is waiting the cursor goes to and fro between the
    // question and the line concerned (for a while: a key is read anyway).
    for (int i = 0; i < 3000 && !kit::keypressed(); ++i) {
      const bool atline = (i % 2 == 1) && line && line->screenrow >= 1 && line->screenrow <= proofrows;
      if (atline) {
        selectproofwindow();
        kit::gotoxy(line->column + 6, line->screenrow);
      } else {
        selectmessagewindow();
        kit::gotoxy(x, 1);
      }
      kit::delay(10);
    }
    selectmessagewindow();
    kit::gotoxy(x, 1);
    int k = kit::readkey();
    if (k == 0) {
      kit::readkey();
      continue;
    }
    if (k >= 32 && k <= 126) kit::write(std::string(1, static_cast<char>(k)));
    if (k == 27) break;
    if (isconstant(static_cast<char>(k)) && f.find(static_cast<char>(k)) != std::string::npos) {
      answer = static_cast<char>(k);
      break;
    }
  }
  clearmessagerow(1);
  return answer;
}

// The variable of the quantifier that binds the metavariable at position p
// of text (1-based), read with readpastquantifier; blank when none.
char quantifiervariable(const std::string& text, int p) {
  const char term = charat(text, p + 2);
  char found = ' ';
  for (int i = 1; i < p; ++i) {
    if (!isquantifier(charat(text, i)) || !isvariable(charat(text, i + 1))) continue;
    int at = i;
    char q = ' ', v = ' ';
    readpastquantifier(text, at, q, v);
    if (isvariable(v)) {
      found = v;
      if (v == term) return v;
    }
  }
  return found;
}

// The text of a line as the student sees it, blanks removed.
std::string shown(const LineDescriptor* d) {
  std::string t = d->hasdisplay ? d->displaytext : std::string(d->sentence);
  removeblanks(t);
  return t;
}

void redrawifvisible(LineDescriptor* d) {
  if (d->screenrow >= 1 && d->screenrow <= proofrows) {
    selectproofwindow();
    drawline(d);
  }
}

// Every occurrence of the metavariable m (with or without a term) in text
// becomes f.
std::string replaceall(const std::string& text, const std::string& m, const std::string& f) {
  std::string r;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, m.size(), m) == 0) {
      std::size_t close = text.find(rightsign(), i);
      if (close == std::string::npos) break;
      r += f;
      i = close + 1;
    } else {
      r += text[i++];
    }
  }
  return r;
}

}  // namespace

void replacemetabariable(char n, const std::string& formula, LineDescriptor* l) {
  const std::string m = std::string(1, leftsign()) + n;
  char constant = ' ';
  char variable = ' ';
  bool handled = false;
  std::string f = storedform(formula);
  if (l) {
    const std::string old = l->sentence;
    const std::size_t at = old.find(m);
    if (at != std::string::npos) {
      l->sentence = storedform(shown(l));
      const char term = charat(old, static_cast<int>(at) + 3);
      if (term != rightsign()) {
        if (isconstant(term)) {
          constant = singleconstant(f);
        } else if (isvariable(term)) {
          variable = singlefreevariable(f);
        } else {
          diagnose("Template.replacemetabariable found a malformed metaformula.");
        }
      }
      setdisplaytext(l, spacedform(l->sentence));
      redrawifvisible(l);
    }
  }
  LineDescriptor* in = proof.linecount > 0 ? proof.lines[proof.linecount] : nullptr;
  for (LineDescriptor* d = in ? in->next : nullptr; d; d = d->next) {
    if (!d->hasdisplay) continue;
    std::string text = d->displaytext;
    if (text.find(m) == std::string::npos) continue;
    removeblanks(text);
    const std::size_t at = text.find(m);
    const bool withterm = charat(text, static_cast<int>(at) + 3) != rightsign();
    if (withterm && !handled) {
      if (variable == ' ' && !(d->justification == assumptionjustification)) {
        if (constant == ' ') constant = singleconstant(f);
        if (constant == ' ') constant = askconstant(f, d);
        variable = quantifiervariable(text, static_cast<int>(at) + 1);
        if (constant != ' ' && variable != ' ') replaceletter(variable, constant, f);
      } else {
        if (variable == ' ') variable = singlefreevariable(f);
        if (variable != ' ') {
          const MessageArea kept = msg;
          const char c = newconstant();
          msg = kept;
          if (c != ' ') replaceletter(c, variable, f);
        }
      }
      handled = true;
    }
    text = replaceall(text, m, f);
    d->sentence = storedform(text);
    setdisplaytext(d, spacedform(d->sentence));
    redrawifvisible(d);
  }
}
