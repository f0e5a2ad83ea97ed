// The terminal backend. ncurses opens the terminal (newterm), switches its
// modes (raw, no newline translation, no echo) and describes it (terminfo);
// the cells are copied by the painter, which writes only what changed, and
// keys are decoded from the raw bytes by the decoder. The terminal is given
// back on every way out: shutdown, exit, the exit signals (a flag the waits
// see) and fatal signals (a reset string prepared at start-up).
#include "kit/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

#include "kit/decoder.h"
#include "kit/kitstate.h"
#include "kit/painter.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace kit {

namespace {

// What the signal handlers and the exit path need, in one record.
struct TerminalSignals {
  volatile std::sig_atomic_t stopsignal = 0;  // SIGINT, SIGTERM or SIGHUP received
  volatile std::sig_atomic_t resized = 0;     // SIGWINCH received
  int wakepipe[2] = {-1, -1};                 // written by the handlers, wakes poll
  bool active = false;                        // the terminal is in program mode
  bool savedmodes = false;
  struct termios saved {};
  char reset[256] = {};  // written when a fatal signal strikes
  std::size_t resetlength = 0;
};

TerminalSignals terminalsignals;

// The output statistics of the terminal in use.
struct TerminalStats {
  OutputStats stats;
};
TerminalStats terminalstats;

constexpr int exitsignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int fatalsignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// The handlers in place before ours, restored when the terminal is given back
// and chained to when a fatal signal strikes.
struct SavedHandlers {
  struct sigaction exits[3];
  struct sigaction fatals[6];
  struct sigaction winch;
};
SavedHandlers savedhandlers;

void wake() {
  if (terminalsignals.wakepipe[1] >= 0) {
    char c = 1;
    ssize_t ignored = ::write(terminalsignals.wakepipe[1], &c, 1);
    (void)ignored;
  }
}

extern "C" void onexitsignal(int sig) {
  terminalsignals.stopsignal = sig;
  wake();
}

extern "C" void onwinch(int) {
  terminalsignals.resized = 1;
  wake();
}

extern "C" void onfatalsignal(int sig) {
  if (terminalsignals.active) {
    ssize_t ignored = ::write(STDOUT_FILENO, terminalsignals.reset, terminalsignals.resetlength);
    (void)ignored;
    if (terminalsignals.savedmodes) tcsetattr(STDIN_FILENO, TCSANOW, &terminalsignals.saved);
    terminalsignals.active = false;
  }
  for (std::size_t i = 0; i < std::size(fatalsignals); ++i)
    if (fatalsignals[i] == sig) sigaction(sig, &savedhandlers.fatals[i], nullptr);
  // Delivered again with the earlier handler when this one returns.
  raise(sig);
}

void install(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(sig, &sa, old);
}

long nowms() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void writeall(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (errno == EAGAIN) {
        struct pollfd p {STDOUT_FILENO, POLLOUT, 0};
        poll(&p, 1, 100);
      }
    } else {
      return;  // the terminal is gone
    }
  }
}

// A string capability, empty when the terminal lacks it.
std::string cap(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return std::string();
  return s;
}

std::string param(const std::string& format, long a, long b = 0) {
  if (format.empty()) return std::string();
  char* s = tparm(format.c_str(), a, b, 0L, 0L, 0L, 0L, 0L, 0L, 0L);
  return s ? std::string(s) : std::string();
}

// Keys the terminal's description names, beside the built-in forms.
struct CapKey {
  const char* name;
  Key key;
};
const CapKey capkeys[] = {
    {"kf1", extkey(scan::f1)},      {"kf2", extkey(scan::f1 + 1)},   {"kf3", extkey(scan::f1 + 2)},
    {"kf4", extkey(scan::f1 + 3)},  {"kf5", extkey(scan::f1 + 4)},   {"kf6", extkey(scan::f1 + 5)},
    {"kf7", extkey(scan::f1 + 6)},  {"kf8", extkey(scan::f1 + 7)},   {"kf9", extkey(scan::f9)},
    {"kf10", extkey(scan::f10)},    {"kf11", extkey(scan::f11)},     {"kf12", extkey(scan::f12)},
    {"khome", extkey(scan::home)},  {"kend", extkey(scan::end)},     {"kpp", extkey(scan::pgup)},
    {"knp", extkey(scan::pgdn)},    {"kich1", extkey(scan::ins)},    {"kdch1", extkey(scan::del)},
    {"kcuu1", extkey(scan::up)},    {"kcud1", extkey(scan::down)},   {"kcub1", extkey(scan::left)},
    {"kcuf1", extkey(scan::right)}, {"kcbt", extkey(scan::shifttab)},
    {"kLFT5", extkey(scan::ctrlleft)}, {"kRIT5", extkey(scan::ctrlright)},
    {"kPRV5", extkey(scan::ctrlpgup)}, {"kNXT5", extkey(scan::ctrlpgdn)},
    {"kHOM5", extkey(scan::ctrlhome)}, {"kEND5", extkey(scan::ctrlend)},
    {"kUP5", extkey(scan::ctrlup)},    {"kDN5", extkey(scan::ctrldown)},
};

