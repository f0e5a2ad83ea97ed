// Module Editor: the line editor through which every input is typed. It
// works in place on the proof screen: the field starts at the line's sentence
// column, characters are inserted, logical signs become screen signs as they
// are typed, and movement keys carry the editing run to another editable
// line. Every run ends with the finished line in input.inputline and
// editor.editcopy and msg.statusword empty.
#pragma once

#include <cstdint>
#include <string>

#include "core/bstr.h"
#include "core/state.h"

struct EditorState {
  std::int16_t leftlength = 0;   // characters left of the cursor (input.inputline)
  std::int16_t fieldstart = 10;  // column of the field's first character
  std::int16_t fieldend = 9;     // column of the field's last character
  SentenceStr editcopy;          // the last finished line, offered again after a refusal
  // The editing run in progress.
  SentenceStr rest;              // the text right of the cursor
  WordStr done;                  // "notdone" while editing, "done" once finished
  bool intemplate = false;       // the line being edited is a template line
  bool hasmeta = false;          // the text holds a metavariable
  LineDescriptor** line = nullptr;  // the caller's reference to the line being edited
};

extern EditorState editor;

void reseteditor();

// What the editor asks of goal analysis and of help. Those modules install
// their operations here at start-up; while one is absent the join prompt
// offers matching only and F1 does nothing.
struct EditorLinks {
  // Whether template line `line` can be appended as the next numbered line.
  bool (*readytojoin)(LineDescriptor* line, int templaterefcount) = nullptr;
  // The help command for a word (F1 passes input.rulename).
  void (*help)(const std::string& word) = nullptr;
};

extern EditorLinks editorlinks;

// The three entries.
void editline(LineDescriptor*& c);          // a fresh line (or a goal under NEW)
void reeditline(LineDescriptor*& c);        // a refused line offered again with its error
void edittemplateline(LineDescriptor*& c);  // a template line, with its error when refused

// Other operations.
void clearinput();                          // the input pieces emptied
void saveline(const std::string& text, LineDescriptor* c);  // stores an edited template line
bool findmeta(const std::string& t, int p, int& first, int& last);  // metavariable round position p
bool ishyphen(const std::string& t);        // a "-" typed now after t is a range hyphen
void joinprompt(LineDescriptor* c, int& number, bool& cancelled);  // number for a template line
void replacemeta(int first, int last);      // opens the metavariable first..last for replacement

// Key handlers of the editing run (each acts on editor and input.inputline).
void editloop(LineDescriptor*& c);          // reads and handles keys until the run is done
void handlekey(int key);                    // one key; extended keys as 0 then the scan code
void insertchar(unsigned char k);           // a printable character, converted
void finishline();                          // Enter
void clearline();                           // Esc
void deleteleft();                          // Backspace
void deleteright();                         // Del
void cursorleft();
void cursorright();
void wordleft();                            // Ctrl+Left
void wordright();                           // Ctrl+Right
void cursorhome();
void cursorend();
void showjustification();                   // a template line's justification opened for editing
void moveamong(int scancode);               // Up, Down, PgUp, PgDn, Ctrl+PgUp, Ctrl+PgDn
