/*
 * Connects the checking and screen code to functions of higher modules through hook variables, and
 * returns the program's shared records to their starting values. A reset installs the hooks first
 * and then treats one module after another in place, while the main cycle installs the hooks alone
 * before start-up.
 */
#include "reset.h"

#include "commands/commanda.h"
#include "commands/filedialog.h"
#include "commands/problems.h"
#include "config/configfile.h"
#include "config/settings.h"
#include "core/justify.h"
#include "core/match.h"
#include "core/quantifier.h"
#include "core/rules.h"
#include "core/state.h"
#include "core/tokenizer.h"
#include "core/utils.h"
#include "help/help.h"
#include "kit/menu.h"
#include "kit/promptwindow.h"
#include "kit/textfile.h"
#include "screen/display.h"
#include "screen/editor.h"
#include "screen/kmenu.h"
#include "screen/quantifierprompt.h"
#include "screen/screener.h"
#include "templates/template.h"

void installhooks() {
  commandtest = iscommand;
  configlinks.monochromeswitched = menusformonochrome;
  installquantifierprompt();
  installtemplates();
  editorlinks.help = helpcommand;
  kmenulinks.menutopic = menuitemhelp;
}

void resetall() {
  installhooks();
  settings = Settings();
  resetclasses();
  resetrules();
  resetproof();
  // Comes after resetproof, so that the rule set chosen here is the value that stands.
  proof.ruleset = "PLUS";
  resetinput();
  resetmessages();
  resetjustify();
  resetmatch();
  resetscreener();
  reseteditor();
  resettemplates();
  resetgeometry();
  resetproblemstore();
  resetoutputfiles();
  resetconfigfile();
  kit::resetdatafiles();
  closehelp();
  cleardiagnostics();
  kit::resetmenustate();
  kit::resetpromptwindows();
}
