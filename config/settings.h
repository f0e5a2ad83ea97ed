// The settings record: one byte per setting, named by its configuration key.
#pragma once

#include <cstdint>

struct Settings {
  // Screen signs.
  std::uint8_t conjunctionsign = 38;
  std::uint8_t disjunctionsign = 118;
  std::uint8_t negationsign = 170;
  std::uint8_t conditionalsign = 26;
  std::uint8_t biconditionalsign = 240;
  std::uint8_t universalsign = 227;
  std::uint8_t existentialsign = 228;
  std::uint8_t identitysign = 61;
  std::uint8_t leftmetasign = 174;
  std::uint8_t rightmetasign = 175;
  std::uint8_t horizontalsign = 0;
  std::uint8_t verticalsign = 0;
  std::uint8_t cornersign = 0;
  // Printer.
  std::uint8_t canbackspace = 0;
  std::uint8_t wantpagebreaks = 0;
  std::uint8_t conjunctionprint = 38;
  std::uint8_t disjunctionprint = 118;
  std::uint8_t negationprint = 45;
  std::uint8_t conditionalprint = 62;
  std::uint8_t biconditionalprint = 61;
  std::uint8_t universalprint = 86;
  std::uint8_t existentialprint = 93;
  std::uint8_t identityprint = 61;
  std::uint8_t leftmetaprint = 60;
  std::uint8_t rightmetaprint = 62;
  // The printer's scope lines have no prescribed default; printable ones
  // keep NUL bytes out of pages saved without a configuration file.
  std::uint8_t horizontalprint = 45;  // -
  std::uint8_t verticalprint = 124;   // |
  std::uint8_t cornerprint = 43;      // +
  // Behaviour.
  std::uint8_t sounding = 1;
  std::uint8_t framing = 1;
  std::uint8_t autoassuming = 1;
  std::uint8_t autojoining = 1;
  std::uint8_t pausing = 1;
  std::uint8_t monochromemode = 0;
  // Colours.
  std::uint8_t sentencecolor = 14;
  std::uint8_t linecolor = 1;
  std::uint8_t numbercolor = 14;
  std::uint8_t justifycolor = 7;
  std::uint8_t okmessagecolor = 7;
  std::uint8_t notokmessagecolor = 12;
  std::uint8_t messbackgroundcolor = 15;
  std::uint8_t highestdrive = 6;
  // Settings without a line in the configuration file.
  std::uint8_t framecolor = 7;
  std::uint8_t monodisplay = 0;
  std::uint8_t smallfont = 0;
};

extern Settings settings;

// Every setting to its built-in default, colours from the set that
// settings.monodisplay selects (monodisplay itself is kept).
void setdefaults();
// The colour settings from the colour or the monochrome set.
void setcolourset(bool mono);
