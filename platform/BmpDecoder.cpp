/*
 * Turns a Windows bitmap held in memory into tightly packed rows of three bytes a pixel. DecodeBmp
 * checks the header, the size of the pixel data and the palette before it allocates, so the
 * copying loop needs no bounds checks on the file. It returns 0 on success, 2 for data it refuses
 * and 3 when memory runs out.
 */
#include <cstring>
#include <new>

#include "platform/Platform.h"

namespace platform {

namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr int32_t kMaxSide = 16384;

}  // namespace

// Uncompressed Windows bitmaps: 8 bits with a palette, 24 bits, and 32 bits
// (blue, green, red, unused). Every offset is checked against the data.
int DecodeBmp(const uint8_t* data, size_t size, DecodedPicture& out) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return 2;
    // Held in 64 bits so that the sums below can't wrap.
    uint64_t pixelsAt = U32(data + 10), headerSize = U32(data + 14);
    if (headerSize < 40 || 14 + headerSize > size) return 2;
    int32_t width = int32_t(U32(data + 18)), height = int32_t(U32(data + 22));
    uint16_t bits = U16(data + 28);
    uint32_t compression = U32(data + 30);
    bool topDown = height < 0;
    // INT32_MIN has no positive counterpart; it becomes 0, which the next check refuses.
    if (topDown) height = height == INT32_MIN ? 0 : -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 2;
    if (!(compression == 0 || (compression == 3 && bits == 32))) return 2;
    if (bits != 8 && bits != 24 && bits != 32) return 2;

    // File rows are padded to four bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12.
    uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    // The first test must come first, or the subtraction could wrap.
    if (pixelsAt > size || stride * uint64_t(height) > size - pixelsAt) return 2;
    const uint8_t* palette = data + 14 + headerSize;
    uint64_t colours = U32(data + 46);
    if (bits == 8) {
        if (colours == 0 || colours > 256) colours = 256;
        if (14 + headerSize + colours * 4 > size) return 2;
    }
    try {
        out.bgr.assign(size_t(width) * size_t(height) * 3, 0);
    } catch (const std::bad_alloc&) {
        return 3;
    }
    out.width = width;
    out.height = height;
    for (int32_t row = 0; row < height; ++row) {
        // Our rows are bottom-up; a top-down file stores them the other way.
        int32_t fileRow = topDown ? height - 1 - row : row;
        const uint8_t* s = data + pixelsAt + uint64_t(fileRow) * stride;
        uint8_t* d = out.bgr.data() + size_t(row) * size_t(width) * 3;
        for (int32_t x = 0; x < width; ++x, d += 3) {
            if (bits == 8) {
                uint8_t index = s[x];
                // An index past the palette leaves the pixel at the zeros assigned above.
                if (index < colours) std::memcpy(d, palette + size_t(index) * 4, 3);
            } else {
                std::memcpy(d, s + size_t(x) * (bits / 8), 3);
            }
        }
    }
    return 0;
}

}  // namespace platform
