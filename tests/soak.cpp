// The random key-sequence soak: thousands of seeded random key scripts, each
// run through the program as `kelvor3 --replay` runs one (headless backend,
// start-up, main cycle until the keys run out or STOP), each in a child
// process of its own forked from this one, in a fresh directory holding the
// data files. The scripts use every command word and every special key, and
// push the limits: 95 lines, subderivations nested past the deepest allowed,
// sentences past 80 characters.
//
// A script fails when its child dies (a crash, a sanitizer report: the
// sanitizers abort), exits with another code than 0, runs out of time, or
// writes anything to standard error other than the internal diagnostics that
// answer what a student typed (fuzz/fuzzsupport.h lists them: the one for a
// citation that is no 16-bit number is expected only when the script typed
// one; those of goal analysis for an edited template line at any time, since
// random keys reach the template region too). A failure prints its seed and
// its script; the same seed gives the same script again:
//
//   soak [--count N] [--seed S] [--jobs J] [--data DIR] [--keep DIR] [--templates]
//   soak --print --seed S          the script of seed S
//   soak --run FILE [--seed S]     one script from FILE, judged the same way
//
// --count scripts are made from seeds S, S+1, ...; --keep writes each
// failing script to DIR/soak-SEED.keys; --templates makes every script one
// of goal analysis (template requests and edits in the template region).
// The seed also picks the display adapter and whether attributes are dumped.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "maincycle.h"
#include "commands/commanda.h"
#include "core/state.h"
#include "fuzz/fuzzsupport.h"
#include "kit/crt.h"
#include "kit/run.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Making scripts.

class ScriptMaker {
 public:
  explicit ScriptMaker(std::uint64_t seed) : rng(seed) {}

  std::string make();
  bool typedbignumber = false;  // a citation past 32767 was typed
  bool templatesonly = false;    // every step works in the template region

 private:
  std::mt19937_64 rng;
  std::string out;
  int lines = 0;  // proof lines typed since the last problem, roughly the line count

  int pick(int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }
  template <typename T, std::size_t N>
  const T& oneof(const T (&a)[N]) {
    return a[pick(static_cast<int>(N))];
  }

  void type(const std::string& text);  // typed characters ('{' doubled, CP437 signs by code)
  void key(const std::string& name) { out += "{" + name + "}"; }
  void enter() { out += "\n"; }
  // Most lines start with Esc, which empties a refused line offered again
  // (and leaves a menu or a finished proof), so that one refusal does not
  // spoil every line after it.
  void fresh() {
    if (chance(90)) key("Esc");
  }

  std::string number();
  std::string sentence(int depth);
  std::string term();
  std::string justification();
  void command();
  void proofline();
  void speciallkeys();
  void manylines();
  void deepnesting();
  void longsentence();
  void newproblem();
  void solved();
  void templatework();
};

// The special keys of the key script, each reached by the soak.
const char* const specialkeys[] = {
    "Enter", "Esc", "Backspace", "Tab", "Space", "ShiftTab", "Del", "Ins", "Home", "End",
    "PgUp", "PgDn", "Up", "Down", "Left", "Right", "CtrlLeft", "CtrlRight", "CtrlPgUp",
    "CtrlPgDn", "CtrlHome", "CtrlEnd", "CtrlUp", "CtrlDown", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "ShiftF1", "CtrlF1", "AltF1", "AltF10",
    "Alt-E", "Alt-R", "Alt-O", "Alt-P", "Alt-F", "Alt-H", "Alt-L", "Alt-X", "Alt-A"};

// Every command word, in the forms a student types them.
const char* const commandwords[] = {
    "MEM", "STOP", "DEL", "DISCHARGE", "FRY", "FRN", "GENERATE", "HELP", "RULES", "HINT",
    "INSERT", "LINES", "LOAD", "LOY", "REDRAW", "MINUS", "PLUS", "NEW", "PRO", "GET", "PRINT",
    "SAVE", "UNCLE", "SOY", "SON", "PAY", "PAN", "JVN", "JVA", "JVE", "ZOOM", "?&", "?v",
    "?>", "?<", "?-", "?V", "?]", "?=", "plusses", "Lines", "delete", "get", "pro"};

const char* const rulenames[] = {
    "P", "A", "R", "&I", "&E", ">I", ">E", "-I", "-E", "vI", "vE", "<I", "<E", "VE", "VI",
    "]E", "]I", "=E", "=I", "MT", "HS", "DS", "COM", "ASSOC", "IMPL", "DN", "DEM", "IDEM",
    "TRANS", "EXP", "DIST", "EQUIV", "QN", "XX", "&ER", "vi", "&e"};

