// The drive and file-name dialogue, driven by keys on the headless screen in
// a directory of its own.
#include "commands/filedialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/testsupport.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

class FileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char c : std::string("ABCH")) unsetenv((std::string("KELVOR_DRIVE_") + c).c_str());
  }
  void TearDown() override {
    resetoutputfiles();
    for (char c : std::string("ABCH")) unsetenv((std::string("KELVOR_DRIVE_") + c).c_str());
  }
  // A fresh program with these keys, sounds on, the dialogue's screen clear.
  void keys(const std::string& script, int highestdrive = 6) {
    freshscreen(script);
    settings.highestdrive = static_cast<std::uint8_t>(highestdrive);
    settings.sounding = 1;
    selectproofwindow();
    kit::clrscr();
  }
  // Proof-window row r of the dialogue started from row 2.
  std::string dialoguerow(int r) { return prow(2 + r); }
  int buzzes() {
    int n = 0;
    for (const kit::Tone& t : kit::recordedtones()) n += t == kit::Tone{30, 400};
    return n;
  }
  TempDir temp{true};
  const fs::path dir = temp.path;
};

TEST_F(FileDialog, ASaveFileIsCreatedOnTheChosenDrive) {
  fs::create_directory(dir / "b");
  setenv("KELVOR_DRIVE_B", (dir / "b").c_str(), 1);
  // d, D and 1 are beyond the drives A to C; b is taken.
  keys("dD1bproofs.txt\ny", 3);
  std::string name;
  ASSERT_TRUE(askfile(FileMode::save, 2, name));
  EXPECT_EQ(name, "b:proofs.txt");
  EXPECT_TRUE(isopen(outputfiles.savefile));
  EXPECT_TRUE(fs::exists(dir / "b" / "proofs.txt"));
  EXPECT_FALSE(fs::exists(dir / "proofs.txt"));
  EXPECT_EQ(dialoguerow(4), "         First specify the drive (A thru C) on which to place");
  EXPECT_EQ(dialoguerow(5), "         the file.                     Drive will be: b");
  EXPECT_EQ(dialoguerow(9), "         Will try file:  b:proofs.txt");
  EXPECT_EQ(dialoguerow(13), "         your SAVES.  Otherwise stop and specify a new file.");
}

TEST_F(FileDialog, OneDriveGoesStraightToTheName) {
  keys("p.kel\ny", 1);
  std::string name;
  ASSERT_TRUE(askfile(FileMode::generate, 2, name));
  EXPECT_EQ(name, "A:p.kel");
  EXPECT_TRUE(isopen(outputfiles.generatefile));
  EXPECT_EQ(dialoguerow(4), "         Check that you have a floppy disk in drive A and that");
  EXPECT_EQ(dialoguerow(13), "         your new problems.  Otherwise stop and specify a new file.");

  // Loading offers A to H whatever the setting.
  std::ofstream(dir / "own.kel") << "x";
  setenv("KELVOR_DRIVE_H", dir.c_str(), 1);
  keys("Hown.kel\ny", 1);
  ASSERT_TRUE(askfile(FileMode::load, 2, name));
  EXPECT_EQ(name, "H:own.kel");
  EXPECT_EQ(dialoguerow(4), "         First specify the drive (A thru H) on which to find");
  EXPECT_EQ(dialoguerow(12), "         KELVOR3 will attempt to read a problem set from that file.");
}

// Characters the dialogue does not take buzz and never reach the name; the
// drive prefix can be rubbed out; 22 typed characters end the name.
TEST_F(FileDialog, TheNameTakesOnlyPermittedCharacters) {
  keys("a+b:c\"d|e<f>g;h,i/j=k[l]m.t{F1}{Backspace}x\n");
  std::string name = "A:";
  ASSERT_TRUE(readfilename(name));
  EXPECT_EQ(name, "A:abcdefghijklm.x");
  EXPECT_EQ(buzzes(), 13);

  kit::startheadlessfortest("{Backspace}{Backspace}{Backspace}n.t\n");
  name = "A:";
  ASSERT_TRUE(readfilename(name));
  EXPECT_EQ(name, "n.t");

  kit::startheadlessfortest("abcdefghijklmnopqrstuvwxyz");
  name = "A:";
  ASSERT_TRUE(readfilename(name));
  EXPECT_EQ(name, "A:abcdefghijklmnopqrstuv");
  EXPECT_FALSE(kit::keysexhausted());

  kit::startheadlessfortest("abc{Esc}");
  name = "A:";
  EXPECT_FALSE(readfilename(name));
  EXPECT_EQ(name, "");
}