// A terminal can show every screen the system draws, colours and the 8x8
// font's rows alike, once it is tall enough: it counts as VGA, or as EGA
// while it is tall enough for 43 rows but not for 50, so that zooming takes
// the rows it has.
Adapter adapterforrows(int rows) {
  if (rows >= 43 && rows < 50) return Adapter::ega;
  return Adapter::vga;
}

// The terminal's strings the backend writes itself.
struct TerminalStrings {
  std::string finish, bel, mouseon, mouseoff, sgr0, clear, cup;
};

class TerminalBackend;

// The backend in use, for the exit path that passes by shutdownkit.
struct TerminalInstance {
  TerminalBackend* backend = nullptr;
  bool atexitregistered = false;
};
TerminalInstance terminalinstance;

class TerminalBackend : public Backend {
 public:
  TerminalBackend(SCREEN* screen, PainterCaps caps, DecoderTable table, DecodeOptions options,
                  TerminalStrings strings)
      : screen_(screen),
        painter_(std::move(caps)),
        table_(std::move(table)),
        options_(options),
        strings_(std::move(strings)) {
    terminalinstance.backend = this;
    measure();
  }

  ~TerminalBackend() override {
    finish();
    terminalinstance.backend = nullptr;
  }

  void present() override {
    checkstop();
    checkresize();
    if (toosmall_) {
      shownotice();
      return;
    }
    std::string out = painter_.paint(&kitstate.cells[0][0], kitstate.rows, cursorrow(),
                                      cursorcol(), kitstate.shape);
    if (kitstate.mouseevents != mousereporting_ && !strings_.mouseon.empty()) {
      out += kitstate.mouseevents ? strings_.mouseon : strings_.mouseoff;
      mousereporting_ = kitstate.mouseevents;
    }
    const PaintStats& ps = painter_.stats();
    terminalstats.stats.presents = ps.paints;
    terminalstats.stats.cellschanged = ps.cellschanged;
    terminalstats.stats.byteswritten += static_cast<long>(out.size());
    writeall(out);
  }

  Input waitinput() override {
    for (;;) {
      checkstop();
      if (checkresize() && !toosmall_) present();
      // Behind the too-small notice keys are still taken, so that a zoomed
      // screen in a terminal shrunk below it can still be zoomed back.
      if (toosmall_) shownotice();
      if (!queue_.empty()) {
        Input in = queue_.front();
        queue_.pop_front();
        return in;
      }
      int timeout = -1;
      if (!pending_.empty())
        timeout = std::max(0, options_.escdelayms - static_cast<int>(nowms() - lastbyte_));
      waitfor(timeout);
    }
  }

  bool inputready() override {
    checkstop();
    waitfor(0);
    return !queue_.empty() || !pending_.empty();
  }

  void tone(int, int ms) override {
    bell();
    sleepms(ms);
  }

  void delay(int ms) override { sleepms(ms); }

  void bell() override {
    long now = nowms();
    if (lastbell_ != 0 && now - lastbell_ < 200) return;
    lastbell_ = now;
    writeall(strings_.bel);
  }

  void screenresized() override {
    painter_.invalidate();
    toosmall_ = termcols_ < screenwidth || termrows_ < kitstate.rows;
    noticeshown_ = false;
  }