void ScriptMaker::type(const std::string& text) {
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 0x80) out += "{code:" + std::to_string(code) + "}";  // a CP437 sign
    else if (c == '{') out += "{{";
    else if (c == '\n') out += "\n";
    else out += c;
  }
}

std::string ScriptMaker::number() {
  int r = pick(100);
  if (r < 70) return std::to_string(1 + pick(lines > 0 ? lines + 2 : 6));
  if (r < 85) return std::to_string(pick(130));
  if (r < 93) return std::string(1, static_cast<char>('a' + pick(26)));  // a template letter
  typedbignumber = true;
  return std::to_string(32768 + pick(1000000));
}

std::string ScriptMaker::term() {
  static const char terms[] = "abcuwxyz";
  return std::string(1, terms[pick(8)]);
}

std::string ScriptMaker::sentence(int depth) {
  int r = pick(depth > 4 ? 2 : 10);
  switch (r) {
    case 0: return std::string(1, "PQRST"[pick(5)]);
    case 1: return std::string(1, "FGH"[pick(3)]) + term() + (chance(30) ? term() : "");
    case 2: return chance(20) ? term() + "=" + term() : std::string(1, "PQRST"[pick(5)]);
    case 3: return "-" + sentence(depth + 1);
    case 4: case 5: case 6: {
      static const char* const binary[] = {"&", "v", ">", "<"};
      std::string s = sentence(depth + 1) + oneof(binary) + sentence(depth + 1);
      return depth == 0 && chance(40) ? s : "(" + s + ")";
    }
    case 7: return std::string(chance(50) ? "V" : "]") + "xyz"[pick(3)] + sentence(depth + 1);
    case 8: return "[" + sentence(depth + 1) + "]";
    default: {
      // A malformed piece now and then.
      static const char* const junk[] = {"(", ")", "&&", "Vx", "P Q", "", "==", "-(", "xx"};
      return oneof(junk);
    }
  }
}

std::string ScriptMaker::justification() {
  std::string j;
  int n = pick(4);
  for (int i = 0; i < n; ++i) {
    if (i > 0) j += chance(20) ? "," : " ";
    j += number();
    if (chance(20)) j += "-" + number();
  }
  return j + " " + oneof(rulenames);
}

