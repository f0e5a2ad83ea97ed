#include "screen/quantifierprompt.h"

#include <algorithm>
#include <string>

#include "config/settings.h"
#include "core/quantifier.h"
#include "core/state.h"
#include "core/utils.h"
#include "kit/crt.h"
#include "screen/display.h"

const char* const quantifierinstruction =
    "Enter a constant (a...u), a slash (/), then a variable (w...z).";
const char* const quantifierprompt = " Constant/Variable? ";

namespace {

// The prompt and its answer take this many columns after the typed text.
constexpr int promptwidth = 29;

// Where the typed text of the input line ends, in proof window coordinates,
// and how many columns are left on its row.
struct InputEnd {
  int column = 10;
  int row = 0;
  int room = 0;
};

InputEnd inputend() {
  InputEnd at;
  const LineDescriptor* d = proof.linecount >= 1 && proof.linecount <= linetablesize
                                ? proof.lines[proof.linecount]
                                : nullptr;
  if (!d) return at;
  at.column = d->column + input.inputline.length();
  at.row = d->screenrow;
  const int width = proofwindow.x2 - proofwindow.x1 + 1;
  if (at.row >= 1 && at.row <= proofrows) at.room = std::max(0, width - at.column + 1);
  return at;
}

}  // namespace

std::string askconstantvariable() {
  showmessage(quantifierinstruction, false);
  selectproofwindow();
  const InputEnd at = inputend();
  const std::string prompt = quantifierprompt;
  const int promptlength = static_cast<int>(prompt.size());
  // The answer is echoed only where the row has room; it is read all the same.
  auto echo = [&at](int offset, char c, int advance) {
    if (offset >= at.room) return;
    kit::gotoxy(at.column + offset, at.row);
    kit::write(c);
    if (offset + advance < at.room) kit::gotoxy(at.column + offset + advance, at.row);
  };
  kit::textcolor(settings.messbackgroundcolor);
  if (at.room > 0) {
    kit::gotoxy(at.column, at.row);
    kit::write(copystr(prompt, 1, at.room));
  }
  kit::setcursor(kit::CursorShape::normal);
  std::string answer;
  for (;;) {
    const int key = kit::readkey();
    const int end = promptlength + static_cast<int>(answer.size());
    if (key == 0) {
      kit::readkey();  // extended keys do nothing here
    } else if (key == 13) {
      break;
    } else if (key == 27) {
      answer.clear();
      break;
    } else if (key == 8) {
      if (!answer.empty()) {
        answer.pop_back();
        echo(end - 1, ' ', 0);
      }
    } else if (key >= 32 && key < 127 && end < promptwidth) {
      echo(end, static_cast<char>(key), 1);
      answer += static_cast<char>(key);
    }
  }
  return answer;
}

void clearquantifierprompt(bool failed) {
  if (failed) {
    selectproofwindow();
    const InputEnd at = inputend();
    if (at.room > 0) {
      kit::gotoxy(at.column, at.row);
      kit::write(std::string(static_cast<std::size_t>(std::min(promptwidth, at.room)), ' '));
    }
  }
  clearmessages();
  showprompt();
}

void installquantifierprompt() {
  quantifierhooks.ask = askconstantvariable;
  quantifierhooks.clear = clearquantifierprompt;
}
