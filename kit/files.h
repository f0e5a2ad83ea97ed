// Files the student names: drive letters mapped to directories, the names of
// the file dialogue turned into paths, and output files that are created new
// or appended to, never overwritten.
//
// Drive letter X is the directory named by the environment variable
// KELVOR_DRIVE_X, or the current directory when that is not set. A name is
// "X:" followed by a path below that directory whose parts are separated by
// backslashes; a name without the drive prefix is below the current
// directory. Names are used as typed, never through a shell.
#pragma once

#include <string>

namespace kit {

// The directory of drive letter (A..Z, either case); "." when unset.
std::string drivedirectory(char letter);

// The path a dialogue name stands for. False when the name cannot be a file
// below its drive's directory (empty, a part ".." or a NUL byte).
bool resolvefilename(const std::string& name, std::string& path);

// Whether the file can be opened for reading (a directory cannot).
bool canread(const std::string& path);

// An output file: a descriptor, open for writing, and where it was opened.
struct OutFile {
  int fd = -1;
  std::string path;
  bool regular = false;  // a plain file, which a failed write is taken back from
  int error = 0;         // errno of the last failure, 0 when none
};

inline bool isopen(const OutFile& f) { return f.fd >= 0; }

// Creates a new empty file for writing; fails when the path exists already.
bool createfile(OutFile& f, const std::string& path);
// Opens an existing file (or device) for appending; does not create it.
bool appendfile(OutFile& f, const std::string& path);
// Opens for appending and creates the file when it is missing (the printer
// destination).
bool appendorcreate(OutFile& f, const std::string& path);

// Writes all bytes. On failure nothing of them stays in a plain file (it is
// cut back to its length before), so what was written before stays intact.
bool writebytes(OutFile& f, const std::string& bytes);
// Hands what was written to the storage device.
bool flushfile(OutFile& f);
// Closes the file; safe on a closed one. False when closing reported a fault.
bool closefile(OutFile& f);

}  // namespace kit
