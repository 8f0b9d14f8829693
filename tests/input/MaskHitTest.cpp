#include <gtest/gtest.h>

#include <vector>

#include "app/VelamorApp.h"
#include "tests/support/HeadlessFixture.h"
#include "textwindow/MaskHit.h"

namespace {

// A 4 x 3 mask whose byte is 10 x (row from the top) + column.
std::vector<uint8_t> Mask() {
    std::vector<uint8_t> plane(12);
    for (int top = 0; top < 3; ++top)
        for (int x = 0; x < 4; ++x) plane[size_t((2 - top) * 4 + x)] = uint8_t(10 * top + x);
    return plane;
}

TEST(MaskHit, ReadsOnlyInsideTheMask) {
    const std::vector<uint8_t> plane = Mask();
    const struct {
        int x, y, code;
    } cases[] = {{0, 1, 0}, {3, 1, 3}, {2, 3, 22}, {-1, 1, -1}, {4, 1, -1}, {0, 0, -1}, {0, 4, -1}, {-9999, -9999, -1}};
    for (const auto& c : cases) EXPECT_EQ(MaskCodeAt(plane.data(), plane.size(), 4, 3, c.x, c.y), c.code) << c.x << "," << c.y;
    // A plane shorter than its size says.
    EXPECT_EQ(MaskCodeAt(plane.data(), 5, 4, 3, 0, 1), -1);
    EXPECT_EQ(MaskCodeAt(nullptr, 0, 4, 3, 0, 1), -1);
}

class MarginTest : public HeadlessTest {};

// In software full screen a click on the margin beside the scaled picture
// maps outside the game area and hits nothing.
TEST_F(MarginTest, MarginClicksMissTheMask) {
    CVelamorApp app;
    app.FullScreen = 1;
    app.SoftwareScaling = 1;
    app.ScaleX = app.ScaleY = 2.0;
    app.engine.Draw.OutputX = 100;
    app.engine.Draw.OutputWidth = 8;
    const std::vector<uint8_t> plane = Mask();
    for (int windowX : {50, 99, 108, 300}) {
        const platform::Point p = app.MapMouseToGame(windowX, 2);
        EXPECT_EQ(MaskCodeAt(plane.data(), plane.size(), 4, 3, p.x, p.y), -1) << windowX;
    }
    const platform::Point inside = app.MapMouseToGame(103, 2);
    EXPECT_EQ(MaskCodeAt(plane.data(), plane.size(), 4, 3, inside.x, inside.y), 1);
}

}  // namespace
