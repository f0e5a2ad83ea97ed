// The program's own files: where a data file (a problem set, the
// configuration file) is found, and how every text file is read.
#pragma once

#include <cstddef>
#include <string>

namespace kit {

// Where the installed data files are looked for after the working
// directory. Chosen when the program starts: the share/kelvor3 directory
// beside the running program's bin/ when it exists (an installed or moved
// tree), otherwise the data directory the build was configured with. Tests
// point it elsewhere.
struct DataFiles {
  std::string directory;
};

extern DataFiles datafiles;

// Chooses the directory afresh.
void resetdatafiles();

// The path a data file is opened by: the name itself when it exists in the
// working directory, otherwise the copy in the data directory when that
// exists (only for a plain name, not a path), otherwise the name itself.
std::string datafilepath(const std::string& name);

// The whole file as bytes; false when it cannot be read (missing, a
// directory, no permission).
bool readfile(const std::string& path, std::string& bytes);

// A text file's bytes read line by line. A line ends at LF, CR LF or a lone
// CR; the last line may have no ending.
struct TextReader {
  std::string bytes;
  std::size_t pos = 0;
  bool ended = true;  // the line read last had a line end

  bool atend() const { return pos >= bytes.size(); }
  // The next line without its ending. At most limit characters are kept;
  // the rest of the line is skipped.
  std::string nextline(std::size_t limit = std::string::npos);
};

}  // namespace kit
