// The keyframe draw: a picture at an opacity in one of four modes (normal,
// screen, multiply, the keyframe dodge). The modes combine each channel
// first, then the result is blended over the back buffer at the opacity;
// a partial-alpha pixel is then blended at its own alpha.
#include <algorithm>

#include "compositor/CDraw.h"

namespace {

int32_t Screen(int32_t s, int32_t t) { return 255 - (((255 - s) * (255 - t)) >> 8); }
int32_t Multiply(int32_t s, int32_t t) { return (s * t) >> 8; }
int32_t KeyframeDodge(int32_t s, int32_t t) {
    if (s + t > 255) return 255;
    if (s == 0) return 0;
    return t / (255 - t);
}
int32_t Combine(int32_t mode, int32_t s, int32_t t) {
    switch (mode) {
        case 1: return Screen(s, t);
        case 2: return Multiply(s, t);
        case 3: return KeyframeDodge(s, t);
        default: return s;
    }
}
// t + ((s - t) x a >> 8), the blend of every blitter.
int32_t Mix(int32_t t, int32_t s, int32_t a) { return t + (((s - t) * a) >> 8); }

}  // namespace

void CDraw::DrawWithOpacity(const KeyframeGroup& group, CPicture& picture, size_t index) {
    if (index >= group.Opacities.size() || index >= group.Modes.size()) return;
    const int32_t o = std::clamp(group.Opacities[index], 0, 255), mode = group.Modes[index];
    if (o == 0 || mode < 0 || mode > 3) return;
    if (mode == 0 && o >= 255) {
        DrawPicture(picture);
        return;
    }
    BlitWithOpacity(picture, o, mode);
}

void CDraw::BlitWithOpacity(CPicture& p, int32_t opacity, int32_t mode) {
    const int32_t o = std::clamp(opacity, 0, 255);
    p.Rect = PictureRect{p.X, p.Y, p.X + p.Width, p.Y + p.Height, {0, 0, 0}};
    p.Drawn = 0;  // against the screen
    const bool transparent = (p.Flags & CPicture::kTransparent) != 0;
    if (transparent && !(p.Flags & CPicture::kMasks)) return;
    const size_t pixels = size_t(std::max(0, p.Width)) * size_t(std::max(0, p.Height));
    if (p.ColourPlane.size() < pixels * 3 || !PrepareBlitClip(p)) return;
    const bool masked = transparent && p.OpaqueMask.size() >= pixels && p.PartialMask.size() >= pixels;
    if (transparent && !masked) return;
    const bool alpha = masked && (p.Flags & CPicture::kAlpha) && p.AlphaPlane.size() >= pixels * 3;
    const int32_t columns = Clip.Columns();
    uint8_t* d = Pixels + Clip.DestStart;
    const uint8_t* s = p.ColourPlane.data() + Clip.SourceStart;
    size_t m = size_t(Clip.MaskStart);
    for (int32_t r = Clip.FirstRow; r < Clip.RowEnd; ++r) {
        for (int32_t k = 0; k < columns; ++k, d += 3, s += 3, ++m) {
            const bool partial = alpha && p.PartialMask[m] != 0;
            if (masked && !partial && p.OpaqueMask[m] == 0) continue;
            for (int c = 0; c < 3; ++c) {
                const int32_t t = d[c], v = Mix(t, Combine(mode, s[c], t), o);
                if (!partial) d[c] = uint8_t(v);
                else if (mode == 0) d[c] = uint8_t(t + (((((s[c] - t) * p.AlphaPlane[m * 3 + size_t(c)]) >> 8) * o) >> 8));
                else d[c] = uint8_t(Mix(t, v, p.AlphaPlane[m * 3 + size_t(c)]));
            }
        }
        d += Clip.DestRowSkip;
        s += Clip.SourceRowSkip;
        m += size_t(Clip.MaskRowSkip);
    }
}
