// Deleting, inserting and discharging lines, and the renumbering that a
// deletion above the input line needs.
#include "commands/deleteinsert.h"

#include <cstdint>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/tokenizer.h"
#include "kit/crt.h"
#include "screen/display.h"
#include "screen/screener.h"
#include "templates/template.h"

namespace {

// Lines that carry no sentence of their own: the input line and other fresh
// lines, bar lines and spacer lines.
bool skipped(const LineDescriptor* d) {
  return d->kind == LineKind::input || d->kind == LineKind::bar || d->kind == LineKind::spacer;
}

// A line that carries a number: an entered line, or a goal line that was
// joined and numbered (and has been followed by a fresh goal line since).
bool isnumbered(const LineDescriptor* d) {
  return d->kind == LineKind::numbered ||
         (d->kind == LineKind::goal && d->linenumber > 0 && d != proof.goalline);
}

bool isprimary(const LineDescriptor* d) {
  return d && d->kind == LineKind::numbered && d->justification == assumptionjustification && d->scope == outerscope;
}

bool below(const LineDescriptor* a, const LineDescriptor* b) { return a->screenrow > b->screenrow; }

void setcolumn(LineDescriptor* d) {
  d->column = static_cast<std::uint8_t>(4 * (d->scope.length() / 2) + 6);
}

std::string numbertext(int n) { return std::to_string(n); }

// "7" gives "07", "a" gives "0a", a two-character label stays.
std::string twodigit(const std::string& label) {
  return label.size() >= 2 ? label.substr(0, 2) : "0" + label;
}

// Whether one of the aligned two-character groups of scope is g.
bool containsgroup(const std::string& scope, const std::string& g) {
  for (std::size_t p = 0; p + 2 <= scope.size(); p += 2)
    if (scope.compare(p, 2, g) == 0) return true;
  return false;
}

std::string replacegroups(const std::string& scope, const std::string& from, const std::string& to) {
  std::string result = scope;
  for (std::size_t p = 0; p + 2 <= result.size(); p += 2)
    if (result.compare(p, 2, from) == 0) result.replace(p, 2, to);
  return result;
}

bool isdigit(char c) { return c >= '0' && c <= '9'; }
bool isletter(char c) { return c >= 'a' && c <= 'z'; }

// The citation part of a justification cut into pieces: each citation (a
// run of digits or one letter) and the separators between them as they are.
struct CitationPiece {
  std::string text;
  bool citation = false;
};

std::vector<CitationPiece> citationpieces(const std::string& numbers) {
  std::vector<CitationPiece> pieces;
  std::size_t i = 0;
  while (i < numbers.size()) {
    CitationPiece piece;
    if (isdigit(numbers[i])) {
      while (i < numbers.size() && isdigit(numbers[i])) piece.text += numbers[i++];
      piece.citation = true;
    } else if (isletter(numbers[i])) {
      piece.text = numbers[i++];
      piece.citation = true;
    } else {
      piece.text = numbers[i++];
    }
    pieces.push_back(piece);
  }
  return pieces;
}

// A citation piece names the label: the same number, or the same letter.
bool samecitation(const std::string& piece, const std::string& label) {
  if (piece.empty() || label.empty()) return false;
  if (isdigit(piece[0]) && isdigit(label[0])) {
    std::size_t a = piece.find_first_not_of('0');
    std::size_t b = label.find_first_not_of('0');
    std::string pa = a == std::string::npos ? "0" : piece.substr(a);
    std::string pb = b == std::string::npos ? "0" : label.substr(b);
    return pa == pb;
  }
  return piece == label;
}

// y's justification cites the line labelled label as a whole citation.
bool cites(const LineDescriptor* y, const std::string& label) {
  if (label.empty() || label == " ") return false;
  std::string numbers;
  WordStr name;
  splitjustification(y->justification, numbers, name);
  for (const CitationPiece& piece : citationpieces(numbers))
    if (piece.citation && samecitation(piece.text, label)) return true;
  return false;
}

// The value a label stands for in `cited`: a letter's code, else its number;
// fallback when the label is no number.
int labelvalue(const std::string& label, int fallback) {
  if (!label.empty() && isletter(label[0])) return static_cast<unsigned char>(label[0]);
  if (label.empty()) return fallback;
  int value = 0;
  for (char c : label) {
    if (!isdigit(c)) return fallback;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool visible(const LineDescriptor* d) { return d->screenrow >= 1 && d->screenrow <= proofrows; }

// Some line stands on the first row of the proof window.
bool viewintact() {
  for (const LineDescriptor* d = firstdescriptor(); d; d = d->next)
    if (d->screenrow == 1) return true;
  return false;
}

// The line is on screen: the goal line on the last row, any other above it.
bool inview(const LineDescriptor* d) {
  return d->screenrow >= 1 &&
         (d->screenrow < proofrows || (d == proof.goalline && d->screenrow == proofrows));
}

// Walking down the list from a reaches b (a itself included) before the
// goal line, or b is the goal line.
bool reaches(const LineDescriptor* a, const LineDescriptor* b) {
  if (!b) return false;
  for (const LineDescriptor* d = a; d; d = d->next) {
    if (d == b) return true;
    if (d == proof.goalline) return false;
  }
  return false;
}

// The label as the confirmation shows it: a letter between double quotes.
std::string shownlabel(const LineDescriptor* d) {
  const std::string& label = d->label;
  if (!label.empty() && isletter(label[0])) return "\"" + label + "\"";
  return label;
}

// The input pieces emptied, as a refused or cancelled deletion leaves them.
void clearinputpieces() {
  input.inputline.clear();
  input.sentencepart.clear();
  input.rulename.clear();
  for (auto& c : input.citations) c = 0;
  input.citationcount = 0;
  for (auto& t : input.templaterefs) t = ' ';
  input.templaterefcount = 0;
  input.rulenumber = 0;
}

// A justification given up: the text, and the rule and citations it held.
void clearjustification(LineDescriptor* d) {
  d->justification.clear();
  d->rule = 0;
  for (auto& c : d->cited) c = 0;
}

// The lowest line that depends on x: the lines of the subderivation x opens,
// the lines citing x, the later lines of x's own subderivation when that is
// not the outermost level, and the template lines of a template
// subderivation opened within the range (requested last line l).
LineDescriptor* lowestdependent(LineDescriptor* x, const LineDescriptor* l) {
  if (x->label.empty()) x->label = numbertext(x->linenumber);
  const std::string g = twodigit(x->label);
  const std::string q = x->scope;
  std::string o = containsgroup(q, g) ? g : std::string();
  LineDescriptor* r = x;
  for (LineDescriptor* y = x->next; y && y != proof.goalline; y = y->next) {
    if (skipped(y) || !below(y, r)) continue;
    if (isnumbered(y)) {
      if (containsgroup(y->scope, g) || cites(y, x->label) || (q != outerscope && y->scope == q)) r = y;
    } else if (y->kind == LineKind::templated) {
      if (!o.empty() && containsgroup(y->scope, o)) {
        r = y;
      } else if (!below(y, l)) {
        o = twodigit(y->label);
        if (containsgroup(y->scope, o))
          r = y;
        else
          o.clear();
      }
    }
  }
  return r;
}

// Asks whether the dependents down to t go as well. True for "y" or "Y",
// false for Escape; other keys are echoed and the question asked again.
bool confirmdeletion(const LineDescriptor* s, const LineDescriptor* last, const LineDescriptor* t) {
  const std::string line1 = "Sentences down to line " + shownlabel(t) + " depend on ones from " +
                            shownlabel(s) + " through " + shownlabel(last) + ".";
  const std::string line2 = "Press \"y\" to delete the lines from " + shownlabel(s) + " through " +
                            shownlabel(t) + ", or ESCape to cancel: ";
  bool yes = false;
  for (;;) {
    selectmessagewindow();
    kit::textcolor(settings.messbackgroundcolor);
    kit::gotoxy(1, 1);
    kit::write(line1);
    kit::clreol();
    kit::gotoxy(1, 2);
    kit::write(line2);
    kit::clreol();
    int key = kit::readkey();
    if (key == 0) {
      kit::readkey();
      continue;
    }
    if (key >= 32) kit::write(static_cast<char>(key));
    if (key == 27) break;
    if (key == 'y' || key == 'Y') {
      yes = true;
      break;
    }
  }
  clearmessages();
  showprompt();
  selectproofwindow();
  return yes;
}

// Lines from n down that cite a removed line lose their justification.
void dropcitations(const std::vector<LineDescriptor*>& removed, LineDescriptor* n) {
  for (LineDescriptor* y = n; y; y = y->next) {
    if (skipped(y)) continue;
    for (const LineDescriptor* d : removed) {
      if (cites(y, d->label)) {
        clearjustification(y);
        break;
      }
    }
  }
}

// The primary assumptions that remain above a removed range s..e keep their
// bar line: the removed one linked back between p and n, or a new one. The
// bar line is returned, to stand for p from here on.
LineDescriptor* keepmainbar(LineDescriptor* s, LineDescriptor* e, LineDescriptor* p,
                            LineDescriptor* n) {
  LineDescriptor* w = s;
  while (w != e && isprimary(w)) w = w->next;
  LineDescriptor* bar = nullptr;
  if (w->kind == LineKind::bar) {
    bar = w;
  } else if (newdescriptor(bar)) {
    bar->kind = LineKind::bar;
    bar->column = 9;
    bar->scope = outerscope;
  }
  if (!bar) return p;
  bar->prev = p;
  bar->next = n;
  p->next = bar;
  if (n) n->prev = bar;
  bar->screenrow = static_cast<std::int16_t>(p->screenrow + 1);
  return bar;
}

// The lines after the cursor line up to the next fresh line or bar line
// stand no deeper than it and carry no justification.
void tidyafter(const LineDescriptor* c) {
  for (LineDescriptor* y = c->next; y && y->kind != LineKind::input && y->kind != LineKind::bar; y = y->next) {
    if (y->kind == LineKind::spacer) {
      y->linenumber = 0;
      y->label.clear();
    }
    if (y->scope.length() > c->scope.length()) y->scope = c->scope;
    clearjustification(y);
    setcolumn(y);
  }
}

// Renumbers the numbered lines from p (or n without p) after a deletion above
// the input line, rewriting every reference to a changed number, and makes
// the input line follow them. Returns the input line.
LineDescriptor* renumberafterdeletion(LineDescriptor* p, LineDescriptor* n) {
  int i = 1;
  LineDescriptor* q = p;
  if (!p) {
    q = n;
    if (n) n->screenrow = 1;
  } else if (p->kind == LineKind::bar || p->kind == LineKind::spacer) {
    i = previousnumber(p) + 1;
  } else {
    i = p->linenumber;
  }
  LineDescriptor* reached = q;
  auto skipbars = [&]() {
    while (q && (q->kind == LineKind::bar || q->kind == LineKind::spacer)) {
      reached = q;
      q = q->next;
    }
  };
  skipbars();
  while (q && q != proof.goalline && isnumbered(q) && i <= maxnumberedlines) {
    if (q->linenumber != i) replacereference(q, numbertext(q->linenumber), numbertext(i));
    if (proof.lines[q->linenumber] == q) proof.lines[q->linenumber] = nullptr;
    q->linenumber = static_cast<std::uint8_t>(i);
    q->label = numbertext(i);
    proof.lines[i] = q;
    ++i;
    reached = q;
    q = q->next;
    skipbars();
  }
  proof.linecount = static_cast<std::int16_t>(i);

  // The input line: the fresh line or spacer line where the numbered lines
  // end, or a new one made there.
  LineDescriptor* r = q ? q : reached;
  while (r && (r->kind == LineKind::templated || (r->kind == LineKind::goal && !isnumbered(r)))) r = r->prev;
  if (r && r->kind == LineKind::spacer && r->prev &&
      (r->prev->kind == LineKind::input || r->prev->kind == LineKind::spacer))
    r = r->prev;
  LineDescriptor* inputdesc = nullptr;
  if (r && (r->kind == LineKind::input || r->kind == LineKind::spacer)) {
    inputdesc = r;
    if (numberof(r) >= 1 && numberof(r) <= linetablesize && proof.lines[numberof(r)] == r)
      proof.lines[numberof(r)] = nullptr;
    proof.lines[proof.linecount] = r;
    r->linenumber = static_cast<std::uint8_t>(proof.linecount);
    r->label = numbertext(proof.linecount);
    r->justification.clear();
    r->scope = r->prev ? r->prev->scope : ScopeStr(outerscope);
    setcolumn(r);
    r->displaylength = 0;
    r->kind = LineKind::input;
  } else {
    LineDescriptor* t = nullptr;
    inputdesc = r;
    Makenewline(proof.linecount, inputdesc, t);
  }
  // Entries above the input line's number refer to no line.
  for (int k = proof.linecount + 1; k <= maxnumberedlines; ++k) proof.lines[k] = nullptr;
  return inputdesc;
}

}  // namespace

bool discharge() {
  LineDescriptor* d = proof.linecount >= 1 ? proof.lines[proof.linecount] : nullptr;
  if (!d || d->scope.length() <= 2) {
    seterror("No auxiliary assumptions to discharge");
    return false;
  }
  d->scope = copystr(d->scope, 1, d->scope.length() - 2);
  setcolumn(d);
  return true;
}

void replacereference(LineDescriptor* first, const std::string& oldlabel,
                      const std::string& newlabel) {
  const std::string old2 = twodigit(oldlabel);
  const std::string new2 = twodigit(newlabel);
  const int oldvalue = labelvalue(oldlabel, 122);
  const int newvalue = labelvalue(newlabel, 0);
  for (LineDescriptor* y = first; y; y = y->next) {
    std::string numbers;
    WordStr name;
    splitjustification(y->justification, numbers, name);
    std::vector<CitationPiece> pieces = citationpieces(numbers);
    bool replaced = false;
    for (CitationPiece& piece : pieces) {
      if (piece.citation && piece.text == oldlabel) {
        piece.text = newlabel;
        replaced = true;
      }
    }
    if (replaced) {
      const std::string oldtext = y->justification;
      std::string text;
      for (const CitationPiece& piece : pieces) text += piece.text;
      y->justification = text + name.str();
      for (int i = 1; i <= 5; ++i)
        if (y->cited[i] == oldvalue) y->cited[i] = static_cast<std::uint8_t>(newvalue);
      if (visible(y)) {
        // The old text is blanked first, since the new one may be shorter.
        const int x = y->column + y->displaylength;
        selectproofwindow();
        placejustification(y->screenrow, x, std::string(oldtext.size(), ' '));
        placejustification(y->screenrow, x, y->justification);
        kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
      }
    }
    if (old2 != new2) y->scope = replacegroups(y->scope, old2, new2);
  }
}

void renumberdownwards(LineDescriptor* origin, int row) {
  if (!origin) {
    diagnose("Commanda.renumberdownwards called with nil origin line");
    return;
  }
  bool templatemet = false;
  for (LineDescriptor* d = origin; d; d = d->next, ++row) {
    if (d == proof.goalline && row < proofrows) {
      d->screenrow = static_cast<std::int16_t>(proofrows);
      continue;
    }
    if (d->kind == LineKind::templated) templatemet = true;
    if (!templatemet || d->screenrow < row) d->screenrow = static_cast<std::int16_t>(row);
  }
}

void renumberupwards(LineDescriptor* origin, int row) {
  if (!origin) {
    diagnose("Commanda.renumberupwards called with nil origin line");
    return;
  }
  bool lowered = false;
  for (LineDescriptor* d = origin; d; d = d->prev, --row) {
    if (!lowered && (d->kind == LineKind::input || d->kind == LineKind::numbered)) {
      lowered = true;
      int count = 0;
      for (const LineDescriptor* e = d; e; e = e->prev) ++count;
      if (row > count) row = count;
    }
    if (d == proof.goalline && row < proofrows)
      d->screenrow = static_cast<std::int16_t>(proofrows);
    else
      d->screenrow = static_cast<std::int16_t>(row);
  }
}

void insertline(int n, LineDescriptor*& currentline) {
  if (n < 1 || n > linetablesize || !proof.lines[n]) return;
  LineDescriptor* x = nullptr;
  if (!newdescriptor(x)) return;
  LineDescriptor* q = proof.lines[n];
  LineDescriptor* p = q->prev;
  x->prev = p;
  x->next = q;
  if (p) p->next = x;
  q->prev = x;

  if (!p) {
    x->scope = outerscope;
  } else if (p->kind != LineKind::spacer && siblingscopes(p, q)) {
    x->scope = copystr(q->scope, 1, q->scope.length() - 2);
  } else {
    x->scope = q->scope.length() < p->scope.length() ? q->scope : p->scope;
  }
  setcolumn(x);

  x->screenrow = static_cast<std::int16_t>(p ? p->screenrow + 1 : 1);
  replacescreenrows(x, x->screenrow);

  // In the template region the line gets the next letter; when all 26 are
  // in use it stays a blank line without one.
  LineDescriptor* inputdesc = proof.linecount > 0 ? proof.lines[proof.linecount] : nullptr;
  const bool intemplateregion = inputdesc && inputdesc != x && below(x, inputdesc);
  const char letter = intemplateregion ? nexttemplateletter() : '\0';
  if (intemplateregion && letter != '\0') {
    x->kind = LineKind::input;
    x->label = std::string(1, letter);
    proof.lines[static_cast<unsigned char>(letter)] = x;
    currentline = x;
  } else {
    x->kind = LineKind::spacer;
    x->label = " ";
  }
  redrawandplace(topscreenline(currentline), currentline);
}

void deletelines(LineDescriptor*& currentline) {
  int a = input.citations[1] < 0 ? -input.citations[1] : input.citations[1];
  int b = input.citations[2] < 0 ? -input.citations[2] : input.citations[2];
  if (a < 1) a = 1;
  if (b < 1) b = 1;
  auto valid = [](int k) {
    return k <= linetablesize && proof.lines[k] && proof.lines[k] != proof.goalline &&
           proof.linecount >= 1;
  };
  if (!valid(a) || !valid(b)) {
    clearinputpieces();
    seterror("You need to cite two valid line numbers for DELETE to work.");
    return;
  }

  // The ends in list order, which is the order on the screen. Both must
  // stand in the proof's list above the goal line, one reachable from the
  // other; anything else (a stale entry of the line table) is refused
  // rather than run on to the end of the list.
  int first = a;
  int last = b;
  if (!reaches(proof.lines[a], proof.lines[b])) {
    first = b;
    last = a;
  }
  if (!reaches(proof.lines[first], proof.lines[last]) || !reaches(proof.lines[last], proof.goalline)) {
    clearinputpieces();
    seterror("You need to cite two valid line numbers for DELETE to work.");
    return;
  }

  // Every line from the first to the last, and every line that depends on
  // one of them, found again from each line the search adds.
  LineDescriptor* s = proof.lines[first];
  LineDescriptor* requested = proof.lines[last];
  LineDescriptor* t = requested;
  for (LineDescriptor* x = s; x && x != proof.goalline; x = x->next) {
    if (!skipped(x)) {
      LineDescriptor* r = lowestdependent(x, requested);
      if (below(r, t)) t = r;
    }
    if (x == t) break;
  }
  if (below(t, requested)) {
    if (!confirmdeletion(s, requested, t)) {
      clearinputpieces();
      return;
    }
    last = numberof(t);
  }

  LineDescriptor* e = t;
  LineDescriptor* p = s->prev;
  // An assumption goes with its bar line, also as the last line of a range:
  // the bar would stand alone, and the next line would take its scope.
  if (e->next && e->next->kind == LineKind::bar) e = e->next;
  if (p && p->kind == LineKind::spacer) {
    while (e->next && e->next->kind == LineKind::spacer && e->next != proof.goalline) e = e->next;
    if (!(p->scope == e->scope)) {
      p->scope = e->scope;
      setcolumn(p);
    }
  }
  LineDescriptor* n = e->next ? e->next : proof.goalline;
  LineDescriptor* inputdesc = proof.lines[proof.linecount];
  const bool belowinput = proof.linecount > 0 && inputdesc && below(e, inputdesc);
  const bool cursorinrange = currentline && !below(s, currentline);

  std::vector<LineDescriptor*> removed;
  for (LineDescriptor* d = s; d; d = d->next) {
    removed.push_back(d);
    if (d == e) break;
  }
  dropcitations(removed, n);
  if (p) p->next = n;
  if (n) n->prev = p;
  if (isprimary(s) && !isprimary(e) && isprimary(p) &&
      !(n && n->kind == LineKind::bar && n->scope == outerscope))
    p = keepmainbar(s, e, p, n);
  // The bar line kept from the range is in the list again.
  std::erase(removed, p);

  // The removed lines leave the line table.
  for (LineDescriptor* d : removed) {
    int k = numberof(d);
    if (k >= 1 && k <= linetablesize && proof.lines[k] == d) proof.lines[k] = nullptr;
  }

  const int inputnumber = proof.linecount;
  if (last < inputnumber) {
    currentline = renumberafterdeletion(p, n);
  } else if (inputnumber < first) {
    currentline = belowinput ? n : proof.lines[inputnumber];
  } else {
    currentline = p;
    proof.linecount = static_cast<std::int16_t>(previousnumber(p) + 1);
    LineDescriptor* track = nullptr;
    Makenewline(proof.linecount, currentline, track);
    for (int k = proof.linecount + 1; k <= maxnumberedlines; ++k) proof.lines[k] = nullptr;
  }

  // Template lines below a deleted template line keep their scopes and
  // justifications (an assumption template stays an assumption).
  const bool templatesonly = !(last < inputnumber) && inputnumber < first;
  if (currentline && !templatesonly) tidyafter(currentline);

  if (belowinput)
    renumberupwards(n, n ? n->screenrow : 0);
  else if (p)
    renumberdownwards(p, p->screenrow);
  else
    renumberdownwards(n ? n : currentline, 1);

  // When the gap left the window without a top line, or the cursor line out
  // of view (a deletion in a proof scrolled far down), the rows are fitted
  // round the cursor line again.
  if (currentline && !(viewintact() && inview(currentline))) fitrows(currentline);
  redrawandplace(topscreenline(currentline), currentline);

  // A cursor in or below the range goes to the first editable line after
  // it; the input line, once reached, is where it stays.
  LineDescriptor* inputnow = proof.linecount > 0 ? proof.lines[proof.linecount] : nullptr;
  if (cursorinrange && n) {
    LineDescriptor* c = n;
    while (c != inputnow && (skipped(c) || c->justification == assumptionjustification) && c->next)
      c = c->next;
    currentline = c;
  }
  if (currentline && inputnow && below(inputnow, currentline)) currentline = inputnow;

  // Nothing refers to the removed lines any more.
  for (LineDescriptor* d : removed) freedescriptor(d);
}
