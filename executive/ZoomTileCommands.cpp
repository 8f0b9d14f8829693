// Commands 112 (the zoom transition) and 113 (the tile fill): their
// parameters, then a whole-screen commit with their transition.
#include "executive/MainExecutive.h"

namespace {

// Both show the whole screen, changed or not: with nothing pending the
// commit captures the current screen twice.
void CommitWithTheirTransition(MainExecutive& m, int32_t effect) {
    m.Draw.SetWholeScreenChange(1);
    m.WholeScreenCommit(effect, 1);
}

}  // namespace

void MainExecutive::CmdZoomTransition() {
    const int32_t x1 = NextNumber(), y1 = NextNumber(), x2 = NextNumber(), y2 = NextNumber();
    const int32_t scale = NextNumber();
    if (SkipToUnread == 0) {
        Draw.SetUpZoom(x1, y1, x2, y2, scale);
        Draw.ZoomRunning = 1;
    }
    CommitWithTheirTransition(*this, CDraw::kZoomTransition);
}

void MainExecutive::CmdTileTransition() {
    const int32_t tile = NextNumber(), overlap = NextNumber();
    if (Draw.BuildTileFill(Archives, tile, overlap) == 0) {
        // No tile to lay, or a layout that would never end: the cut.
        CommitWithTheirTransition(*this, 0);
        return;
    }
    Draw.TileFillRunning = 1;
    CommitWithTheirTransition(*this, CDraw::kTileFill);
}
