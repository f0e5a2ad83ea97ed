// Benchmark, not a test: goal analysis on a proof of 70 numbered lines and
// 20 template lines, driven through the main cycle on the headless screen.
// Reports the time of one template request and of one join (each with the
// redrawing it does), as medians over many rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/state.h"
#include "kit/run.h"
#include "screen/screener.h"
#include "maincycle.h"
#include "tests/benchsupport.h"

namespace {

void typeline(const std::string& text) {
  input.inputline = text;
  msg.statusword.clear();
  processinput();
}

// The goal: A & (A & (... & A)) with n conjuncts.
std::string conjunction(int n) {
  std::string s = "A";
  for (int i = 1; i < n; ++i) s = "(A&" + s + ")";
  return s;
}

// The right-hand template of the last request: the line the next request
// analyses (the last template line made is the left conjunct; the right
// one stands two lines below it).
LineDescriptor* nextanalysed() {
  LineDescriptor* d = proof.currentline;
  for (int i = 0; i < 2 && d; ++i) d = d->next;
  return d;
}

double microseconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

}  // namespace

int main() {
  const int rounds = 300;
  std::vector<double> requests, joins;
  int templatelines = 0, numbered = 0;
  for (int round = 0; round < rounds; ++round) {
    benchsupport::freshprogram();
    settings.autojoining = 0;
    settings.autoassuming = 0;
    typeline("NEW");
    typeline(conjunction(11));
    typeline("A /P");
    while (proof.linecount <= 70) typeline("A /1 R");
    // Nine requests make 18 template lines; the tenth is timed.
    // The input line made ready for typing, as the main cycle does (it
    // scrolls the window when the line stands at the foot).
    LineDescriptor* in = proof.lines[proof.linecount];
    setcursor(in);
    proof.currentline = proof.goalline;
    for (int k = 1; k <= 10; ++k) {
      auto start = std::chrono::steady_clock::now();
      typeline("/&I");
      auto stop = std::chrono::steady_clock::now();
      if (msg.statusword == statuserror) {
        std::printf("refused request %d: %s\n", k, msg.message.c_str());
        return 1;
      }
      if (k == 10) requests.push_back(microseconds(start, stop));
      if (k < 10) proof.currentline = nextanalysed();
    }
    if (round == 0) {
      numbered = proof.linecount - 1;
      for (int c = 'a'; c <= 'z'; ++c)
        if (proof.lines[c]) ++templatelines;
    }
    // The first template line (A) stands directly below the input line.
    proof.currentline = proof.lines['a'];
    auto start = std::chrono::steady_clock::now();
    typeline("/1 R");
    auto stop = std::chrono::steady_clock::now();
    if (msg.statusword == statuserror || proof.lines['a']) {
      std::printf("join refused: %s\n", msg.message.c_str());
      return 1;
    }
    joins.push_back(microseconds(start, stop));
  }
  std::sort(requests.begin(), requests.end());
  std::sort(joins.begin(), joins.end());
  std::printf("proof: %d numbered lines, %d template lines\n", numbered,
              templatelines);
  std::printf("template request: median %.2f us, min %.2f, max %.2f (%d rounds)\n",
              requests[requests.size() / 2], requests.front(), requests.back(), rounds);
  std::printf("join: median %.2f us, min %.2f, max %.2f (%d rounds)\n", joins[joins.size() / 2],
              joins.front(), joins.back(), rounds);
  return 0;
}
