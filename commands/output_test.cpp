// SAVE, PRINT, GENERATE and the end of the session, through the dispatcher
// as the main cycle calls it, on the headless screen in a directory of its
// own.
#include "commands/output.h"

#include <gtest/gtest.h>

#include <sstream>

#include "commands/commanda.h"
#include "commands/filedialog.h"
#include "commands/generate.h"
#include "tests/testsupport.h"

using namespace testsupport;

namespace {

class Output : public ProgramInDir {
 protected:
  void TearDown() override {
    resetoutputfiles();
    ProgramInDir::TearDown();
  }
  void command(const std::string& word, const std::string& keys) {
    kit::startheadlessfortest(keys);
    resetmessages();
    input.rulename = word;
    input.citationcount = 0;
    docommand();
  }
  // A small proof on the screen: the goal P&Q, the primary assumption P.
  void smallproof() {
    enter("P&Q");
    enter("P", ruleP);
  }
};

// A save to an open file that fails: "Save failed." and the dispatcher's
// error; the next SAVE asks again and writes to a good file.
TEST_F(Output, AFailedSaveIsReportedAndTheNextSaveAsksAgain) {
  smallproof();
  ASSERT_TRUE(kit::appendfile(outputfiles.savefile, "/dev/full"));
  outputfiles.saveopen = true;
  command("SAV", "Title\n{screen} ");
  EXPECT_EQ(msg.statusword, "ERROR");
  EXPECT_EQ(msg.message, "Error in saving file.");
  EXPECT_FALSE(outputfiles.saveopen);
  ASSERT_EQ(kit::screendumps().size(), 1u);
  const std::string& screen = kit::screendumps()[0];
  EXPECT_EQ(dumprow(screen, 24), "The save file could not be written: No space left on device.");
  EXPECT_EQ(dumprow(screen, 25), "Save failed.  To return to KELVOR3, press any key...");

  command("SAV", "yagood.txt\nyAgain\n ");
  EXPECT_EQ(msg.statusword, "");
  EXPECT_TRUE(outputfiles.saveopen);
  const std::string page = readall(dir->path / "good.txt");
  EXPECT_EQ(page.substr(0, 9), "\r\nAgain\r\n");

  // STOP ends the save file with an empty line and closes it.
  command("STO", "");
  EXPECT_FALSE(isopen(outputfiles.savefile));
  EXPECT_EQ(readall(dir->path / "good.txt"), page + "\r\n");
}

TEST_F(Output, DecliningTheFirstSaveIsNoError) {
  smallproof();
  command("SAV", "n{screen} ");
  EXPECT_EQ(msg.statusword, "");
  EXPECT_FALSE(outputfiles.saveopen);
  ASSERT_EQ(kit::screendumps().size(), 1u);
  EXPECT_EQ(dumprow(kit::screendumps()[0], 25),
            "Save terminated.  To return to KELVOR3, press any key...");
}

// The title: Backspace rubs out, keys that do not print are not taken, and
// 79 characters end it.
TEST_F(Output, TheTitleTakesPrintingCharactersOnly) {
  smallproof();
  ASSERT_TRUE(kit::createfile(outputfiles.savefile, (dir->path / "t.txt").string()));
  kit::startheadlessfortest("ab{Backspace}c{Esc}{F1}{code:7}d\n");
  ProofSink to{&outputfiles.savefile, nullptr};
  ASSERT_TRUE(writeproof(to, false));
  EXPECT_EQ(readall(dir->path / "t.txt").substr(0, 7), "\r\nacd\r\n");

  kit::startheadlessfortest(std::string(85, 'x'));
  ASSERT_TRUE(writeproof(to, false));
  std::string file = readall(dir->path / "t.txt");
  EXPECT_NE(file.find("\r\n" + std::string(79, 'x') + "\r\n"), std::string::npos);
  EXPECT_FALSE(kit::keysexhausted());  // the six keys after the 79th are not read
}

TEST_F(Output, PrintingAsksTwiceAndReportsItsOwnOutcome) {
  smallproof();
  setenv("KELVOR_PRINTER", (dir->path / "printer.out").c_str(), 1);
  command("PRI", "yyPrinted\n{screen} ");
  unsetenv("KELVOR_PRINTER");
  EXPECT_EQ(msg.statusword, "");
  ASSERT_EQ(kit::screendumps().size(), 1u);
  EXPECT_EQ(dumprow(kit::screendumps()[0], 24), "Printing successful.");
  const std::string printed = readall(dir->path / "printer.out");
  EXPECT_EQ(printed.substr(0, 11), "\r\nPrinted\r\n");

  // Declined at the second question: nothing printed.
  setenv("KELVOR_PRINTER", (dir->path / "printer.out").c_str(), 1);
  command("PRI", "yn{screen} ");
  unsetenv("KELVOR_PRINTER");
  EXPECT_EQ(dumprow(kit::screendumps()[0], 24), "Printing terminated.");
  EXPECT_EQ(readall(dir->path / "printer.out"), printed);
}

// The problem lines: internal notation for sentences and rule names
// whatever the screen signs, scopes as they stand, template lines and the
// input line left out.
TEST_F(Output, GeneratedProblemLines) {
  enter("P>R");
  enter("P>Q", ruleP);
  enter("Q>R", ruleP);
  enter("P", ruleA);
  enter("Q", ruleCondE, {1, 3});
  EXPECT_EQ(problemlines(),
            "(P>R)\r\n(P>Q),Assumption,00\r\n(Q>R),Assumption,00\r\nP,Assumption,0003\r\n"
            "Q,1 3 >E,0003\r\n");
  const std::string hints[3] = {"first", "", ""};
  EXPECT_EQ(problemclosing(hints), "*first\r\n*\r\n*\r\n*****,*****,*****\r\n");

  resetproof();
  EXPECT_EQ(problemlines(), "\r\n");  // no problem: an empty goal line
}

TEST_F(Output, GenerateAsksOnceAndAppendsEachProblem) {
  smallproof();
  command("GEN", "yaown.kel\nyone\n\n\n ");
  EXPECT_TRUE(outputfiles.genopen);
  EXPECT_EQ(msg.statusword, "");
  command("GEN", "\n\nthree\n ");
  EXPECT_EQ(readall(dir->path / "own.kel"),
            "(P&Q)\r\nP,Assumption,00\r\n*one\r\n*\r\n*\r\n*****,*****,*****\r\n"
            "(P&Q)\r\nP,Assumption,00\r\n*\r\n*\r\n*three\r\n*****,*****,*****\r\n");

  // A write that fails ends the command with its reason; the next GENERATE
  // asks for a file again.
  kit::closefile(outputfiles.generatefile);
  ASSERT_TRUE(kit::appendfile(outputfiles.generatefile, "/dev/full"));
  command("GEN", "\n\n\n{screen} ");
  EXPECT_FALSE(outputfiles.genopen);
  EXPECT_EQ(dumprow(kit::screendumps()[0], 24),
            "The problem could not be written to the generate file: No space left on device.");
  command("GEN", "n{screen} ");
  EXPECT_EQ(dumprow(kit::screendumps()[0], 25),
            "Generate command terminated.  Press any key to return to KELVOR3...");
}

}  // namespace

