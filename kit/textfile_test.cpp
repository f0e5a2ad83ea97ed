// Reading text files line by line, and the whole-file read.
#include "kit/textfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testsupport.h"

namespace {

struct Lines {
  std::vector<std::string> lines;
  bool lastended = true;
};

Lines readlines(const std::string& bytes, std::size_t limit = std::string::npos) {
  kit::TextReader in{bytes};
  Lines r;
  // atend is asked before the first read, so an empty file gives no lines and lastended keeps its
  // initial true.
  while (!in.atend()) {
    r.lines.push_back(in.nextline(limit));
    r.lastended = in.ended;
  }
  return r;
}

TEST(TextReader, EveryLineEnding) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    bool lastended;
  } cases[] = {
      {"LF", "a\nb\n", {"a", "b"}, true},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, true},
      {"lone CR", "a\rb\r", {"a", "b"}, true},
      {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}, false},
      {"empty lines", "\n\r\n\r\rx", {"", "", "", "", "x"}, false},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}, false},
      {"no ending", "abc", {"abc"}, false},
      {"empty file", "", {}, true},
  };
  for (const auto& c : cases) {
    const Lines r = readlines(c.bytes);
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_EQ(r.lastended, c.lastended) << c.name;
  }
}

TEST(TextReader, LongLinesAreCutAndTheirRestSkipped) {
  // With limit 4 "abcdef" gives "abcd", yet pos still moves past "ef" and its CR LF, so the next
  // line starts at "xy".
  const Lines r = readlines("abcdef\r\nxy\rlonger than that", 4);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"abcd", "xy", "long"}));
  EXPECT_FALSE(r.lastended);
}

TEST(TextReader, WholeFiles) {
  testsupport::TempDir dir;
  // The explicit length carries the copy past the embedded NUL, where a plain C string would end.
  // The 70000 letters exceed the 65536-byte buffer, so readfile has to go round its loop more than
  // once.
  const std::string bytes = std::string("one\r\ntwo\0three", 13) + std::string(70000, 'x');
  std::string read;
  ASSERT_TRUE(kit::readfile(dir.write("f", bytes), read));
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(kit::readfile((dir.path / "missing").string(), read));
  // On Linux a directory can be opened for reading, and only the read itself fails.
  EXPECT_FALSE(kit::readfile(dir.path.string(), read));  // a directory
}

}  // namespace
