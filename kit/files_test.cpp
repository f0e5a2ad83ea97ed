/*
 * Tests file naming and output against a temporary directory and the real devices of the system,
 * then the printer code built for the same kind of output. Failures are provoked for real:
 * /dev/full refuses writes, a file size limit cuts one short, and small programs stand at the
 * other end of the printer's pipe. Environment variables, limits and signal handling belong to the
 * whole process, so whatever a test changes there has to be put back for the next one.
 */
#include "kit/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/printer.h"
#include "tests/testsupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readall;

// Clears the variables of drives A and C before and after each test, so that both letters mean the
// current directory unless a test sets them, whatever the environment outside holds.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("KELVOR_DRIVE_A");
    unsetenv("KELVOR_DRIVE_C");
  }
  void TearDown() override {
    unsetenv("KELVOR_DRIVE_A");
    unsetenv("KELVOR_DRIVE_C");
  }
  testsupport::TempDir temp;
  // Initialised from temp, so it has to stay declared after it: members are built in the order of
  // their declaration.
  const fs::path dir = temp.path;
};

TEST_F(Files, NamesResolveBelowTheirDrivesDirectory) {
  setenv("KELVOR_DRIVE_C", "/srv/c", 1);
  struct Case {
    const char* name;
    bool ok;
    const char* path;
  };
  const Case cases[] = {
      {"A:proof.txt", true, "./proof.txt"},
      {"a:proof.txt", true, "./proof.txt"},
      {"C:proof.txt", true, "/srv/c/proof.txt"},
      {"c:\\work\\proof.txt", true, "/srv/c/work/proof.txt"},
      {"C:work\\.\\p", true, "/srv/c/work/p"},
      {"proof.txt", true, "./proof.txt"},  // the drive prefix rubbed out
      {"C:", false, ""},
      {"C:\\work\\", false, ""},
      {"", false, ""},
      {"C:..\\etc\\passwd", false, ""},
      {"C:work\\..\\..\\x", false, ""},
      {"..", false, ""},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(kit::resolvefilename(c.name, path), c.ok) << c.name;
    // A refused name leaves path untouched, so the empty path in those rows is only a filler and
    // is not compared.
    if (c.ok) {
      EXPECT_EQ(path, c.path) << c.name;
    }
  }
  EXPECT_EQ(kit::drivedirectory('b'), ".");
}

TEST_F(Files, CreateNeverOverwritesAndAppendNeverCreates) {
  const std::string p = (dir / "old.txt").string();
  std::ofstream(p) << "kept";
  // The same OutFile serves all the opens below: a failed open leaves it closed, ready for the
  // next.
  kit::OutFile f;
  EXPECT_FALSE(kit::createfile(f, p));
  EXPECT_EQ(f.error, EEXIST);
  EXPECT_FALSE(kit::appendfile(f, (dir / "missing.txt").string()));
  EXPECT_FALSE(fs::exists(dir / "missing.txt"));
  EXPECT_FALSE(kit::appendfile(f, dir.string()));  // a directory is no file

  ASSERT_TRUE(kit::appendfile(f, p));
  EXPECT_TRUE(kit::writebytes(f, " and more\r\n"));
  EXPECT_TRUE(kit::flushfile(f));
  EXPECT_TRUE(kit::closefile(f));
  EXPECT_EQ(readall(p), "kept and more\r\n");

  ASSERT_TRUE(kit::createfile(f, (dir / "new.txt").string()));
  EXPECT_TRUE(kit::closefile(f));
  EXPECT_TRUE(kit::canread((dir / "new.txt").string()));
  EXPECT_FALSE(kit::canread(dir.string()));
}

TEST_F(Files, AFullDeviceFailsTheWrite) {
  kit::OutFile f;
  // This is a device, not a plain file, so writebytes has no length to restore and only reports
  // the error.
  ASSERT_TRUE(kit::appendfile(f, "/dev/full"));
  EXPECT_FALSE(kit::writebytes(f, "a page\r\n"));
  EXPECT_EQ(f.error, ENOSPC);
  kit::closefile(f);
}

// A write cut short by the file size limit takes back what it wrote, so the
// pages before stay as they were and no half page is left.
TEST_F(Files, AFailedWriteLeavesTheFileAsItWas) {
  const std::string p = (dir / "pages.txt").string();
  std::ofstream(p) << "page one\r\n";
  kit::OutFile f;
  ASSERT_TRUE(kit::appendfile(f, p));
  struct sigaction ignore {}, old {};
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // The file holds 10 bytes, so the first write gets 54 of the 200 in and the second fails. That
  // leaves a partial page for writebytes to cut off, back to 10 bytes.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  bool ok = kit::writebytes(f, std::string(200, 'x'));
  // Copied before closefile, which may set the error itself. The limit is lifted before the
  // expectations, so that it cannot hit what the test framework writes.
  int error = f.error;
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);
  kit::closefile(f);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(readall(p), "page one\r\n");
}

