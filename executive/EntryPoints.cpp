// Routines whose own parts are not built yet, one per line: each answers so
// that the main road goes on; the part that builds a routine moves it out of
// this file. The command handlers read nothing yet.
#include "executive/MainExecutive.h"

void MainExecutive::ApplyPendingActions() { Draw.ApplyPendingActions(Archives, 0); }
