// The line editor driven by key scripts: sign conversion as typed, the
// hyphen and slash rules, the editing keys, re-editing a refused line and
// editing template lines.
#include "screen/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testsupport.h"

using namespace testsupport;

namespace {

constexpr char leftmeta = '\xAE';
constexpr char rightmeta = '\xAF';

// Goal analysis and help as the editor sees them in these tests.
struct Fakes {
  bool ready = true;
  std::vector<std::string> helpwords;
};
Fakes fakes;

bool fakeready(LineDescriptor*, int) { return fakes.ready; }
void fakehelp(const std::string& word) { fakes.helpwords.push_back(word); }

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override { program(""); }
  void TearDown() override { editorlinks = EditorLinks(); }

  // A fresh program with a goal, line 1 and the input line 2 ready for
  // typing, the keys given waiting.
  void program(const std::string& keys) {
    freshscreen(keys);
    fakes = Fakes();
    editorlinks.readytojoin = fakeready;
    editorlinks.help = fakehelp;
    enter("(P>Q)", 0);
    enter("P");
    readyinput();
  }

  // Types keys on the input line and returns the finished line.
  std::string typed(const std::string& keys) {
    program(keys);
    editline(proof.currentline);
    return input.inputline;
  }

  // The text of the input line's row from the sentence column on.
  std::string field() { return prow(proof.lines[2]->screenrow).substr(9); }

  // A template line 'a' below the input line, with the text given, made
  // the current line with the cursor behind its text.
  LineDescriptor* templateline(const std::string& text, const std::string& justification = "") {
    LineDescriptor* in = proof.lines[2];
    LineDescriptor* d = allocdescriptor();
    d->kind = LineKind::templated;
    d->linenumber = 'a';
    d->label = "a";
    d->sentence = text;
    d->justification = justification;
    d->screenrow = static_cast<std::int16_t>(in->screenrow + 2);
    d->prev = in;
    d->next = in->next;
    in->next->prev = d;
    in->next = d;
    proof.lines['a'] = d;
    drawline(d);
    setcurrentline(d);
    return d;
  }
};

TEST_F(EditorTest, SignsAreConvertedAsTyped) {
  EXPECT_EQ(typed("P&Q{Enter}"), "P&Q");
  EXPECT_EQ(field(), "P&Q");
  EXPECT_EQ(typed("P>Q{Enter}"), "P\x1AQ");
  EXPECT_EQ(field(), "P\x1AQ");
  EXPECT_EQ(attr(proof.lines[2]->screenrow, 10), settings.messbackgroundcolor);
  struct Case {
    const char* keys;
    const char* line;
  } cases[] = {
      {"AvB.C<D{Enter}", "AvB\x1A" "C\xF0" "D"},
      {"~A{Enter}", "\xAA" "A"},
      {"VxFx]yGy{Enter}", "\xE3xFx\xE4yGy"},
      {"a=b{Enter}", "a=b"},
      {"\xC2\xAC" "A{Enter}", "\xAA" "A"},  // the screen sign typed directly
      // The last letter of EQUIV is a letter, in any case, not a sign.
      {"/1 EQUIV{Enter}", "/1 EQUIV"},
      {"/1 equiv{Enter}", "/1 equiv"},
      {"/1 Vx{Enter}", "/1 \xE3x"},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.keys), c.line) << c.keys;
  // Other signs configured: the typed characters follow them.
  program("P&Q>R{Enter}");
  settings.conjunctionsign = '^';
  settings.conditionalsign = '>';
  buildclasses();
  editline(proof.currentline);
  EXPECT_EQ(input.inputline, "P^Q>R");
}

TEST_F(EditorTest, HyphenNegationAndSlash) {
  struct Case {
    const char* keys;
    const char* line;
  } cases[] = {
      {"-P{Enter}", "\xAAP"},                      // a sentence's minus is negation
      {"P /3-5{Enter}", "P /3-5"},                 // after a number: a range
      {"P /3-5-{Enter}", "P /3-5\xAA"},            // after a range's end: negation
      {"P /3 - 5{Enter}", "P /3 - 5"},             // blanks between
      {"P /a-b{Enter}", "P /a-b"},                 // a lone template letter
      {"Fa-{Enter}", "Fa\xAA"},                    // a constant in a sentence
      {"P v-Q{Enter}", "P v\xAAQ"},                // a lone v outside a justification
      {"P /1 v-{Enter}", "P /1 v-"},               // a lone letter v inside one
      {"1{Enter}", "/1"},                          // a justification begun first
      {"12 &I{Enter}", "/12 &I"},
      {"P\\1{Enter}", "P/1"},                       // backslash is a slash
      {"P1{Enter}", "P/1"},                        // within the first three columns
      {"PQ1{Enter}", "PQ/1"},
      {"PQR1{Enter}", "PQR1"},                     // a digit later in a sentence
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.keys), c.line) << c.keys;
}

