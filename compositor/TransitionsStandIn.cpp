// Stand-ins for the layer map's commit until it lands: the screen is not
// rebuilt, so both snapshots capture the back buffer as it is.
#include "compositor/CDraw.h"

void CDraw::CommitChanges(LZW& lzw, CTextWin& textWin, MainExecutive& engine, int withObjects) {
    (void)lzw;
    (void)textWin;
    (void)engine;
    (void)withObjects;
    for (PicturePtr* p : {&OutgoingSnapshot, &IncomingSnapshot}) {
        (*p)->Create(0, 0, ScreenWidth, ScreenHeight);
        CaptureRegion(**p);
    }
    SetWholeScreenChange(0);
    PrepareTransitionArea();
}

int CDraw::MarkAllForRemoval() { return WholeScreenChangePending() ? 1 : 0; }
