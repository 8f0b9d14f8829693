// Pictures assembled from pieces: the pop-up window's framed box, the strip
// of choice slots and numbers drawn with digit images.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/ScriptException.h"
#include "compositor/CDraw.h"
#include "compositor/RectList.h"

namespace {

constexpr int32_t kMaxBuiltSide = 8192;

bool HasAllPlanes(const CPicture& p) {
    size_t n = size_t(std::max(0, p.Width)) * size_t(std::max(0, p.Height));
    return p.ColourPlane.size() >= n * 3 && p.AlphaPlane.size() >= n * 3 && p.OpaqueMask.size() >= n &&
           p.PartialMask.size() >= n;
}

// Copies w x h pixels with every plane from (sx, sRow) of from to (dx, dRow)
// of to (columns and buffer rows), clipped to both pictures. A plane the
// source lacks is left as it is.
void CopyPlanes(const CPicture& from, int32_t sx, int32_t sRow, int32_t w, int32_t h, CPicture& to, int32_t dx,
                int32_t dRow) {
    int32_t x0 = std::max({0, -sx, -dx}), y0 = std::max({0, -sRow, -dRow});
    int32_t x1 = std::min({w, from.Width - sx, to.Width - dx}), y1 = std::min({h, from.Height - sRow, to.Height - dRow});
    if (x0 >= x1 || y0 >= y1) return;
    const size_t fn = size_t(from.Width) * size_t(from.Height), tn = size_t(to.Width) * size_t(to.Height);
    struct Plane {
        const std::vector<uint8_t>& src;
        std::vector<uint8_t>& dst;
        size_t bytes;
    };
    Plane planes[] = {{from.ColourPlane, to.ColourPlane, 3},
                      {from.AlphaPlane, to.AlphaPlane, 3},
                      {from.OpaqueMask, to.OpaqueMask, 1},
                      {from.PartialMask, to.PartialMask, 1}};
    for (const Plane& p : planes) {
        if (p.src.size() < fn * p.bytes || p.dst.size() < tn * p.bytes) continue;
        for (int32_t y = y0; y < y1; ++y) {
            size_t f = (size_t(sRow + y) * size_t(from.Width) + size_t(sx + x0)) * p.bytes;
            size_t t = (size_t(dRow + y) * size_t(to.Width) + size_t(dx + x0)) * p.bytes;
            std::memcpy(&p.dst[t], &p.src[f], size_t(x1 - x0) * p.bytes);
        }
    }
}

PicturePtr NewPicture(int32_t w, int32_t h) {
    PicturePtr p = CPicture::New();
    p->Create(0, 0, std::clamp(w, 0, kMaxBuiltSide), std::clamp(h, 0, kMaxBuiltSide));
    return p;
}

// Cells along one side: side / c, plus 1 when the rest is over half a cell.
int32_t Cells(int32_t side, int32_t c) {
    side = std::clamp(side, 0, kMaxBuiltSide);
    return side / c + (side % c > c / 2 ? 1 : 0);
}

}  // namespace

// Nine c x c pieces in three rows of three (buffer rows, bottom-up): corners,
// edges and the middle repeated to fill (c x columns) x (c x rows).
PicturePtr CDraw::BuildFramedBox(int32_t width, int32_t height, int32_t c, const std::vector<PicturePtr>& pieces) {
    if (c <= 0) throw ScriptException("Create Sepalate Pict Cude=0\n");
    if (pieces.size() < 9) throw ScriptException("Create Sepalate Pict pieces=%d\n", int(pieces.size()));
    for (int i = 0; i < 9; ++i) {
        const CPicture* p = pieces[size_t(i)].get();
        if (!p || p->Width < c || p->Height < c || !HasAllPlanes(*p))
            throw ScriptException("Create Sepalate Pict piece %d (%d x %d)\n", i, c, c);
    }
    const int32_t columns = Cells(width, c);
    const int32_t rows = Cells(height, c) + 1;
    PicturePtr box = NewPicture(int32_t(std::min<int64_t>(int64_t(c) * columns, kMaxBuiltSide)),
                                int32_t(std::min<int64_t>(int64_t(c) * rows, kMaxBuiltSide)));
    for (int32_t e = 0; e < rows; ++e) {
        const int rowBase = e == 0 ? 0 : e == rows - 1 ? 6 : 3;
        for (int32_t i = 0; i < columns; ++i) {
            const int piece = rowBase + (i == 0 ? 0 : i == columns - 1 ? 2 : 1);
            CopyPlanes(*pieces[size_t(piece)], 0, 0, c, c, *box, c * i, c * e);
        }
    }
    return box;
}

// count slots of h / count rows, slot 0 at the bottom; each slot image sits
// at the top of its band. On screen, slot marked counted from the top gets
// markedPicture.
PicturePtr CDraw::BuildListStrip(int32_t width, int32_t height, int32_t count, int32_t marked,
                                 const CPicture& markedPicture, const CPicture& otherPicture, RectList& rectList) {
    PicturePtr strip = NewPicture(width, height);
    if (count < 1) return strip;
    const int32_t slot = strip->Height / count;
    for (int32_t j = 0; j < count; ++j) {
        const int32_t e = (j + 1) * slot - markedPicture.Height;
        const CPicture& image = marked != -1 && j == count - marked - 1 ? markedPicture : otherPicture;
        CopyPlanes(image, 0, 0, image.Width, image.Height, *strip, 0, e);
        rectList.Add({0, e, markedPicture.Width, e + markedPicture.Height});
    }
    return strip;
}

// The decimal digits of value (a single 0 for 0 or below) drawn with the ten
// digit images of the strip, each a tenth of its width.
PicturePtr CDraw::BuildNumberPicture(const CPicture& strip, int32_t value) {
    const std::string digits = value <= 0 ? std::string("0") : std::to_string(value);
    const int32_t dw = strip.Width >= 10 ? strip.Width / 10 : 0;
    PicturePtr number = NewPicture(dw * int32_t(digits.size()), dw > 0 ? strip.Height : 0);
    for (size_t j = 0; j < digits.size() && dw > 0; ++j)
        CopyPlanes(strip, (digits[j] - '0') * dw, 0, dw, strip.Height, *number, int32_t(j) * dw, 0);
    // A strip without an alpha plane (an opaque picture) is drawn opaque, not
    // with the zero alpha the new plane starts with.
    if (strip.AlphaPlane.size() < size_t(strip.PixelCount()) * 3)
        std::fill(number->AlphaPlane.begin(), number->AlphaPlane.end(), uint8_t(255));
    number->Flags = 7;
    return number;
}
