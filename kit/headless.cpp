/*
 * Plays a script of items as the input of a Backend and records its effects instead of showing
 * them. The backend object holds no data: position, dumps, tones and counters live in the global
 * headless, so they carry over to a new backend until resetheadless is called. In replay mode
 * screens go to stdout; otherwise they are collected.
 */
#include "kit/headless.h"

#include <cstdio>

#include "kit/kitstate.h"

namespace kit {

HeadlessState headless;

void resetheadless() { headless = HeadlessState(); }

namespace {

void emitdump(int first = 0, int last = 0) {
  std::string screen = dumprows(first, last, headless.attrs);
  if (headless.replay) {
    std::fwrite(screen.data(), 1, screen.size(), stdout);
    std::fflush(stdout);
  } else {
    headless.dumps.push_back(screen);
  }
}

class HeadlessBackend : public Backend {
 public:
  void present() override {}

  Input waitinput() override {
    for (;;) {
      if (headless.next >= headless.items.size()) {
        // The replay ends here with the last screen; a test gets Esc, so that
        // whatever waits for a key can leave.
        if (headless.replay) terminate(0);
        headless.exhausted = true;
        return Input{Input::keypress, charkey(esckey), MouseEvent()};
      }
      const ScriptItem& item = headless.items[headless.next++];
      switch (item.kind) {
        // A screen item gives no input, so the loop goes on; its row and col serve as the first
        // and last row of the dump.
        case ScriptItem::screen:
          emitdump(item.row, item.col);
          break;
        case ScriptItem::key:
          return Input{Input::keypress, item.k, MouseEvent()};
        case ScriptItem::click:
          return Input{Input::click, Key(), MouseEvent{item.row, item.col, 1}};
      }
    }
  }

  bool inputready() override {
    // Screen items are skipped without being used up: a screen followed by a key counts as ready,
    // screens alone do not.
    for (std::size_t i = headless.next; i < headless.items.size(); ++i)
      if (headless.items[i].kind != ScriptItem::screen) return true;
    return false;
  }

  void tone(int hz, int ms) override { headless.tones.push_back(Tone{hz, ms}); }
  void delay(int ms) override {
    if (ms > 0) headless.delaytotal += ms;
  }
  void bell() override { ++headless.bells; }
  void screenresized() override {}
  void finish() override {
    if (headless.replay) emitdump();
  }
};

}  // namespace

std::unique_ptr<Backend> makeheadlessbackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace kit
