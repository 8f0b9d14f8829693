#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/Messages.h"

// The union of a and b with left and top raised to at least 0, right
// lowered to at most width and bottom to at most height.
platform::Rect ClampUnionRect(const platform::Rect& a, const platform::Rect& b, int32_t width, int32_t height);
// Grows rect by (left, top, right, bottom) and clamps it the same way.
void ClampUnionRectValues(platform::Rect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          int32_t width, int32_t height);

// a + b held inside int32 instead of overflowing: positions and offsets from
// outside input (definitions, saves) can be anything.
inline int32_t SaturatedSum(int32_t a, int64_t b) {
    return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}
