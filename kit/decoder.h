// Terminal input decoding as a pure function: the bytes that arrived and the
// time the last of them has waited go in, keys and mouse clicks come out.
// No file descriptor and no clock inside, so that it is tested with tables of
// byte sequences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backend.h"
#include "kit/keys.h"

namespace kit {

struct KeySequence {
  std::string bytes;
  Key key;
};

// The escape sequences a terminal sends for its keys.
struct DecoderTable {
  std::vector<KeySequence> sequences;
};

// The forms xterm, the VT220, rxvt, the Linux console, screen and tmux send.
DecoderTable builtindecodertable();
// Adds a sequence (from the terminal's description); one with the same bytes
// is replaced. Sequences not starting with Esc are ignored: single bytes are
// decoded by their codes.
void addsequence(DecoderTable& table, const std::string& bytes, Key key);

struct DecodeOptions {
  int escdelayms = 25;  // a lone Esc (or a cut sequence) is a key after this wait
  bool utf8 = true;     // bytes from 128 up are UTF-8, else Latin-1
};

struct Decoded {
  std::vector<Input> inputs;
  std::size_t consumed = 0;  // bytes used; the rest waits for more to arrive
};

// Decodes as much of bytes as can be decided. waitedms is how long the last
// byte has waited: a sequence cut short is held back until escdelayms have
// passed, then its bytes count as keys as they are (Esc, then Alt+letter or
// the characters). Esc followed by a letter or digit is Alt with it; Esc in
// front of a function key's sequence is Alt with that key.
Decoded decodeinput(const DecoderTable& table, std::string_view bytes, int waitedms,
                    const DecodeOptions& options = DecodeOptions());

}  // namespace kit
