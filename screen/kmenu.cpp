#include "screen/kmenu.h"

// The pull-down menus arrive with the menu engine of the kit; until then
// opening them chooses nothing, so the caller goes on as after Esc.
void menuloop(int key, SentenceStr& inputline, MessageStr& statusword) {
  (void)key;
  inputline.clear();
  statusword = statusescaped;
}