TEST_F(EditorTest, IsHyphen) {
  struct Case {
    const char* text;
    bool hyphen;
  } cases[] = {{"", false},        {"P", false},       {"P /3", true},   {"P /3-5", false},
               {"P /3-5 ", false}, {"P /3 ", true},    {"P /a", true},   {"P /a-b", false},
               {"v", false},       {"P /1 v", true},   {"Fab", false},   {"P /b -", false}};
  for (const Case& c : cases) EXPECT_EQ(ishyphen(c.text), c.hyphen) << "'" << c.text << "'";
}

TEST_F(EditorTest, EditingKeys) {
  struct Case {
    const char* keys;
    const char* line;
  } cases[] = {
      {"ABC{Home}X{End}Y{Enter}", "XABCY"},
      {"ABCD{Left}{Left}{Backspace}{Enter}", "ACD"},
      {"ABCD{Left}{Left}{Del}{Enter}", "ABD"},
      {"ABC{Home}{Del}{Right}Z{Enter}", "BZC"},
      {"AB{Left}{Left}{Left}{Backspace}X{Enter}", "XAB"},   // the field's start holds
      {"AB{Del}{Right}{Right}C{Enter}", "ABC"},              // and so does its end
      {"AB CD EF{CtrlLeft}{CtrlLeft}X{Enter}", "AB XCD EF"},
      {"AB CD EF{Home}{CtrlRight}X{CtrlRight}Y{Enter}", "ABX CDY EF"},
      {"AB{Esc}CD{Enter}", "CD"},
      {"{code:1}P{F5}{Tab}Q{Ins}{scan:200}{code:127}R{Enter}", "PQR"},
      {"HPIQ{Enter}", "HPIQ"},  // letters with the codes of Up and PgUp
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.keys), c.line) << c.keys;
  // Control characters, DEL (127) among them, are ignored without a word.
  EXPECT_EQ(typed("P{code:127}{code:1}Q{Enter}"), "PQ");
  EXPECT_EQ(messagerow(1), "");
  // The screen follows: text right of the cursor moves along.
  typed("ABD{Left}C{Enter}");
  EXPECT_EQ(field(), "ABCD");
  typed("ABCD{Home}{Del}{Del}{Enter}");
  EXPECT_EQ(field(), "CD");
  EXPECT_EQ(editor.editcopy, "CD");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(proof.cursorcolumn, 10);
}

TEST_F(EditorTest, EndMovesBehindTheLastCharacter) {
  EXPECT_EQ(typed("ABC{Left}{End}D{Enter}"), "ABCD");
  EXPECT_EQ(typed("ABC{Left}{Left}{Left}{End}{End}D{Enter}"), "ABCD");
}

TEST_F(EditorTest, InputLongerThanTheField) {
  std::string keys(90, 'P');
  std::string line = typed(keys + "{Enter}");
  // Column 10 to 77: the text may not reach column 78.
  EXPECT_EQ(line, std::string(68, 'P'));
  EXPECT_EQ(prow(proof.lines[2]->screenrow).size(), 77u);
  // Inserting in the middle is refused as well once the end would pass it.
  line = typed(std::string(68, 'P') + "{Home}XY{Enter}");
  EXPECT_EQ(line, std::string(68, 'P'));
  line = typed(std::string(66, 'P') + "{Home}XYZ{Enter}");
  EXPECT_EQ(line, "XY" + std::string(66, 'P'));
}

