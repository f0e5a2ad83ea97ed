// Helpers of the screen tests: a fresh program on the headless kit, a proof
// built line by line the way the main cycle builds it, and the proof window
// read back cell by cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/problems.h"
#include "config/settings.h"
#include "maincycle.h"
#include "reset.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "kit/run.h"
#include "screen/display.h"
#include "screen/editor.h"
#include "screen/screener.h"

namespace screentest {

constexpr char bar = '\xB3';     // the vertical scope bar
constexpr char tee = '\xC3';     // where a bar line joins its scope bar
constexpr char dash = '\xC4';    // the run of a bar line

// Every record back to its start-up state, the kit on the headless backend
// with the keys given, a framed 80 x 25 screen.
inline void freshprogram(const std::string& keys = "", kit::Adapter adapter = kit::Adapter::vga) {
  kit::startheadlessfortest(keys, adapter);
  resetall();
  setwindows(true);
  clearproofarea();
}

// Enters one line as the main cycle does after every check passed: the
// goal while linecount is 0, then proof lines (rule 1 P, 2 A, else a rule
// with its citations).
inline void enter(const std::string& sentence, int rulenumber = ruleP,
                  const std::vector<int>& citations = {}) {
  input.sentencepart = sentence;
  input.rulenumber = static_cast<std::int16_t>(rulenumber);
  input.citationcount = static_cast<std::int16_t>(citations.size());
  for (std::size_t i = 0; i < citations.size() && i < 5; ++i)
    input.citations[i + 1] = static_cast<std::int16_t>(citations[i]);
  enteranddraw();
}

// The input line made ready for typing, as the main cycle does.
inline void readyinput() { setcursor(proof.currentline); }

// Cells of the proof window: row and column relative to it.
inline kit::Cell cell(int row, int col) {
  return kit::cellat(proofwindow.y1 + row - 1, proofwindow.x1 + col - 1);
}
inline char ch(int row, int col) { return static_cast<char>(cell(row, col).ch); }
inline int attr(int row, int col) { return cell(row, col).attr; }

// A proof window row as CP437 bytes, trailing blanks removed.
inline std::string prow(int row) {
  std::string s;
  for (int c = 1; c <= proofwindow.x2 - proofwindow.x1 + 1; ++c) s += ch(row, c);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A whole screen row as CP437 bytes, trailing blanks removed.
inline std::string srow(int row) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += static_cast<char>(kit::cellat(row, c).ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The two message rows.
inline std::string messagerow(int n) { return srow(messagewindow.y1 + n - 1); }

// s without its trailing blanks, as prow and srow give rows.
inline std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// n scope bars as drawn.
inline std::string bars(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(" ") + bar + "  ";
  return s;
}

}  // namespace screentest
