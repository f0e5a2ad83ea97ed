// The default screen signs as bytes, for the tests of the sentence routines.
#pragma once

#include <string>

namespace signstest {

const std::string NEG = "\xAA";   // negationsign 170
const std::string IF = "\x1A";    // conditionalsign 26
const std::string IFF = "\xF0";   // biconditionalsign 240
const std::string ALL = "\xE3";   // universalsign 227
const std::string SOME = "\xE4";  // existentialsign 228
const std::string LM = "\xAE";    // leftmetasign 174
const std::string RM = "\xAF";    // rightmetasign 175

}  // namespace signstest
