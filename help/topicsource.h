// The help topics' source files, help/topics/NNN.txt (001 .. 129): reading
// them, checking them and turning them into the topics of the help image.
// The build step runs this through its generator; the tests run it over the
// real files.
//
// A file: line 1 the title, lines 2 onward the body, UTF-8, LF line ends,
// a final line feed. Every body character has a code page 437 code (∀ and ∃
// stand for 227 and 228, the default universal and existential signs); no
// tabs and no trailing blanks; at most 50 columns a line as shown. [[Title]]
// shows Title and leads to it; [[text|Title]] shows text and leads to Title.
#pragma once

#include <string>
#include <vector>

#include "kit/helpimage.h"

constexpr int helptopiccount = 129;
constexpr int helpbodywidth = 50;

// The titles in topic order, code page 437.
extern const char* const helptitles[helptopiccount];

// The code page 437 code of a character of a topic source, or -1 when it has
// none (∀ 227, ∃ 228; the glyphs of line feed and carriage return, and π and
// Σ, which the screen shows as ∀ and ∃, are refused).
int topiccharcode(char32_t cp);

// One file's text as topic `number` (1-based); each fault is added to
// errors as "NNN.txt:LINE: what is wrong".
void readtopicsource(int number, const std::string& text, kit::HelpTopic& topic,
                     std::vector<std::string>& errors);

// Every file of the directory, in topic order. True when there is no fault;
// a missing file, a file beyond 129 and every fault of readtopicsource are
// errors.
bool readtopicsources(const std::string& directory, std::vector<kit::HelpTopic>& topics,
                      std::vector<std::string>& errors);
