/*
 * Copies picture state, either whole pictures field by field or a rectangle of pixels between a
 * large picture and a small one. Both rectangle calls end in CopyRect and differ only in which
 * side is the large one. Neither resizes a plane, so the target's planes must be big enough
 * beforehand.
 */
#include <algorithm>
#include <cstring>

#include "archives/CPicture.h"

std::shared_ptr<CPicture> CPicture::New() {
    auto picture = std::make_shared<CPicture>();
    picture->CountByte = 233;
    picture->EndByte = 239;
    picture->ZeroByte = 251;
    return picture;
}

// UseCount is not among the copied fields: this picture keeps its own count and gains one use.
CPicture* CPicture::Assign(const CPicture& other) {
    CopyFields(other);
    ++UseCount;
    return this;
}

// This picture changes and gains a use as well; the returned one is built from it afterwards.
std::shared_ptr<CPicture> CPicture::AssignCopy(const CPicture& other) {
    Assign(other);
    return std::make_shared<CPicture>(*this);
}

void CPicture::SetPlane(std::vector<uint8_t>& plane, const uint8_t* bytes, size_t count) {
    plane.assign(bytes, bytes + count);
}

void CPicture::CopyFields(const CPicture& o) {
    Flags = o.Flags;
    Height = o.Height;
    Width = o.Width;
    MaskBytes = o.MaskBytes;
    AlphaBytes = o.AlphaBytes;
    ColourBytes = o.ColourBytes;
    OpaqueMask = o.OpaqueMask;
    PartialMask = o.PartialMask;
    AlphaPlane = o.AlphaPlane;
    ColourPlane = o.ColourPlane;
    X = o.X;
    Y = o.Y;
    Number = o.Number;
    PixelsOnly = o.PixelsOnly;
    Rect = o.Rect;
    Spare = o.Spare;
    Blend = o.Blend;
    PositionLock = o.PositionLock;
}

// Copies the rows of rect between a picture holding the whole area (the
// "outer" one) and one whose rows are exactly the rectangle's width. A
// rectangle that does not fit either picture's planes copies nothing.
void CPicture::CopyRect(const CPicture& from, CPicture& to, const platform::Rect& r, bool intoRect) const {
    const CPicture& outer = intoRect ? to : from;
    const CPicture& inner = intoRect ? from : to;
    int32_t w = r.Width(), h = r.Height();
    if (w <= 0 || h <= 0 || r.left < 0 || r.top < 0 || r.right > outer.Width || r.bottom > outer.Height) return;
    size_t innerPixels = size_t(w) * size_t(h), outerPixels = size_t(outer.Width) * size_t(outer.Height);
    // Colour and alpha take 3 bytes a pixel, the masks 1. All four planes must fit on both sides
    // before the first row is copied, so a refusal leaves the target unchanged.
    auto fits = [](const CPicture& p, size_t pixels) {
        return p.ColourPlane.size() >= pixels * 3 && p.AlphaPlane.size() >= pixels * 3 &&
               p.OpaqueMask.size() >= pixels && p.PartialMask.size() >= pixels;
    };
    if (!fits(inner, innerPixels) || !fits(outer, outerPixels)) return;
    for (int32_t row = 0; row < h; ++row) {
        // With an outer width of 10 and a rectangle at left 2, top 1, width 3, row 1 starts at
        // outer pixel (1 + 1) * 10 + 2 = 22 and inner pixel 3, thus at colour bytes 66 and 9.
        size_t o = size_t(r.top + row) * size_t(outer.Width) + size_t(r.left);
        size_t i = size_t(row) * size_t(w);
        size_t f = intoRect ? i : o, t = intoRect ? o : i;
        std::memcpy(&to.ColourPlane[t * 3], &from.ColourPlane[f * 3], size_t(w) * 3);
        std::memcpy(&to.AlphaPlane[t * 3], &from.AlphaPlane[f * 3], size_t(w) * 3);
        std::memcpy(&to.OpaqueMask[t], &from.OpaqueMask[f], size_t(w));
        std::memcpy(&to.PartialMask[t], &from.PartialMask[f], size_t(w));
    }
}

void CPicture::CopyRectFrom(const CPicture& source, const platform::Rect& rect) {
    CopyRect(source, *this, rect, false);
}

void CPicture::CopyRectTo(CPicture& target, const platform::Rect& rect) const {
    CopyRect(*this, target, rect, true);
}
