// A test program on the terminal backend: shows every key it decodes as
// "key: <name> <code> <scan>", so that a test in a real terminal can check the
// decoding; q ends it. Mouse clicks show as "click: <row> <col> <button>".
#include <cstdio>
#include <string>

#include "kit/crt.h"
#include "kit/keys.h"
#include "kit/run.h"

int main() {
  std::string error;
  if (!kit::startterminal(error)) {
    std::fprintf(stderr, "keyprobe: %s\n", error.c_str());
    return 2;
  }
  kit::textattr(0x1F);
  kit::fastwrite(std::string(80, ' '), 1, 1, 0x1F);
  kit::fastwrite("keyprobe: press keys, q ends. \xDA\xC4\xBF \xAA \x1A \xF0", 1, 2, 0x1F);
  kit::window(1, 3, 80, kit::screenrows());
  kit::textattr(0x07);
  kit::mouseevents(true);
  for (;;) {
    int code = kit::readkey();
    kit::Key key = kit::charkey(code);
    if (code == 0) key = kit::extkey(kit::readkey());
    if (key == kit::charkey('q')) break;
    if (key == kit::extkey(kit::mousescan)) {
      kit::MouseEvent m = kit::lastmouseevent();
      kit::writeln("click: " + std::to_string(m.row) + " " + std::to_string(m.col) + " " +
                   std::to_string(m.button));
      continue;
    }
    kit::writeln("key: " + kit::keyname(key) + " " + std::to_string(key.code) + " " +
                 std::to_string(key.scan));
  }
  kit::shutdownkit();
  return 0;
}
