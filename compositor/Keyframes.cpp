// Drawing a keyframe animation: each new 10 ms step redraws the whole back
// buffer from its poses, later keyframes over earlier ones; animated
// objects run their animation with the keyframe's position as origin.
#include "archives/LZW.h"
#include "compositor/CDraw.h"

namespace {

// Picture n loaded at (x, y); null when it cannot be had.
PicturePtr LoadAt(LZW& lzw, int32_t n, int32_t x, int32_t y) {
    if (n < 0) return nullptr;
    lzw.LoadPicture(n, x, y);
    PicturePtr p = lzw.Pictures().Find(n);
    if (p) {
        p->X = x;
        p->Y = y;
    }
    return p;
}

}  // namespace

void CDraw::DrawKeyframe(int32_t elapsedMs, LZW& lzw) {
    const KeyframeGroup* g = Keyframes.Advance(elapsedMs);
    if (!g) return;
    FillBackground();
    for (size_t i = 0; i < g->Count(); ++i) {
        const int32_t index = g->Objects[i];
        DisplayObject* o = index >= 0 && index < DisplayObjectCount ? Object(index) : nullptr;
        if (!o) continue;  // an index the objects lack draws nothing
        const KeyframePoint at = g->Positions[i];
        if (g->AnimatedFlags[i] == 0) {
            const int32_t c = o->SelectCel(g->Cels[i]);
            o->CelChanged = 0;
            // One use of the object for each use the load takes.
            if (PicturePtr picture = LoadAt(lzw, c, at.x, at.y)) {
                o->CountPictureUse(c);
                DrawWithOpacity(*g, *picture, i);
            }
            continue;
        }
        o->SelectCel(g->Cels[i]);
        if (!o->Animated) continue;  // the cel names no animation
        if (o->Started == 0) {
            o->StartAnimationForKeyframes(Random);
            for (int32_t n : o->Run.Pictures) lzw.LoadPicture(n, 0, 0);
            o->Started = 1;
        }
        if (PicturePtr base = LoadAt(lzw, o->Run.BasePicture, at.x, at.y)) DrawWithOpacity(*g, *base, i);
        for (int32_t j = 0; j < o->Run.LayerCount; ++j) {
            const AnimationDataFrame r = o->Run.StepLayer(elapsedMs, Random, j);
            if (r.Picture == -1 || r.Picture == -9999) continue;
            if (PicturePtr frame = LoadAt(lzw, r.Picture, at.x + r.X, at.y + r.Y)) DrawWithOpacity(*g, *frame, i);
        }
    }
}
