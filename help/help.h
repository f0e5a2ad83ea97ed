// The help module: opens the built-in help text at start-up, finds the topic
// for a request and shows it in the kit's help viewer. Requests come from F1
// in the editor (with the rule name), the commands HELP and RULES, words
// beginning with "?" (the rule forms of a sign), and F1 on a menu item.
// After a refused input, help explains the error: the topic is chosen from
// the rule name and the message.
#pragma once

#include <string>

// The help keys line, shown on the second message row while help is up.
extern const char* const helpkeys;

// Opens the built-in help image; the kit's result code (0 opened, 2 no
// image, 100 truncated, 106 damaged, 203 no memory). For the tests, the
// variable KELVOR_TEST_HELPIMAGE damages the image first: "missing" (no
// image), "truncate:N" (the first N bytes only), "flip:N" (byte N, from 0,
// inverted).
int openhelp();
void closehelp();
// The start-up text for a result code of openhelp.
std::string helpopenmessage(int code);

// The help command for a word: a "?" word searches the topic of a sign or
// name, RUL shows Rules, COM Commands; any other word explains the pending
// error, or shows the index when there is none.
void helpcommand(const std::string& word);

// The sign search for a word (a "?" word from the input line or the Rules
// menu, or a rule name): true when a topic was shown; otherwise message and
// "ERROR" say there is none.
bool signsearch(const std::string& word);

// Context help for the refused input's rule name and message: true when a
// topic was shown.
bool contexthelp(const std::string& word, const std::string& message);

// The topic for F1 on a menu item: the first title that begins with it, or
// Commands.
void menuitemhelp(const std::string& title);

// Title comparisons. A title begins with a text when, the text trimmed of
// blanks and both in capitals, the title starts with it; a title equals a
// text when both, trimmed of blanks, are the same, case counted (vE and VE
// are different topics).
bool titlebegins(const std::string& title, const std::string& text);
bool titleequals(const std::string& title, const std::string& text);

// The glyph the topic titles use for a sign: the conditional class gives the
// two characters 196 16, the biconditional 240, conjunction "&", disjunction
// "v", negation 170, existential "]", universal "V", identity "="; anything
// else a blank.
std::string helpglyph(char c);
