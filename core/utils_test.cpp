// Sentence utilities: classes, conversions, scanning routines, display forms.
#include "core/utils.h"

#include <gtest/gtest.h>

#include "tests/testsupport.h"

#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Runs short sentences through the utilities and compares the converted text, the positions found
// and the errors reported. Most tests walk a table of cases, each a sentence with its expected
// results, and print that sentence on failure. The routines read shared state: the sign classes
// built from the settings, the global message area, and a diagnostic sink that a test drains with
// takediagnostics. Internal characters and screen signs are mixed on purpose, since a sentence may
// hold either. The last test drops exact results and sweeps malformed text at positions in and
// around each string.
class UtilsTest : public Records {};

TEST_F(UtilsTest, ClassesHoldInternalCharactersAndScreenSigns) {
  EXPECT_TRUE(isnegation('-'));
  EXPECT_TRUE(isnegation('~'));
  EXPECT_TRUE(isnegation(NEG[0]));
  EXPECT_TRUE(isconditional('.'));
  EXPECT_TRUE(isconditional('>'));
  EXPECT_TRUE(isconditional(IF[0]));
  EXPECT_TRUE(isbiconditional(IFF[0]));
  EXPECT_TRUE(isuniversal('V'));
  EXPECT_TRUE(isexistential(']'));
  EXPECT_TRUE(isquantifier(ALL[0]));
  EXPECT_TRUE(isquantifier(SOME[0]));
  EXPECT_TRUE(isbinary('v'));
  EXPECT_FALSE(isbinary('-'));
  EXPECT_TRUE(islogicalsign('='));
  EXPECT_FALSE(islogicalsign('('));
  for (char c : std::string("wxyz")) EXPECT_TRUE(isvariable(c)) << c;
  EXPECT_TRUE(isconstant('a'));
  EXPECT_TRUE(isconstant('u'));
  // The letter v is the disjunction sign, so the constants stop at u, and w already belongs to the
  // variables.
  EXPECT_FALSE(isconstant('v'));
  EXPECT_FALSE(isconstant('w'));
  // Slot 0 is unused and the ten signs fill slots 1 to 10, leaving no room for a terminator;
  // without the explicit length the string constructor would read past the array.
  const std::string ds(classes.displaysigns + 1, 10);
  // This order differs from connectivecode: here slots 6 and 7 are the brackets, 8 universal and 9
  // existential, while the codes give 6 existential, 7 universal, 8 and 9 brackets. Only 1 to 5
  // and 10 agree, so one cannot index the other.
  EXPECT_EQ(ds, NEG + "&v" + IF + IFF + "()" + ALL + SOME + "=");
}

TEST_F(UtilsTest, RebuiltClassesFollowTheConfiguredSigns) {
  // 45 is the character '-', so the configured sign coincides with a fixed internal one. Changing
  // the setting does nothing to the classes until buildclasses runs.
  settings.negationsign = 45;
  buildclasses();
  EXPECT_TRUE(isnegation('-'));
  EXPECT_TRUE(isnegation('~'));
  // The former screen sign must drop out, so a rebuild has to clear the old members and not merely
  // add new ones.
  EXPECT_FALSE(isnegation(NEG[0]));
  // '~' stays a negation whatever is configured, but it is drawn with the configured sign, now
  // '-'.
  EXPECT_EQ(todisplaysign('~'), '-');
  // A sign configured as 0 does not put '\0' into a class.
  settings.identitysign = 0;
  buildclasses();
  // A position outside a string reads as '\0'; if that were an identity sign, scans would find a
  // sign beyond the end of the sentence.
  EXPECT_FALSE(islogicalsign('\0'));
  EXPECT_FALSE(isidentity('\0'));
  EXPECT_EQ(connectivecode('\0'), 0);
}

