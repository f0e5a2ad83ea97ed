// The printer: where printed pages go.
//
// The destination is named by the environment variable KELVOR_PRINTER: a
// file or device path, which is appended to; or "|" followed by a command
// and its arguments separated by blanks, started without a shell, which
// receives the page on its standard input (its own output is discarded).
// When KELVOR_PRINTER is unset the destination is "|lpr" when lpr is on the
// PATH, else "|lp" when lp is, else there is no printer.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "kit/files.h"

namespace kit {

struct PrinterDestination {
  bool none = true;                  // no printer at all
  bool command = false;              // a command, not a path
  std::string path;                  // the file or device
  std::vector<std::string> argv;     // the command and its arguments
};

// The destination KELVOR_PRINTER (or the PATH) names now.
PrinterDestination printerdestination();

// Whether an executable of this name is on the PATH.
bool onpath(const std::string& program);

// An open printer: the file appended to, or the pipe to the command.
struct Printer {
  OutFile out;
  pid_t child = -1;
};

// Opens the destination. False when it cannot be opened, which counts as the
// printer not being ready: no printer, a path that cannot be opened for
// appending, a command that cannot be started.
bool openprinter(Printer& p, const PrinterDestination& d);
// Sends bytes to the printer; false when they could not all be sent.
bool printbytes(Printer& p, const std::string& bytes);
// Closes the printer and, for a command, waits for it: false when closing
// failed or the command did not end with exit status 0.
bool closeprinter(Printer& p);

}  // namespace kit
