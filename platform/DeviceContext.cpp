/*
 * Creates 24-bit pixel buffers and fills, copies and scales rectangles in them. The drawing
 * functions clip to the buffers first, so rectangles may reach outside them and an empty remainder
 * draws nothing.
 */
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {
// Zero means no limit.
uint64_t g_dibLimit = 0;

// Clips a span [start, start + count) of the target to [0, size) and moves
// the source start along.
bool ClipSpan(int32_t& start, int32_t& count, int32_t& sourceStart, int32_t size) {
    // A start of -5 with count 20 and source start 0 becomes start 0, count 15 and source start 5.
    if (start < 0) {
        count += start;
        sourceStart -= start;
        start = 0;
    }
    if (int64_t(start) + count > size) count = size - start;
    return count > 0;
}
}  // namespace

void SetDibSectionLimit(uint64_t bytes) { g_dibLimit = bytes; }

std::unique_ptr<DibSection> CreateDibSection(int32_t width, int32_t height, int32_t bitCount) {
    if (width <= 0 || height <= 0 || bitCount != 24) return nullptr;
    // Multiplied in 64 bits, since the product can exceed 32.
    uint64_t bytes = uint64_t(width) * uint64_t(height) * 3u;
    if (g_dibLimit != 0 && bytes > g_dibLimit) return nullptr;
    auto dib = std::unique_ptr<DibSection>(new (std::nothrow) DibSection);
    if (!dib) return nullptr;
    try {
        dib->bits.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    dib->width = width;
    dib->height = height;
    dib->bitCount = bitCount;
    dib->stride = width * 3;
    return dib;
}

void FillDib(DibSection& t, const Rect& rect, uint32_t colour) {
    int32_t x0 = std::max(0, rect.left), y0 = std::max(0, rect.top);
    int32_t x1 = std::min(t.width, rect.right), y1 = std::min(t.height, rect.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    // The colour's lowest byte goes last in the pixel: 0x0000FF is stored as 0, 0, 255.
    const uint8_t bgr[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    const size_t n = size_t(x1 - x0) * 3;
    // One row of the pattern, doubled from one pixel, then copied row by row.
    uint8_t* first = t.At(x0, y0);
    if (bgr[0] == bgr[1] && bgr[1] == bgr[2]) {
        std::memset(first, bgr[0], n);
    } else {
        std::memcpy(first, bgr, 3);
        // The filled part doubles each time and source and target never overlap; 15 bytes take
        // copies of 3, 6 and 3.
        for (size_t done = 3; done < n; done *= 2) std::memcpy(first + done, first, std::min(done, n - done));
    }
    for (int32_t y = y0 + 1; y < y1; ++y) std::memcpy(t.At(x0, y), first, n);
}

void CopyDib(DibSection& t, int32_t dx, int32_t dy, int32_t w, int32_t h, const DibSection& s, int32_t sx,
             int32_t sy) {
    if (!ClipSpan(dx, w, sx, t.width) || !ClipSpan(dy, h, sy, t.height)) return;
    // The second pass swaps the roles: it clips to the source and moves the target start along.
    if (!ClipSpan(sx, w, dx, s.width) || !ClipSpan(sy, h, dy, s.height)) return;
    for (int32_t y = 0; y < h; ++y) std::memmove(t.At(dx, dy + y), s.At(sx, sy + y), size_t(w) * 3);
}

void StretchDib(DibSection& t, const Rect& dst, const DibSection& s, const Rect& src) {
    if (dst.IsEmpty() || src.IsEmpty()) return;
    int32_t x0 = std::max(0, dst.left), y0 = std::max(0, dst.top);
    int32_t x1 = std::min(t.width, dst.right), y1 = std::min(t.height, dst.bottom);
    for (int32_t y = y0; y < y1; ++y) {
        // Measured from the unclipped rectangle, so clipping doesn't shift the picture. Scaling 2
        // rows to 4 reads rows 0, 0, 1, 1.
        int32_t fy = src.top + int32_t(int64_t(y - dst.top) * src.Height() / dst.Height());
        // Target pixels whose source lies outside the buffer keep their old value.
        if (fy < 0 || fy >= s.height) continue;
        for (int32_t x = x0; x < x1; ++x) {
            int32_t fx = src.left + int32_t(int64_t(x - dst.left) * src.Width() / dst.Width());
            if (fx < 0 || fx >= s.width) continue;
            std::memcpy(t.At(x, y), s.At(fx, fy), 3);
        }
    }
}

}  // namespace platform