TEST_F(UtilsTest, SignConversions) {
  struct Case {
    char c;
    char display;
    char internal;
    int code;
  };
  // Several spellings share one class: '.', '>' and the screen sign all give code 4 and the
  // internal '>'. Brackets have codes 8 and 9 yet convert to blanks, so a blank result does not
  // mean code 0.
  const Case cases[] = {
      {'>', IF[0], '>', 4},   {'.', IF[0], '>', 4},   {'<', IFF[0], '<', 5},
      {'&', '&', '&', 2},     {'v', 'v', 'v', 3},     {'-', NEG[0], '-', 1},
      {'~', NEG[0], '-', 1},  {']', SOME[0], ']', 6}, {'V', ALL[0], 'V', 7},
      {'=', '=', '=', 10},    {IF[0], IF[0], '>', 4}, {ALL[0], ALL[0], 'V', 7},
      {'(', ' ', ' ', 8},     {'[', ' ', ' ', 8},     {LM[0], ' ', ' ', 8},
      {')', ' ', ' ', 9},     {RM[0], ' ', ' ', 9},   {'P', ' ', ' ', 0},
      {'x', ' ', ' ', 0},     {'\0', ' ', ' ', 0},
  };
  for (const Case& k : cases) {
    // Printed as a number from 0 to 255, because many of these characters are unprintable or
    // negative as a plain char.
    EXPECT_EQ(todisplaysign(k.c), k.display) << int(static_cast<unsigned char>(k.c));
    EXPECT_EQ(tointernalsign(k.c), k.internal) << int(static_cast<unsigned char>(k.c));
    EXPECT_EQ(connectivecode(k.c), k.code) << int(static_cast<unsigned char>(k.c));
  }
}

TEST_F(UtilsTest, DisplayAndInternalForms) {
  struct Case {
    std::string internal;
    std::string screen;  // the stored form
  };
  // Each pair must convert both ways, so the internal side uses the characters tointernalform
  // produces: '>' and not '.', which would come back as '>'.
  const std::vector<Case> cases = {
      {"VxFx", "(" + ALL + "x)Fx"},
      {"-Vx(Fx>Gx)", NEG + "(" + ALL + "x)(Fx" + IF + "Gx)"},
      {"Vx]yFxy", "(" + ALL + "x)(" + SOME + "y)Fxy"},
      {"(VxFx&P)", "((" + ALL + "x)Fx&P)"},
      {"(P<-Q)", "(P" + IFF + NEG + "Q)"},
      {"a=b", "a=b"},
  };
  for (const Case& k : cases) {
    std::string s = k.internal;
    todisplayform(s);
    EXPECT_EQ(s, k.screen) << k.internal;
    // The way back starts from the expected screen text, not from the result above, so a failure
    // in one direction does not spoil the check of the other.
    s = k.screen;
    tointernalform(s);
    EXPECT_EQ(s, k.internal) << k.internal;
    EXPECT_EQ(msg.statusword, "");
  }
  // A bracketed internal quantifier keeps its brackets; a "]" closing a
  // bracket is no quantifier.
  std::string s = "(]x)Fx";
  todisplayform(s);
  EXPECT_EQ(s, "(" + SOME + "x)Fx");
  s = "[P&Q]";
  todisplayform(s);
  EXPECT_EQ(s, "[P&Q]");
  // The bounded form cuts at its capacity.
  SentenceStr b = std::string(75, '-') + "VxFx";
  // 75 negations and "VxFx" make 79 characters; the brackets added around Vx make 81, so the last
  // one is lost.
  todisplayform(b);
  EXPECT_EQ(b.length(), 80);
}

TEST(BoundedStrings, TwoCapacitiesCompareAsTheirTexts) {
  RuleNameStr name = "ASSOCIATE";  // cut to ASSOC
  EXPECT_TRUE(name == WordStr("ASSOC"));
  // The wider type keeps more than five letters, so the texts differ: each side is cut by its own
  // capacity, and the comparison cuts nothing further.
  EXPECT_FALSE(name == WordStr("ASSOCIATE"));
  EXPECT_TRUE(WordStr("&I") == RuleNameStr("&I"));
  EXPECT_TRUE(WordStr("&I") != RuleNameStr("&E"));
}

TEST_F(UtilsTest, PartsAndBlanks) {
  EXPECT_EQ(leftpart("abc", 2), "ab");
  EXPECT_EQ(leftpart("abc", 0), "");
  EXPECT_EQ(leftpart("abc", 9), "abc");
  EXPECT_EQ(rightpart("abc", 2), "bc");
  EXPECT_EQ(rightpart("abc", -1), "");
  EXPECT_EQ(rightpart("abc", 9), "abc");

  // The scan steps forward before it reads, so starting at position 1 means passing 0. Here it
  // passes the blanks at 1 and 2 and stops on 'a' at 3.
  int p = 0;
  EXPECT_EQ(nextnonblank("  ab", p), 'a');
  EXPECT_EQ(p, 3);
  EXPECT_EQ(nextnonblank("  ab", p), 'b');
  EXPECT_EQ(nextnonblank("  ab", p), ' ');
  EXPECT_EQ(p, 5);
  // At the end the position rests at length + 1, here 5, however often the call is repeated. The
  // blank returned there is the caller's sign to stop.
  EXPECT_EQ(nextnonblank("  ab", p), ' ');
  EXPECT_EQ(p, 5);

  std::string s = " P & Q ";
  removeblanks(s);
  EXPECT_EQ(s, "P&Q");
}

