#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Platform.h"

// Device-independent bitmaps and the drawing the engine does on them: solid
// fills, copies and nearest-neighbour stretches (as COLORONCOLOR), every one
// clipped to the target bitmap. Rows are stored bottom-up and unpadded.
namespace platform {

struct DibSection {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 24;
    int32_t stride = 0;  // bytes from one row to the next: width x 3
    std::vector<uint8_t> bits;

    // The byte of screen pixel (x, y); rows count from the top.
    uint8_t* At(int32_t x, int32_t y) { return bits.data() + RowOffset(y) + size_t(x) * 3; }
    const uint8_t* At(int32_t x, int32_t y) const { return bits.data() + RowOffset(y) + size_t(x) * 3; }
    size_t RowOffset(int32_t y) const { return size_t(height - 1 - y) * size_t(stride); }
    PixelView View() const { return {bits.data(), width, height, stride}; }
};

// A 24-bit bitmap of width x height, black; null when the size is not
// positive or the memory cannot be had.
std::unique_ptr<DibSection> CreateDibSection(int32_t width, int32_t height, int32_t bitCount);
// The largest pixel memory CreateDibSection grants, in bytes (0: no limit
// but the machine's). Lets tests stand in for a system that refuses.
void SetDibSectionLimit(uint64_t bytes);

// colour is 0x00BBGGRR (red in the low byte).
void FillDib(DibSection& target, const Rect& rect, uint32_t colour);
void CopyDib(DibSection& target, int32_t dx, int32_t dy, int32_t w, int32_t h, const DibSection& source,
             int32_t sx, int32_t sy);
void StretchDib(DibSection& target, const Rect& dst, const DibSection& source, const Rect& src);

}  // namespace platform
