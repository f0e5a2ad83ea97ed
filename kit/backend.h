// What a backend does for the kit: show the logical screen, supply keys and
// mouse clicks, make tones, wait, and give the terminal back at the end.
#pragma once

#include "kit/crt.h"
#include "kit/keys.h"

namespace kit {

struct Input {
  enum Kind { none, keypress, click };
  Kind kind = none;
  Key k;
  MouseEvent mouse;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the cells, the cursor and its shape as they are in kitstate.
  virtual void present() = 0;
  // The next key or click; waits for it.
  virtual Input waitinput() = 0;
  // True when a key or click is waiting; consumes nothing.
  virtual bool inputready() = 0;
  virtual void tone(int hz, int ms) = 0;
  virtual void delay(int ms) = 0;
  virtual void bell() = 0;
  // The logical screen changed its number of rows.
  virtual void screenresized() = 0;
  // The program ends: the last screen shown or dumped, the terminal restored.
  virtual void finish() = 0;
};

}  // namespace kit
