/*
 * Turns typed names into paths and writes output files through raw descriptors. Creating,
 * appending and append-or-create differ only in the flags they pass to one shared opener, which
 * fills an OutFile. Writing, flushing and closing then work on that struct, where fd -1 means
 * closed and error holds the errno of a failure.
 */
#include "kit/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kit {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isletter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Opens with the flags given and records the result in f.
bool openout(OutFile& f, const std::string& path, int flags) {
  // An OutFile may be reused while still open; closing it first keeps the old descriptor from
  // leaking.
  closefile(f);
  f.path = path;
  f.error = 0;
  int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    f.error = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    f.error = EISDIR;
    ::close(fd);
    return false;
  }
  f.fd = fd;
  f.regular = S_ISREG(st.st_mode);
  return true;
}

}  // namespace

std::string drivedirectory(char letter) {
  if (!isletter(letter)) return ".";
  std::string name = std::string("KELVOR_DRIVE_") + upper(letter);
  const char* dir = std::getenv(name.c_str());
  // An empty variable counts as unset: with an empty directory, "C:x" would become "/x", in the
  // root directory.
  if (!dir || !*dir) return ".";
  return dir;
}

bool resolvefilename(const std::string& name, std::string& path) {
  std::string dir = ".";
  std::string rest = name;
  if (name.size() >= 2 && name[1] == ':' && isletter(name[0])) {
    dir = drivedirectory(name[0]);
    rest = name.substr(2);
  }
  // The parts between backslashes; empty parts (a leading backslash, two in
  // a row) name nothing and are dropped.
  std::string below;
  std::string part;
  bool named = false;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    // A backslash is supplied past the end so that the last part is handled like the others:
    // "C:work\.\p" gives "work", "." and "p", and below ends as "work/p".
    char c = i < rest.size() ? rest[i] : '\\';
    // Only backslashes split parts, so "a/../b" would pass the ".." test as one part if slashes
    // were let through. A NUL would cut the path short at open.
    if (c == '\0' || c == '/') return false;
    if (c != '\\') {
      part += c;
      continue;
    }
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      below += (below.empty() ? "" : "/") + part;
      named = true;
    }
    part.clear();
  }
  // The last part must name a file: "A:" or "A:\sub\" alone names none.
  if (!named || rest.empty() || rest.back() == '\\') return false;
  path = dir + "/" + below;
  return true;
}

bool canread(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return ok;
}

bool createfile(OutFile& f, const std::string& path) {
  return openout(f, path, O_CREAT | O_EXCL | O_APPEND);
}

bool appendfile(OutFile& f, const std::string& path) { return openout(f, path, O_APPEND); }

bool appendorcreate(OutFile& f, const std::string& path) {
  return openout(f, path, O_CREAT | O_APPEND);
}

bool writebytes(OutFile& f, const std::string& bytes) {
  if (f.fd < 0) {
    f.error = EBADF;
    return false;
  }
  // Stays -1 for devices and pipes, which have no length to cut back to.
  off_t before = -1;
  if (f.regular) {
    struct stat st {};
    if (::fstat(f.fd, &st) == 0) before = st.st_size;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      f.error = n < 0 ? errno : EIO;
      if (before >= 0 && done > 0 && ::ftruncate(f.fd, before) != 0) {
        // The part written stays; the error already reported covers it.
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool flushfile(OutFile& f) {
  if (f.fd < 0) {
    f.error = EBADF;
    return false;
  }
  if (!f.regular) return true;
  if (::fdatasync(f.fd) != 0 && errno != EINVAL && errno != EROFS) {
    f.error = errno;
    return false;
  }
  return true;
}

bool closefile(OutFile& f) {
  if (f.fd < 0) return true;
  bool ok = ::close(f.fd) == 0;
  if (!ok) f.error = errno;
  // The descriptor is given up even when close fails, since its number may already belong to
  // another file.
  f.fd = -1;
  return ok;
}

}  // namespace kit