  void finish() override {
    if (finished_) return;
    finished_ = true;
    std::string out = strings_.finish;
    if (mousereporting_) out = strings_.mouseoff + out;
    writeall(out);
    // ncurses leaves the alternate screen and restores the terminal's modes.
    if (screen_) {
      endwin();
      delscreen(screen_);
      screen_ = nullptr;
    }
    if (terminalsignals.savedmodes) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalsignals.saved);
    terminalsignals.active = false;
    for (std::size_t i = 0; i < std::size(exitsignals); ++i)
      sigaction(exitsignals[i], &savedhandlers.exits[i], nullptr);
    for (std::size_t i = 0; i < std::size(fatalsignals); ++i)
      sigaction(fatalsignals[i], &savedhandlers.fatals[i], nullptr);
    sigaction(SIGWINCH, &savedhandlers.winch, nullptr);
    for (int& fd : terminalsignals.wakepipe) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  }

 private:
  // An exit signal ends the program here, cleanly, with the terminal restored.
  void checkstop() {
    if (terminalsignals.stopsignal != 0) terminate(128 + terminalsignals.stopsignal);
  }

  // Takes the terminal's size; true when it changed.
  bool checkresize() {
    if (!terminalsignals.resized) return false;
    terminalsignals.resized = 0;
    return measure();
  }

  bool measure() {
    struct winsize ws {};
    int rows = 25, cols = 80;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows = ws.ws_row;
      cols = ws.ws_col;
    } else {
      rows = std::max(1, tigetnum("lines"));
      cols = std::max(1, tigetnum("cols"));
    }
    if (rows == termrows_ && cols == termcols_) return false;
    termrows_ = rows;
    termcols_ = cols;
    painter_.resize(rows, cols);
    kitstate.adapter = adapterforrows(rows);
    kitstate.displayrows = rows;
    toosmall_ = cols < screenwidth || rows < kitstate.rows;
    noticeshown_ = false;
    return true;
  }

  // The terminal is smaller than the screen: a notice instead of the cells
  // until it is resized.
  void shownotice() {
    if (noticeshown_) return;
    noticeshown_ = true;
    painter_.invalidate();
    std::string text = "KELVOR3 needs a terminal of at least " + std::to_string(screenwidth) +
                       " x " + std::to_string(kitstate.rows) + "; this one is " +
                       std::to_string(termcols_) + " x " + std::to_string(termrows_) +
                       ". Please enlarge it.";
    // Zoomed in a terminal that has the 25 rows: the way back.
    if (kitstate.font8x8 && termcols_ >= screenwidth && termrows_ >= 25)
      text += " Or type ZOOM and press Enter to return to 25 rows.";
    std::string out = strings_.sgr0 + strings_.clear;
    // Wrapped at blanks to the terminal's width.
    std::string line;
    int row = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find(' ', pos);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(pos, end - pos);
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > termcols_) {
        out += param(strings_.cup, row - 1, 0) + line;
        ++row;
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      pos = end + 1;
    }
    if (!line.empty()) out += param(strings_.cup, row - 1, 0) + line.substr(0, static_cast<std::size_t>(termcols_));
    writeall(out);
  }

  // Waits up to timeout ms (-1: without end) for bytes, a signal or the end
  // of an Esc's wait, and decodes what came.
  void waitfor(int timeout) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminalsignals.wakepipe[0], POLLIN, 0}};
    int n = poll(fds, 2, timeout);
    if (n > 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (::read(terminalsignals.wakepipe[0], drain, sizeof drain) > 0) {
      }
    }
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[512];
      ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
      if (got > 0) {
        pending_.append(buf, static_cast<std::size_t>(got));
        lastbyte_ = nowms();
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone away: as a hang-up.
        terminalsignals.stopsignal = SIGHUP;
        checkstop();
      }
    }
    if (!pending_.empty()) {
      int waited = static_cast<int>(nowms() - lastbyte_);
      Decoded d = decodeinput(table_, pending_, waited, options_);
      pending_.erase(0, d.consumed);
      for (Input in : d.inputs) {
        // Emulators often keep F10 for themselves: F9 stands in for it.
        if (in.kind == Input::keypress && in.k == extkey(scan::f9)) in.k = extkey(scan::f10);
        queue_.push_back(in);
      }
    }
  }

  void sleepms(int ms) {
    long until = nowms() + std::max(0, ms);
    for (;;) {
      checkstop();
      long left = until - nowms();
      if (left <= 0) return;
      struct pollfd p {terminalsignals.wakepipe[0], POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) > 0) {
        char drain[64];
        while (::read(terminalsignals.wakepipe[0], drain, sizeof drain) > 0) {
        }
      }
    }
  }

  SCREEN* screen_;
  Painter painter_;
  DecoderTable table_;
  DecodeOptions options_;
  TerminalStrings strings_;
  std::string pending_;
  long lastbyte_ = 0;
  std::deque<Input> queue_;
  int termrows_ = 0, termcols_ = 0;
  bool toosmall_ = false, noticeshown_ = false;
  bool mousereporting_ = false;
  long lastbell_ = 0;
  bool finished_ = false;
};

void restoreatexit() {
  if (terminalinstance.backend && terminalsignals.active) terminalinstance.backend->finish();
}

}  // namespace

OutputStats outputstats() { return terminalstats.stats; }

