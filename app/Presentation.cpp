#include "app/VelamorApp.h"

// Copying the back buffer to the window comes with the compositor's back
// buffer; until then the queue is emptied each turn.
void CVelamorApp::PresentDirtyRects() { engine.DirtyRects.Clear(); }
void CVelamorApp::PaintBackBuffer() {}
void CVelamorApp::CollectRefreshRates() {}
bool CVelamorApp::TryFullScreen() { return false; }
