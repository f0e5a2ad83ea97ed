// Sentence utilities (module Utils): the character classes of the logical
// signs, the conversions between internal characters and screen signs, the
// string-scanning routines that find the structure of a sentence (there is no
// parse tree), and the display forms of a sentence.
//
// Positions are 1-based; a position outside a string reads as '\0', which
// belongs to no class.
#pragma once

#include <cstddef>
#include <string>

#include "config/settings.h"
#include "core/bstr.h"
#include "core/state.h"

// ---------------------------------------------------------------------------
// Character classes, built from the configured signs.

struct SignClasses {
  bool negation[256] = {};
  bool conjunction[256] = {};
  bool disjunction[256] = {};
  bool conditional[256] = {};
  bool biconditional[256] = {};
  bool identity[256] = {};
  bool existential[256] = {};
  bool universal[256] = {};
  bool quantifier[256] = {};   // existential and universal
  bool binary[256] = {};       // conjunction, disjunction, conditional, biconditional
  bool logicalsign[256] = {};  // binary, negation, quantifier, identity
  bool variable[256] = {};     // w x y z
  bool constant[256] = {};     // a .. u
  // The ten screen signs [1..10]: negation, conjunction, disjunction,
  // conditional, biconditional, "(", ")", universal, existential, identity.
  char displaysigns[11] = {};
};

extern SignClasses classes;

// Rebuilds the classes and displaysigns from the current settings.
void buildclasses();
// Back to the classes of the built-in default signs.
void resetclasses();

// Class tests (any char; '\0' is in no class).
bool isnegation(char c);
bool isconjunction(char c);
bool isdisjunction(char c);
bool isconditional(char c);
bool isbiconditional(char c);
bool isidentity(char c);
bool isexistential(char c);
bool isuniversal(char c);
bool isquantifier(char c);
bool isbinary(char c);       // a binary connective
bool islogicalsign(char c);
bool isvariable(char c);     // w x y z
bool isconstant(char c);     // a .. u
bool iscapital(char c);      // A .. Z
bool islowercase(char c);    // a .. z
// "(", "[" or leftmetasign; ")", "]" or rightmetasign.
bool isopeningbracket(char c);
bool isclosingbracket(char c);

// ---------------------------------------------------------------------------
// Sign conversions.

// The screen sign of c's class; a blank when c is no logical sign.
char todisplaysign(char c);
// The internal character of c's class ('>' '<' '&' 'v' '-' ']' 'V' '='); a blank otherwise.
char tointernalsign(char c);
// 1 negation .. 7 universal, 10 identity, 8 opening bracket, 9 closing bracket, 0 otherwise.
int connectivecode(char c);
// In place: logical signs to screen signs, brackets added to bare quantifiers.
void todisplayform(std::string& s);
// In place: quantifier brackets stripped, logical signs to internal characters.
void tointernalform(std::string& s);

// ---------------------------------------------------------------------------
// Scanning primitives.

// The first n characters (empty when n <= 0, s when n >= length).
std::string leftpart(const std::string& s, int n);
// The last n characters (empty when n <= 0, s when n >= length).
std::string rightpart(const std::string& s, int n);
// Advances p past the current position and over blanks; the character there or a blank.
char nextnonblank(const std::string& s, int& p);
// Deletes every blank.
void removeblanks(std::string& s);

// ---------------------------------------------------------------------------
// Brackets.

// Position of the bracket closing the opening bracket at a, or 0.
int matchingbracket(const std::string& s, int a);
// Deletes an outer pair of brackets that encloses the whole of s.
void stripouterbrackets(std::string& s);
// Outer brackets exactly when the main connective is binary; reports
// malformed sentences through the global message area.
void normaliseouterbrackets(std::string& s);

// ---------------------------------------------------------------------------
// Quantifier prefixes.

// Whether position p lies in a quantifier prefix (with or without brackets,
// possibly behind negation signs).
bool isquantifierat(const std::string& s, int p);
// Reads the quantifier prefix containing p: its sign q and variable v; p ends
// on the first character after the prefix. An inconsistency goes to the
// diagnostic sink unless report is false (for a caller that reads a prefix
// off a sentence that need not begin with one).
void readpastquantifier(const std::string& s, int& p, char& q, char& v, bool report = true);
// Whether the quantifier sign at a stands without its brackets.
bool lacksquantifierparens(const std::string& s, int a);
// Removes the brackets around every quantifier, then normalises the outer ones.
void stripquantifierparens(std::string& s);

// ---------------------------------------------------------------------------
// Components.

// Last position of the well-formed part that begins at start; length + 1 when
// it runs to the end of s.
int componentend(const std::string& s, int start);
// The main connective mc (screen sign, blank for an atomic sentence) and the
// components; failures set message and status ("ERROR").
void mainconnective(const std::string& s, char& mc, std::string& first, std::string& second,
                    MessageStr& message, MessageStr& status);
// The same, reporting through the global message area.
void mainconnective(const std::string& s, char& mc, std::string& first, std::string& second);

// ---------------------------------------------------------------------------
// Display forms.

// Blanks removed, binary connectives and identity spaced, signs converted,
// outer brackets stripped: "(P&Q)" is drawn as "P & Q".
std::string spacedform(const std::string& s);
// Like spacedform, and bare quantifiers get their brackets.
std::string displayform(const std::string& s);
// Stores t (at most 80 characters) as d's display text; nothing when d is absent.
void setdisplaytext(LineDescriptor* d, const std::string& t);
// d's display text, or, when that was cut to the 80 characters a line keeps,
// the whole display form of the sentence it begins: the blanks around the
// connectives can make the display form of a sentence of 80 much longer.
std::string wholedisplaytext(const LineDescriptor* d);
// A character of a command word as the command table spells it: letters in
// capitals, and the universal and disjunction signs, which the editor puts in
// place of a typed V or v, as the letter V (so SAVE and JVA are commands in
// either case).
char commandletter(char c);

// The display form of a bounded string in place (the result is cut to the
// bound).
template <std::size_t N>
void todisplayform(Bounded<N>& s) {
  std::string t = s;
  todisplayform(t);
  s = t;
}