std::unique_ptr<Backend> maketerminalbackend(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "KELVOR3 needs a terminal: standard input and output must be one.";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "KELVOR3 needs a terminal: TERM is not set.";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  // Our SIGWINCH handler before newterm, so that ncurses keeps out of it.
  terminalsignals = TerminalSignals();
  terminalstats = TerminalStats();
  install(SIGWINCH, onwinch, &savedhandlers.winch);

  // The modes as the shell left them; newterm already changes some.
  terminalsignals.savedmodes = tcgetattr(STDIN_FILENO, &terminalsignals.saved) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    if (terminalsignals.savedmodes) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalsignals.saved);
    sigaction(SIGWINCH, &savedhandlers.winch, nullptr);
    error = std::string("KELVOR3 does not know the terminal type \"") + term + "\".";
    return nullptr;
  }
  set_term(screen);
  if (cap("cup").empty() || cap("clear").empty()) {
    delscreen(screen);
    if (terminalsignals.savedmodes) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalsignals.saved);
    sigaction(SIGWINCH, &savedhandlers.winch, nullptr);
    error = std::string("KELVOR3 needs a full-screen terminal; \"") + term +
            "\" cannot place the cursor.";
    return nullptr;
  }
  raw();
  nonl();
  noecho();
  // Sends ncurses' own start-up (the alternate screen) now, before our output.
  curs_set(1);

  PainterCaps caps;
  caps.sgr0 = cap("sgr0");
  caps.bold = cap("bold");
  caps.blink = cap("blink");
  caps.reverse = cap("rev");
  caps.clear = cap("clear");
  caps.civis = cap("civis");
  caps.cnorm = cap("cnorm");
  caps.cvvis = cap("cvvis");
  std::string cup = cap("cup"), setaf = cap("setaf"), setab = cap("setab"), ech = cap("ech"),
              cuf = cap("cuf"), hpa = cap("hpa");
  caps.cup = [cup](int row, int col) { return param(cup, row - 1, col - 1); };
  caps.setaf = [setaf](int c) { return param(setaf, c); };
  caps.setab = [setab](int c) { return param(setab, c); };
  if (!ech.empty()) caps.ech = [ech](int n) { return param(ech, n); };
  if (!cuf.empty()) caps.cuf = [cuf](int n) { return param(cuf, n); };
  if (!hpa.empty()) caps.hpa = [hpa](int col) { return param(hpa, col - 1); };
  std::string csr = cap("csr"), indn = cap("indn"), rin = cap("rin");
  if (!csr.empty())
    caps.csr = [csr](int top, int bottom) { return param(csr, top - 1, bottom - 1); };
  caps.ind = cap("ind");
  caps.ri = cap("ri");
  if (!indn.empty()) caps.indn = [indn](int n) { return param(indn, n); };
  if (!rin.empty()) caps.rin = [rin](int n) { return param(rin, n); };
  int colours = tigetnum("colors");
  const char* nocolor = std::getenv("NO_COLOR");
  bool monochrome = (nocolor && *nocolor) || colours < 8 || setaf.empty() || setab.empty();
  caps.colours = monochrome ? 0 : colours;
  caps.utf8 = utf8;
  caps.backcolorerase = tigetflag("bce") > 0;
  caps.bottomrightsafe = tigetflag("am") <= 0 || tigetflag("xenl") > 0;

  DecoderTable table = builtindecodertable();
  for (const CapKey& k : capkeys) addsequence(table, cap(k.name), k.key);
  DecodeOptions options;
  options.utf8 = utf8;
  if (const char* d = std::getenv("ESCDELAY"); d && *d) {
    int ms = std::atoi(d);
    if (ms > 0) options.escdelayms = ms;
  }

  // Mouse reporting by the xterm protocol, press and release, SGR coordinates.
  bool mouse = !cap("kmous").empty();
  std::string mouseon = mouse ? "\x1b[?1000h\x1b[?1006h" : "";
  std::string mouseoff = mouse ? "\x1b[?1006l\x1b[?1000l" : "";
  std::string bel = cap("bel");
  if (bel.empty()) bel = "\a";

  std::string finish = caps.sgr0 + caps.cnorm;
  std::string reset = mouseoff + finish + cap("rmcup") + cap("rmkx");
  std::size_t n = std::min(reset.size(), sizeof terminalsignals.reset);
  std::memcpy(terminalsignals.reset, reset.data(), n);
  terminalsignals.resetlength = n;

  if (pipe(terminalsignals.wakepipe) == 0) {
    for (int fd : terminalsignals.wakepipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (std::size_t i = 0; i < std::size(exitsignals); ++i)
    install(exitsignals[i], onexitsignal, &savedhandlers.exits[i]);
  for (std::size_t i = 0; i < std::size(fatalsignals); ++i)
    install(fatalsignals[i], onfatalsignal, &savedhandlers.fatals[i]);
  terminalsignals.active = true;
  if (!terminalinstance.atexitregistered) {
    std::atexit(restoreatexit);
    terminalinstance.atexitregistered = true;
  }

  TerminalStrings strings{finish, bel, mouseon, mouseoff, caps.sgr0, caps.clear, cup};
  kitstate.monochrome = monochrome;
  kitstate.mousepresent = mouse;
  return std::make_unique<TerminalBackend>(screen, std::move(caps), std::move(table), options,
                                           std::move(strings));
}

}  // namespace kit
