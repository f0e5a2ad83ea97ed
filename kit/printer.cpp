/*
 * Sends bytes either to a file or device path or into the standard input of a spawned print
 * command. The destination is worked out first, then opened, written and closed; both kinds are
 * written through the same output file, and only a command also has a child process to wait for.
 * Opening closes whatever the printer had open before, and closing reports whether the command
 * succeeded.
 */
#include "kit/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace kit {

namespace {

// Runs of blanks separate words and quotes have no special meaning, so an argument cannot contain
// a blank.
std::vector<std::string> splitblanks(const std::string& s) {
  std::vector<std::string> words;
  std::string word;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

PrinterDestination commanddestination(const std::vector<std::string>& argv) {
  PrinterDestination d;
  // A command line with no words counts as no printer, which keeps an empty argument list away
  // from the spawn.
  d.none = argv.empty();
  d.command = true;
  d.argv = argv;
  return d;
}

// Starts the command with the read end of a pipe as its standard input and
// its output discarded; the write end is the printer.
bool startcommand(Printer& p, const std::vector<std::string>& words) {
  int fds[2];
  // Close-on-exec keeps the write end out of the command; holding a copy of it, the command would
  // never see the end of its input. The copy made on descriptor 0 stays open across the exec.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    p.out.error = errno;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // These pointers lead into words, which must stay unchanged until the spawn returns.
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  // The spawn returns its error number directly instead of setting errno.
  if (rc != 0) {
    ::close(fds[1]);
    p.out.error = rc;
    return false;
  }
  p.child = pid;
  p.out.fd = fds[1];
  p.out.path = words[0];
  p.out.regular = false;
  return true;
}

}  // namespace

bool onpath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string::npos) return false;
  std::string dirs = path;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry in PATH, as in "/bin::/usr/bin", means the current directory.
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + program;
    struct stat st {};
    // Directories can pass the execute check too, hence the test for a regular file.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

PrinterDestination printerdestination() {
  const char* named = std::getenv("KELVOR_PRINTER");
  // A variable that is set but empty selects no printer, while an unset one leads to the search
  // for a print command.
  if (named) {
    std::string value = named;
    if (!value.empty() && value[0] == '|') return commanddestination(splitblanks(value.substr(1)));
    PrinterDestination d;
    d.none = value.empty();
    d.path = value;
    return d;
  }
  if (onpath("lpr")) return commanddestination({"lpr"});
  if (onpath("lp")) return commanddestination({"lp"});
  return PrinterDestination();
}

bool openprinter(Printer& p, const PrinterDestination& d) {
  closeprinter(p);
  p.out = OutFile();
  if (d.none) {
    p.out.error = ENODEV;
    return false;
  }
  if (d.command) return startcommand(p, d.argv);
  return appendorcreate(p.out, d.path);
}

bool printbytes(Printer& p, const std::string& bytes) {
  // A command that has gone away must not end the program with SIGPIPE:
  // the write fails with EPIPE instead.
  struct sigaction ignore {}, old {};
  // Ignoring the signal affects the whole process, so the previous handling is put back right
  // after the write.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &old);
  bool ok = writebytes(p.out, bytes);
  ::sigaction(SIGPIPE, &old, nullptr);
  return ok;
}

bool closeprinter(Printer& p) {
  // The pipe must be closed before the wait: the command reads until end of input, and waiting
  // first could block forever. The call still lasts until the command exits.
  bool ok = closefile(p.out);
  if (p.child > 0) {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(p.child, &status, 0);
    } while (r < 0 && errno == EINTR);
    // A command killed by a signal or exiting with a nonzero status makes the close fail, even
    // when every byte was written.
    ok = ok && r == p.child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Keeps a second close from waiting for a process already collected.
    p.child = -1;
  }
  return ok;
}

}  // namespace kit
