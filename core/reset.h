// Every record of the system back to its start-up state, for a fresh program
// in tests and for the batch checker. The kit's own state is not touched.
#pragma once

void resetall();