TEST_F(FileDialog, AnExistingFileIsAppendedToOnlyWithConsent) {
  std::ofstream(dir / "old.txt", std::ios::binary) << "first page\r\n";
  // Declined: a new round with the hint lines; then agreed.
  keys("aold.txt\nnaold.txt\nyy");
  std::string name;
  ASSERT_TRUE(askfile(FileMode::save, 2, name));
  EXPECT_EQ(dialoguerow(0), "         If the file you named could not be opened, make sure that");
  EXPECT_EQ(dialoguerow(11), "         File a:old.txt is available. If you decide to continue");
  ASSERT_TRUE(kit::writebytes(outputfiles.savefile, "second page\r\n"));
  resetoutputfiles();
  EXPECT_EQ(readall(dir / "old.txt"), "first page\r\nsecond page\r\n");

  // The question itself, and giving up.
  keys("aold.txt\nnanew.txt\nn{Esc}n");
  EXPECT_FALSE(askfile(FileMode::save, 2, name));
  EXPECT_EQ(readall(dir / "old.txt"), "first page\r\nsecond page\r\n");
  EXPECT_FALSE(isopen(outputfiles.savefile));
}

TEST_F(FileDialog, ExistingFileQuestionTexts) {
  std::ofstream(dir / "old.txt") << "x";
  keys("aold.txt\n{screen}");
  std::string name;
  EXPECT_FALSE(askfile(FileMode::generate, 2, name));  // the keys run out: no
  ASSERT_EQ(kit::screendumps().size(), 1u);
  const std::string& screen = kit::screendumps()[0];
  for (const char* text : {"File a:old.txt already exists. The Generate command would",
                           "append new material to its end.  You can continue (and add",
                           "to the current file), or stop and give a new name."})
    EXPECT_NE(screen.find(text), std::string::npos) << text;
}

TEST_F(FileDialog, EscapeAndRetryOrGiveUp) {
  keys("{Esc}n");
  std::string name;
  EXPECT_FALSE(askfile(FileMode::load, 2, name));
  EXPECT_EQ(dialoguerow(4), "         You have ESCaped from specifying a drive and file name.");
  EXPECT_EQ(dialoguerow(6), "         trying to LOAD your own problem file.");

  std::ofstream(dir / "mine.kel") << "x";
  keys("a{Esc}yamine.kel\ny");
  ASSERT_TRUE(askfile(FileMode::load, 2, name));
  EXPECT_EQ(name, "a:mine.kel");
}

TEST_F(FileDialog, AFileThatCannotBeOpenedIsExplained) {
  keys("anothere.kel\nn");
  std::string name;
  EXPECT_FALSE(askfile(FileMode::load, 2, name));
  EXPECT_EQ(dialoguerow(11), "         An error resulted from attempting to open a:nothere.kel");
  EXPECT_EQ(dialoguerow(12), "         You will need to specify a new filename and try again.");

  // A name that climbs out of its drive's directory is not tried at all.
  fs::create_directory(dir / "c");
  setenv("KELVOR_DRIVE_C", (dir / "c").c_str(), 1);
  keys("c..\\escape.txt\nn");
  EXPECT_FALSE(askfile(FileMode::save, 2, name));
  EXPECT_FALSE(fs::exists(dir / "escape.txt"));
  EXPECT_EQ(dialoguerow(11), "         An error resulted from attempting to open c:..\\escape.txt");

  // A directory where the save file should be created cannot be written.
  setenv("KELVOR_DRIVE_C", "/dev/full", 1);
  keys("cpage.txt\nn");
  EXPECT_FALSE(askfile(FileMode::save, 2, name));
  EXPECT_FALSE(isopen(outputfiles.savefile));
}

TEST_F(FileDialog, YesOrNoOnly) {
  keys("x{F1}Y");
  EXPECT_TRUE(askyesno());
  EXPECT_EQ(messagerow(2), "");
  keys("qN");
  EXPECT_FALSE(askyesno());
}

}  // namespace
