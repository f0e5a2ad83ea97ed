// The rule table as data, in internal characters, and its conversion to the
// configured screen signs.
#include "core/rules.h"

#include "core/state.h"
#include "core/utils.h"

namespace {

struct RuleSource {
  const char* name;
  std::int16_t premises;
  std::int16_t subderivations;
  std::int16_t lastvariant;
};

// Rules 1..32: name, sentences cited, subderivations cited, last form.
constexpr RuleSource rulesource[numberofrules] = {
    {"P", 0, 0, 0},      {"A", 0, 0, 0},      {"R", 1, 0, 1},      {"&I", 2, 0, 3},
    {"&E", 1, 0, 5},     {"&ER", 1, 0, 6},    {">I", 0, 1, 7},     {">E", 2, 0, 9},
    {"-I", 0, 1, 11},    {"-E", 0, 1, 13},    {"vI", 1, 0, 15},    {"vE", 1, 2, 21},
    {"<I", 0, 2, 23},    {"<E", 2, 0, 27},    {"VE", 1, 0, 28},    {"VI", 1, 0, 29},
    {"]E", 1, 1, 31},    {"]I", 1, 0, 32},    {"MT", 2, 0, 34},    {"HS", 2, 0, 36},
    {"DS", 2, 0, 40},    {"COM", 1, 0, 42},   {"ASSOC", 1, 0, 46}, {"IMPL", 1, 0, 48},
    {"DN", 1, 0, 50},    {"DEM", 1, 0, 54},   {"IDEM", 1, 0, 58},  {"TRANS", 1, 0, 60},
    {"EXP", 1, 0, 62},   {"DIST", 1, 0, 66},  {"EQUIV", 1, 0, 70}, {"QN", 1, 0, 74},
};

struct FormSource {
  const char* premise;
  const char* conclusion;
};

// Forms 1..74: premise pattern (the cited sentences in citation order, a
// subderivation giving its first and last line) and conclusion pattern.
constexpr FormSource formsource[numberofforms] = {
    {"P", "P"},                                 // 1 R
    {"PQ", "(P&Q)"},                            // 2 &I
    {"QP", "(P&Q)"},                            // 3 &I
    {"(P&Q)", "P"},                             // 4 &E
    {"(P&Q)", "Q"},                             // 5 &E
    {"(P&Q)", "Q"},                             // 6 &ER
    {"PQ", "(P>Q)"},                            // 7 >I
    {"(P>Q)P", "Q"},                            // 8 >E
    {"P(P>Q)", "Q"},                            // 9 >E
    {"PQ", "-P"},                               // 10 -I
    {"P-Q", "-P"},                              // 11 -I
    {"-PQ", "P"},                               // 12 -E
    {"-P-Q", "P"},                              // 13 -E
    {"P", "(Pv"},                               // 14 vI
    {"P", "vP)"},                               // 15 vI
    {"(PvQ)PRQR", "R"},                         // 16 vE
    {"(PvQ)QRPR", "R"},                         // 17 vE
    {"PR(PvQ)QR", "R"},                         // 18 vE
    {"QR(PvQ)PR", "R"},                         // 19 vE
    {"PRQR(PvQ)", "R"},                         // 20 vE
    {"QRPR(PvQ)", "R"},                         // 21 vE
    {"PQQP", "(P<Q)"},                          // 22 <I
    {"QPPQ", "(P<Q)"},                          // 23 <I
    {"(P<Q)P", "Q"},                            // 24 <E
    {"P(P<Q)", "Q"},                            // 25 <E
    {"(P<Q)Q", "P"},                            // 26 <E
    {"Q(P<Q)", "P"},                            // 27 <E
    {"VR", "P"},                                // 28 VE
    {"P", "VR"},                                // 29 VI
    {"]RPQ", "Q"},                              // 30 ]E
    {"PQ]R", "Q"},                              // 31 ]E
    {"P", "]R"},                                // 32 ]I
    {"(P>Q)-Q", "-P"},                          // 33 MT
    {"-Q(P>Q)", "-P"},                          // 34 MT
    {"(P>Q)(Q>R)", "(P>R)"},                    // 35 HS
    {"(Q>R)(P>Q)", "(P>R)"},                    // 36 HS
    {"(PvQ)-P", "Q"},                           // 37 DS
    {"-P(PvQ)", "Q"},                           // 38 DS
    {"(PvQ)-Q", "P"},                           // 39 DS
    {"-Q(PvQ)", "P"},                           // 40 DS
    {"(P&Q)", "(Q&P)"},                         // 41 COM
    {"(PvQ)", "(QvP)"},                         // 42 COM
    {"(P&(Q&R))", "((P&Q)&R)"},                 // 43 ASSOC
    {"((P&Q)&R)", "(P&(Q&R))"},                 // 44 ASSOC
    {"(Pv(QvR))", "((PvQ)vR)"},                 // 45 ASSOC
    {"((PvQ)vR)", "(Pv(QvR))"},                 // 46 ASSOC
    {"(P>Q)", "(-PvQ)"},                        // 47 IMPL
    {"(-PvQ)", "(P>Q)"},                        // 48 IMPL
    {"--P", "P"},                               // 49 DN
    {"P", "--P"},                               // 50 DN
    {"-(P&Q)", "(-Pv-Q)"},                      // 51 DEM
    {"(-Pv-Q)", "-(P&Q)"},                      // 52 DEM
    {"-(PvQ)", "(-P&-Q)"},                      // 53 DEM
    {"(-P&-Q)", "-(PvQ)"},                      // 54 DEM
    {"(P&P)", "P"},                             // 55 IDEM
    {"(PvP)", "P"},                             // 56 IDEM
    {"P", "(P&P)"},                             // 57 IDEM
    {"P", "(PvP)"},                             // 58 IDEM
    {"(-Q>-P)", "(P>Q)"},                       // 59 TRANS
    {"(P>Q)", "(-Q>-P)"},                       // 60 TRANS
    {"(P>(Q>R))", "((P&Q)>R)"},                 // 61 EXP
    {"((P&Q)>R)", "(P>(Q>R))"},                 // 62 EXP
    {"((P&Q)v(P&R))", "(P&(QvR))"},             // 63 DIST
    {"((PvQ)&(PvR))", "(Pv(Q&R))"},             // 64 DIST
    {"(P&(QvR))", "((P&Q)v(P&R))"},             // 65 DIST
    {"(Pv(Q&R))", "((PvQ)&(PvR))"},             // 66 DIST
    {"(P<Q)", "((P>Q)&(Q>P))"},                 // 67 EQUIV
    {"(P<Q)", "((P&Q)v(-P&-Q))"},               // 68 EQUIV
    {"((P>Q)&(Q>P))", "(P<Q)"},                 // 69 EQUIV
    {"((P&Q)v(-P&-Q))", "(P<Q)"},               // 70 EQUIV
    {"-V", "]-"},                               // 71 QN
    {"-]", "V-"},                               // 72 QN
    {"V-", "-]"},                               // 73 QN
    {"]-", "-V"},                               // 74 QN
};

// Rules whose name begins with a logical sign: &I .. ]I.
constexpr int firstsignedrule = 4;
constexpr int lastsignedrule = 18;

void copycolumns(RuleTable& t) {
  for (int k = 1; k <= numberofrules; ++k) {
    t.premisecount[k] = t.ruledescriptors[k].premises;
    t.subderivationcount[k] = t.ruledescriptors[k].subderivations;
    t.lastvariant[k] = t.ruledescriptors[k].lastvariant;
  }
  t.lastplainrule = 18;
  t.lastinferencerule = 21;
  t.rulecount = numberofrules;
}

RuleTable internaltable() {
  RuleTable t;
  t.rulenames[0].clear();
  for (int k = 1; k <= numberofrules; ++k) {
    const RuleSource& r = rulesource[k - 1];
    t.rulenames[k] = r.name;
    t.ruledescriptors[k] = {r.premises, r.subderivations, r.lastvariant};
  }
  for (int f = 1; f <= numberofforms; ++f) {
    t.ruleforms[f].premise = formsource[f - 1].premise;
    t.ruleforms[f].conclusion = formsource[f - 1].conclusion;
  }
  copycolumns(t);
  return t;
}

// A pattern in screen signs: each quantifier sign stands in its own pair of
// brackets, so "VR" becomes "(", universal sign, ")", "R".
std::string screenpattern(const std::string& pattern) {
  std::string r;
  for (const char c : pattern) {
    if (isquantifier(c)) {
      r += '(';
      r += todisplaysign(c);
      r += ')';
    } else if (islogicalsign(c)) {
      r += todisplaysign(c);
    } else {
      r += c;
    }
  }
  return r;
}

}  // namespace

RuleTable rules = internaltable();

void resetrules() { rules = internaltable(); }

void preparerules() {
  // Always from the internal table, so that a second call after the signs
  // have changed converts afresh instead of converting screen signs again.
  rules = internaltable();
  for (int k = firstsignedrule; k <= lastsignedrule; ++k) {
    std::string name = rules.rulenames[k];
    if (!name.empty()) name[0] = todisplaysign(name[0]);
    rules.rulenames[k] = name;
  }
  for (int f = 1; f <= numberofforms; ++f) {
    rules.ruleforms[f].premise = screenpattern(rules.ruleforms[f].premise);
    rules.ruleforms[f].conclusion = screenpattern(rules.ruleforms[f].conclusion);
  }
  copycolumns(rules);
}

bool findrule(const std::string& word, int& number) {
  const WordStr w = word;
  for (int k = 1; k <= numberofrules; ++k) {
    if (rules.rulenames[k] == w.str()) {
      number = k;
      return true;
    }
  }
  number = 0;
  return false;
}

int firstvariant(int k) {
  if (k == 1) return 1;
  if (k >= 2 && k <= numberofrules) return rules.lastvariant[k - 1] + 1;
  return 0;
}
