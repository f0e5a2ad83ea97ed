// Benchmark, not a test: a 90-line proof typed through the main cycle on the
// headless screen. Reports the time per entered line, and the bytes a
// terminal would receive for each entered line (the painter of the terminal
// backend, with xterm's sequences) against the cells that changed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "maincycle.h"
#include "tests/benchsupport.h"
#include "core/state.h"
#include "kit/kitstate.h"
#include "kit/painter.h"
#include "kit/run.h"

namespace {

// Typed as the editor leaves it: the conditional sign as its screen sign.
void typeline(std::string text) {
  std::replace(text.begin(), text.end(), '>', '\x1a');
  input.inputline = text;
  msg.statusword.clear();
  processinput();
}

std::vector<std::string> proof90() {
  std::vector<std::string> lines = {"P>Q /P", "Q>R /P", "P /A"};
  while (lines.size() < 89) {
    lines.push_back("Q /1 3 >E");
    lines.push_back("R /2 " + std::to_string(lines.size()) + " >E");
  }
  lines.push_back("P>R /3-" + std::to_string(lines.size()) + " >I");
  return lines;
}

}  // namespace

int main() {
  const int rounds = 200;
  std::vector<double> perline;
  long cells = 0, bytes = 0, entered = 0;
  for (int round = 0; round < rounds; ++round) {
    benchsupport::freshprogram();
    typeline("NEW");
    typeline("P>R");
    kit::Painter painter(kit::xtermcaps());
    painter.paint(&kit::kitstate.cells[0][0], 25, 1, 1, kit::CursorShape::normal);
    long cells0 = painter.stats().cellschanged, bytes0 = painter.stats().bytes;
    std::vector<std::string> lines = proof90();
    auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) {
      typeline(line);
      if (msg.statusword == statuserror) {
        std::printf("refused: %s: %s\n", line.c_str(), msg.message.c_str());
        return 1;
      }
      if (round == 0) painter.paint(&kit::kitstate.cells[0][0], 25, 1, 1, kit::CursorShape::normal);
    }
    auto stop = std::chrono::steady_clock::now();
    if (round == 0) {
      cells = painter.stats().cellschanged - cells0;
      bytes = painter.stats().bytes - bytes0;
      entered = proof.linecount - 1;
    }
    perline.push_back(std::chrono::duration<double, std::micro>(stop - start).count() /
                      static_cast<double>(lines.size()));
  }
  std::sort(perline.begin(), perline.end());
  std::printf("lines entered: %ld (complete: %s)\n", entered, proofcomplete() ? "yes" : "no");
  std::printf("time per entered line: median %.2f us, min %.2f, max %.2f (%d rounds)\n",
              perline[perline.size() / 2], perline.front(), perline.back(), rounds);
  std::printf("terminal output per entered line: %.1f cells changed, %.1f bytes (%.2f bytes per cell)\n",
              static_cast<double>(cells) / entered, static_cast<double>(bytes) / entered,
              static_cast<double>(bytes) / static_cast<double>(cells));
  return 0;
}
