// The help image: what is written reads back, and a damaged or truncated
// image gives its result code without reading outside the block.
#include "kit/helpimage.h"

#include <gtest/gtest.h>

#include <random>

#include "help/helpimage.h"

namespace {

using kit::HelpTopic;

// Covers the edges of the format: an empty row, bytes above 127, a title of the full 27 characters
// and a topic without rows. In the first row "Second" stands at columns 5..10 and "Third" at
// 16..20.
std::vector<HelpTopic> fixture() {
  std::vector<HelpTopic> t(3);
  t[0].title = "First";
  t[0].rows = {"See Second and Third.", "", "The end of the first topic, the end."};
  t[0].xrefs = {{1, 5, 6, 2}, {1, 16, 5, 3}};
  t[1].title = "Second";
  t[1].rows = {std::string(50, 'x'), "\xC4\x10I \xAA \xF0 \xE3x"};
  t[2].title = std::string(27, 'T');
  return t;
}

// The pointer lasts only as long as the string; a temporary passed here lives until the end of the
// full expression, which covers the decoding call.
const unsigned char* bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(HelpImage, PackingRoundTrips) {
  std::mt19937 random(7);
  std::string noise;
  for (int i = 0; i < 9000; ++i) noise += static_cast<char>(random() & 0xFF);
  // The noise and the run of zeros are both longer than the 4095 bytes a match can reach back.
  const std::string texts[] = {"", "a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                               "the rule and the rule and the rule\nand the rules", noise,
                               std::string(5000, '\0') + "tail"};
  for (const std::string& text : texts) {
    std::string packed = kit::packhelptext(text);
    std::string back;
    ASSERT_TRUE(kit::unpackhelptext(bytes(packed), packed.size(), text.size(), back));
    EXPECT_EQ(back, text);
  }
  // Repeated text packs small.
  std::string repeated;
  for (int i = 0; i < 100; ++i) repeated += "Hints on Applying Rules. ";
  // 2500 bytes must pack into fewer than 500; after the first 25 the text can go out in matches of
  // up to 18 bytes at two bytes each.
  EXPECT_LT(kit::packhelptext(repeated).size(), repeated.size() / 5);
}

TEST(HelpImage, WrittenTopicsReadBack) {
  const std::string image = kit::encodehelpimage(fixture());
  EXPECT_EQ(image.substr(0, 4), "TPH2");
  std::vector<HelpTopic> back;
  ASSERT_EQ(kit::decodehelpimage(bytes(image), image.size(), back), kit::helpok);
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].title, fixture()[i].title);
    // The payload keeps no row count, so the topic without rows comes back with one empty row.
    EXPECT_EQ(back[i].rows, i == 2 ? std::vector<std::string>{""} : fixture()[i].rows);
    ASSERT_EQ(back[i].xrefs.size(), fixture()[i].xrefs.size());
  }
  EXPECT_EQ(back[0].xrefs[1].col, 16);
  EXPECT_EQ(back[0].xrefs[1].topic, 3);
}

TEST(HelpImage, TheBuiltInImageHoldsThe129Topics) {
  std::vector<HelpTopic> topics;
  ASSERT_EQ(kit::decodehelpimage(helpimagedata, helpimagesize, topics), kit::helpok);
  ASSERT_EQ(topics.size(), 129u);
  EXPECT_EQ(topics[0].title, "Help on Help");
  EXPECT_EQ(topics[128].title, "Problems");
}

TEST(HelpImage, NoImageTruncationAndDamageGiveTheirCodes) {
  const std::string image = kit::encodehelpimage(fixture());
  std::vector<HelpTopic> topics;
  EXPECT_EQ(kit::decodehelpimage(nullptr, 0, topics), kit::helpnotfound);
  EXPECT_EQ(kit::decodehelpimage(bytes(image), 0, topics), kit::helpnotfound);
  // Every shorter image is truncated; every byte damaged is noticed.
  for (std::size_t n = 1; n < image.size(); ++n) {
    // The identifier and sizes of a prefix are still right, so a size check answers before the
    // checksum is reached.
    ASSERT_EQ(kit::decodehelpimage(bytes(image), n, topics), kit::helptruncated) << n;
    EXPECT_TRUE(topics.empty());
  }
  for (std::size_t i = 0; i < image.size(); ++i) {
    std::string damaged = image;
    // Flips one bit per byte. Damage to the count or the text size can make the image look too
    // short, hence two accepted codes; elsewhere the checksum differs, as one changed byte always
    // alters FNV-1a.
    damaged[i] = static_cast<char>(damaged[i] ^ 0x40);
    int code = kit::decodehelpimage(bytes(damaged), damaged.size(), topics);
    ASSERT_TRUE(code == kit::helpinvalid || code == kit::helptruncated) << i << " gives " << code;
  }
  EXPECT_EQ(kit::decodehelpimage(bytes("TPH1" + image.substr(4)), image.size(), topics),
            kit::helpinvalid);
  EXPECT_EQ(kit::decodehelpimage(bytes(image + "x"), image.size() + 1, topics), kit::helpinvalid);
}

TEST(HelpImage, ACrossReferenceOutsideItsTopicIsInvalid) {
  // The checksum holds, the contents do not.
  for (kit::HelpXref bad : {kit::HelpXref{1, 5, 6, 4}, kit::HelpXref{4, 1, 1, 1},
                            kit::HelpXref{1, 20, 5, 1}, kit::HelpXref{1, 1, 1, 0}}) {
    // The bad references are a topic 4 of 3, a row 4 of 3, columns 20..24 in a row of 21, and
    // topic 0. Encoding does not check them and writes a matching checksum, so decoding gets as
    // far as the payload.
    std::vector<HelpTopic> t = fixture();
    t[0].xrefs.push_back(bad);
    const std::string image = kit::encodehelpimage(t);
    std::vector<HelpTopic> back;
    EXPECT_EQ(kit::decodehelpimage(bytes(image), image.size(), back), kit::helpinvalid);
  }
}

TEST(HelpImage, ArbitraryBytesNeverReadOutside) {
  std::mt19937 random(11);
  const std::string image = kit::encodehelpimage(fixture());
  std::vector<HelpTopic> topics;
  for (int round = 0; round < 3000; ++round) {
    // Odd rounds alter a whole image, even rounds grow one from the bare identifier.
    std::string b = round % 2 ? image : std::string("TPH2");
    int changes = 1 + static_cast<int>(random() % 8);
    for (int c = 0; c < changes; ++c) {
      // Positions up to seven past the end append a byte instead, so lengths vary as well.
      std::size_t at = random() % (b.size() + 8);
      if (at < b.size()) b[at] = static_cast<char>(random());
      else b += static_cast<char>(random());
    }
    // In its own allocation, so that the sanitizer sees any read past it.
    std::vector<unsigned char> block(b.begin(), b.end());
    // The code returned does not matter here, only which bytes are read.
    kit::decodehelpimage(block.data(), block.size(), topics);
  }
}

}  // namespace
