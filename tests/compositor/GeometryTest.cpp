/*
 * Checks rectangle unions clamped to the screen, the hit test over a list of rectangles, and fills
 * and copies between device contexts. The drawing test builds on its own earlier steps, so the
 * order of its calls matters. Fill colours have red in the low byte, while At gives 0xRRGGBB.
 */
#include <gtest/gtest.h>

#include "compositor/DCDC.h"
#include "compositor/Geometry.h"
#include "compositor/RectList.h"

using platform::Rect;

TEST(Geometry, ClampUnionRect) {
    EXPECT_EQ(ClampUnionRect({10, 10, 20, 20}, {15, -5, 900, 30}, 800, 600), (Rect{10, 0, 800, 30}));
    EXPECT_EQ(ClampUnionRect({-3, 2, 4, 700}, {1, 1, 2, 2}, 800, 600), (Rect{0, 1, 4, 600}));
    Rect r{5, 5, 6, 6};
    // This form changes r in place. The union's right edge 10000 is cut to 9999, and the bottom
    // stays 6 because the added 3 lies above it.
    ClampUnionRectValues(r, 0, 0, 10000, 3, 9999, 9999);
    EXPECT_EQ(r, (Rect{0, 0, 9999, 6}));
}

TEST(Geometry, RectListHitTest) {
    RectList list;
    EXPECT_EQ(list.HitTest(0, 0), -1);
    list.Add({10, 10, 20, 20});
    list.Add({15, 15, 30, 30});
    EXPECT_EQ(list.Bounds(), (Rect{0, 0, 30, 30}));  // the origin always takes part
    // The point lies in both rectangles, and the one added first wins.
    EXPECT_EQ(list.HitTest(16, 16), 0);
    EXPECT_EQ(list.HitTest(25, 25), 1);
    EXPECT_EQ(list.HitTest(20, 20), 1);  // right and bottom edges are outside
    EXPECT_EQ(list.HitTest(5, 5), -1);
    EXPECT_EQ(list.HitTest(30, 30), -1);
    list.Reset();
    EXPECT_EQ(list.HitTest(16, 16), -1);
    EXPECT_EQ(list.Bounds(), Rect{});
}

namespace {
uint32_t At(const DCDC& dc, int x, int y) {
    const uint8_t* p = dc.Bitmap()->At(x, y);
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
}  // namespace

TEST(Geometry, DeviceContextDrawingIsClippedToTheBitmap) {
    DCDC target, source;
    ASSERT_TRUE(target.CreateDibSection(5, 4, 24));
    ASSERT_TRUE(source.CreateDibSection(2, 2, 24));
    // A bitmap without width is refused by the return value, not by an exception.
    EXPECT_FALSE(DCDC().CreateDibSection(0, 4, 24));

    target.FillSolidRect({-10, -10, 100, 100}, 0x000080);  // every pixel, no write outside
    EXPECT_EQ(At(target, 0, 0), 0x800000u);
    EXPECT_EQ(At(target, 4, 3), 0x800000u);

    source.FillSolidRect({0, 0, 1, 1}, 0x0000FF);
    source.FillSolidRect({1, 0, 2, 1}, 0x00FF00);
    source.FillSolidRect({0, 1, 2, 2}, 0xFF0000);
    target.BitBlt(4, -1, 2, 2, source, 0, 0);  // only source (0, 1) lands, at (4, 0)
    EXPECT_EQ(At(target, 4, 0), 0x0000FFu);
    EXPECT_EQ(At(target, 3, 0), 0x800000u);

    target.StretchBlt({0, 0, 4, 4}, source, {0, 0, 2, 2});  // each source pixel becomes 2 x 2
    EXPECT_EQ(At(target, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(target, 1, 1), 0xFF0000u);
    EXPECT_EQ(At(target, 2, 1), 0x00FF00u);
    EXPECT_EQ(At(target, 3, 3), 0x0000FFu);
    // Clipping must not shift the scaling. Each source pixel covers 5 x 5 here, so (4, 3), at
    // offset (1, 1), still shows source (0, 0).
    target.StretchBlt({3, 2, 13, 12}, source, {0, 0, 2, 2});  // clipped at the far edges
    EXPECT_EQ(At(target, 4, 3), 0xFF0000u);
}