TEST_F(UtilsTest, MatchingBracket) {
  struct Case {
    std::string s;
    int a;
    int match;
  };
  // The shapes of brackets need not agree: "[P&Q)" matches at 5. In "(P&[Q]" the inner pair uses
  // up the only closing bracket, so the outer one gives 0, as does a start on a closing bracket or
  // beyond the end.
  const std::vector<Case> cases = {
      {"(]x)Fx", 1, 4},  // the "]" before x is the existential quantifier
      {"((P&Q)vR)", 1, 9},
      {"((P&Q)vR)", 2, 6},
      {"[P&Q)", 1, 5},
      {"(P&[Q]", 1, 0},
      {"(P", 1, 0},
      {LM + "P" + RM, 1, 3},
      {"(P)", 3, 0},
      {"(P)", 7, 0},
      {"", 1, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(matchingbracket(k.s, k.a), k.match) << k.s << " " << k.a;
}

TEST_F(UtilsTest, OuterBrackets) {
  struct Case {
    std::string s;
    std::string stripped;
    std::string normalised;
  };
  // In "(P)&(Q)" the first bracket closes at 3, before the end, so nothing may be stripped.
  // Stripping takes one pair at a time, as "((P&Q))" shows, while normalising leaves exactly one
  // pair around a binary sentence and none around a negation.
  const std::vector<Case> cases = {
      {"(P&Q)", "P&Q", "(P&Q)"},
      {"P&Q", "P&Q", "(P&Q)"},
      {"[P&Q]", "P&Q", "[P&Q]"},
      {"(" + NEG + "P)", NEG + "P", NEG + "P"},
      {"(P)&(Q)", "(P)&(Q)", "((P)&(Q))"},
      {"((P&Q))", "(P&Q)", "(P&Q)"},
      {"P", "P", "P"},
      {"(" + ALL + "x)Fx", "(" + ALL + "x)Fx", "(" + ALL + "x)Fx"},
      {"", "", ""},
      {"(", "(", "("},
  };
  for (const Case& k : cases) {
    std::string s = k.s;
    stripouterbrackets(s);
    EXPECT_EQ(s, k.stripped) << k.s;
    s = k.s;
    normaliseouterbrackets(s);
    EXPECT_EQ(s, k.normalised) << k.s;
  }
  // Leading blanks must not hide the brackets already there, or a second pair would be added.
  std::string s = "   (P&Q)";
  normaliseouterbrackets(s);
  EXPECT_EQ(s, "(P&Q)");
}

TEST_F(UtilsTest, QuantifierPrefixPositions) {
  // Which positions of a sentence lie in a quantifier prefix.
  struct Case {
    std::string s;
    std::string marks;  // 'q' for every position in a prefix
  };
  // A negation counts as part of a prefix only when a quantifier follows: the sign in "-VxFx" is
  // marked, the one in "-P" is not.
  const std::vector<Case> cases = {
      {"(" + ALL + "x)Fx", "qqqq.."},
      {NEG + "(" + ALL + "x)Fx", "qqqqq.."},
      {"-VxFx", "qqq.."},
      {"-P", ".."},
      {"(P&Q)", "....."},
      {"(]x)Fx", "qqqq.."},
      {ALL, "."},  // a quantifier sign at the end binds nothing
      {"Fx", ".."},
  };
  for (const Case& k : cases) {
    std::string got;
    for (int p = 1; p <= static_cast<int>(k.s.size()); ++p) got += isquantifierat(k.s, p) ? 'q' : '.';
    EXPECT_EQ(got, k.marks) << k.s;
    // Positions 0 and length + 1 lie just outside the string and must answer false.
    EXPECT_FALSE(isquantifierat(k.s, 0));
    EXPECT_FALSE(isquantifierat(k.s, static_cast<int>(k.s.size()) + 1));
  }
}

TEST_F(UtilsTest, ReadPastQuantifier) {
  struct Case {
    std::string s;
    int p;
    char q;
    char v;
    int after;
  };
  const std::string b = "(" + ALL + "x)Fx";
  // The prefix of b fills positions 1 to 4, so a start at any of them ends on 5. Negations and
  // blanks before it are passed too: with a sign and a blank in front, the prefix ends at 6 and
  // reading stops on 7.
  const std::vector<Case> cases = {
      {b, 1, ALL[0], 'x', 5},
      {b, 2, ALL[0], 'x', 5},
      {b, 3, ALL[0], 'x', 5},
      {b, 4, ALL[0], 'x', 5},
      {"VxFx", 1, 'V', 'x', 3},
      {"VxFx", 2, 'V', 'x', 3},
      {"--VyFy", 1, 'V', 'y', 5},
      {NEG + " " + b, 1, ALL[0], 'x', 7},
  };
  for (const Case& k : cases) {
    int p = k.p;
    char q = '?', v = '?';
    readpastquantifier(k.s, p, q, v);
    EXPECT_EQ(q, k.q) << k.s << " " << k.p;
    EXPECT_EQ(v, k.v) << k.s << " " << k.p;
    EXPECT_EQ(p, k.after) << k.s << " " << k.p;
  }
  EXPECT_TRUE(diagnostics().empty());

  int p = 1;
  char q, v;
  readpastquantifier("Fx", p, q, v);
  // One bad prefix can give two reports: F is no part of a prefix, and no valid sign and variable
  // result. Taking the reports also empties the sink, so the next check sees only its own.
  EXPECT_EQ(takediagnostics(),
            (std::vector<std::string>{"Utils.readpastquantifier found an unexpected character",
                                      "Utils.readpastquantifier found an illegal quantifier"}));
  p = 1;
  readpastquantifier("Va", p, q, v);  // a constant is no variable
  EXPECT_EQ(takediagnostics(),
            std::vector<std::string>{"Utils.readpastquantifier found an illegal quantifier"});
  // Even after a report the position has moved past both characters.
  EXPECT_EQ(p, 3);
  p = 1;
  readpastquantifier("--", p, q, v);  // negations to the very end
  EXPECT_EQ(takediagnostics().size(), 2u);
}

TEST_F(UtilsTest, QuantifierBrackets) {
  const std::string b = "(" + ALL + "x)Fx";
  EXPECT_FALSE(lacksquantifierparens(b, 2));
  // Position 1 holds the bracket, not a quantifier sign, so the answer is false there as well.
  EXPECT_FALSE(lacksquantifierparens(b, 1));
  EXPECT_TRUE(lacksquantifierparens("VxFx", 1));
  EXPECT_TRUE(lacksquantifierparens("-VxFx", 2));
  // An opening bracket before the sign is not enough: this one belongs to the conjunction, since
  // '&' and not a closing bracket follows the variable.
  EXPECT_TRUE(lacksquantifierparens("(Vx&P)", 2));

  struct Case {
    std::string stored;
    std::string stripped;
  };
  const std::vector<Case> cases = {
      {b, ALL + "xFx"},
      {"(" + ALL + "x)(Fx" + IF + "Gx)", ALL + "x(Fx" + IF + "Gx)"},
      {"((" + ALL + "x)Fx&(" + SOME + "y)Gy)", "(" + ALL + "xFx&" + SOME + "yGy)"},
      {NEG + "(" + ALL + "x)(" + ALL + "y)Fxy", NEG + ALL + "x" + ALL + "yFxy"},
      {"(P&Q)", "(P&Q)"},
  };
  for (const Case& k : cases) {
    std::string s = k.stored;
    stripquantifierparens(s);
    EXPECT_EQ(s, k.stripped) << k.stored;
    // Drawing the stripped sentence must restore the stored one exactly, so stripping loses
    // nothing but the quantifiers' brackets.
    todisplayform(s);
    EXPECT_EQ(s, k.stored) << k.stored;
  }
}

TEST_F(UtilsTest, ComponentEnd) {
  struct Case {
    std::string s;
    int start;
    int end;
  };
  // Two ends are special. Length + 1 means the part reaches the end of the text, which includes an
  // unclosed "(P&Q" (4 characters, so 5) and the empty string (1); 0 means no part can begin
  // there, as at ")". In "Fav" the part ends at 2 because 'v' is a connective and not a constant.
  const std::vector<Case> cases = {
      {"Fab&Gc", 1, 3},
      {"Fab&Gc", 5, 7},  // to the end: length + 1
      {"(P&Q)vR", 1, 5},
      {"(P&Q)vR", 7, 8},
      {NEG + NEG + "(" + ALL + "x)Fx", 1, 9},
      {"Pv" + NEG + "Q", 1, 1},  // "v" ends a sentence letter
      {"Fav", 1, 2},
      {"(" + ALL + "x)(Fx&Gx)vP", 1, 11},
      {"VxFx&P", 1, 4},
      {LM + "P" + RM + "&Q", 1, 3},
      {"  P&Q", 1, 3},  // leading blanks are passed
      {")P", 1, 0},
      {"(P&Q", 1, 5},
      {"", 1, 1},
  };
  for (const Case& k : cases) EXPECT_EQ(componentend(k.s, k.start), k.end) << k.s << " " << k.start;
}

TEST_F(UtilsTest, MainConnective) {
  struct Case {
    std::string s;
    char mc;
    std::string first;
    std::string second;
    std::string message;
  };
  // With a negation, a quantifier or an atomic sentence the only component goes in first and
  // second stays empty. On an error the connective is blank, but the components read so far
  // remain: "P&Q&R" still yields P and Q. A blank connective alone therefore does not prove a
  // sentence atomic.
  const std::vector<Case> cases = {
      {"(P&Q)", '&', "P", "Q", ""},
      {"P&Q", '&', "P", "Q", ""},
      {NEG + "P", NEG[0], "P", "", ""},
      {"-P", NEG[0], "P", "", ""},
      {"(" + ALL + "x)Fx", ALL[0], "Fx", "", ""},
      {ALL + "xFx", ALL[0], "Fx", "", ""},
      {"Fab", ' ', "Fab", "", ""},
      {"P", ' ', "P", "", ""},
      {"(" + NEG + "P" + IF + "(Q&R))", IF[0], NEG + "P", "(Q&R)", ""},
      {"((" + ALL + "x)Fx" + IFF + "P)", IFF[0], "(" + ALL + "x)Fx", "P", ""},
      {"(P.Q)", IF[0], "P", "Q", ""},
      {"P Q", ' ', "P", "", "The sentence lacks a needed binary connective."},
      {"P&", ' ', "P", "", "The sentence has a binary connective, but no second component."},
      {"P&Q&R", ' ', "P", "Q", "The sentence is syntactically malformed."},
  };
  for (const Case& k : cases) {
    // The '?' values can match no expected result, so an output the routine forgets to set shows
    // up as a failure.
    char mc = '?';
    std::string first = "?", second = "?";
    MessageStr message, status;
    mainconnective(k.s, mc, first, second, message, status);
    EXPECT_EQ(mc, k.mc) << k.s;
    EXPECT_EQ(first, k.first) << k.s;
    EXPECT_EQ(second, k.second) << k.s;
    EXPECT_EQ(message, k.message) << k.s;
    EXPECT_EQ(status, k.message.empty() ? "" : "ERROR") << k.s;
  }
  // The short form reports through the message area.
  char mc;
  std::string first, second;
  // A capital letter starts a new sentence letter, so P ends before Q even without a blank between
  // them.
  mainconnective("PQ", mc, first, second);
  EXPECT_EQ(msg.message, "The sentence lacks a needed binary connective.");
  EXPECT_EQ(msg.statusword, "ERROR");
}

TEST_F(UtilsTest, DisplayForms) {
  struct Case {
    std::string s;
    std::string spaced;
    std::string display;
  };
  // The two forms part only at the bare quantifier in "Vx(Fx>Gx)", which displayform brackets and
  // spacedform leaves bare. Blanks in the input are dropped before the new ones are set, and
  // brackets under a negation stay because they are not outer ones.
  const std::vector<Case> cases = {
      {"(P&Q)", "P & Q", "P & Q"},
      {NEG + "(P>Q)", NEG + "(P " + IF + " Q)", NEG + "(P " + IF + " Q)"},
      {"(" + ALL + "x)(Fx&Gx)", "(" + ALL + "x)(Fx & Gx)", "(" + ALL + "x)(Fx & Gx)"},
      {"Vx(Fx>Gx)", ALL + "x(Fx " + IF + " Gx)", "(" + ALL + "x)(Fx " + IF + " Gx)"},
      {"a=b", "a = b", "a = b"},
      {" ( P v Q ) ", "P v Q", "P v Q"},
      {"(" + LM + "P" + RM + "<Q)", LM + "P" + RM + " " + IFF + " Q", LM + "P" + RM + " " + IFF + " Q"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(spacedform(k.s), k.spaced) << k.s;
    EXPECT_EQ(displayform(k.s), k.display) << k.s;
  }
}

TEST_F(UtilsTest, SetDisplayText) {
  LineDescriptor d;
  setdisplaytext(&d, "P & Q");
  EXPECT_TRUE(d.hasdisplay);
  EXPECT_EQ(d.displaytext, "P & Q");
  EXPECT_EQ(d.displaylength, 5);
  // A shorter text must replace the longer one whole, length included, with no tail of the old one
  // left.
  setdisplaytext(&d, "P");
  EXPECT_EQ(d.displaytext, "P");
  EXPECT_EQ(d.displaylength, 1);
  // Longer than a line: at most 80 characters are kept, and the length
  // describes what is kept.
  setdisplaytext(&d, std::string(100, 'P'));
  EXPECT_EQ(d.displaytext.size(), 80u);
  EXPECT_EQ(d.displaylength, 80);
  // No line to write to is allowed; the check is simply that the call returns.
  setdisplaytext(nullptr, "P");
}

// Every routine on every byte at every position in and beyond short strings,
// and on long sentences: results stay in range and every scan ends. Run
// under the sanitizers this shows that no routine reads outside a string.
TEST_F(UtilsTest, NoRoutineReadsOutsideItsString) {
  std::vector<std::string> texts = {"", "(", ")", "-", "V", "]", "(V", "(Vx", "(Vx)", "Vx", "-(", "- -",
                                    "((", "))", "P&", "&", LM, RM, NEG, ALL + "x", "(" + SOME};
  // The counter is an int because a one-byte type could never reach 256 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    // Each byte is tried alone, after an opening bracket, between a negation and a closing
    // bracket, and in the place of a quantifier sign.
    texts.push_back(std::string(1, ch));
    texts.push_back(std::string("(") + ch);
    texts.push_back(std::string("-") + ch + ")");
    texts.push_back(std::string("(") + ch + "x)");
  }
  std::string longone;
  while (longone.size() < 84) longone += "(" + ALL + "x)" + NEG + "(Fx&";
  // The repeated unit has 9 characters, so the loop stops at 90, with one bracket left open by
  // each of the ten units. This and the next three texts exceed the 80 characters a bounded
  // sentence holds.
  texts.push_back(longone);
  texts.push_back(std::string(85, '('));
  texts.push_back(std::string(85, ')'));
  texts.push_back(std::string(85, '-'));
  for (const std::string& s : texts) {
    const int len = static_cast<int>(s.size());
    // Starts two positions outside the string at either end: -1 and 0 before it, length + 1 and
    // length + 2 after it.
    for (int p = -1; p <= len + 2; ++p) {
      const int m = matchingbracket(s, p);
      EXPECT_TRUE(m == 0 || (m > p && m <= len));
      const int e = componentend(s, p);
      // No lower bound is checked, since 0 is a valid answer for a place where no part begins.
      EXPECT_LE(e, len + 1);
      isquantifierat(s, p);
      lacksquantifierparens(s, p);
      // The routine moves the position it is given, so it gets a copy; passing p itself would make
      // the loop skip positions.
      int r = p;
      char q, v;
      readpastquantifier(s, r, q, v);
      EXPECT_GE(r, p);
      int n = p;
      nextnonblank(s, n);
    }
    // Each routine that changes its argument gets a fresh copy, so it meets the malformed text
    // itself and not what the routine before it made of it.
    std::string t = s;
    todisplayform(t);
    t = s;
    tointernalform(t);
    t = s;
    normaliseouterbrackets(t);
    t = s;
    stripquantifierparens(t);
    char mc;
    std::string first, second;
    MessageStr message, status;
    // The results are ignored here and below, as malformed text has no expected answer; what
    // counts is that the calls finish.
    mainconnective(s, mc, first, second, message, status);
    spacedform(s);
    displayform(s);
  }
  // Malformed quantifiers among the texts are reported; only what is read
  // matters here.
  takediagnostics();
}

}  // namespace
