// Saved proof pages read back: the pages that SAVE appends to a save file
// (and PRINT writes to a file), laid out as commands/proofpage.h describes,
// are taken apart into the derivation they show. Print signs are read back
// into the signs a student types, with the print signs of the settings in
// force (those of "kconfig.kel" when it was read).
#pragma once

#include <string>
#include <vector>

// One numbered line of a page.
struct SavedLine {
  int fileline = 0;           // its line in the file, from 1
  int number = 0;             // the number in its number column
  int bars = 0;               // its scope bars
  std::string sentence;       // screen form, blanks removed
  std::string justification;  // citations and rule name in screen signs, or "Assumption"
  bool assumption() const;
};

struct SavedPage {
  int fileline = 0;  // its production line
  std::string title;
  bool hasgoal = false;  // an unfinished page, ending with its goal line
  std::string goal;      // screen form, blanks removed
  std::vector<SavedLine> lines;  // the derivation; the input line and template lines left out
  int unreadable = 0;    // the first line of the file in this page that is no page line
  bool truncated = false;  // the file ends inside the page
};

// Every page of a save file, in order. Text that is no page line is noted in
// the page it stands in. Text before the first page (a save file may be an
// older file that SAVE appended to) belongs to no page: leading, when given,
// is set to its first line (0 when there is none).
std::vector<SavedPage> readsavedpages(const std::string& bytes, int* leading = nullptr);

// The production line "Produced by KELVOR3 at HH:MM on MM/DD/YY".
bool isproductionline(const std::string& line);

// Printed text read back: print signs become the screen signs of their
// classes (an identity and a biconditional printed alike are told apart by
// the terms on each side), blanks are removed.
std::string typedsentence(const std::string& printed);
// A printed justification read back: the rule name becomes the rule's own
// name, the hyphens of ranges and the signs of the name their screen signs.
std::string typedjustification(const std::string& printed);
