/*
 * Turns help topics into one compressed block of bytes and back. Encoding flattens each topic into
 * a payload, packs it and records where it lies in a directory; the checksum goes in last, since
 * it covers what follows it. Decoding runs the other way and tests sizes before the checksum and
 * the checksum before the contents, so each later step can rely on the bounds already proved. The
 * caller's topics are filled only once the whole image has passed.
 */
#include "kit/helpimage.h"

#include <cstring>
#include <memory>
#include <new>

namespace kit {

namespace {

// The distance is stored in 12 bits, so 4095 is the furthest reach. The length is stored in 4 bits
// less minmatch, which gives 0..15 for 3..18.
constexpr int maxdistance = 4095;
constexpr int minmatch = 3;
constexpr int maxmatch = 18;
constexpr std::size_t headersize = 10;  // identifier, count, checksum
constexpr std::size_t directoryentry = 8;

std::uint32_t fnv1a(const unsigned char* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 16777619u;
  }
  return h;
}

void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Overwrites four bytes in place; out must already reach at + 4.
void set32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

unsigned get16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(get16(p)) | (static_cast<std::uint32_t>(get16(p + 2)) << 16);
}

// The unpacked form of one topic: its cross references, then its rows.
std::string topicpayload(const HelpTopic& t) {
  // Column and length take one byte each, row and topic two, so larger values would lose their
  // upper bits. A topic without rows gives the same bytes as one with a single empty row.
  std::string out;
  put16(out, static_cast<unsigned>(t.xrefs.size()));
  for (const HelpXref& x : t.xrefs) {
    put16(out, static_cast<unsigned>(x.row));
    out += static_cast<char>(x.col);
    out += static_cast<char>(x.length);
    put16(out, static_cast<unsigned>(x.topic));
  }
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (i > 0) out += '\n';
    out += t.rows[i];
  }
  return out;
}

// Reads a topic's unpacked form; false when it does not hold together (a
// cross reference outside its rows or to no topic).
bool readpayload(const std::string& p, int count, HelpTopic& t) {
  if (p.size() < 2) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(p.data());
  std::size_t n = get16(b);
  std::size_t pos = 2;
  // Tests the whole table of six-byte entries at once, so the loop below needs no bounds check of
  // its own.
  if (p.size() < pos + 6 * n) return false;
  for (std::size_t i = 0; i < n; ++i, pos += 6) {
    HelpXref x;
    x.row = static_cast<int>(get16(b + pos));
    x.col = b[pos + 2];
    x.length = b[pos + 3];
    x.topic = static_cast<int>(get16(b + pos + 4));
    t.xrefs.push_back(x);
  }
  std::size_t start = pos;
  // Runs one step past the last byte to close the final row, which has no line feed after it. An
  // empty rest therefore still gives one empty row.
  for (std::size_t i = pos; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '\n') {
      t.rows.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  // Has to wait until the rows are split, because the last column is held against the row's
  // length: column 20 with length 5 ends at 24 and fails in a row of 21 characters.
  for (const HelpXref& x : t.xrefs) {
    if (x.row < 1 || x.row > static_cast<int>(t.rows.size())) return false;
    if (x.col < 1 || x.length < 1) return false;
    if (x.col + x.length - 1 > static_cast<int>(t.rows[x.row - 1].size())) return false;
    if (x.topic < 1 || x.topic > count) return false;
  }
  return true;
}

}  // namespace

std::uint32_t helpimagechecksum(const unsigned char* data, std::size_t size) {
  return size <= headersize ? 0 : fnv1a(data + headersize, size - headersize);
}

std::string packhelptext(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const int n = static_cast<int>(text.size());
  // Hash chains over the three bytes at each position find earlier matches.
  constexpr int hashsize = 4096;
  // head holds the latest position for each hash, prev the one before it with the same hash; -1
  // ends a chain.
  std::vector<int> head(hashsize, -1), prev(n > 0 ? n : 1, -1);
  // Reads up to s[i + 2], so callers first check that three bytes remain. Different bytes can
  // share a hash, which is why candidates are compared byte by byte.
  auto hashat = [&](int i) { return ((s[i] << 8) ^ (s[i + 1] << 4) ^ s[i + 2]) & (hashsize - 1); };
  auto insert = [&](int i) {
    if (i + minmatch > n) return;
    int h = hashat(i);
    prev[i] = head[h];
    head[h] = i;
  };

  std::string out;
  std::size_t flagat = 0;
  // A full count makes the first pass open a flag byte; an empty text packs to no bytes at all.
  int items = 8;
  int i = 0;
  while (i < n) {
    if (items == 8) {
      flagat = out.size();
      out += '\0';
      items = 0;
    }
    int bestlen = 0, bestdist = 0;
    if (i + minmatch <= n) {
      // The chain runs from near to far, so the first candidate out of reach ends the search, and
      // of equally long matches the nearest is kept.
      for (int j = head[hashat(i)]; j >= 0 && i - j <= maxdistance; j = prev[j]) {
        int len = 0;
        while (len < maxmatch && i + len < n && s[j + len] == s[i + len]) ++len;
        if (len > bestlen) {
          bestlen = len;
          bestdist = i - j;
          if (len == maxmatch) break;
        }
      }
    }
    if (bestlen >= minmatch) {
      out += static_cast<char>(bestdist & 0xFF);
      // Distance 300 and length 5 give the bytes 0x2C and 0x12: the low eight bits, then the upper
      // four beside 5 - 3.
      out += static_cast<char>(((bestdist >> 8) << 4) | (bestlen - minmatch));
      // Positions inside the match are entered too, so that later matches can start there.
      for (int k = 0; k < bestlen; ++k) insert(i + k);
      i += bestlen;
    } else {
      out[flagat] = static_cast<char>(out[flagat] | (1 << items));
      out += static_cast<char>(s[i]);
      insert(i);
      ++i;
    }
    ++items;
  }
  return out;
}

