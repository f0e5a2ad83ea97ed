// The main cycle: one input line at a time, routed to the module that deals
// with it; accepted lines are entered and drawn, and the goal is announced.
#include "maincycle.h"

#include "commands/commanda.h"
#include "config/settings.h"
#include "config/startup.h"
#include "core/justify.h"
#include "core/slash.h"
#include "core/state.h"
#include "core/syntax.h"
#include "core/tokenizer.h"
#include "kit/crt.h"
#include "reset.h"
#include "screen/display.h"
#include "screen/editor.h"
#include "screen/kmenu.h"
#include "screen/screener.h"
#include "templates/template.h"

namespace {

// The menu hot keys that the key after a finished proof may be: Alt+E, Alt+R,
// Alt+O, Alt+P, Alt+F, Alt+H, Alt+L and F10 (F9 stands in for F10 where
// terminals keep F10 for themselves). Only extended keys are hot keys: a
// plain character with the same code (D, C, !, Ctrl+R) is any other key.
bool ismenuhotkey(int scan) {
  switch (scan) {
    case 18: case 19: case 24: case 25: case 33: case 35: case 38: case 68: case 67:
      return true;
    default:
      return false;
  }
}

void restoreproofwindow() {
  selectproofwindow();
  kit::gotoxy(proof.cursorcolumn, proof.cursorrow);
}

// The goal has been derived: a fresh goal line when the old one was used up
// as a numbered line, the fanfare, and the announcement.
void announcegoal() {
  proof.currentline = proof.lines[proof.linecount];
  LineDescriptor* old = proof.goalline;
  if (old && old->next) {
    drawgoalline(proof.goal);
    LineDescriptor* before = old->prev;
    if (before && before->screenrow < proofrows) old->screenrow = static_cast<std::int16_t>(before->screenrow + 1);
    if (old->next) old->next->screenrow = static_cast<std::int16_t>(old->screenrow + 1);
    LineDescriptor* after = proof.currentline;
    LineDescriptor* tracked = nullptr;
    int number = proof.currentline ? proof.currentline->linenumber + 1 : proof.linecount + 1;
    // The fresh goal line is made like an input line, then given the goal's
    // contents; the line table keeps the input line where it was.
    LineDescriptor* keep = number <= linetablesize ? proof.lines[number] : nullptr;
    Makenewline(number, after, tracked);
    if (number <= linetablesize) proof.lines[number] = keep;
    if (after && after != proof.currentline) {
      // The old goal line's record, in the new descriptor's place in the list.
      LineDescriptor goal = *old;
      goal.next = after->next;
      goal.prev = after->prev;
      goal.kind = LineKind::goal;
      goal.label = "??";
      goal.linenumber = 0;
      goal.column = 10;
      goal.screenrow = static_cast<std::int16_t>(proofrows);
      *after = goal;
      proof.goalline = after;
      drawline(after);
    }
    proof.currentline = proof.lines[proof.linecount];
  }
  if (settings.sounding) {
    tone(131, 3);
    tone(262, 1);
    tone(523, 1);
    tone(1047, 3);
  }
  if (proof.currentline) {
    proof.cursorcolumn = proof.currentline->column;
    proof.cursorrow = static_cast<std::uint8_t>(proof.currentline->screenrow);
  }
  selectmessagewindow();
  kit::gotoxy(1, 2);
  kit::textcolor(15);
  kit::write("Quod Erat Demonstrandum!   Press any key...");
  kit::clreol();
  proof.goalannounced = true;
  restoreproofwindow();
}

// The line table numbers at most 96 lines (the entries above belong to the
// template letters), and a scope path holds at most 19 subderivations. A
// line that would pass either limit is refused rather than corrupt the proof.
void checklimits() {
  if (proof.linecount >= maxnumberedlines) {
    seterror("This proof has no room for more lines; it can have at most 95.");
    return;
  }
  if (input.rulenumber == 2 && proof.linecount > 1) {
    LineDescriptor* d = proof.lines[proof.linecount];
    if (d && d->scope.length() + 2 > static_cast<int>(ScopeStr::capacity))
      seterror("Subderivations can be nested at most 19 deep.");
  }
}

// A proof line or the goal: syntax, justification and rule checks, then the
// line is entered, drawn and followed by a new input line.
void processproofline() {
  if (!input.sentencepart.empty()) {
    checksyntax(input.sentencepart, msg.statusword, msg.message);
    if (proof.linecount == 0 && !failed()) {
      selectproofwindow();
      kit::clrscr();
    }
  }
  if (!failed() && proof.linecount != 0)
    checkjustification(msg.message, msg.statusword, input.dischargemode, input.rulename,
                       input.sentencepart, input.rulenumber);
  if (!failed() && proof.linecount != 0 && input.rulenumber >= 3) checkrule();
  if (!failed()) checklimits();
  if (failed()) return;

  enteranddraw();
  if (failed()) return;
  goaltest();
}

}  // namespace

void enteranddraw() {
  int first = proof.linecount;
  enterline(proofrows);
  if (failed()) return;
  // An entered numbered line is acknowledged with a short tone.
  if (first > 0 && proof.lines[first] && settings.sounding) kit::tone(2000, 40);
  LineDescriptor* last = nullptr;
  drawlines(proof.goal, first, first, first + 1, last);
  if (first > 0 && last) proof.currentline = last;
  proof.linecount = static_cast<std::int16_t>(proof.linecount + 1);
  LineDescriptor* after = proof.linecount > 1 ? proof.currentline : nullptr;
  LineDescriptor* pushed = nullptr;
  Makenewline(proof.linecount, after, pushed);
  if (failed()) return;
  proof.currentline = after;
  if (pushed) redrawfrom(after, pushed);
}

