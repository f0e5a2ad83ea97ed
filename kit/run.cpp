#include "kit/run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit/backend.h"
#include "kit/clock.h"
#include "kit/kitstate.h"
#include "kit/terminal.h"

namespace kit {

namespace {

// The backend in use; kitstate.backend points at it.
struct RunState {
  std::unique_ptr<Backend> backend;
};

RunState runstate;

void install(std::unique_ptr<Backend> backend) {
  runstate.backend = std::move(backend);
  kitstate.backend = runstate.backend.get();
}

bool startheadlessmode(const std::string& scripttext, Adapter adapter, bool replay, bool attrs,
                       std::string& error) {
  shutdownkit();
  resetheadless();
  resetkitstate(adapter, adapter == Adapter::mono);
  if (!parsekeyscript(scripttext, headless.items, error)) {
    headless.items.clear();
    return false;
  }
  headless.replay = replay;
  headless.attrs = attrs;
  kitstate.mousepresent = true;
  fixclock();
  install(makeheadlessbackend());
  return true;
}

}  // namespace

bool startheadless(const std::string& scripttext, Adapter adapter, bool attrs,
                   std::string& error) {
  return startheadlessmode(scripttext, adapter, true, attrs, error);
}

void startheadlessfortest(const std::string& scripttext, Adapter adapter) {
  std::string error;
  if (!startheadlessmode(scripttext, adapter, false, false, error)) {
    std::fprintf(stderr, "key script of the test: %s\n", error.c_str());
    std::abort();
  }
}

bool startterminal(std::string& error) {
  shutdownkit();
  resetkitstate(Adapter::vga, false);
  realclock();
  std::unique_ptr<Backend> backend = maketerminalbackend(error);
  if (!backend) return false;
  install(std::move(backend));
  return true;
}

void shutdownkit() {
  if (!runstate.backend) return;
  // The backend stays reachable while it finishes (a replay dump reads the
  // cells), and is gone before a second call could finish it again.
  std::unique_ptr<Backend> backend = std::move(runstate.backend);
  backend->finish();
  kitstate.backend = nullptr;
}

void terminate(int code) {
  shutdownkit();
  // Screens that could not be written (a full disk, a closed pipe) are a
  // failure, whatever the program's own exit code.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kelvor3: cannot write the output\n");
    code = 2;
  }
  std::exit(code);
}

bool keysexhausted() { return headless.exhausted; }
const std::vector<Tone>& recordedtones() { return headless.tones; }
long delaytotal() { return headless.delaytotal; }
int bellcount() { return headless.bells; }
const std::vector<std::string>& screendumps() { return headless.dumps; }

}  // namespace kit
