// Every record of the system back to its start-up state, for a fresh program
// in tests and for the batch checker, and the data directory chosen afresh.
// The screen kit's own state is not touched.
#pragma once

void resetall();

// What the checking code asks of the modules above it: the command table's
// test of a command word, and the screen's prompt for the constant and the
// variable of a quantifier rule.
void installhooks();
