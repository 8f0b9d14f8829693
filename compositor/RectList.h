#pragma once
#include <cstdint>
#include <vector>

#include "platform/Messages.h"

// A list of rectangles with their bounding rectangle, for button areas and
// hit tests. The bounding rectangle starts as (0, 0, 0, 0) and so always
// includes the origin.
class RectList {
public:
    void Reset();
    void Add(const platform::Rect& rect);
    // The index of the first rectangle holding (x, y) (right and bottom
    // edges outside); -1 outside the bounding rectangle or every rectangle.
    int HitTest(int32_t x, int32_t y) const;

    const std::vector<platform::Rect>& Rects() const { return rects_; }
    const platform::Rect& Bounds() const { return bounds_; }

    int32_t Values[3] = {0, 0, 0};

private:
    std::vector<platform::Rect> rects_;
    platform::Rect bounds_;
};
