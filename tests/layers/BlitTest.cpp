/*
 * Draws small pictures through DrawPicture and ClipAndDraw and compares the back buffer with exact
 * expected pixels. One table covers the choice of blitter and blend mode on a single pixel.
 * Further tests move pictures across the screen edges, limit them to redraw rectangles and shorten
 * their planes. The helpers from Fixtures.h build the pictures, and the screen is refilled before
 * a new picture is judged, so earlier output cannot hide an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/layers/Fixtures.h"

namespace {

// One pixel of a 1 x 1 picture drawn over one back-buffer pixel.
struct PixelCase {
    const char* name;
    // In the table 0 is an opaque picture, 3 a masked one and 7 one with alpha. With 1 the picture
    // is transparent but has no masks, and nothing is drawn even where the opaque mask is set.
    uint8_t flags;
    int32_t mode;
    // Matters only to alpha pictures, where a non-zero offset replaces the blend mode. Equal
    // alphas are used as they are: 200 over 100 at 50 gives 119. Otherwise the weight is the third
    // alpha less the offset, 150 - 100 = 50, and a result of zero or less leaves the pixel alone.
    // Grey drawing ignores the offset.
    int32_t alphaOffset;
    // Grey wins over the mode: {10, 20, 31} becomes 61 / 3 = 20 in each channel, even with
    // BlendScreen set.
    bool grey;
    Bgr s, t;
    // Where both are set in an alpha picture, partial wins. In a masked picture partial alone
    // draws nothing.
    bool opaque, partial;
    // Normal mode weights all channels by the third alpha; the other modes use each channel's own.
    Bgr alpha;
    Bgr expected;
};

// Partial pixels apply the mode first and the alpha second. For multiply, 128 over 200 gives 100,
// and blending that over 200 at 64, 128 and 255 gives 175, 150 and 100.
const PixelCase kPixelCases[] = {
    // opaque pictures
    {"opaque copy", 0, BlendNormal, 0, false, {10, 20, 30}, {99, 99, 99}, false, false, {}, {10, 20, 30}},
    {"opaque screen", 0, BlendScreen, 0, false, {0, 0, 255}, {100, 0, 3}, false, false, {}, {101, 1, 255}},
    {"opaque multiply", 0, BlendMultiply, 0, false, {255, 128, 0}, {100, 200, 50}, false, false, {}, {99, 100, 0}},
    {"opaque dodge", 0, BlendDodge, 0, false, {200, 100, 0}, {100, 100, 0}, false, false, {}, {255, 162, 1}},
    {"opaque grey", 0, BlendScreen, 0, true, {10, 20, 31}, {200, 200, 200}, false, false, {}, {20, 20, 20}},
    {"opaque, alpha offset unused", 0, BlendNormal, 100, false, {1, 2, 3}, {9, 9, 9}, false, false, {}, {1, 2, 3}},
    // masked pictures
    {"masked opaque pixel", 3, BlendNormal, 0, false, {10, 20, 30}, {99, 99, 99}, true, false, {}, {10, 20, 30}},
    {"masked empty pixel", 3, BlendNormal, 0, false, {10, 20, 30}, {99, 98, 97}, false, false, {}, {99, 98, 97}},
    {"masked partial only", 3, BlendNormal, 0, false, {10, 20, 30}, {99, 98, 97}, false, true, {}, {99, 98, 97}},
    {"masked multiply", 3, BlendMultiply, 0, false, {255, 128, 0}, {100, 200, 50}, true, false, {}, {99, 100, 0}},
    {"masked grey", 3, BlendNormal, 0, true, {10, 20, 31}, {0, 0, 0}, true, false, {}, {20, 20, 20}},
    {"transparent without masks", 1, BlendNormal, 0, false, {10, 20, 30}, {99, 98, 97}, true, false, {}, {99, 98, 97}},
    // alpha pictures
    {"alpha normal takes a2", 7, BlendNormal, 0, false, {200, 0, 200}, {100, 255, 100}, false, true, {0, 0, 128},
     {150, 127, 150}},
    {"alpha normal opaque", 7, BlendNormal, 0, false, {1, 2, 3}, {100, 100, 100}, true, false, {}, {1, 2, 3}},
    {"alpha partial wins over opaque", 7, BlendNormal, 0, false, {200, 200, 200}, {100, 100, 100}, true, true,
     {0, 0, 128}, {150, 150, 150}},
    {"alpha untouched", 7, BlendNormal, 0, false, {1, 2, 3}, {100, 101, 102}, false, false, {}, {100, 101, 102}},
    {"alpha multiply by channel", 7, BlendMultiply, 0, false, {128, 128, 128}, {200, 200, 200}, false, true,
     {64, 128, 255}, {175, 150, 100}},
    {"alpha multiply opaque", 7, BlendMultiply, 0, false, {255, 128, 0}, {100, 200, 50}, true, false, {},
     {99, 100, 0}},
    {"alpha screen by channel", 7, BlendScreen, 0, false, {128, 128, 128}, {128, 128, 128}, false, true,
     {255, 0, 128}, {191, 128, 160}},
    {"alpha dodge by channel", 7, BlendDodge, 0, false, {100, 100, 100}, {100, 100, 100}, false, true,
     {255, 128, 0}, {161, 131, 100}},
    {"offset, equal alphas", 7, BlendMultiply, 100, false, {200, 200, 200}, {100, 100, 100}, false, true,
     {50, 50, 50}, {119, 119, 119}},
    {"offset, a2 - offset > 0", 7, BlendNormal, 100, false, {200, 200, 200}, {100, 100, 100}, false, true,
     {50, 60, 150}, {119, 119, 119}},
    {"offset, a2 - offset <= 0", 7, BlendNormal, 100, false, {200, 200, 200}, {100, 100, 100}, false, true,
     {50, 60, 90}, {100, 100, 100}},
    {"offset, opaque copies without mode", 7, BlendScreen, 100, false, {1, 2, 3}, {100, 100, 100}, true, false,
     {}, {1, 2, 3}},
    {"alpha grey partial", 7, BlendNormal, 100, true, {10, 20, 31}, {100, 100, 100}, false, true, {0, 128, 255},
     {100, 60, 20}},
    {"alpha grey opaque", 7, BlendNormal, 0, true, {10, 20, 31}, {100, 100, 100}, true, false, {}, {20, 20, 20}},
};

}  // namespace

TEST_F(LayersTest, EveryBlitterAndModeGivesTheExactPixel) {
    Create(3, 2, 1);
    for (const PixelCase& c : kPixelCases) {
        FillScreen(draw, {7, 7, 7});
        SetScreen(draw, 1, 1, c.t);
        PicturePtr p = MakePicture(1, 1, c.flags, 1, 1);
        SetPixel(*p, 0, 0, c.s);
        if (c.opaque) SetOpaque(*p, 0, 0);
        if (c.partial) SetPartial(*p, 0, 0, c.alpha);
        p->Blend = c.mode;
        p->AlphaOffset = c.alphaOffset;
        // The draw object is shared by all cases, so the flag is set both ways; otherwise a grey
        // case would carry over into the next.
        draw.GreyFlag = c.grey ? 1 : 0;
        draw.DrawPicture(*p);
        EXPECT_EQ(ScreenAt(draw, 1, 1), c.expected) << c.name;
        // One neighbour in the same row and one in the other row show a write that lands in the
        // wrong place.
        EXPECT_EQ(ScreenAt(draw, 0, 1), (Bgr{7, 7, 7})) << c.name;
        EXPECT_EQ(ScreenAt(draw, 2, 0), (Bgr{7, 7, 7})) << c.name;
    }
}

TEST_F(LayersTest, PictureNumberMinusOneDrawsNothing) {
    Create(2, 2, 1);
    FillScreen(draw, {7, 7, 7});
    PicturePtr p = SolidPicture(2, 2, {1, 2, 3});
    // Position, size and colours are all drawable, so only the number can stop the drawing.
    p->Number = -1;
    draw.DrawPicture(*p);
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{7, 7, 7}));
}

namespace {

// A 4 x 4 picture whose pixel (px, py) is (px, py, 50 + seed): every pixel
// tells where it came from.
PicturePtr CoordinatePicture(uint8_t flags, int x, int y) {
    PicturePtr p = MakePicture(4, 4, flags, x, y);
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < 4; ++px) {
            // The first two channels carry column and row as 10, 50, 90 or 130, so pixel (2, 1) is
            // {90, 50, 200}. A clipped draw that starts at the wrong source pixel shows up as a
            // wrong colour.
            SetPixel(*p, px, py, {uint8_t(px * 40 + 10), uint8_t(py * 40 + 10), 200});
            // Column 0 is partial and the rest opaque, so masks that slip against the colours are
            // noticed too.
            if (px == 0)
                SetPartial(*p, px, py, {128, 128, 128});
            else
                SetOpaque(*p, px, py);
        }
    return p;
}

}  // namespace

TEST_F(LayersTest, PicturesOverEveryEdgeDrawOnlyTheirInsidePartAligned) {
    const struct {
        const char* name;
        uint8_t flags;
        int32_t mode;
    } paths[] = {{"opaque", 0, BlendNormal},   {"opaque multiply", 0, BlendMultiply},
                 {"masked", 3, BlendNormal},   {"alpha", 7, BlendNormal},
                 {"alpha screen", 7, BlendScreen}};
    // On the 5 x 6 screen these cross each side alone, then two corners, leave a single column
    // visible, miss the screen altogether twice, and finally fit inside.
    const std::pair<int, int> positions[] = {{-2, 1}, {3, 1}, {1, -2}, {1, 3}, {-2, -3}, {3, 4}, {-3, 2},
                                             {-10, 0}, {0, 9}, {1, 1}};
    Create(5, 6, 1);
    const Bgr t{100, 100, 100};
    for (const auto& path : paths)
        for (auto [x, y] : positions) {
            FillScreen(draw, t);
            PicturePtr p = CoordinatePicture(path.flags, x, y);
            p->Blend = path.mode;
            draw.DrawPicture(*p);
            for (int sy = 0; sy < 6; ++sy)
                for (int sx = 0; sx < 5; ++sx) {
                    int px = sx - x, py = sy - y;
                    Bgr want = t;
                    if (px >= 0 && px < 4 && py >= 0 && py < 4) {
                        Bgr s{uint8_t(px * 40 + 10), uint8_t(py * 40 + 10), 200};
                        bool partial = path.flags == 7 && px == 0;
                        // False only for column 0 of the masked picture, whose partial pixels are
                        // not drawn.
                        bool drawn = path.flags == 0 || px != 0 || partial;
                        for (int k = 0; k < 3 && drawn; ++k) {
                            uint8_t f = path.mode == BlendMultiply ? Multiply(s[k], t[k])
                                        : path.mode == BlendScreen ? Screen(s[k], t[k])
                                                                   : s[k];
                            // The partial alphas are all 128, so it makes no difference here which
                            // channel's alpha a mode uses. In normal mode 10 over 100 gives 55.
                            want[k] = partial ? BlendFast(t[k], f, 128) : f;
                        }
                    }
                    ASSERT_EQ(ScreenAt(draw, sx, sy), want)
                        << path.name << " at " << x << "," << y << " pixel " << sx << "," << sy;
                }
            // Right and bottom edges are exclusive: a 4-wide picture at x = -4 ends at column 0
            // and shows nothing. Such a draw must leave the clip empty, not keep the one from the
            // picture before.
            if (x <= -4 || x >= 5 || y <= -4 || y >= 6) {
                EXPECT_TRUE(draw.Clip.Empty()) << path.name;
            }
        }
}

TEST_F(LayersTest, DrawRectanglesAreCutToTheScreenOnAllFourSides) {
    Create(4, 4, 1);
    FillScreen(draw, {0, 0, 0});
    // A locked picture keeps its own rectangle, which reaches past the left
    // and top edges: only the screen part is drawn.
    PicturePtr locked = SolidPicture(6, 6, {9, 9, 9});
    locked->X = locked->Y = -2;
    locked->Rect = {-2, -2, 4, 4, {0, 0, 0}};
    locked->PositionLock = 1;
    // The redraw rectangle is the single pixel (3, 3), yet the locked picture must fill all 16
    // pixels because its own rectangle counts.
    draw.BeginRedrawRect({3, 3, 4, 4});
    EXPECT_EQ(draw.ClipAndDraw(*locked), 1);
    // The test ends the redraw by hand; ClipAndDraw draws only while this flag is set.
    draw.RedrawInProgress = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(ScreenAt(draw, x, y), (Bgr{9, 9, 9})) << x << "," << y;
    EXPECT_EQ(locked->Drawn, 1);  // a locked picture keeps its draw rectangle

    // An unlocked one is limited to the redraw rectangle, once.
    FillScreen(draw, {0, 0, 0});
    PicturePtr p = SolidPicture(4, 4, {5, 5, 5});
    // Cut to the screen this leaves columns 0 and 1 of row 0, so (2, 0) and (0, 1) must stay
    // black.
    draw.BeginRedrawRect({-3, -3, 2, 1});
    EXPECT_EQ(draw.ClipAndDraw(*p), 1);
    EXPECT_EQ(p->Drawn, 0);
    EXPECT_EQ(ScreenAt(draw, 1, 0), (Bgr{5, 5, 5}));
    EXPECT_EQ(ScreenAt(draw, 2, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(ScreenAt(draw, 0, 1), (Bgr{0, 0, 0}));
    // Wholly off the 4 x 4 screen, so nothing is left to draw and the call returns 0.
    draw.BeginRedrawRect({10, 10, 20, 20});
    EXPECT_EQ(draw.ClipAndDraw(*p), 0);
    draw.RedrawInProgress = 0;
    EXPECT_EQ(draw.ClipAndDraw(*p), 0);  // only during a redraw
}

TEST_F(LayersTest, ShortPlanesAreNeverReadPastTheirEnd) {
    Create(4, 4, 1);
    struct Case {
        const char* name;
        uint8_t flags;
        void (*damage)(CPicture&);
        Bgr expected;
    } cases[] = {
        {"short colour plane", 0, [](CPicture& p) { p.ColourPlane.resize(10); }, {0, 0, 0}},
        {"short opaque mask", 3, [](CPicture& p) { p.OpaqueMask.resize(3); }, {0, 0, 0}},
        {"short partial mask", 7, [](CPicture& p) { p.PartialMask.clear(); }, {0, 0, 0}},
        {"missing alpha plane draws masked", 7, [](CPicture& p) { p.AlphaPlane.resize(5); }, {50, 50, 50}},
        {"size beyond the planes", 0, [](CPicture& p) { p.Width = p.Height = 100000; }, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        FillScreen(draw, {0, 0, 0});
        PicturePtr p = SolidPicture(4, 4, {50, 50, 50}, c.flags);
        // Damage comes after the planes are filled, so a single field disagrees with the rest. At
        // 100000 x 100000 the colour plane would need 30,000,000,000 bytes, which does not fit in
        // 32 bits, so a size check in 32-bit arithmetic could wrap.
        c.damage(*p);
        draw.DrawPicture(*p);
        // The last pixel tells the cases apart: a short colour plane or mask draws nothing there,
        // while a short alpha plane falls back to the opaque mask and gives 50.
        EXPECT_EQ(ScreenAt(draw, 3, 3), c.expected) << c.name;
    }
}
