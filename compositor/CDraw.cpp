#include "compositor/CDraw.h"

CDraw::CDraw() = default;
CDraw::~CDraw() = default;

// The drawing-state block comes with the save code.
void CDraw::SaveState() { BeginWrite(); }
void CDraw::LoadState() { BeginRead(); }

// The back buffer comes with the compositor object.
void CDraw::CreateBackBuffer(int, int, int) {}
