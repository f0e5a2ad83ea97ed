// The drive and file-name dialogue shared by SAVE, GENERATE and LOY, the
// yes/no question of the commands, and the two files that stay open for the
// whole session once the dialogue has opened them (the save file and the
// generate file).
#pragma once

#include <string>

#include "kit/files.h"

struct OutputFiles {
  kit::OutFile savefile;
  kit::OutFile generatefile;
  bool saveopen = false;  // the save file is open and the last save to it succeeded
  bool genopen = false;   // the generate file is open
};

extern OutputFiles outputfiles;

// Closes both files without writing anything and forgets them.
void resetoutputfiles();

enum class FileMode { save, generate, load };

// "Do you want to continue? (y/n) " on message line 2 until y, Y, n or N is
// pressed; true for y or Y. The proof window is selected again afterwards.
bool askyesno();

// The full-screen dialogue from proof-window row baserow: a drive letter and a
// file name, tried, explained and agreed to, with retries. True when the
// student accepted a usable file; filename is then the name as built ("A:"
// and the typed name). In save and generate mode that file is then open for
// writing in outputfiles (created new, or appended to with consent); in load
// mode it exists and nothing is open.
bool askfile(FileMode mode, int baserow, std::string& filename);

// Reads a file name after the drive prefix on message line 2 (the cursor
// stands behind "Filename? "; the prefix is not shown): permitted characters are
// taken and echoed, Backspace rubs out, others give the low buzz. Ends with
// Enter or when the name holds 24 characters; false when Esc was pressed
// (the name is then empty).
bool readfilename(std::string& name);

// Whether the dialogue takes this character into a file name.
bool permittedinname(int key);

// The message lines of the file commands. backtoproof: the message
// background colour, the proof window and the cursor back at the proof's
// cursor. messageat: text on message line row from column col in the colour,
// cut at the row's end, the cursor behind it in the message window.
// clearmessageline: message line row cleared, the message window selected.
// waitkey: one key read, an extended key with its scan code.
void backtoproof();
void messageat(int row, int col, const std::string& text, int colour);
void clearmessageline(int row);
void waitkey();

// Texts one a row from proof-window row firstrow, column 10, in colour (the
// proof window is selected).
void introtexts(int firstrow, int colour, const char* const* texts, int count);

// The opening of SAVE, GENERATE and LOY: the proof window cleared, texts from
// row 2 in the sentence colour, then the yes/no question and, on yes, the
// file dialogue (askfile). True when a file was accepted.
bool introandaskfile(const char* const* texts, int count, FileMode mode, std::string& filename);

// introandaskfile with the explanation of the first SAVE or GENERATE that a
// disk is needed for the work; command is the command's name as shown.
bool askworkfile(const std::string& command, FileMode mode, std::string& filename);

// The proof window back after a full-screen dialogue: the proof redrawn from
// its top screen line, or the empty proof area when there is no problem.
void redrawproof();
