/*
 * Looks up one byte of a mask plane after checking the position.
 */
#include "textwindow/MaskHit.h"

int32_t MaskCodeAt(const uint8_t* plane, size_t planeSize, int32_t width, int32_t height, int32_t x, int32_t y) {
    if (!plane || width <= 0 || height <= 0 || x < 0 || x >= width || y < 1 || y > height) return -1;
    // In a 4 x 10 mask, (2, 1) gives 9 * 4 + 2 = 38.
    const uint64_t offset = uint64_t(height - y) * uint64_t(width) + uint64_t(x);
    if (offset >= planeSize) return -1;
    return plane[offset];
}