// A field on proof rows 1 and 2 may run under the status corner: what is
// deleted there leaves nothing behind, and the corner comes back once the
// text no longer reaches it.
TEST_F(EditorTest, DeletingUnderTheStatusCorner) {
  auto repeated = [](const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key;
    return s;
  };
  const std::string margin = "  1   " + std::string(1, scopebar) + "  ";
  struct Case {
    std::string keys;
    std::string row1;
  };
  const std::vector<Case> cases = {
      {std::string(68, 'A') + repeated("{Backspace}", 12),
       margin + std::string(56, 'A') + "  KELVOR3"},
      {std::string(68, 'A') + "{Esc}", margin + std::string(58, ' ') + "KELVOR3"},
      {std::string(68, 'A') + "{Home}{Del}{Del}", margin + std::string(66, 'A')},
  };
  for (const Case& c : cases) {
    freshscreen(c.keys + "{Enter}");
    enter("(P>Q)", 0);
    readyinput();
    ASSERT_EQ(proof.currentline->screenrow, 1);
    editline(proof.currentline);
    EXPECT_EQ(prow(1), c.row1) << c.keys;
    EXPECT_EQ(prow(2).substr(67), "New problem") << c.keys;
  }
  // No problem up, no status corner: the row is simply cleared.
  freshscreen("ABC{Esc}{Enter}");
  proof.currentline = nullptr;
  setcursor(proof.currentline);
  editline(proof.currentline);
  EXPECT_EQ(prow(1), rtrim("     " + bars(1)));
  EXPECT_EQ(prow(2), rtrim("      " + std::string(1, scopebar)));
}

TEST_F(EditorTest, EscapeEndsTheNewGoalMode) {
  program("(P{Esc}{Enter}");
  input.lastcommand = "NEW";
  kit::gotoxy(1, proofrows);
  kit::write("??");
  proof.cursorrow = static_cast<std::uint8_t>(proofrows);
  proof.cursorcolumn = 10;
  editline(proof.currentline);
  EXPECT_TRUE(input.inputline.empty());
  EXPECT_TRUE(input.lastcommand.empty());
  EXPECT_EQ(prow(proofrows), rtrim("     " + bars(1)));
}

TEST_F(EditorTest, RefusedLineIsOfferedAgain) {
  program("P&Q{Enter}R{Enter}");
  editline(proof.currentline);
  ASSERT_EQ(input.inputline, "P&Q");
  seterror("That rule needs more citations.");
  reeditline(proof.currentline);
  EXPECT_EQ(input.inputline, "P&QR");
  EXPECT_EQ(editor.editcopy, "P&QR");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(field(), "P&QR");
  std::vector<kit::Tone> errortone = {{2000, 40}, {37, 549}};
  EXPECT_EQ(kit::recordedtones(), errortone);  // the entered line, then the error
  EXPECT_EQ(messagerow(1), "");                 // cleared when the run ends
  EXPECT_EQ(messagerow(2),
            "Enter a sentence, a slash, and a justification.  F1 = Help, F10 = Menus.");
}

TEST_F(EditorTest, RefusedLineShowsErrorAndInstructionWhileEditing) {
  // F1 while correcting: the help for the rule name, with the screen as it
  // stands while the line is offered again.
  program("P&Q{Enter}{F1}{Enter}");
  editorlinks.help = [](const std::string& word) {
    fakes.helpwords.push_back(word + "|" + messagerow(1) + "|" + messagerow(2));
    EXPECT_EQ(kit::cellat(messagewindow.y1, 1).attr, settings.notokmessagecolor);
    EXPECT_EQ(kit::wherex(), 13);
  };
  editline(proof.currentline);
  seterror("You need to cite at least one more sentence as well.");
  input.rulename = "&I";
  reeditline(proof.currentline);
  ASSERT_EQ(fakes.helpwords.size(), 1u);
  // The word is empty while a refused line is corrected: help explains the
  // error from the message.
  EXPECT_EQ(fakes.helpwords[0],
            "|You need to cite at least one more sentence as well.|"
            "Use HOME & arrow keys. BACKSPACE & DEL delete 1; ESC deletes all. \x11\xD9"
            " when done");
}

TEST_F(EditorTest, RefusedLineGetsItsJustificationBack) {
  program("P{Enter}{Enter}");
  editline(proof.currentline);
  proof.lines[2]->justification = "1 R";
  seterror("Refused.");
  reeditline(proof.currentline);
  EXPECT_EQ(input.inputline, "P /1 R");
  EXPECT_EQ(field(), "P /1 R");
  // A text that has its slash keeps it as it was.
  program("P /1 &I{Enter}{Enter}");
  editline(proof.currentline);
  proof.lines[2]->justification = "1 R";
  seterror("Refused.");
  reeditline(proof.currentline);
  EXPECT_EQ(input.inputline, "P /1 &I");
}

