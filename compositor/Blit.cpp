#include <algorithm>
#include <climits>

#include "compositor/BlitRows.h"
#include "compositor/CDraw.h"

// Drawing one picture into the back buffer: the choice of blitter by the
// picture's flags, the clip, and the three blitters. Each plane is checked
// against the picture's size before it is read, so a damaged picture never
// reads past a plane's end: without its colour plane or masks it is not
// drawn, without its alpha plane it is drawn as a masked picture.

namespace {

size_t PixelsOf(const CPicture& p) { return size_t(p.Width) * size_t(p.Height); }
bool HasColour(const CPicture& p) { return p.ColourPlane.size() >= PixelsOf(p) * 3; }
bool HasMasks(const CPicture& p) {
    return p.OpaqueMask.size() >= PixelsOf(p) && p.PartialMask.size() >= PixelsOf(p);
}
bool HasAlpha(const CPicture& p) { return p.AlphaPlane.size() >= PixelsOf(p) * 3; }

}  // namespace

void CDraw::DrawPicture(CPicture& picture) {
    if (picture.Number == -1) return;
    if (!(picture.Flags & CPicture::kTransparent))
        BlitOpaque(picture);
    else if (picture.Flags & CPicture::kMasks)
        (picture.Flags & CPicture::kAlpha) ? BlitAlpha(picture) : BlitMasked(picture);
}

platform::Rect CDraw::IntersectRects(const platform::Rect& a, const platform::Rect& b) {
    platform::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? platform::Rect{} : r;
}

int CDraw::ClipAndDraw(CPicture& picture) {
    if (!RedrawInProgress) return 0;
    const PictureRect& pr = picture.Rect;
    platform::Rect own{pr.left, pr.top, pr.right, pr.bottom};
    if (own == platform::Rect{}) return 0;
    if (picture.PositionLock) {
        picture.DrawRect = own;
    } else {
        picture.DrawRect = IntersectRects(RedrawArea, own);
        if (picture.DrawRect.IsEmpty()) {
            picture.Drawn = 0;
            return 0;
        }
    }
    picture.Drawn = 1;
    DrawPicture(picture);
    return 1;
}

// The clip rectangle is the screen, or the picture's draw rectangle cut to
// the screen on all four sides, so a picture partly off any edge writes only
// inside the buffer.
bool CDraw::PrepareBlitClip(CPicture& p) {
    int64_t left = 0, top = 0, right = ScreenWidth, bottom = ScreenHeight;
    if (p.Drawn) {
        left = std::max<int64_t>(left, p.DrawRect.left);
        top = std::max<int64_t>(top, p.DrawRect.top);
        right = std::min<int64_t>(right, p.DrawRect.right);
        bottom = std::min<int64_t>(bottom, p.DrawRect.bottom);
        if (!p.PositionLock) p.Drawn = 0;
    }
    int64_t x0 = std::max<int64_t>(left, p.X), x1 = std::min<int64_t>(right, int64_t(p.X) + p.Width);
    int64_t y0 = std::max<int64_t>(top, p.Y), y1 = std::min<int64_t>(bottom, int64_t(p.Y) + p.Height);
    Clip.Clear();
    if (!Pixels || p.Width <= 0 || p.Height <= 0 || x0 >= x1 || y0 >= y1) return false;
    if (int64_t(p.Width) * p.Height * 3 > INT32_MAX) return false;  // offsets are int32
    const int32_t w = int32_t(x1 - x0);
    Clip.FirstColumn = int32_t(x0 - p.X);
    Clip.ColumnEnd = int32_t(x1 - p.X);
    // The visible part's lowest screen row y1 - 1 is the picture's storage
    // row Height - (y1 - Y) and the buffer's row ScreenHeight - y1.
    Clip.FirstRow = int32_t(p.Height - (y1 - p.Y));
    Clip.RowEnd = int32_t(p.Height - (y0 - p.Y));
    Clip.MaskStart = Clip.FirstRow * p.Width + Clip.FirstColumn;
    Clip.SourceStart = Clip.MaskStart * 3;
    Clip.DestStart = int32_t(((ScreenHeight - y1) * ScreenWidth + x0) * 3);
    Clip.DestRowSkip = (ScreenWidth - w) * 3;
    Clip.SourceRowSkip = (p.Width - w) * 3;
    Clip.MaskRowSkip = p.Width - w;
    return true;
}

namespace {

// Calls row(d, s, maskIndex, n) for every row of the clip, in buffer order.
template <typename Row>
void ForEachClipRow(const BlitClip& c, uint8_t* pixels, const uint8_t* colour, Row row) {
    const int32_t n = c.Columns();
    uint8_t* d = pixels + c.DestStart;
    const uint8_t* s = colour + c.SourceStart;
    size_t m = size_t(c.MaskStart);
    for (int32_t r = c.FirstRow; r < c.RowEnd; ++r) {
        row(d, s, m, n);
        d += n * 3 + c.DestRowSkip;
        s += n * 3 + c.SourceRowSkip;
        m += size_t(n + c.MaskRowSkip);
    }
}

}  // namespace

void CDraw::BlitOpaque(CPicture& p) {
    if (!HasColour(p) || !PrepareBlitClip(p)) return;
    const bool grey = GreyFlag != 0;
    const int32_t mode = p.Blend;
    ForEachClipRow(Clip, Pixels, p.ColourPlane.data(), [&](uint8_t* d, const uint8_t* s, size_t, int32_t n) {
        if (grey)
            blitrows::Grey(d, s, n);
        else
            blitrows::Mode(mode, d, s, n);
    });
}

void CDraw::BlitMasked(CPicture& p) {
    if (!HasColour(p) || !HasMasks(p) || !PrepareBlitClip(p)) return;
    const bool grey = GreyFlag != 0;
    const int32_t mode = p.Blend;
    const uint8_t* opaque = p.OpaqueMask.data();
    ForEachClipRow(Clip, Pixels, p.ColourPlane.data(), [&](uint8_t* d, const uint8_t* s, size_t m, int32_t n) {
        blitrows::Masked(mode, grey, d, s, opaque + m, n);
    });
}

void CDraw::BlitAlpha(CPicture& p) {
    if (!HasAlpha(p)) return BlitMasked(p);
    if (!HasColour(p) || !HasMasks(p) || !PrepareBlitClip(p)) return;
    if (RowWeights.size() < size_t(Clip.Columns()) * 3) return;
    const int32_t offset = p.AlphaOffset & 0xFF;
    const int32_t mode = p.Blend;
    const bool grey = GreyFlag != 0;
    uint16_t* weights = RowWeights.data();
    const uint8_t *opaque = p.OpaqueMask.data(), *partial = p.PartialMask.data(), *alpha = p.AlphaPlane.data();
    ForEachClipRow(Clip, Pixels, p.ColourPlane.data(), [&](uint8_t* d, const uint8_t* s, size_t m, int32_t n) {
        blitrows::AlphaRow row{d, s, opaque + m, partial + m, alpha + m * 3, n, weights};
        if (grey)
            blitrows::AlphaGrey(row);
        else if (offset != 0)
            blitrows::AlphaOffset(row, offset);
        else
            blitrows::AlphaMode(mode, row);
    });
}
