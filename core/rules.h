// The rule table: 32 rule names, a descriptor per rule and 74 premise and
// conclusion forms over the metavariables P, Q and R, with the rule-set
// thresholds. Written with internal characters; converted to the configured
// screen signs at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "core/bstr.h"

constexpr int numberofrules = 32;
constexpr int numberofforms = 74;

using PatternStr = Bounded<15>;

struct RuleDescriptor {
  std::int16_t premises = 0;        // sentences cited besides subderivations
  std::int16_t subderivations = 0;  // subderivations cited
  std::int16_t lastvariant = 0;     // number of the rule's last form
};

struct RuleForm {
  PatternStr premise;     // patterns of all cited sentences, in citation order
  PatternStr conclusion;
};

struct RuleTable {
  RuleNameStr rulenames[numberofrules + 1];             // [0..32], entry 0 empty
  RuleDescriptor ruledescriptors[numberofrules + 1];    // [1..32]
  RuleForm ruleforms[numberofforms + 1];                // [1..74]
  // Runtime copies of the descriptor columns, read by the checkers.
  std::int16_t premisecount[numberofrules + 1] = {};       // [1..32]
  std::int16_t subderivationcount[numberofrules + 1] = {}; // [1..32]
  std::int16_t lastvariant[numberofrules + 1] = {};        // [1..32]
  // Rules above lastplainrule belong to SD+ and PD+ only.
  std::int16_t lastplainrule = 18;
  // Rules up to lastinferencerule match from the first character; later ones
  // (replacement rules) anywhere in a cited sentence.
  std::int16_t lastinferencerule = 21;
  std::int16_t rulecount = numberofrules;
};

extern RuleTable rules;

// Rule numbers used by name elsewhere.
enum RuleNumber : int {
  ruleP = 1, ruleA = 2, ruleR = 3, ruleAndI = 4, ruleAndE = 5, ruleAndER = 6,
  ruleCondI = 7, ruleCondE = 8, ruleNegI = 9, ruleNegE = 10, ruleOrI = 11,
  ruleOrE = 12, ruleBicondI = 13, ruleBicondE = 14, ruleUnivE = 15,
  ruleUnivI = 16, ruleExistE = 17, ruleExistI = 18, ruleMT = 19, ruleHS = 20,
  ruleDS = 21, ruleCOM = 22, ruleASSOC = 23, ruleIMPL = 24, ruleDN = 25,
  ruleDEM = 26, ruleIDEM = 27, ruleTRANS = 28, ruleEXP = 29, ruleDIST = 30,
  ruleEQUIV = 31, ruleQN = 32,
};

// The table in internal characters, runtime columns copied, thresholds set.
void resetrules();
// Names 4 to 18 and every pattern to the configured screen signs (quantifier
// signs bracketed), runtime columns copied, thresholds set. Needs the classes.
void preparerules();
// The number of the first rule named word (1..32); false when none is.
bool findrule(const std::string& word, int& number);
// The first form of rule k (1 for k = 1, lastvariant[k-1] + 1 up to 32), 0 otherwise.
int firstvariant(int k);