TEST_F(EditorTest, MovingAwayDropsTheUnfinishedText) {
  // Up on the input line while line 1 is on row 1 moves nothing; the text
  // typed is dropped from the line and from the screen.
  EXPECT_EQ(typed("PQ{Up}R{Enter}"), "R");
  EXPECT_EQ(field(), "R");
  EXPECT_EQ(editor.editcopy, "R");
  // The same on a template line: it is drawn again as it was.
  program("XY{Up}{Down}{Enter}");
  LineDescriptor* a = templateline("Q");
  edittemplateline(proof.currentline);
  EXPECT_EQ(proof.currentline, a);
  EXPECT_EQ(input.inputline, "Q");
  EXPECT_EQ(prow(a->screenrow).substr(9), "Q");
  EXPECT_EQ(a->displaytext, "Q");
}

TEST_F(EditorTest, MenuKeysStartAFreshLineWhileTheMenusChooseNothing) {
  EXPECT_EQ(typed("PQ{F10}{Esc}{Esc}R{Enter}"), "R");
  EXPECT_EQ(field(), "R");
  EXPECT_EQ(typed("PQ{Alt-F}{Esc}{Esc}S{Enter}"), "S");
  EXPECT_TRUE(msg.statusword.empty());
}

TEST_F(EditorTest, HomeTwiceOnATemplateLineOffersItsNumber) {
  program("{Home}{Home}{Enter}");
  LineDescriptor* a = templateline("Q");
  edittemplateline(proof.currentline);
  EXPECT_EQ(a->linenumber, 2);
  EXPECT_EQ(prow(a->screenrow).substr(0, 3), "  2");
  EXPECT_EQ(messagerow(2),
            "Press ENTER to append as line number 2, an earlier number to match, or ESCape.");
  EXPECT_EQ(input.inputline, "Q");

  // 96 is refused and the prompt returns; Esc restores the letter.
  program("{Home}{Home}96{Enter}{Esc}{Enter}");
  a = templateline("Q");
  edittemplateline(proof.currentline);
  EXPECT_EQ(a->linenumber, 'a');
  EXPECT_EQ(prow(a->screenrow).substr(0, 3), "  a");
  EXPECT_EQ(messagerow(2), templatehint());

  // An earlier number typed to match.
  program("{Home}{Left}1{Enter}");
  a = templateline("Q");
  edittemplateline(proof.currentline);
  EXPECT_EQ(a->linenumber, 1);

  // An assumption that cannot be appended: no prompt at all.
  program("{Home}{Home}X{Enter}");
  fakes.ready = false;
  a = templateline("Q", "Assumption");
  edittemplateline(proof.currentline);
  EXPECT_EQ(a->linenumber, 'a');
  EXPECT_EQ(input.inputline, "XQ");

  // A line that cannot be appended can be matched only.
  program("{Home}{Home}{End}{Esc}{Enter}");
  fakes.ready = false;
  a = templateline("Q");
  edittemplateline(proof.currentline);
  EXPECT_EQ(messagerow(2), templatehint());
  EXPECT_EQ(a->linenumber, 'a');
}

