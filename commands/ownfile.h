// LOY: the student's own problem file, named through the file dialogue and
// loaded as a problem set.
#pragma once

// The warning about the file format, the dialogue in load mode, the load,
// and the loaded or terminated message. Leaves "restart" when a set was
// loaded; the proof on the screen is given up either way.
void loadyourown();