void ScriptMaker::command() {
  std::string w = oneof(commandwords);
  if (chance(40)) {
    // A code of the command table as it stands, so that a new command is
    // soaked too.
    const Command& c = commands[static_cast<std::size_t>(pick(static_cast<int>(commands.size())))];
    if (c.typed) {
      w = c.code;
      while (!w.empty() && w.back() == ' ') w.pop_back();
    }
  }
  if (chance(30)) {
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (w == "STOP" && !chance(10)) w = "REDRAW";  // a script mostly goes on
  std::string upper = w.substr(0, 3);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string args;
  if (upper == "DEL") args = " " + number() + (chance(80) ? " - " + number() : "");
  else if (upper == "INS" || upper == "LIN" || upper == "LOA" || upper == "PRO" || upper == "HIN")
    args = chance(75) ? " " + number() : "";
  if (upper == "LOA" && chance(70)) args = " " + std::to_string(1 + pick(4));
  if (upper == "PRO" && chance(60)) args = " " + std::to_string(1 + pick(25));
  fresh();
  type(w + args);
  enter();
  // Some commands wait for a key or open a dialogue: answer now and then.
  if (chance(50)) type(chance(50) ? "y" : "n");
  if (chance(30)) key(chance(50) ? "Esc" : "Enter");
  if (chance(20)) {
    type("own" + std::to_string(pick(3)) + ".kel");
    enter();
  }
}

void ScriptMaker::proofline() {
  std::string s = chance(90) ? sentence(0) : "";
  std::string j;
  int r = pick(10);
  if (r < 6) j = " /" + justification();
  else if (r < 8) j = " " + justification();
  else if (r < 9) j = " /" + std::string(chance(50) ? "A" : "P");
  fresh();
  type(s + j);
  enter();
  ++lines;
}

void ScriptMaker::speciallkeys() {
  int n = 1 + pick(6);
  for (int i = 0; i < n; ++i) {
    int r = pick(20);
    if (r < 15) key(oneof(specialkeys));
    else if (r < 17) key("click:" + std::to_string(1 + pick(52)) + "," + std::to_string(1 + pick(82)));
    else if (r < 18) key("code:" + std::to_string(1 + pick(255)));
    else if (r < 19) key("scan:" + std::to_string(pick(256)));
    else type(std::string(1, static_cast<char>(33 + pick(94))));
  }
}

void ScriptMaker::newproblem() {
  fresh();
  type(chance(50) ? "NEW" : "new");
  enter();
  type(sentence(0));
  enter();
  lines = 0;
}

// A goal, a primary assumption and enough reiterations to run past the 95
// lines a proof can hold.
void ScriptMaker::manylines() {
  fresh();
  type("NEW\nQ\nP /P\n");
  lines = 1;
  int n = 90 + pick(12);
  for (int i = 0; i < n; ++i) {
    fresh();
    type(chance(90) ? "P /1 R\n" : "/1 R\n");
    ++lines;
    if (chance(5)) speciallkeys();
  }
}

// Auxiliary assumptions nested past the deepest allowed, then closed again
// now and then.
void ScriptMaker::deepnesting() {
  fresh();
  type("NEW\n(P>P)\n");
  lines = 0;
  int n = 15 + pick(10);
  for (int i = 0; i < n; ++i) {
    fresh();
    type(std::string(1, "PQR"[pick(3)]) + " /A\n");
    ++lines;
    if (chance(15)) {
      fresh();
      type("P /" + std::to_string(1 + pick(lines)) + " R\n");
      ++lines;
    }
  }
  int closes = pick(n);
  for (int i = 0; i < closes; ++i) {
    fresh();
    if (chance(50)) type("DIS\n");
    else type("/" + std::to_string(lines) + "-" + std::to_string(lines) + " >I\n");
    ++lines;
  }
}

// Sentences near and past the 80 characters a line holds, typed, and
// computed by the slash convention from a line that fits.
void ScriptMaker::longsentence() {
  if (chance(70)) {
    fresh();
    type("NEW\nQ\n");
    lines = 0;
  }
  std::size_t size = static_cast<std::size_t>(chance(70) ? 50 + pick(31) : 81 + pick(20));
  std::string s = "P";
  static const char* const atoms[] = {"P", "Q", "R", "S", "Fa", "Gb", "Hc"};
  while (s.size() + 4 < size) s = "(" + s + "&" + oneof(atoms) + ")";
  fresh();
  type(s + (chance(50) ? " /P" : " /A"));
  enter();
  ++lines;
  if (chance(70)) {
    fresh();
    type("/" + std::to_string(lines) + " " + std::to_string(lines) + " &I\n");
    ++lines;
  }
}

// Goal analysis: template requests on the goal line and on template lines,
// and random edits of the template region: formulas over metavariables,
// numbers in the number column, moves, deletions.
void ScriptMaker::templatework() {
  static const char* const goals[] = {
      "(P>Q)>(Q>P)", "P&(QvR)", "-(P&-P)", "(PvQ)>(QvP)", "P<Q", "(Vx)(Fx>Gx)", "(]x)(Fx&Gx)",
      "Fa", "(Vx)Fx>(]x)Fx", "-(]x)Fx", "--P", "(P&Q)&(R&S)"};
  static const char* const templatekeys[] = {
      "Up", "Down", "PgUp", "PgDn", "Home", "End", "Left", "Right", "Del", "Backspace",
      "Esc", "CtrlLeft", "CtrlRight", "Enter"};
  fresh();
  type(std::string("NEW\n") + oneof(goals) + "\n");
  lines = 0;
  int premises = pick(3);
  for (int i = 0; i < premises; ++i) {
    type(sentence(0) + " /P\n");
    ++lines;
  }
  if (chance(30)) type(std::string(chance(50) ? "JVN" : chance(50) ? "JVA" : "JVE") + "\n");
  if (chance(30)) type(std::string(chance(50) ? "PAY" : "PAN") + "\n");
  key("Down");
  int n = 3 + pick(25);
  for (int i = 0; i < n; ++i) {
    int r = pick(100);
    if (r < 30) {
      // A template request, with citations now and then.
      if (chance(50)) key("Esc");
      std::string cites;
      if (chance(30)) cites = number() + (chance(30) ? "," + number() : "") + " ";
      type("/" + cites + oneof(rulenames));
      enter();
    } else if (r < 45) {
      // A formula typed into a metavariable opened by Del or Backspace.
      key("Home");
      for (int k = pick(8); k > 0; --k) key("Right");
      key(chance(50) ? "Del" : "Backspace");
      type(chance(80) ? sentence(1) : sentence(0) + " " + sentence(0));
      enter();
    } else if (r < 55) {
      // A number for the line: append or match.
      key("Home");
      key("Home");
      if (chance(50)) type(std::to_string(chance(70) ? lines + 1 : 1 + pick(lines + 3)));
      key(chance(80) ? "Enter" : "Esc");
    } else if (r < 65) {
      // The justification opened and typed.
      key("End");
      key("End");
      type(" /" + justification());
      enter();
    } else if (r < 75) {
      // The whole line retyped.
      key("Esc");
      type(sentence(0) + (chance(40) ? " /" + justification() : ""));
      enter();
    } else {
      for (int k = 1 + pick(4); k > 0; --k) key(oneof(templatekeys));
      if (chance(30)) type(sentence(1));
    }
  }
  if (chance(30)) command();
}

// A proof finished, then keys at "Quod Erat Demonstrandum!".
void ScriptMaker::solved() {
  fresh();
  type("NEW\n(P>P)\nP /A\n");
  type(chance(50) ? "(P>P) /1-1 >I\n" : "/1-1 >I\n");
  lines = 2;
  speciallkeys();
}

std::string ScriptMaker::make() {
  out.clear();
  lines = 0;
  typedbignumber = false;
  type("x");  // the welcome screen's key
  int steps = 10 + pick(60);
  if (templatesonly) {
    for (int i = 0; i < 3 + pick(6); ++i) templatework();
    return out;
  }
  for (int i = 0; i < steps; ++i) {
    int r = pick(100);
    if (r < 22) command();
    else if (r < 50) proofline();
    else if (r < 68) speciallkeys();
    else if (r < 75) newproblem();
    else if (r < 80) { fresh(); type("PRO " + std::to_string(1 + pick(20)) + "\n"); lines = 2; }
    else if (r < 83) manylines();
    else if (r < 87) deepnesting();
    else if (r < 91) longsentence();
    else if (r < 93) chance(70) ? templatework() : solved();
    else if (r < 95) { fresh(); type("LOAD " + std::to_string(1 + pick(4)) + "\n"); }
    else { fresh(); type(chance(50) ? "UNCLE\n" : "LINES " + std::to_string(1 + pick(6)) + "\n"); }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Running scripts.

struct DataFile {
  std::string name;
  std::string bytes;
};

std::vector<DataFile> readdata(const std::string& dir) {
  std::vector<DataFile> files;
  std::error_code error;
  if (!fs::is_directory(dir, error)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back({entry.path().filename().string(), text.str()});
  }
  return files;
}

struct Running {
  pid_t pid = 0;
  std::uint64_t seed = 0;
  std::string dir;
  std::string script;
  bool bignumber = false;
};

// The replay mode writes each internal diagnostic to standard error so.
const char* const diagnosticprefix = "kelvor3: internal fault: ";

// The child: the replay mode of the program on this script, in dir.
[[noreturn]] void runchild(const Running& r, const std::vector<DataFile>& data) {
  if (chdir(r.dir.c_str()) != 0) _exit(120);
  for (const DataFile& f : data) {
    std::ofstream out(f.name, std::ios::binary);
    out << f.bytes;
  }
  int devnull = open("/dev/null", O_WRONLY);
  int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (devnull < 0 || err < 0) _exit(121);
  dup2(devnull, 1);
  dup2(err, 2);
  // Files the program writes stay in this directory, and nothing is printed.
  for (char c = 'A'; c <= 'Z'; ++c) unsetenv((std::string("KELVOR_DRIVE_") + c).c_str());
  setenv("KELVOR_PRINTER", (r.dir + "/printer.out").c_str(), 1);
  alarm(60);
  static const kit::Adapter adapters[] = {kit::Adapter::vga, kit::Adapter::vga, kit::Adapter::ega,
                                          kit::Adapter::cga, kit::Adapter::mono};
  std::string error;
  if (!kit::startheadless(r.script, adapters[r.seed % 5], r.seed % 7 == 0, error)) {
    std::fprintf(stderr, "key script refused: %s\n", error.c_str());
    std::exit(2);
  }
  echodiagnostics(stderr);
  int code = maincycle();
  kit::terminate(code);
}

std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What went wrong with a finished child, or empty.
std::string verdict(const Running& r, int status) {
  std::string err = readfile(r.dir + "/stderr.txt");
  std::string unexpected;
  std::istringstream lines(err);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string prefix = diagnosticprefix;
    if (line.compare(0, prefix.size(), prefix) == 0 &&
        fuzz::expecteddiagnostic(line.substr(prefix.size()), r.bignumber))
      continue;
    unexpected += line + "\n";
  }
  std::string what;
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    what = sig == SIGALRM ? "timed out" : std::string("killed by signal ") + strsignal(sig);
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    what = "exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (!unexpected.empty()) what += (what.empty() ? "" : "; ") + std::string("standard error:\n") + unexpected;
  return what;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 1000;
  std::uint64_t seed = 1;
  int jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  std::string datadir = "data";
  std::string keep;
  std::string runfile;
  bool print = false;
  bool templatesonly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "soak: " << a << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--count") count = std::stol(value("a number"));
    else if (a == "--seed") seed = std::stoull(value("a number"));
    else if (a == "--jobs") jobs = std::stoi(value("a number"));
    else if (a == "--data") datadir = value("a directory");
    else if (a == "--keep") keep = value("a directory");
    else if (a == "--print") print = true;
    else if (a == "--templates") templatesonly = true;
    else if (a == "--run") runfile = value("a key script");
    else {
      std::cerr << "usage: soak [--count N] [--seed S] [--jobs J] [--data DIR] [--keep DIR]\n"
                   "       soak --print [--seed S]\n"
                   "       soak --run FILE [--seed S] [--data DIR]\n";
      return 2;
    }
  }
  if (jobs < 1) jobs = 1;
  std::string given;
  if (!runfile.empty()) {
    std::ifstream in(runfile, std::ios::binary);
    if (!in) {
      std::cerr << "soak: cannot read " << runfile << "\n";
      return 2;
    }
    given = readfile(runfile);
    count = 1;
  }
  if (print) {
    // The script of one seed, to run by hand with kelvor3 --replay.
    ScriptMaker maker(seed);
    maker.templatesonly = templatesonly;
    std::cout << maker.make();
    return 0;
  }
  std::vector<DataFile> data = readdata(datadir);
  if (data.empty()) {
    std::cerr << "soak: no data files in " << datadir << "\n";
    return 2;
  }
  std::string base = (fs::temp_directory_path() / "kelvorsoak.XXXXXX").string();
  std::vector<char> basename(base.begin(), base.end());
  basename.push_back('\0');
  if (!mkdtemp(basename.data())) {
    std::cerr << "soak: no temporary directory\n";
    return 2;
  }
  base = basename.data();

  auto start = std::chrono::steady_clock::now();
  std::map<pid_t, Running> running;
  long started = 0, finished = 0, failures = 0;
  long bytes = 0;
  while (finished < count) {
    while (started < count && static_cast<int>(running.size()) < jobs) {
      Running r;
      r.seed = seed + static_cast<std::uint64_t>(started);
      ScriptMaker maker(r.seed);
      maker.templatesonly = templatesonly;
      r.script = maker.make();
      r.bignumber = maker.typedbignumber;
      if (!runfile.empty()) {
        r.script = given;
        r.bignumber = true;
      }
      bytes += static_cast<long>(r.script.size());
      r.dir = base + "/" + std::to_string(r.seed);
      fs::create_directory(r.dir);
      std::fflush(nullptr);
      pid_t pid = fork();
      if (pid < 0) {
        std::cerr << "soak: fork failed\n";
        return 2;
      }
      if (pid == 0) runchild(r, data);
      r.pid = pid;
      running[pid] = r;
      ++started;
    }
    int status = 0;
    pid_t pid = wait(&status);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Running r = it->second;
    running.erase(it);
    ++finished;
    std::string what = verdict(r, status);
    if (!what.empty()) {
      ++failures;
      std::cout << "FAIL seed " << r.seed << ": " << what << "\n";
      if (failures == 1) std::cout << "script of seed " << r.seed << ":\n" << r.script << "\n-- end of script\n";
      if (!keep.empty()) {
        fs::create_directories(keep);
        std::ofstream(keep + "/soak-" + std::to_string(r.seed) + ".keys", std::ios::binary) << r.script;
      }
    }
    fs::remove_all(r.dir);
  }
  fs::remove_all(base);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: %ld scripts (seeds %llu..%llu, %ld keys bytes) in %.1f s, %ld failed\n",
              finished, static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(seed + static_cast<std::uint64_t>(count) - 1), bytes,
              seconds, failures);
  return failures == 0 ? 0 : 1;
}
