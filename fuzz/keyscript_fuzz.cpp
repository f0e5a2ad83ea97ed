// The key-script parser on arbitrary text. Every key it yields must print as
// script text that parses back to that one key, and its name must parse back
// to it too; a faulty script must name its fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "kit/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // As every target: every record fresh (the decoder and the parser read
  // none, so that nothing one input left can reach the next).
  resetall();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<kit::ScriptItem> items;
  std::string error;
  bool ok = kit::parsekeyscript(text, items, error);
  if (!ok && error.empty()) fuzz::finding("a refused key script without a fault named");
  if (ok && !error.empty()) fuzz::finding("an accepted key script with a fault named");
  if (items.size() > size) fuzz::finding("more items than characters");

  for (const kit::ScriptItem& item : items) {
    if (item.kind == kit::ScriptItem::click) {
      if (item.row < 1 || item.col < 1) fuzz::finding("a click outside the screen's first cell");
      continue;
    }
    if (item.kind != kit::ScriptItem::key) continue;
    const kit::Key& k = item.k;
    if (k.code < 0 || k.code > 255 || k.scan < 0 || k.scan > 255)
      fuzz::finding("a key outside the PC codes");

    std::string printed = kit::keyscripttext(k);
    std::vector<kit::ScriptItem> again;
    std::string againerror;
    if (!kit::parsekeyscript(printed, again, againerror) || again.size() != 1 ||
        again[0].kind != kit::ScriptItem::key || !(again[0].k == k))
      fuzz::finding("key script text " + printed + " does not parse back to its key");

    kit::Key named;
    if (!kit::parsekeyname(kit::keyname(k), named) || !(named == k))
      fuzz::finding("key name " + kit::keyname(k) + " does not parse back to its key");
  }
  return 0;
}
