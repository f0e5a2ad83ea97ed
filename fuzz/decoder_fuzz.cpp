// The terminal input decoder on arbitrary bytes. The first byte chooses the
// options (UTF-8 or Latin-1); the rest is what the terminal sent. Besides
// memory and undefined behaviour, the decoder must decide every byte once
// the Esc wait has passed, and must give the same keys whether the bytes
// arrive at once or one read at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "kit/decoder.h"

namespace {

bool same(const std::vector<kit::Input>& a, const std::vector<kit::Input>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || !(a[i].k == b[i].k)) return false;
    if (a[i].kind == kit::Input::click &&
        (a[i].mouse.row != b[i].mouse.row || a[i].mouse.col != b[i].mouse.col ||
         a[i].mouse.button != b[i].mouse.button))
      return false;
  }
  return true;
}

void checkkeys(const std::vector<kit::Input>& inputs) {
  for (const kit::Input& in : inputs) {
    if (in.kind != kit::Input::keypress) continue;
    if (in.k.code < 0 || in.k.code > 255 || in.k.scan < 0 || in.k.scan > 255)
      fuzz::finding("a key outside the PC codes");
    if (in.k.code != 0 && in.k.scan != 0) fuzz::finding("a key with both a code and a scan code");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // As every target: every record fresh (the decoder and the parser read
  // none, so that nothing one input left can reach the next).
  resetall();
  if (size == 0) return 0;
  static const kit::DecoderTable table = kit::builtindecodertable();
  kit::DecodeOptions options;
  options.utf8 = (data[0] & 1) == 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  kit::Decoded whole = kit::decodeinput(table, bytes, options.escdelayms, options);
  if (whole.consumed != bytes.size()) fuzz::finding("bytes left undecided after the Esc wait");
  checkkeys(whole.inputs);

  // One byte per read, each decided as far as it can be without waiting;
  // what is held back waits for the next byte, and the end for the Esc wait.
  std::vector<kit::Input> piecewise;
  std::string pending;
  for (char c : bytes) {
    pending += c;
    kit::Decoded part = kit::decodeinput(table, pending, 0, options);
    if (part.consumed > pending.size()) fuzz::finding("more bytes consumed than given");
    piecewise.insert(piecewise.end(), part.inputs.begin(), part.inputs.end());
    pending.erase(0, part.consumed);
  }
  kit::Decoded rest = kit::decodeinput(table, pending, options.escdelayms, options);
  piecewise.insert(piecewise.end(), rest.inputs.begin(), rest.inputs.end());
  if (rest.consumed != pending.size()) fuzz::finding("bytes left undecided at the end");
  if (!same(whole.inputs, piecewise)) fuzz::finding("the keys depend on how the bytes arrived");
  return 0;
}