namespace {

// LOY given up: the terminated message, no set, the proof on the screen
// given up with its lines; a file that is found loads as set 5.
TEST_F(Output, LoadingYourOwnFile) {
  smallproof();
  command("LOY", "yanothere.kel\nn{screen} ");
  EXPECT_EQ(dumprow(kit::screendumps()[0], 25),
            "Load command terminated.  Press any key to continue...");
  EXPECT_EQ(msg.statusword, "");
  EXPECT_EQ(problemstore.problemset, 0);
  EXPECT_EQ(proof.linecount, 0);
  EXPECT_EQ(proof.currentline, nullptr);

  writefile("own.kel", crlf({"(P&Q)", "P,Assumption,00", "Q,Assumption,00",
                             "(P&Q),1 2 &I,00", "*Use &I.", "*****,*****,*****"}));
  command("LOY", "yaown.kel\ny{screen} ");
  EXPECT_EQ(dumprow(kit::screendumps()[0], 25),
            "Your file loaded successfully.  Press any key to continue...");
  EXPECT_EQ(msg.statusword, "restart");
  EXPECT_EQ(problemstore.problemset, 5);
  EXPECT_EQ(problemstore.problemcount, 1);
  EXPECT_EQ(problemstore.problemhints[1], "Use &I.");
}

}  // namespace
