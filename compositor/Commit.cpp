#include "compositor/LayerWalk.h"

#include <cstring>

// The commit: pending actions applied, the old and the new screen captured
// into the two snapshots, and the set-up of the transition between them; the
// cut copies the new screen in at once.

void CDraw::ApplyPendingActions(LZW& lzw, int withObjects) {
    WalkShownLayers([&](LayerMap::iterator it) {
        LayerEntry& e = it->second;
        if (e.Owner >= 0) return ApplyObjectPendingAction(lzw, it, withObjects);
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
    CaptureRegion(*OutgoingSnapshot);
    ApplyPendingActions(lzw, withObjects);
    if (drawText) drawText(*this);
    CaptureRegion(*IncomingSnapshot);
    DrawPicture(*OutgoingSnapshot);
    PrepareTransition();
    Dirty = 0;
    return 1;
}

void CDraw::PrepareTransition() {
    CPicture& in = *IncomingSnapshot;
    in.Rect = PictureRect{in.X, in.Y, in.X + in.Width, in.Y + in.Height, {0, 0, 0}};
    in.Drawn = 0;
    PrepareBlitClip(in);
    TransitionStep = 0;
}

void CDraw::CopyIncoming() {
    const CPicture& in = *IncomingSnapshot;
    if (!Clip.Empty() && in.ColourPlane.size() >= size_t(in.Width) * size_t(in.Height) * 3) {
        const int32_t bytes = Clip.Columns() * 3;
        uint8_t* d = Pixels + Clip.DestStart;
        const uint8_t* s = in.ColourPlane.data() + Clip.SourceStart;
        for (int32_t r = Clip.FirstRow; r < Clip.RowEnd; ++r) {
            std::memcpy(d, s, size_t(bytes));
            d += bytes + Clip.DestRowSkip;
            s += bytes + Clip.SourceRowSkip;
        }
    }
    TransitionActive = 0;
    Clip.Clear();
}
