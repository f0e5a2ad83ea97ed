// Start-up: from a bare screen to the first editing cycle. Every setting and
// every piece of proof state gets its initial value, the windows are laid
// out, the welcome screen is shown while the configuration file is read, and
// the tables that depend on the configured signs are built.
#pragma once

// The whole sequence; returns when the student has pressed a key after the
// configuration file was read, with the screen cleared.
void startup();

// Its steps, in the order startup runs them (separate for the tests).
void startupdisplay();   // monodisplay from the display
void startuphelp();      // the help text opened; on failure its message and exit code 1
void startupsettings();  // defaults of every setting, the font
void startupstate();     // proof state, input pieces, rule set, problem store, windows
void welcomescreen();    // the welcome text, the name in block letters, the frame
void startupconfig();    // reading the file on the last row, "Press any key to begin..."
void startuptables();    // character classes, rule forms in the screen signs, screen cleared
