/*
 * Finds installed data files and reads text, either as whole files or line by line. The data
 * directory is chosen once during static initialisation, from the running program's own location,
 * and kept in a global that datafilepath consults only after the name as given. Bytes are loaded
 * whole first; a TextReader then walks them by position.
 */
#include "kit/textfile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifndef KELVOR_DATADIR
#define KELVOR_DATADIR "/usr/local/share/kelvor3"
#endif

namespace kit {

namespace {

namespace fs = std::filesystem;

bool isfile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// share/kelvor3 beside the bin/ directory of the running program, or the
// configured directory.
std::string choosedirectory() {
  char exe[4096];
  // readlink writes no terminating NUL, so one byte of the buffer is kept back for it.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    const fs::path beside = fs::path(exe).parent_path().parent_path() / "share" / "kelvor3";
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  return KELVOR_DATADIR;
}

}  // namespace

DataFiles datafiles{choosedirectory()};

void resetdatafiles() { datafiles = DataFiles{choosedirectory()}; }

std::string datafilepath(const std::string& name) {
  if (isfile(name)) return name;
  if (name.find('/') == std::string::npos && !datafiles.directory.empty()) {
    const fs::path installed = fs::path(datafiles.directory) / name;
    if (isfile(installed)) return installed.string();
  }
  return name;
}

bool readfile(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[65536];
  bytes.clear();
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, f);
    bytes.append(buffer, got);
    // A short read means end of file or an error; ferror below tells the two apart.
    if (got < sizeof buffer) break;
  }
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::string TextReader::nextline(std::size_t limit) {
  const std::size_t end = bytes.find_first_of("\r\n", pos);
  const std::size_t stop = end == std::string::npos ? bytes.size() : end;
  std::string line = bytes.substr(pos, std::min(stop - pos, limit));
  ended = end != std::string::npos;
  pos = stop;
  // For "a\r\nb" stop is 1 and pos becomes 3; a lone CR moves it by one.
  if (ended) pos += (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
  return line;
}

}  // namespace kit
