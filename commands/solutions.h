// Stored solutions: graded help on a stored problem. HINT shows one of its
// three hints; LINES n rebuilds the proof from the stored solution n lines
// further than the last time; UNCLE shows the whole stored solution. Each
// answers through `msg.message` and `msg.statusword`.
#pragma once

// HINT (citationcount 0) or HINT n (citationcount 1 and n): the next hint, or
// hint n, on message line 1.
void hintcommand(int citationcount, int n);

// LINES n: exactly one reference; the primary assumptions and linesshown + n
// further solution lines, then an empty input line.
void linescommand(int citationcount, int n);

// UNCLE: the whole stored solution and an empty input line below it, with the
// cursor there.
void unclecommand();

// Refuses to show a stored solution whose rule family is not in force.
void solutionruleset();
