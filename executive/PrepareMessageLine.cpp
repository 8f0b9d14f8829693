#include "executive/MainExecutive.h"

// A freshly fetched line moves into the working line; from then on the
// line is in progress until its text is out or its command has run.
void MainExecutive::PrepareMessageLine() {
    if (FetchedLine.Length == 0) return;
    WorkingLine = FetchedLine;
    FetchedLine.Zero();
    Operands.LineFinished = 0;
}

