#include "core/state.h"
ProofState proof;
InputPieces input;
MessageArea msg;