bool unpackhelptext(const unsigned char* packed, std::size_t size, std::size_t length,
                    std::string& text) {
  text.clear();
  text.reserve(length);
  std::size_t pos = 0;
  while (text.size() < length) {
    if (pos >= size) return false;
    unsigned flags = packed[pos++];
    // Stops within a group once the text is complete; the flag bits left over are not looked at.
    for (int item = 0; item < 8 && text.size() < length; ++item) {
      if (flags & (1u << item)) {
        if (pos >= size) return false;
        text += static_cast<char>(packed[pos++]);
        continue;
      }
      if (pos + 2 > size) return false;
      std::size_t dist = packed[pos] | ((packed[pos + 1] >> 4) << 8);
      std::size_t len = (packed[pos + 1] & 0x0F) + minmatch;
      pos += 2;
      // A distance must point at bytes already unpacked, and a match may not run past the promised
      // length.
      if (dist == 0 || dist > text.size() || text.size() + len > length) return false;
      std::size_t from = text.size() - dist;
      // Copies byte by byte because the source may overlap what is being written: after "a",
      // distance 1 and length 18 append eighteen more.
      for (std::size_t k = 0; k < len; ++k) text += text[from + k];
    }
  }
  // Packed bytes left over also count as failure.
  return pos == size;
}

std::string encodehelpimage(const std::vector<HelpTopic>& topics) {
  std::string out = "TPH2";
  put16(out, static_cast<unsigned>(topics.size()));
  put32(out, 0);
  for (const HelpTopic& t : topics) {
    std::string slot(helptitleslot, '\0');
    std::size_t len = t.title.size() < static_cast<std::size_t>(helptitlemax) ? t.title.size()
                                                                             : helptitlemax;
    slot[0] = static_cast<char>(len);
    std::memcpy(&slot[1], t.title.data(), len);
    out += slot;
  }
  std::string texts;
  for (const HelpTopic& t : topics) {
    std::string payload = topicpayload(t);
    std::string packed = packhelptext(payload);
    // The offset is the size of the texts so far, taken before this one is appended. Both lengths
    // go into 16 bits, so each must stay below 65536.
    put32(out, static_cast<std::uint32_t>(texts.size()));
    put16(out, static_cast<unsigned>(packed.size()));
    put16(out, static_cast<unsigned>(payload.size()));
    texts += packed;
  }
  put32(out, static_cast<std::uint32_t>(texts.size()));
  out += texts;
  const auto* b = reinterpret_cast<const unsigned char*>(out.data());
  set32(out, 6, fnv1a(b + headersize, out.size() - headersize));
  return out;
}

int decodehelpimage(const unsigned char* data, std::size_t size, std::vector<HelpTopic>& topics) {
  topics.clear();
  if (data == nullptr || size == 0) return helpnotfound;
  if (size < 4) return helptruncated;
  if (std::memcmp(data, "TPH2", 4) != 0) return helpinvalid;
  if (size < headersize) return helptruncated;
  const std::size_t count = get16(data + 4);
  // The limit also bounds the sizes computed next: 1000 topics put the text area at byte 36014.
  if (count < 1 || count > static_cast<std::size_t>(helpmaxtopics)) return helpinvalid;
  const std::size_t directory = headersize + count * helptitleslot;
  const std::size_t textarea = directory + count * directoryentry + 4;
  if (size < textarea) return helptruncated;
  const std::size_t textsize = get32(data + textarea - 4);
  // Subtracts instead of adding textarea to textsize, a sum that could wrap with a 32-bit size_t;
  // the check above keeps the difference from going below zero.
  if (size - textarea < textsize) return helptruncated;
  if (size - textarea > textsize) return helpinvalid;
  if (fnv1a(data + headersize, size - headersize) != get32(data + 6)) return helpinvalid;

  // The unpacked texts all at once, so that a lack of memory is one answer.
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += get16(data + directory + i * directoryentry + 6);
  std::unique_ptr<char[]> room(new (std::nothrow) char[total + 1]);
  if (!room) return helpnoheap;
  room.reset();

  // Topics are collected here, so any return in the loop leaves the caller's vector empty.
  std::vector<HelpTopic> read(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* slot = data + headersize + i * helptitleslot;
    if (slot[0] > helptitlemax) return helpinvalid;
    read[i].title.assign(reinterpret_cast<const char*>(slot + 1), slot[0]);
    const unsigned char* entry = data + directory + i * directoryentry;
    const std::size_t offset = get32(entry);
    const std::size_t packed = get16(entry + 4);
    const std::size_t unpacked = get16(entry + 6);
    // Tested in two steps, so that the subtraction cannot wrap.
    if (offset > textsize || packed > textsize - offset) return helpinvalid;
    std::string payload;
    if (!unpackhelptext(data + textarea + offset, packed, unpacked, payload)) return helpinvalid;
    if (!readpayload(payload, static_cast<int>(count), read[i])) return helpinvalid;
  }
  topics = std::move(read);
  return helpok;
}

}  // namespace kit
