// Helpers of the problem store tests: a fresh program on the headless screen
// working in an empty directory of its own, and problem files written as
// lines ended by CR LF.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/startup.h"
#include "core/state.h"
#include "kit/run.h"
#include "screen/display.h"
#include "screen/screener.h"

namespace storetest {

namespace fs = std::filesystem;

inline std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::startheadlessfortest("");
    startupdisplay();
    startupsettings();
    startupstate();
    startuptables();
    resetscreener();
    cleardiagnostics();
    settings.sounding = 0;
    clearproofarea();
    home = fs::current_path();
    char templ[] = "/tmp/kelvor-store-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(home);
    fs::remove_all(dir);
  }
  void writefile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
  }
  fs::path home;
  fs::path dir;
};

}  // namespace storetest
