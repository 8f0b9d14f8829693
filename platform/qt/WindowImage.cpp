/*
 * Fills, copies and stretches pixels into a QImage and returns the area covered, empty when
 * nothing was drawn. The image must hold three bytes per pixel in the order red, green, blue, top
 * row first; sources are blue, green, red with the bottom row first. Everything is clipped before
 * the loops, which therefore write without checks.
 */
#include "platform/qt/WindowImage.h"

#include <algorithm>

namespace platform::qt {

namespace {

// A half-open range [lo, hi) kept in 64 bits so that no sum overflows.
struct Span {
    int64_t lo, hi;
    bool Empty() const { return hi <= lo; }
};

// May return a span with hi below lo, which counts as empty.
Span Clip(Span s, int64_t limit) { return {std::max<int64_t>(s.lo, 0), std::min<int64_t>(s.hi, limit)}; }

bool Usable(const PixelView& src) {
    // Rows may be padded but not shorter than their pixels; a negative stride is refused.
    return src.bits && src.width > 0 && src.height > 0 && int64_t(src.stride) >= int64_t(src.width) * 3;
}

// Screen row y of a bottom-up picture.
const uint8_t* SourceRow(const PixelView& src, int64_t y) {
    // In a picture 3 high, screen row 0 is stored row 2.
    return src.bits + size_t(src.height - 1 - y) * size_t(src.stride);
}

void PutBgr(uchar* rgb, const uint8_t* bgr) {
    rgb[0] = bgr[2];
    rgb[1] = bgr[1];
    rgb[2] = bgr[0];
}

QRect Area(Span x, Span y) { return QRect(int(x.lo), int(y.lo), int(x.hi - x.lo), int(y.hi - y.lo)); }

}  // namespace

QRect FillImageRect(QImage& image, const Rect& rect, uint32_t rgb) {
    Span xs = Clip({rect.left, rect.right}, image.width());
    Span ys = Clip({rect.top, rect.bottom}, image.height());
    if (xs.Empty() || ys.Empty()) return {};
    // Red is in bits 16 to 23; the casts drop the higher bits.
    const uchar r = uchar(rgb >> 16), g = uchar(rgb >> 8), b = uchar(rgb);
    for (int64_t y = ys.lo; y < ys.hi; ++y) {
        uchar* p = image.scanLine(int(y)) + xs.lo * 3;
        for (int64_t x = xs.lo; x < xs.hi; ++x, p += 3) {
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
    }
    return Area(xs, ys);
}

// Copies without scaling. With dx = -2 and sx = 0 the offsets start at 2, so source column 2 lands
// in image column 0.
QRect CopyBottomUp(QImage& image, int32_t dx, int32_t dy, int32_t w, int32_t h, const PixelView& src, int32_t sx,
                   int32_t sy) {
    if (!Usable(src)) return {};
    // Offsets i into the copied block that land inside both pictures.
    Span is = {std::max<int64_t>({0, -int64_t(dx), -int64_t(sx)}),
               std::min<int64_t>({w, int64_t(image.width()) - dx, int64_t(src.width) - sx})};
    Span js = {std::max<int64_t>({0, -int64_t(dy), -int64_t(sy)}),
               std::min<int64_t>({h, int64_t(image.height()) - dy, int64_t(src.height) - sy})};
    if (is.Empty() || js.Empty()) return {};
    for (int64_t j = js.lo; j < js.hi; ++j) {
        const uint8_t* s = SourceRow(src, sy + j) + (sx + is.lo) * 3;
        uchar* p = image.scanLine(int(dy + j)) + (dx + is.lo) * 3;
        for (int64_t i = is.lo; i < is.hi; ++i, s += 3, p += 3) PutBgr(p, s);
    }
    return Area({dx + is.lo, dx + is.hi}, {dy + js.lo, dy + js.hi});
}

QRect StretchBottomUp(QImage& image, const Rect& dst, const PixelView& src, const Rect& srcRect) {
    if (!Usable(src) || dst.IsEmpty() || srcRect.IsEmpty()) return {};
    Span xs = Clip({dst.left, dst.right}, image.width());
    Span ys = Clip({dst.top, dst.bottom}, image.height());
    if (xs.Empty() || ys.Empty()) return {};
    const int64_t dw = int64_t(dst.right) - dst.left, dh = int64_t(dst.bottom) - dst.top;
    const int64_t sw = int64_t(srcRect.right) - srcRect.left, sh = int64_t(srcRect.bottom) - srcRect.top;
    for (int64_t y = ys.lo; y < ys.hi; ++y) {
        // Scaled from the unclipped target, so clipping does not shift the picture: 2 source rows
        // over 4 target rows give 0, 0, 1, 1.
        int64_t fy = srcRect.top + (y - dst.top) * sh / dh;
        if (fy < 0 || fy >= src.height) continue;
        const uint8_t* row = SourceRow(src, fy);
        uchar* p = image.scanLine(int(y));
        for (int64_t x = xs.lo; x < xs.hi; ++x) {
            int64_t fx = srcRect.left + (x - dst.left) * sw / dw;
            // Pixels without a source keep their colour, though the returned area includes them.
            if (fx < 0 || fx >= src.width) continue;
            PutBgr(p + x * 3, row + fx * 3);
        }
    }
    return Area(xs, ys);
}

}  // namespace platform::qt
