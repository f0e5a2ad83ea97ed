// The help image reader on arbitrary bytes. With the first byte odd, the
// checksum of the rest is mended first, so that damaged titles, directories,
// packed texts and cross references reach the reader's own checks. An image
// that reads must hold together: every cross reference inside its topic's
// rows and leading to a topic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/helpimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<unsigned char> image(data + 1, data + size);
  if ((data[0] & 1) && image.size() >= 10) {
    std::uint32_t sum = kit::helpimagechecksum(image.data(), image.size());
    for (int i = 0; i < 4; ++i) image[6 + i] = static_cast<unsigned char>((sum >> (8 * i)) & 0xFF);
  }
  std::vector<kit::HelpTopic> topics;
  int code = kit::decodehelpimage(image.data(), image.size(), topics);
  if (code != kit::helpok) {
    if (!topics.empty()) std::abort();
    return 0;
  }
  for (const kit::HelpTopic& t : topics) {
    if (t.title.size() > static_cast<std::size_t>(kit::helptitlemax)) std::abort();
    for (const kit::HelpXref& x : t.xrefs) {
      if (x.row < 1 || x.row > static_cast<int>(t.rows.size())) std::abort();
      if (x.col + x.length - 1 > static_cast<int>(t.rows[x.row - 1].size())) std::abort();
      if (x.topic < 1 || x.topic > static_cast<int>(topics.size())) std::abort();
    }
  }
  return 0;
}
