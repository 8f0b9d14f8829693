#include "compositor/LayerWalk.h"

#include <cstring>

// The commit: pending actions applied, the old and the new screen captured
// into the two snapshots, and the set-up of the transition between them; the
// cut copies the new screen in at once.

void CDraw::ApplyPendingActions(LZW& lzw, int withObjects) {
    WalkHandled.assign(DisplayObjects.size(), 0);
    WalkShownLayers([&](LayerMap::iterator it) {
        LayerEntry& e = it->second;
        if (e.Owner >= 0 && Object(e.Owner)) return ApplyObjectPendingAction(lzw, it, withObjects);
        if (e.Pending == PendingRemove) return Layers.erase(it);
        if (e.Pending == PendingShow) {
            e.Visible = 1;
            e.Pending = PendingSettled;
        }
        return ++it;
    });
    RedrawScreen();
}

// A whole-screen, pixel-only picture at (0, 0). The colour plane keeps its
// storage from commit to commit; the capture overwrites every byte.
void CDraw::PrepareSnapshot(CPicture& s) const {
    s.Flags = 0;
    s.Blend = s.AlphaOffset = s.PositionLock = s.Drawn = 0;
    s.Width = ScreenWidth;
    s.Height = ScreenHeight;
    const size_t n = size_t(ScreenWidth) * size_t(ScreenHeight);
    s.ColourBytes = s.AlphaBytes = int32_t(n * 3);
    s.ColourPlane.resize(n * 3);
    s.X = s.Y = 0;
    s.Number = -1;
    s.Rect = PictureRect{0, 0, ScreenWidth, ScreenHeight, {0, 0, 0}};
}

int CDraw::CommitChanges(LZW& lzw, const TextOverlay& drawText, int withObjects) {
    if (!Dirty) return 0;
    PrepareSnapshot(*OutgoingSnapshot);
    PrepareSnapshot(*IncomingSnapshot);
    if (withObjects) UpdateObjectStates(lzw);
    CaptureRegion(*OutgoingSnapshot);
    ApplyPendingActions(lzw, withObjects);
    if (drawText) drawText(*this);
    CaptureRegion(*IncomingSnapshot);
    DrawPicture(*OutgoingSnapshot);
    PrepareTransition();
    Dirty = 0;
    return 1;
}

// The incoming picture's visible part, as the rows and columns that the
// cut and every transition walk.
void CDraw::PrepareTransition() {
    IncomingSnapshot->Drawn = 0;
    PrepareTransitionArea();
}