// ---------------------------------------------------------------------------
// The printer.

class Printer : public Files {
 protected:
  void SetUp() override {
    Files::SetUp();
    const char* p = getenv("PATH");
    oldpath = p ? p : "";
    const char* k = getenv("KELVOR_PRINTER");
    // Kept apart from the value, so that an unset variable is unset again afterwards rather than
    // left empty.
    hadprinter = k != nullptr;
    if (k) oldprinter = k;
  }
  void TearDown() override {
    setenv("PATH", oldpath.c_str(), 1);
    if (hadprinter) setenv("KELVOR_PRINTER", oldprinter.c_str(), 1);
    else unsetenv("KELVOR_PRINTER");
    Files::TearDown();
  }
  // A directory on the PATH holding executables of these names.
  void fakeprograms(std::initializer_list<const char*> names) {
    fs::create_directory(dir / "bin");
    for (const char* n : names) {
      fs::path p = dir / "bin" / n;
      std::ofstream(p) << "#!/bin/sh\nexit 0\n";
      fs::permissions(p, fs::perms::owner_all);
    }
    // PATH is replaced, not extended, so that an lp or lpr installed on the machine cannot be
    // found.
    setenv("PATH", (dir / "bin").c_str(), 1);
  }
  std::string oldpath, oldprinter;
  bool hadprinter = false;
};

TEST_F(Printer, TheDestinationComesFromTheVariableOrThePath) {
  // The bar marks a command, and the two blanks check that a run of them separates words without
  // giving an empty one.
  setenv("KELVOR_PRINTER", "|lp  -d kq -o raw", 1);
  kit::PrinterDestination d = kit::printerdestination();
  EXPECT_TRUE(d.command);
  EXPECT_EQ(d.argv, (std::vector<std::string>{"lp", "-d", "kq", "-o", "raw"}));

  setenv("KELVOR_PRINTER", "/dev/lp0", 1);
  d = kit::printerdestination();
  EXPECT_FALSE(d.command);
  EXPECT_FALSE(d.none);
  EXPECT_EQ(d.path, "/dev/lp0");

  unsetenv("KELVOR_PRINTER");
  // With both present lpr is chosen; removing them one at a time shows lp as the second choice and
  // then no printer.
  fakeprograms({"lp", "lpr"});
  EXPECT_EQ(kit::printerdestination().argv, std::vector<std::string>{"lpr"});
  fs::remove(dir / "bin" / "lpr");
  EXPECT_EQ(kit::printerdestination().argv, std::vector<std::string>{"lp"});
  fs::remove(dir / "bin" / "lp");
  EXPECT_TRUE(kit::printerdestination().none);
}

TEST_F(Printer, ACommandGetsThePageOnItsInputWithoutAShell) {
  // A shell would split this name at the blank and the semicolon and run the part in $(). Finding
  // the output under the exact name shows that the argument arrived whole.
  const fs::path out = dir / "printed $(echo x);y";  // no shell reads the word
  kit::PrinterDestination d;
  d.none = false;
  d.command = true;
  d.argv = {"dd", "of=" + out.string(), "status=none"};
  kit::Printer p;
  ASSERT_TRUE(kit::openprinter(p, d));
  EXPECT_TRUE(kit::printbytes(p, "line\r\n\f"));
  EXPECT_TRUE(kit::closeprinter(p));
  EXPECT_EQ(readall(out), "line\r\n\f");
}

TEST_F(Printer, FailuresAreReportedNotFatal) {
  kit::Printer p;
  kit::PrinterDestination none;
  EXPECT_FALSE(kit::openprinter(p, none));

  kit::PrinterDestination missing;
  missing.none = false;
  missing.command = true;
  missing.argv = {"kelvor-no-such-program"};
  EXPECT_FALSE(kit::openprinter(p, missing));

  // A command that fails, and one that goes away without reading: the big
  // page meets a closed pipe, which must not end this program.
  kit::PrinterDestination fails = missing;
  // This program starts normally and exits with status 1, so the opening succeeds and the failure
  // shows only when the printer is closed.
  fails.argv = {"false"};
  ASSERT_TRUE(kit::openprinter(p, fails));
  // One MiB is more than a pipe holds by default, so the write cannot just vanish into the buffer.
  // Its result is left unchecked; the verdict comes from closeprinter.
  kit::printbytes(p, std::string(1 << 20, 'x'));
  EXPECT_FALSE(kit::closeprinter(p));

  kit::PrinterDestination full;
  full.none = false;
  full.path = "/dev/full";
  ASSERT_TRUE(kit::openprinter(p, full));
  EXPECT_FALSE(kit::printbytes(p, "page"));
  kit::closeprinter(p);
}

}  // namespace
