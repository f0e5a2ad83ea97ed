#include "commands/ownfile.h"

#include <string>

#include "commands/filedialog.h"
#include "commands/problems.h"
#include "config/settings.h"
#include "core/state.h"
#include "kit/crt.h"
#include "kit/files.h"
#include "kit/menu.h"
#include "screen/kmenu.h"
#include "screen/display.h"

void loadyourown() {
  static const char* const texts[] = {
      "Problem files loaded with this command must have a special",
      "format. They can be created with the generate (gen) command.",
      "Otherwise KELVOR3 will behave in an unpredictable fashion.",
  };
  std::string name;
  bool given = introandaskfile(texts, 3, FileMode::load, name);
  std::string path;
  if (given && kit::resolvefilename(name, path)) {
    loadproblemfile(path);
  } else {
    given = false;
  }

  selectproofwindow();
  kit::clrscr();
  drawstatus();
  clearmessagerow(2);
  bool loaded = given && !(msg.statusword == statusescaped) && !(msg.statusword == statuserror);
  selectmessagewindow();
  kit::gotoxy(1, 2);
  kit::textcolor(settings.okmessagecolor);
  putclipped(loaded ? "Your file loaded successfully.  Press any key to continue..."
                    : "Load command terminated.  Press any key to continue...");
  waitkey();
  clearmessagerow(2);
  problemstore.problemset = loaded ? 5 : 0;
  // The proof on the screen is given up either way: its lines go too, so
  // that no line of it (a template line the cursor stood on) is edited as if
  // it were still there.
  resetproof();
  proof.linecount = 0;
  problemstore.linesshown = 0;
  problemstore.currentproblem = 0;
  kit::setmenuitem(loaded ? getnextitem : loadmenuitem);
  if (loaded) {
    msg.statusword = statusrestart;
  } else if (msg.statusword == statuserror) {
    msg.statusword.clear();
  }
  msg.message.clear();
  kit::textcolor(settings.messbackgroundcolor);
  selectproofwindow();
}
