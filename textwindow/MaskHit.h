#pragma once
#include <cstddef>
#include <cstdint>

// The code byte that a clickable map's mask picture holds under screen
// position (x, y): the plane is one byte a pixel, rows bottom-up, so screen
// row y samples the mask's row y - 1 from its top. -1 unless
// 0 <= x < width, 1 <= y <= height and the byte lies inside the plane.
int32_t MaskCodeAt(const uint8_t* plane, size_t planeSize, int32_t width, int32_t height, int32_t x, int32_t y);
