// The help image format "TPH2": the topics of a help text, their titles, the
// cross references between them and the texts compressed, in one block of
// bytes that the program carries. Writing an image is for the build step;
// reading one checks every byte and never reads outside the block.
//
// Layout (numbers little-endian):
//   "TPH2"                        identifier
//   u16 count                     number of topics
//   u32 checksum                  FNV-1a of every byte after this field
//   count x 28 bytes              titles: a length byte, up to 27 characters,
//                                 zeros after them
//   count x (u32 offset,          where each topic's packed text starts in
//            u16 packed,          the text area, its packed length and its
//            u16 unpacked)        length unpacked
//   u32 textsize                  length of the text area
//   textsize bytes                the packed topic texts
//
// An unpacked topic text: u16 number of cross references, for each its row
// (u16, 1-based), column (u8, 1-based), length (u8) and target topic (u16),
// then the topic's rows, separated by line feeds.
//
// Packing is a small LZ77 scheme: groups of eight items led by a flag byte
// (bit set: one literal byte; bit clear: two bytes giving a distance of
// 1..4095 back into what was unpacked and a length of 3..18).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// Results of reading an image.
constexpr int helpok = 0;
constexpr int helpnotfound = 2;     // no image at all
constexpr int helptruncated = 100;  // the image ends before its own sizes say
constexpr int helpinvalid = 106;    // not the format, or damaged
constexpr int helpnoheap = 203;     // no memory for the unpacked texts

constexpr int helptitleslot = 28;   // bytes of a title slot
constexpr int helptitlemax = 27;    // characters of a title
constexpr int helpmaxtopics = 1000;

// A cross reference: text of a topic row that leads to another topic.
struct HelpXref {
  int row = 1;     // 1-based row of the topic text
  int col = 1;     // 1-based column of its first character
  int length = 1;  // characters shown
  int topic = 1;   // the topic it leads to, 1-based
};

struct HelpTopic {
  std::string title;              // code page 437
  std::vector<std::string> rows;  // code page 437, without line feeds
  std::vector<HelpXref> xrefs;    // in reading order
};

// The image of the topics. Titles longer than 27 characters are cut; the
// build step refuses them before.
std::string encodehelpimage(const std::vector<HelpTopic>& topics);

// Reads an image: helpok and the topics, or the result code of its first
// fault (topics then empty). A null or empty block is helpnotfound.
int decodehelpimage(const unsigned char* data, std::size_t size, std::vector<HelpTopic>& topics);

// The checksum an image carries in bytes 6..9, computed over its bytes from
// 10 on (for the fuzz target, which mends it to reach the texts).
std::uint32_t helpimagechecksum(const unsigned char* data, std::size_t size);

// The packing of the texts, on its own for the tests.
std::string packhelptext(const std::string& text);
// False when packed is no packing of exactly `length` bytes.
bool unpackhelptext(const unsigned char* packed, std::size_t size, std::size_t length,
                    std::string& text);

}  // namespace kit
