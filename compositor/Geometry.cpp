/*
 * Joins two rectangles into their bounding box and cuts that to a width by height area, by value
 * or in place.
 */
#include "compositor/Geometry.h"

#include <algorithm>

platform::Rect ClampUnionRect(const platform::Rect& a, const platform::Rect& b, int32_t width, int32_t height) {
    platform::Rect r{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
    // The cuts can leave the result inverted: a union from 900 to 950 at width 800 gives left 900,
    // right 800.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    return r;
}

void ClampUnionRectValues(platform::Rect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          int32_t width, int32_t height) {
    rect = ClampUnionRect(rect, {left, top, right, bottom}, width, height);
}