TEST_F(EditorTest, JoinPromptTexts) {
  int number = 0;
  bool cancelled = false;
  // An assumption that can be appended.
  program("{screen}{Esc}");
  LineDescriptor* a = templateline("Q", "Assumption");
  joinprompt(a, number, cancelled);
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(kit::screendumps().size(), 1u);
  const std::string& shown = kit::screendumps()[0];
  EXPECT_NE(shown.find("Press ENTER to append as line number 2, or press ESCape to cancel."),
            std::string::npos);
  EXPECT_NE(shown.find("\u2502  2   \u2502  Q"), std::string::npos);  // the proposal
  EXPECT_EQ(prow(a->screenrow).substr(0, 3), "  a");
  // A line that can only be matched: no proposal.
  program("{screen}{Esc}");
  fakes.ready = false;
  a = templateline("Q");
  joinprompt(a, number, cancelled);
  ASSERT_EQ(kit::screendumps().size(), 1u);
  EXPECT_NE(kit::screendumps()[0].find(
                "Enter the number of an earlier line you wish to match, or ESCape to cancel."),
            std::string::npos);
  EXPECT_NE(kit::screendumps()[0].find("\u2502      \u2502  Q"), std::string::npos);
  // Typed digits replace the proposal, right-aligned; Backspace takes one back.
  program("7{Backspace}12{screen}{Enter}");
  a = templateline("Q");
  joinprompt(a, number, cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(number, 12);
  EXPECT_NE(kit::screendumps()[0].find("\u2502 12   \u2502  Q"), std::string::npos);
}

TEST_F(EditorTest, DeletingAMetavariableOpensItsReplacement) {
  const std::string meta = std::string(1, leftmeta) + "PQ" + rightmeta;
  program("{Home}{Del}{Enter}");
  LineDescriptor* a = templateline("(" + meta + "&R)");
  ASSERT_EQ(a->displaytext, meta + " & R");
  edittemplateline(proof.currentline);
  EXPECT_EQ(messagerow(2),
            "Enter the formula you would like to use to replace metavariable " + meta + ".");
  EXPECT_EQ(prow(a->screenrow).substr(9), "   & R");
  // Backspace behind the closing sign does the same.
  program("{Left}{Left}{Left}{Left}{Backspace}S{Enter}");
  a = templateline("(" + meta + "&R)");
  edittemplateline(proof.currentline);
  EXPECT_EQ(messagerow(2),
            "Enter the formula you would like to use to replace metavariable " + meta + ".");
  EXPECT_EQ(input.inputline, "S   & R");
}

TEST_F(EditorTest, FindMeta) {
  const std::string t = std::string("(") + leftmeta + "P" + rightmeta + "&" + leftmeta + "Q2" +
                        rightmeta + ")";
  struct Case {
    int p;
    bool found;
    int first, last;
  } cases[] = {{2, true, 2, 4}, {3, true, 2, 4}, {4, true, 2, 4}, {5, false, 0, 0},
               {6, true, 6, 9}, {8, true, 6, 9}, {1, false, 0, 0}, {10, false, 0, 0}};
  for (const Case& c : cases) {
    int first = 0, last = 0;
    EXPECT_EQ(findmeta(t, c.p, first, last), c.found) << c.p;
    if (c.found) {
      EXPECT_EQ(first, c.first) << c.p;
      EXPECT_EQ(last, c.last) << c.p;
    }
  }
}

TEST_F(EditorTest, TemplateLineRefusedAndEdited) {
  program("{End}{End}X{Enter}");
  LineDescriptor* a = templateline("(P&Q)", "1 2 &I");
  seterror("Not so.");
  input.inputline = "P & Q";
  edittemplateline(proof.currentline);
  // The error was shown with its tone; the justification came back with
  // the text, and End at the end opened nothing further.
  EXPECT_EQ(kit::recordedtones().back(), (kit::Tone{37, 549}));
  EXPECT_EQ(input.inputline, "P & Q /1 2 &IX");
  EXPECT_TRUE(msg.statusword.empty());
  EXPECT_EQ(messagerow(1), "");
  // The edited line was stored: its sentence and its spaced display text.
  EXPECT_EQ(a->displaytext, "P & Q");
}

TEST_F(EditorTest, EndOpensATemplateLinesJustification) {
  // End behind the text opens the justification with the cursor on its
  // first character; End again goes to its end.
  program("{End}{screen}{End}{Backspace}{Backspace}vI{Enter}");
  LineDescriptor* a = templateline("(P&Q)", "1 2 &I");
  edittemplateline(proof.currentline);
  ASSERT_EQ(kit::screendumps().size(), 1u);
  EXPECT_EQ(input.inputline, "P & Q /1 2 vI");
  EXPECT_EQ(prow(a->screenrow).substr(9), "P & Q /1 2 vI");
  EXPECT_EQ(a->sentence, "P&Q");
  EXPECT_EQ(a->displaytext, "P & Q");
}

TEST_F(EditorTest, SavingAnEditedTemplateLine) {
  program("{Backspace}R{Enter}");
  LineDescriptor* a = templateline("(P&Q)");
  msg.message = "kept";
  edittemplateline(proof.currentline);
  EXPECT_EQ(input.inputline, "P & R");
  EXPECT_EQ(a->displaytext, "P & R");
  EXPECT_EQ(a->sentence, "P&R");
  EXPECT_EQ(msg.message, "kept");
  // A line that still holds a metavariable keeps its stored sentence.
  const std::string meta = std::string(1, leftmeta) + "P" + rightmeta;
  program("{End}{Backspace}S{Enter}");
  a = templateline("(" + meta + "&Q)");
  edittemplateline(proof.currentline);
  EXPECT_EQ(a->sentence, "(" + meta + "&Q)");
  EXPECT_EQ(a->displaytext, meta + " & S");
  // An empty text is an internal fault.
  saveline(" ", a);
  const std::vector<std::string> d = takediagnostics();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), "Editor.saveline called to save an empty inputstring");
}

}  // namespace
