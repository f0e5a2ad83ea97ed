// The command line of the program itself: exit statuses and messages of the
// modes that write to standard output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/testsupport.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string err;  // standard error
};

// Runs the program with the arguments (already quoted for sh), standard
// output going to out; standard error is captured.
Outcome run(const std::string& arguments, const std::string& out) {
  Outcome r;
  const std::string command =
      "cd " + std::string(KELVOR_SOURCE_DIR) + "/data && " + KELVOR_BINARY + " " + arguments +
      " 2>&1 >" + out;
  const testsupport::CommandRun done = testsupport::runcommand(command);
  r.status = done.status;
  r.err = done.out;
  return r;
}

// Output that cannot be written (standard output on a full device) is a
// failure with a message, in every mode that writes a report or screens.
TEST(CommandLine, OutputThatCannotBeWrittenFails) {
  testsupport::TempDir dir;
  const std::string script = dir.write("stop.keys", "xSTOP\n");
  const std::string set = std::string(KELVOR_SOURCE_DIR) + "/data/PROBS1.KEL";
  const std::string pages =
      std::string(KELVOR_SOURCE_DIR) + "/tests/replay/print_file.expect/printed.txt";
  for (const std::string& arguments :
       {std::string("--help"), std::string("--version"), "--check " + set, "--replay " + script,
        "--check " + set + " --json", "--verify " + pages, "--verify " + pages + " --json"}) {
    Outcome r = run(arguments, "/dev/full");
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_NE(r.err.find("kelvor3: cannot write the output"), std::string::npos)
        << arguments << ": " << r.err;
    // Written to a device that takes it, the same run succeeds.
    EXPECT_EQ(run(arguments, "/dev/null").status, 0) << arguments;
  }
}

TEST(CommandLine, AKeyScriptThatIsADirectoryIsAUsageError) {
  testsupport::TempDir dir;
  Outcome r = run("--replay " + dir.path.string(), "/dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot read key script '" + dir.path.string() + "'"), std::string::npos)
      << r.err;
}

}  // namespace
