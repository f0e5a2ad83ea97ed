// The configuration file "kconfig.kel": 49 fixed lines read in sequence at
// start-up, each value line assigning one setting. Reading stops at the first
// fault; the defaults stand for everything not yet read.
#pragma once

#include <string>

// How far a reading got. The file is looked for as every data file is
// (kit::datafilepath).
struct ConfigFileState {
  // The number of the line that will be read next (1..50).
  int linecounter = 1;
  // The last reading ended after all 49 lines without a fault.
  bool complete = false;
};

extern ConfigFileState configfile;

// What reading the file asks of the menus. The program installs it; while it
// is absent the switch to monochrome colours changes the settings only.
struct ConfigLinks {
  // The menus take their monochrome colours (the tree is built again).
  void (*monochromeswitched)() = nullptr;
};

extern ConfigLinks configlinks;

void resetconfigfile();

// Reads "kconfig.kel" into the settings, showing progress on screen row
// statusrow and a fault on the row above it (then waiting for a key). Returns
// in every case; the caller goes on with what was read.
void readconfigfile(int statusrow);
