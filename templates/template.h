// Module Template: goal analysis. A rule name typed after a slash on the goal
// line or on a template line (the template region, below the input line)
// produces the premises, assumptions and subderivations the rule needs as
// lettered template lines above it, with metavariables for what the rule
// leaves open. Typed formulas replace metavariables on every line that shows
// them; complete template lines are joined to the proof as numbered lines
// after exactly the checks of a typed line, or matched with an earlier line.
//
// Template letters, metavariable display names and the last new constant
// are per-problem counters of the proof state (proof.lasttemplateletter,
// proof.lastmetaname, proof.lastconstant).
#pragma once

#include <cstdint>
#include <string>

#include "core/bstr.h"
#include "core/state.h"

// What each metavariable P, Q, R of a rule form stands for during one
// analysis.
struct TemplateBindings {
  SentenceStr metaformula[3];          // P, Q, R: the formula, empty while open
  char metaname[3] = {' ', ' ', ' '};  // display name of an open metavariable
  char instanceconstant = ' ';         // the constant of a quantifier rule's instance
  char instancevariable = ' ';         // the variable of its quantifier ("x" when blank)
};

// The work record of one template request, rebuilt for every variant tried.
struct Analysis {
  SentenceStr premiseform;             // the premise parts, one after another
  SentenceStr conclusionform;          // the first whole sentence of the conclusion form
  TemplateBindings templatebindings;
  SentenceStr premisesentence[6];      // [1..5]: what a cited line (or the quantifier step) supplies
  std::int16_t premisesource[6] = {};  // [1..5]: the cited number or letter code supplying it
  SentenceStr newsentence;             // the sentence the analysed line keeps, when set
};

// One metavariable replaced by a typed formula.
struct Replacement {
  Bounded<2> designation = " ";  // the display name, or the name and its term letter
  SentenceStr formula;
};

struct TemplateState {
  Replacement replacements[4];  // [1..3]
  int replacementcount = 0;
  bool templatepending = false;  // replacements or a typed number wait for carryouttemplatework
  int pauselength = 600;         // milliseconds a joined line is shown while pausing
  Analysis analysis;
};

extern TemplateState templates;

void resettemplates();

// Installs the readiness test in the editor's links (the join prompt).
void installtemplates();

// ---------------------------------------------------------------------------
// Template generation.

// A template request on currentline with input.rulename, the citations and
// the template letters cited. "DONE" on success, "ERROR" and a message on a
// refusal (the proof is then unchanged). currentline may move.
void maketemplates(LineDescriptor*& currentline);

// The pre-check of a request on a line that already carries a justification:
// asks before the justification is replaced. proceed false or "ERROR" ends
// the request.
void changejustification(LineDescriptor* l, int r, bool& proceed);
// Offers to delete each line or subderivation l's justification cites.
void offerdeletions(LineDescriptor* l);

// The next template letter of this problem, or '\0' when all 26 are used.
char nexttemplateletter();

// ---------------------------------------------------------------------------
// Metavariables and bindings.

// A rule form as a template text: P, Q and R (with a following term letter)
// between the metavariable signs, quantifiers bracketed, outer brackets
// dropped.
std::string metaform(const std::string& form);
// The metaform with bound metavariables written as their formulas and open
// ones with their display names (handed out as needed). False when no
// display name is left; the text is then incomplete.
bool makebindings(const std::string& metaform, TemplateBindings& b, std::string& sentence);

// After an edit of template line l: the replacements typed over its
// metavariables and whether a number was typed in its number column.
void examinetemplateline(LineDescriptor* l);
// Compares template text t with edited text e; records the replacements.
void findmismatches(const std::string& t, const std::string& e, bool& ok);
// Whether f will do as the formula replacing one metavariable; the message
// of the refusal otherwise. openformula: the metavariable carries a variable as its
// term (the body of a quantified formula), so f may hold a free variable.
bool checkreplacement(const std::string& f, std::string& message, bool openformula = false);
// Replaces the metavariable named n by formula f on every template line
// that shows it; l is the line it was typed on.
void replacemetabariable(char n, const std::string& f, LineDescriptor* l);

// Whether the scanning routines may be run on s: s is a sentence (each
// metavariable standing for a sentence letter with its term). message
// receives the syntax checker's refusal otherwise.
bool scannable(const std::string& s, std::string& message);
// Every quantifier sign of s is followed by a variable (so that quantifier
// prefixes can be read).
bool quantifiersok(const std::string& s);

// The sentence in the stored form: blanks removed, outer brackets exactly
// round a binary main connective. The message area is left as it was.
std::string storedform(const std::string& s);

// ---------------------------------------------------------------------------
// Joining and matching.

// The main cycle's step in the template region, after the tokenizer.
void templateregion(LineDescriptor*& currentline);
// The work left after an edit of template line currentline.
void carryouttemplatework(LineDescriptor*& currentline);
bool readytojoin(LineDescriptor* l, int templaterefcount);
// Checks l as the next numbered line, with the justification in text (after
// its slash) or l's own. On a refusal the input pieces are put back.
bool checktemplateline(LineDescriptor* l, const std::string& text);
// Makes l the next numbered line; with autojoining the ready lines below
// follow.
void jointemplate(LineDescriptor* l, const std::string& text);
// Drops template line currentline in favour of the earlier line n.
void matchtemplate(LineDescriptor*& currentline, int n);

// ---------------------------------------------------------------------------
// Constants and variables for quantifier templates.

bool occursinproof(char c);
char firstusedconstant();
char newconstant();      // advances proof.lastconstant; blank and "ERROR" when none is left
char peeknewconstant();  // the same without advancing
void constantofsentence(const std::string& s, char& constant, bool& ok);
void freshvariable(const std::string& s, char& variable, bool& ok);
void replaceletter(char replacement, char old, std::string& text);
// The first constant of f when it is the only one; blank otherwise.
char singleconstant(const std::string& f);
// The first free variable of f when it is the only one; blank otherwise.
char singlefreevariable(const std::string& f);
