// Proof output: SAVE appends the proof on the screen as a page to the save
// file named once per session; PRINT sends the same page to the printer. The
// page itself is laid out by commands/proofpage.h.
#pragma once

#include "kit/files.h"
#include "kit/printer.h"

// Where writeproof sends the page: the save file or an open printer.
struct ProofSink {
  kit::OutFile* file = nullptr;
  kit::Printer* printer = nullptr;
};

// Asks for the title on message line 2, then writes one page of the proof to
// the destination (printing: "Printing your proof..." and the overstrikes).
// False when the page could not be written whole.
bool writeproof(const ProofSink& to, bool printing);

// SAVE: the first time through the file dialogue, later straight to the open
// save file. False when a write to the open save file failed.
bool saveproof();

// PRINT: the printer warnings, the page to the printer; shows its own outcome
// and always reports success.
bool printproof();

// The end of the session (STOP): the save file gets its last empty line, and
// both the save file and the generate file are flushed and closed.
void closeoutputfiles();
