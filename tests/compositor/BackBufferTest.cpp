/*
 * Checks the 24-bit back buffer: its creation and size limits, its blend and wave tables, and the
 * reading and filling of its pixels. Rows are stored bottom-up without padding, and each pixel is
 * blue, green, red. Colours passed in have red in the low byte, while the helpers read pixels back
 * as 0xRRGGBB, so the expected values look reversed. Tests that touch pixels must call
 * CreateBackBuffer first, since a new CDraw has none.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/ScriptException.h"
#include "compositor/CDraw.h"
#include "platform/DeviceContext.h"

namespace {

// The pixel at screen (x, y) as 0xRRGGBB, read through the bottom-up layout.
uint32_t ScreenPixel(const CDraw& d, int x, int y) {
    // Screen row 0 is the last row in memory: with a height of 7, y 0 reads row 6 and y 6 reads
    // row 0.
    const uint8_t* p = d.Pixels + size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) * 3 + size_t(x) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

}  // namespace

TEST(BackBuffer, BeforeCreationIs800x600WithoutPixels) {
    CDraw draw;
    EXPECT_EQ(draw.ScreenWidth, 800);
    EXPECT_EQ(draw.ScreenHeight, 600);
    EXPECT_EQ(draw.Pixels, nullptr);
    EXPECT_EQ(draw.BackgroundColour, 0xFFFFFFu);
    EXPECT_EQ(draw.IncomingSnapshot->PixelsOnly, 1);
    EXPECT_EQ(draw.OutgoingSnapshot->EndByte, 239);
}

TEST(BackBuffer, CreatedBufferIsTheBackgroundColourWithExactRows) {
    CDraw draw;
    draw.BackgroundColour = 0x123456;  // red 0x56 in the low byte
    draw.CreateBackBuffer(13, 7, 9);
    ASSERT_NE(draw.Pixels, nullptr);
    EXPECT_EQ(draw.LayerCount, 9);
    // A row takes 39 bytes here. Rows aligned to 4 bytes would take 40, and every row after the
    // first would then be read at the wrong place.
    EXPECT_EQ(draw.View().stride, 13 * 3);  // no row padding, even for odd widths
    EXPECT_EQ(draw.Header.imageSize, 13u * 3u * 7u);
    EXPECT_EQ(draw.Header.height, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(ScreenPixel(draw, x, y), 0x563412u);
    EXPECT_EQ(draw.SaveThumbnail.size(), size_t(2 * 1 * 3));
}

TEST(BackBuffer, SizesOutsideTheRangeStopWithAMessage) {
    // 4096 is the largest width, so 4097 fails and the 4096 x 1 buffer below passes. A refused
    // size must leave Pixels null.
    for (auto [w, h] : {std::pair{0, 600}, {800, 0}, {-1, 5}, {4097, 10}, {10, 100000}}) {
        CDraw draw;
        EXPECT_THROW(draw.CreateBackBuffer(w, h, 1), ScriptException) << w << "x" << h;
        EXPECT_EQ(draw.Pixels, nullptr);
    }
    CDraw largest;
    EXPECT_NO_THROW(largest.CreateBackBuffer(4096, 1, 1));
}

TEST(BackBuffer, RefusedBitmapStopsWithAMessage) {
    // The limit belongs to the platform layer, not to this CDraw, so it must be set back to 0 or
    // later tests could not create their bitmaps. EXPECT_THROW is used because a failing ASSERT
    // would return before that.
    platform::SetDibSectionLimit(1000);
    CDraw draw;
    EXPECT_THROW(draw.CreateBackBuffer(800, 600, 1), ScriptException);
    platform::SetDibSectionLimit(0);
    EXPECT_EQ(draw.Pixels, nullptr);
    EXPECT_FALSE(draw.HasBitmap());
}

TEST(BackBuffer, BlendAndWaveTables) {
    CDraw draw;
    // Row r and column a hold (r - 256) x a: row 0 gives -256 x 255 = -65280, and row 511 gives
    // 255 x 255 = 65025.
    EXPECT_EQ(draw.BlendTable[0 * 256 + 255], -65280);
    EXPECT_EQ(draw.BlendTable[511 * 256 + 255], 65025);
    // The product is divided by 256, not 255, so full alpha stops just short of s: 65025 / 256
    // gives 254. The division rounds down for negative products too: -255 x 128 / 256 is -127.5,
    // taken as -128, and 255 - 128 = 127.
    EXPECT_EQ(draw.Blend(255, 0, 255), 254);
    EXPECT_EQ(draw.Blend(255, 17, 0), 17);
    EXPECT_EQ(draw.Blend(0, 255, 128), 127);
    // Every blend lies between t and s.
    for (int s : {0, 100, 255})
        for (int t : {0, 37, 255})
            for (int a : {0, 1, 128, 254, 255}) {
                int b = draw.Blend(uint8_t(s), uint8_t(t), uint8_t(a));
                EXPECT_GE(b, std::min(s, t));
                EXPECT_LE(b, std::max(s, t));
            }
    // The four values fit |600 - 2i|: the table falls to 0 at 300 and rises again, so 599 gives
    // 598.
    EXPECT_EQ(draw.WavePeriodTable[0], 600);
    EXPECT_EQ(draw.WavePeriodTable[300], 0);
    EXPECT_EQ(draw.WavePeriodTable[301], 2);
    EXPECT_EQ(draw.WavePeriodTable[599], 598);
}

TEST(BackBuffer, CaptureRegionCopiesOnlyTheOnScreenPart) {
    CDraw draw;
    draw.CreateBackBuffer(4, 3, 1);
    draw.FillSolidRect({1, 1, 2, 2}, 0x0000FF);  // screen (1, 1) red
    CPicture picture;
    picture.PixelsOnly = 1;
    picture.Create(-1, 0, 3, 2);  // covers screen x -1..1, y 0..1
    // The 7s mark bytes the capture must not write. The picture's column 0 lies at screen x -1 and
    // has to keep them.
    std::fill(picture.ColourPlane.begin(), picture.ColourPlane.end(), 7);
    draw.CaptureRegion(picture);
    EXPECT_EQ(picture.Number, 9999);
    auto at = [&](int x, int y) {  // picture pixel, y from the top
        const uint8_t* p = &picture.ColourPlane[(size_t(1 - y) * 3 + size_t(x)) * 3];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    EXPECT_EQ(at(0, 0), 0x070707u);  // off screen: untouched
    EXPECT_EQ(at(0, 1), 0x070707u);
    EXPECT_EQ(at(1, 0), 0xFFFFFFu);
    EXPECT_EQ(at(2, 1), 0xFF0000u);  // screen (1, 1)
}

TEST(BackBuffer, FrameSpansFollowTheBufferSizeAndStride) {
    for (auto [w, h] : {std::pair{640, 480}, {1024, 768}, {1, 1}}) {
        CDraw draw;
        draw.CreateBackBuffer(w, h, 1);
        const size_t stride = size_t(w) * 3;
        // Screen rows lie one buffer row apart from the bottom.
        EXPECT_EQ(draw.FrameSpan(0, h - 1, w), draw.Pixels);
        // The top screen row starts at the last buffer row. At 640 x 480 that is 479 x 1920 bytes
        // in.
        EXPECT_EQ(draw.FrameSpan(0, 0, w), draw.Pixels + size_t(h - 1) * stride);
        EXPECT_EQ(draw.FrameSpan(w - 1, 0, 1), draw.Pixels + size_t(h - 1) * stride + size_t(w - 1) * 3);
        // Spans leaving the screen are refused.
        EXPECT_EQ(draw.FrameSpan(0, h, 1), nullptr);
        EXPECT_EQ(draw.FrameSpan(0, -1, 1), nullptr);
        EXPECT_EQ(draw.FrameSpan(-1, 0, 1), nullptr);
        // The start is on the screen but the second pixel is not. The span is refused instead of
        // being shortened, so callers must clip first.
        EXPECT_EQ(draw.FrameSpan(w - 1, 0, 2), nullptr);
        EXPECT_EQ(draw.FrameSpan(0, 0, -1), nullptr);
    }
}

// A fill sets every pixel of the clipped rectangle to the colour's blue,
// green and red bytes and no byte outside it, at widths around the pattern's
// doublings and for a grey (three equal bytes).
TEST(BackBuffer, FillDibSetsExactlyTheClippedRectangle) {
    struct Case {
        platform::Rect rect;
        uint32_t colour;
    } cases[] = {
        {{0, 0, 1, 1}, 0x123456},   {{3, 2, 5, 4}, 0xABCDEF},   {{1, 1, 18, 3}, 0x010203},
        {{-5, -5, 40, 2}, 0x808080}, {{30, 10, 99, 99}, 0xFF0000}, {{7, 3, 7, 9}, 0x00FF00},
    };
    constexpr int32_t W = 37, H = 13;
    for (const Case& c : cases) {
        auto dib = platform::CreateDibSection(W, H, 24);
        ASSERT_TRUE(dib);
        // Every byte gets a known value first, so a write outside the rectangle shows up in the
        // comparison below.
        std::fill(dib->bits.begin(), dib->bits.end(), uint8_t(0x5A));
        platform::FillDib(*dib, c.rect, c.colour);
        const uint8_t bgr[3] = {uint8_t(c.colour >> 16), uint8_t(c.colour >> 8), uint8_t(c.colour)};
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                // Right and bottom are exclusive, so the case from x 7 to 7 is empty and must
                // change no pixel. Clipping needs no extra test, since the loops visit only pixels
                // of the bitmap.
                const bool inside = x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
                for (int b = 0; b < 3; ++b)
                    ASSERT_EQ(dib->At(x, y)[b], inside ? bgr[b] : 0x5A) << x << "," << y << " of colour " << c.colour;
            }
    }
}