void goaltest() {
  if (proof.linecount <= 1) return;
  LineDescriptor* e = proof.lines[proof.linecount - 1];
  if (!e || !(e->sentence == proof.goal) || !(e->scope == outerscope)) return;
  if (e->justification == assumptionjustification) {
    seterror("You cannot enter a PRIMARY assumption identical to the goal sentence!");
    unenterprimary(e);
    proof.currentline = proof.lines[proof.linecount];
    if (proof.currentline) {
      proof.cursorrow = static_cast<std::uint8_t>(proof.currentline->screenrow);
      proof.cursorcolumn = proof.currentline->column;
    }
    redrawandplace(proof.lines[1], proof.currentline);
    return;
  }
  announcegoal();
}

void getinput() {
  computeflags();
  // The key after the announcement of a finished proof goes to the menus;
  // once it has been read (Esc: editing goes on) the proof is edited as any
  // other, also when it still ends in the goal, until the goal is announced
  // again.
  bool complete = proofcomplete() && proof.goalannounced;
  if (failed()) {
    // Only reached when there is no line to hand the refused input back to.
    if (settings.sounding) tone(37, 10);
    selectmessagewindow();
    kit::gotoxy(1, 1);
    kit::textcolor(settings.notokmessagecolor);
    kit::write(msg.message);
    kit::clreol();
    kit::gotoxy(1, 2);
    kit::write("You must first get a Problem up on the screen.  Press any key to continue...");
    kit::clreol();
    kit::waitforkey();
    restoreproofwindow();
    input.lastcommand = input.rulename;
  }
  if (proof.noproblem) {
    restoreproofwindow();
    kit::textcolor(settings.okmessagecolor);
    if (input.lastcommand == "NEW") {
      selectproofwindow();
      kit::gotoxy(1, proofrows);
      kit::textcolor(settings.linecolor);
      kit::write("??");
      proof.cursorcolumn = 10;
      proof.cursorrow = static_cast<std::uint8_t>(proofrows);
      kit::gotoxy(10, proofrows);
      LineDescriptor* none = nullptr;
      msg.statusword.clear();
      editline(none);
      clearmessages();
      if (!input.inputline.empty() && msg.statusword.empty()) return;
    }
    menuloop(32);
    if (!(msg.statusword == statusescaped)) return;
    msg.statusword.clear();
  }
  if (complete) {
    int key = kit::readkey();
    const bool extended = key == 0;
    if (extended) key = kit::readkey();
    proof.goalannounced = false;
    if (extended || key != 27) {
      // A hot key opens its own pull-down, any other key Get next; Esc in
      // the menus continues as Esc here does.
      int menukey = 153;
      if (extended && ismenuhotkey(key)) menukey = key == 67 ? 68 : key;
      menuloop(menukey);
      if (!(msg.statusword == statusescaped)) return;
      msg.statusword.clear();
    }
  }
  // Escape from a finished proof continues where the cursor stands: on a
  // template line or the goal line (where LINES leaves it) that line is
  // edited as such, not taken for the input line.
  if (proof.intemplate) {
    setcurrentline(proof.currentline);
    edittemplateline(proof.currentline);
    return;
  }
  setcursor(proof.currentline);
  kit::textcolor(settings.messbackgroundcolor);
  editline(proof.currentline);
}

void processinput() {
  computeflags();
  // An edit of a template line: formulas typed over its metavariables and a
  // number typed in its number column.
  if (proof.intemplate && !failed()) examinetemplateline(proof.currentline);
  if (!failed()) splitinput();
  if (failed() || input.inputline.empty()) return;

  if (iscommand(input.inputline) && !(msg.statusword == statusslashfound)) {
    // A command typed over a template line or the goal line leaves that
    // line's own text to be shown again once the command is done.
    LineDescriptor* typedon = proof.intemplate ? proof.currentline : nullptr;
    docommand();
    computeflags();
    if (!failed()) {
      input.lastcommand = input.rulename;
      if (typedon && typedon == proof.currentline && !(input.rulename == "STO")) drawline(typedon);
    } else {
      // A refused command is not offered again: its text leaves the line too.
      editor.editcopy.clear();
      if (proof.currentline && !proof.intemplate) {
        selectproofwindow();
        kit::gotoxy(proof.currentline->column, proof.currentline->screenrow);
        cleartoend();
      }
    }
    return;
  }
  if (proof.intemplate) {
    templateregion(proof.currentline);
    goaltest();
    return;
  }
  processproofline();
}

void obtaininput() {
  if (!failed() || !proof.currentline) {
    getinput();
  } else if (!proof.intemplate) {
    reeditline(proof.currentline);
  } else {
    edittemplateline(proof.currentline);
  }
}

int maincycle() {
  installhooks();
  startup();
  // The menus take the colours of the display start-up found.
  initmenus();
  clearproofarea();
  restoreproofwindow();
  do {
    obtaininput();
    processinput();
    // Only the command STOP ends the cycle: a proof line whose rule name
    // happens to read "sto" is refused like any other.
  } while (!(input.lastcommand == "STO"));
  selectproofwindow();
  kit::clrscr();
  kit::setcursor(kit::CursorShape::normal);
  return 0;
}
