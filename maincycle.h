// The main cycle: one input line at a time, routed to the module that deals
// with it, accepted lines entered, the goal announced.
#pragma once

// The program body; runs until the command STOP. Returns the exit code.
int maincycle();

// Steps of one cycle after the input has been obtained: recompute the flags,
// tokenize `input.inputline`, and route it as a command, a template edit, the
// goal or a proof line (entering it when every check passes). Used by the
// cycle itself and by the batch checker of problem files, so that a stored
// solution goes through exactly what a student's typing goes through.
void processinput();

// A line that passed every check: entered (the goal while linecount is 0),
// drawn with its bar line, and followed by the next input line.
void enteranddraw();

// Reads the next input line when the previous one was not refused.
void getinput();

// The input of one turn of the cycle: the next input line, or a refused line
// handed back to be edited again (as a template line on a template line).
void obtaininput();
void goaltest();
