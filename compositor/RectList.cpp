/*
 * Keeps rectangles in the order they were added and answers point queries by scanning them, after
 * a quick rejection against the running bounds.
 */
#include "compositor/RectList.h"

#include <cstddef>

#include "compositor/Geometry.h"

namespace {
bool Contains(const platform::Rect& r, int32_t x, int32_t y) {
    // Half-open, so rectangles that share an edge never both claim a point on it.
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}
}  // namespace

void RectList::Reset() {
    bounds_ = {};
    rects_.clear();
}

void RectList::Add(const platform::Rect& rect) {
    bounds_ = ClampUnionRect(bounds_, rect, 9999, 9999);
    rects_.push_back(rect);
}

int RectList::HitTest(int32_t x, int32_t y) const {
    if (!Contains(bounds_, x, y)) return -1;
    for (size_t i = 0; i < rects_.size(); ++i)
        if (Contains(rects_[i], x, y)) return int(i);
    return -1;
}
