#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/HeadlessFixture.h"
#include "textwindow/CTextWin.h"

namespace {

constexpr uint8_t kBack = 0x40;

// A stand-in for the platform's text output: a block of ink in the cell's
// lower half, h / 2 + h / 16 columns wide, so that a four-times rendering
// ends halfway through one output column. Counts its calls.
class BlockFont : public platform::Font {
public:
    BlockFont(int32_t h, int* calls, bool fullHeight, bool speckled = false)
        : h_(h), top_(fullHeight ? 0 : h / 2), calls_(calls), speckled_(speckled) {}
    int32_t Height() const override { return h_; }
    void TextOut(const platform::TextTarget& t, int32_t x, int32_t y, std::string_view text,
                 uint32_t colour) const override {
        ++*calls_;
        if (text.empty()) return;
        for (int32_t row = top_; row < h_; ++row)
            for (int32_t col = 0; col < h_ / 2 + h_ / 16; ++col) {
                const int32_t sx = x + col, sy = y + row;
                if (sx < 0 || sy < 0 || sx >= t.width || sy >= t.height) continue;
                // Speckles of a density that changes from block to block: every coverage count.
                const uint32_t h = uint32_t(sx) * 73856093u ^ uint32_t(sy) * 19349663u;
                if (speckled_ && ((h >> 5) & 15) >= ((uint32_t(sx / 4) * 5 + uint32_t(sy / 4) * 3) & 15)) continue;
                uint8_t* px = t.bits + size_t(t.height - 1 - sy) * size_t(t.stride) + size_t(sx) * 3;
                px[0] = BlueOf(colour);
                px[1] = GreenOf(colour);
                px[2] = RedOf(colour);
            }
    }

private:
    int32_t h_;
    int32_t top_;
    int* calls_;
    bool speckled_;
};

SystemDefinitions Definitions(int fontSize, int edge) {
    SystemDefinitions defs;
    for (auto [key, value] : {std::pair{"W:", 800}, {"H:", 600}, {"AL:", 0}, {"AT:", 0}, {"AR:", 700},
                              {"AB:", 500}, {"M:", 3}, {"NL:", 10}, {"NT:", 10}, {"NR:", 790}, {"NB:", 590},
                              {"NM:", 20}})
        defs.Set(key, value);
    defs.Set("F:", fontSize);
    defs.Set("N:", edge);
    return defs;
}

class GlyphTest : public HeadlessTest {
protected:
    void SetUpWindow(int fontSize, int edge, uint32_t text, uint32_t shadow) {
        win.Fonts.Enumerate = [] {
            return std::vector<platform::FontFace>{{"Block", "Block", platform::TRUETYPE_FONTTYPE, 128}};
        };
        win.Fonts.Create = [this](const platform::LogFont& lf) {
            return std::make_unique<BlockFont>(lf.height, &calls, fullHeight, speckled);
        };
        win.TextColour = text;
        win.ShadowColour = shadow;
        win.Setup(Definitions(fontSize, edge), "", "", "", 0);
        frame.Create(800, 600);
        Clear();
    }
    void Clear() {
        const FrameBuffer& f = frame.View();
        std::fill(f.bits, f.bits + size_t(f.stride) * size_t(f.height), kBack);
    }
    void Draw(uint32_t pair, int x, int y, int plainOnly) {
        win.Page.CursorX = x;
        win.Page.CursorY = y;
        win.DrawChar(frame.View(), 0, pair, plainOnly);
    }
    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = frame.View().At(x, y);
        return MakeColour(p[2], p[1], p[0]);
    }
    // Every pixel outside the rectangle keeps the background.
    void ExpectUntouchedOutside(int left, int top, int right, int bottom) const {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (x < left || x >= right || y < top || y >= bottom) {
                    ASSERT_EQ(Pixel(x, y), MakeColour(kBack, kBack, kBack)) << x << "," << y;
                }
    }

    CTextWin win;
    FrameBitmap frame;
    int calls = 0;
    bool fullHeight = false;
    bool speckled = false;
};

constexpr uint32_t kBackColour = MakeColour(kBack, kBack, kBack);
constexpr uint32_t kA = 0x82A0;  // hiragana a

}  // namespace

TEST(GlyphClass, Boundaries) {
    struct Case {
        uint32_t code;
        int cls;
    } cases[] = {{0x8140, 2}, {0x8141, 1}, {0x829A, 1}, {0x829B, 2}, {0x829E, 2}, {0x829F, 0},
                 {0x82F1, 0}, {0x82F2, 2}, {0x833F, 2}, {0x8340, 1}, {0x878F, 1}, {0x8790, 2},
                 {0x889F, 2}, {0x0041, 2}};
    for (const Case& c : cases) EXPECT_EQ(GlyphClass(c.code), c.cls) << std::hex << c.code;
}

TEST(ColourTables, EighthStepsAndTheRamp) {
    const ColourTable white = MakeColourTable(255), black = MakeColourTable(0), mid = MakeColourTable(100);
    EXPECT_EQ(white[0], 31);
    EXPECT_EQ(white[255], 255);
    EXPECT_EQ(black[255], 223);
    EXPECT_EQ(black[7], 6);
    EXPECT_EQ(mid[100], 100) << "the colour itself is a fixed point";
    EXPECT_EQ(mid[0], 12);
    EXPECT_EQ(Ramp()[0], 31);
    EXPECT_EQ(Ramp()[7], 38);
    EXPECT_EQ(Ramp()[8], 38);
    EXPECT_EQ(Ramp()[255], 255);
}

TEST(GlyphCache, KeepsFiveHundredMostRecentlyUsedFirst) {
    GlyphCache cache;
    for (uint32_t code = 0; code < 500; ++code) cache.Insert(code, 4);
    ASSERT_NE(cache.Find(0), nullptr);  // code 0 is now the newest
    EXPECT_EQ(cache.Front().code, 0u);
    EXPECT_EQ(cache.Back().code, 1u);
    cache.Insert(500, 4);
    EXPECT_EQ(cache.Size(), 500u);
    EXPECT_EQ(cache.Find(1), nullptr) << "the least recently used is dropped";
    EXPECT_NE(cache.Find(0), nullptr);
    EXPECT_EQ(cache.Front().pixels.size(), 4u);
    // A long run of new codes drops the old ones in their order of last use;
    // each code found is the entry it was given, not a neighbour's.
    for (uint32_t code = 1000; code < 1499; ++code) cache.Insert(code, 1).pixels[0] = uint8_t(code);
    EXPECT_EQ(cache.Find(500), nullptr);
    ASSERT_NE(cache.Find(0), nullptr) << "used last before the run, so kept";
    for (uint32_t code = 1000; code < 1499; ++code) {
        GlyphEntry* e = cache.Find(code);
        ASSERT_NE(e, nullptr) << code;
        EXPECT_EQ(e->code, code);
        EXPECT_EQ(e->pixels[0], uint8_t(code));
    }
    cache.Clear();
    EXPECT_EQ(cache.Find(1000), nullptr);
}

TEST_F(GlyphTest, PlainMaskWritesExactInkInsideTheCell) {
    SetUpWindow(8, 1, kWhite, 0);
    win.Outline = 0;
    Draw(kA, 10, 20, 1);
    // Block of columns 0..3, rows 4..7 of the 8-row cell; white needs no gradient.
    for (int y = 24; y < 28; ++y)
        for (int x = 10; x < 14; ++x) EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
    ExpectUntouchedOutside(10, 24, 14, 28);
    EXPECT_EQ(win.DirtyRect, (platform::Rect{0, 0, 10 + 2 + 7, 28})) << "joined to the empty rectangle";
}

TEST_F(GlyphTest, PlainOutlineSurroundsTheCharacter) {
    SetUpWindow(8, 1, kWhite, MakeColour(0, 0, 200));
    Draw(kA, 10, 20, 1);
    const uint32_t shadow = MakeColour(0, 0, 200);
    for (int x = 10; x < 14; ++x) EXPECT_EQ(Pixel(x, 23), shadow) << "row above, from the (0, -1) copy";
    for (int y = 24; y < 28; ++y) EXPECT_EQ(Pixel(14, y), shadow) << "column right, from the (1, 0) copy";
    EXPECT_EQ(Pixel(10, 24), kWhite);
    EXPECT_EQ(Pixel(9, 24), kBackColour) << "the (-1, 0) copy falls off the scratch bitmap";
    ExpectUntouchedOutside(10, 23, 15, 28);
}

TEST_F(GlyphTest, PlainGradientForFontSize24) {
    fullHeight = true;
    SetUpWindow(24, 1, MakeColour(0, 0, 0), 0);
    win.Outline = 0;
    Draw(kA, 100, 100, 1);
    // Ink in all 24 rows of the cell (screen rows 100..123); row 0 is the bottom.
    auto rowColour = [&](int fromBottom) { return Pixel(100, 100 + 23 - fromBottom); };
    EXPECT_EQ(rowColour(0), MakeColour(0, 0, 0));
    EXPECT_EQ(rowColour(1), MakeColour(26, 26, 26)) << "channel + 2 steps of 255 / 19";
    EXPECT_EQ(rowColour(5), MakeColour(80, 80, 80));
    for (int k = 2; k < 19; ++k) EXPECT_GT(RedOf(rowColour(k)), RedOf(rowColour(k - 1))) << k;
    EXPECT_NE(rowColour(18), kWhite) << "19 gradient rows";
    for (int k = 19; k < 24; ++k) EXPECT_EQ(rowColour(k), kWhite) << "the top five rows, " << k;
}

TEST_F(GlyphTest, SmoothCoverageFullAndPartial) {
    SetUpWindow(8, 1, kWhite, 0);
    win.Outline = 0;
    Draw(kA, 10, 20, 0);
    // Four-times block: columns 0..17, rows 16..31 => output columns 0..3 full,
    // column 4 half covered (coverage 8 of 16).
    for (int y = 24; y < 28; ++y) {
        for (int x = 10; x < 14; ++x) EXPECT_EQ(Pixel(x, y), kWhite);
        uint8_t v = kBack;
        for (int n = 0; n < 8; ++n) v = uint8_t((7 * v + 255) / 8);
        EXPECT_EQ(Pixel(14, y), MakeColour(v, v, v)) << "eight eighth-steps towards white";
    }
    ExpectUntouchedOutside(10, 24, 15, 28);
}

TEST_F(GlyphTest, SmoothGradientFollowsTheRamp) {
    SetUpWindow(8, 1, MakeColour(0, 0, 0), 0);
    win.Outline = 0;
    Draw(kA, 10, 20, 0);
    EXPECT_EQ(Pixel(10, 27), MakeColour(0, 0, 0)) << "bottom row: the colour";
    EXPECT_EQ(Pixel(10, 26), MakeColour(85, 85, 85)) << "next: two steps of 255 / 6";
    EXPECT_EQ(Pixel(14, 27), MakeColour(0, 0, 0)) << "partial coverage pulled down to the target";
}

TEST_F(GlyphTest, EachLayerRendersOncePerCodeAndTheCacheDropsTheOldest) {
    SetUpWindow(8, 1, kWhite, 0);
    const int before = calls;
    Draw(kA, 10, 20, 1);
    const int perChar = calls - before;
    EXPECT_EQ(perChar, 4 + 1) << "four outline copies and one character copy";
    Draw(kA, 30, 20, 1);
    EXPECT_EQ(calls - before, perChar) << "cached";
    for (uint32_t i = 1; i <= 500; ++i) Draw(0x8800 + i, 10, 20, 1);
    EXPECT_EQ(win.Cache(PlainCharacter).Size(), 500u);
    EXPECT_EQ(win.Cache(PlainOutline).Size(), 500u);
    const int beforeRedraw = calls;
    Draw(kA, 10, 20, 1);
    EXPECT_EQ(calls - beforeRedraw, perChar) << "the 501st character dropped the first";
}

TEST_F(GlyphTest, CellsAtTheFrameEdgeAreClipped) {
    SetUpWindow(24, 2, MakeColour(10, 200, 30), MakeColour(5, 5, 5));
    win.DarkenCell = 1;
    for (int plain : {0, 1})
        for (auto [x, y] : {std::pair{-20, -20}, {790, 590}, {-5000, 300}, {400, 5000}}) Draw(kA, x, y, plain);
    SUCCEED();
}

// A game without "N:" (edge width 0) still shows its characters in the text
// colour over their outline, on both paths (they came out in the outline's
// colour alone).
TEST_F(GlyphTest, EdgeWidthZeroStillDrawsTheCharacterOverItsOutline) {
    for (int plain : {1, 0}) {
        SetUpWindow(8, 0, kWhite, MakeColour(0, 0, 200));
        Draw(kA, 10, 20, plain);
        EXPECT_EQ(Pixel(10, 24), kWhite) << "plain " << plain;
    }
}

TEST_F(GlyphTest, RubyDrawsSmallPairsAboveTheCursor) {
    SetUpWindow(24, 1, kWhite, 0);
    win.Page.CursorX = 100;
    win.Page.CursorY = 100;
    win.DrawRuby(10, 2, "\x82\xA0\x82\xA2", frame.View());
    // Ruby font height 8: x = 100 + 23 / 3, y = 100 - 23 / 2 + 1; block rows 4..7.
    EXPECT_EQ(Pixel(107, 94), kWhite);
    EXPECT_EQ(Pixel(117, 94), kWhite);
    ExpectUntouchedOutside(107, 94, 121, 98);
}

namespace {

// The smoothed blend as first written, kept as the reference: per pixel of
// coverage k, k passes of the layer's tables (or of the ramp, or of the
// ramp and a step towards the gradient row's colour).
struct ReferenceGradient {
    ReferenceGradient(uint32_t colour, int32_t count) : count_(count) {
        const uint8_t c[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
        for (int i = 0; i < 3; ++i) {
            current[i] = c[i];
            step[i] = count > 0 ? float(255 - c[i]) / float(count) : 0.0f;
            acc[i] = float(c[i]) + step[i];
        }
    }
    void Advance() {
        for (int i = 0; i < 3; ++i) {
            if (acc[i] + step[i] < 255.0f) acc[i] += step[i];
            current[i] = uint8_t(acc[i]);
        }
    }
    int32_t count_;
    uint8_t current[3];
    float step[3];
    float acc[3];
};

void ReferenceBlend(const CTextWin& w, const FrameBuffer& frame, int32_t x0, int32_t y0, uint32_t colour,
                    int32_t levels, const ColourTable* tables, const GlyphEntry& entry, bool gradient) {
    const int32_t width = w.EdgeWidth + w.CellWidth, rows = 4 * w.LineHeight, columns = 4 * width;
    const int32_t outRows = (rows + 3) / 4, outCols = (columns + 3) / 4;
    const int32_t count = int32_t(w.LineHeight * 0.8);
    const bool graded = gradient && colour != kWhite && count > 0;
    const int32_t gradedRows = (int32_t(rows * 0.75) + 3) / 4;
    auto clamp = [](float v) { return v <= 0.0f ? uint8_t(0) : v >= 255.0f ? uint8_t(255) : uint8_t(v); };
    auto put = [](uint8_t* px, uint32_t c) {
        px[0] = BlueOf(c);
        px[1] = GreenOf(c);
        px[2] = RedOf(c);
    };
    ReferenceGradient shade(colour, count);
    for (int32_t row = 0; row < outRows && row < w.LineHeight; ++row) {
        const int32_t y = y0 + w.LineHeight - 1 - row;
        for (int32_t col = 0; col < outCols && col < width; ++col) {
            const int32_t x = x0 + col, k = entry.pixels[size_t(row * width + col)];
            if (k == 0 || !frame.Contains(x, y)) continue;
            uint8_t* px = frame.At(x, y);
            const uint32_t shadeColour = MakeColour(shade.current[2], shade.current[1], shade.current[0]);
            const uint32_t full = !graded ? colour : row < gradedRows ? shadeColour : kWhite;
            if (k >= levels) {
                put(px, full);
            } else if (!graded) {
                for (int32_t n = 0; n < k; ++n)
                    for (int i = 0; i < 3; ++i) px[i] = tables[i][px[i]];
            } else if (row < gradedRows) {
                for (int i = 0; i < 3; ++i)
                    for (int32_t n = 0; n < k; ++n) {
                        const float u = float(Ramp()[px[i]]);
                        px[i] = clamp(u + shade.step[i] < float(shade.current[i]) ? u + shade.step[i]
                                                                                   : u - shade.step[i]);
                    }
            } else {
                for (int32_t n = 0; n < k; ++n)
                    for (int i = 0; i < 3; ++i) px[i] = Ramp()[px[i]];
            }
        }
        if (graded) shade.Advance();
    }
}

}  // namespace

// One drawing of the reference comparisons: the window's font size and edge,
// its colours, which back layer it draws, where, and the stand-in font's ink
// (speckled: runs and coverage of every length, else a solid block).
struct BlendCase {
    int size, edge;
    uint32_t text, shadow;
    int outline, shadowed;
    int x, y;
    bool speckled;
};

// A new window for each case: a window is set up once.
class GlyphBlend : public GlyphTest, public testing::WithParamInterface<BlendCase> {
protected:
    // Draws the character over a noisy background; returns the background.
    std::vector<uint8_t> DrawOverNoise(int plainOnly) {
        const BlendCase& c = GetParam();
        speckled = c.speckled;
        fullHeight = !c.speckled;
        SetUpWindow(c.size, c.edge, c.text, c.shadow);
        win.Outline = c.outline;
        win.DropShadow = c.shadowed;
        const FrameBuffer& f = frame.View();
        uint32_t seed = uint32_t(c.size * 31 + c.x + 7 * c.y);
        for (uint8_t* p = f.bits; p < f.bits + size_t(f.stride) * size_t(f.height); ++p)
            *p = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
        std::vector<uint8_t> background(f.bits, f.bits + size_t(f.stride) * size_t(f.height));
        Draw(kA, c.x, c.y, plainOnly);
        return background;
    }
};

// Smoothed characters over a noisy background, for outline and drop shadow,
// graded, white and voiced text, at several sizes and at the frame's edges,
// match the reference blend byte for byte.
using SmoothBlend = GlyphBlend;
TEST_P(SmoothBlend, MatchesTheReferenceForEveryCoverage) {
    const BlendCase& c = GetParam();
    std::vector<uint8_t> expected = DrawOverNoise(0);
    // The reference over the same background, from the cells the draw cached.
    const FrameBuffer& f = frame.View();
    FrameBuffer ref = f;
    ref.bits = expected.data();
    const GlyphLayer back = c.outline ? SmoothOutline : SmoothShadow;
    ReferenceBlend(win, ref, c.x, c.y, c.shadow, 16, &win.ColourTables[3], win.Cache(back).Front(), false);
    const int32_t levels = c.outline && c.text == win.VoicedPageColour ? 8 : 16;
    ReferenceBlend(win, ref, c.x, c.y, c.text, levels, &win.ColourTables[0], win.Cache(SmoothCharacter).Front(), true);
    std::vector<int> counts(17, 0);
    for (uint8_t k : win.Cache(SmoothCharacter).Front().pixels) ++counts[std::min<size_t>(k, 16)];
    EXPECT_GT(std::count_if(counts.begin() + 1, counts.end() - 1, [](int n) { return n > 0; }), 6)
        << "partial coverage of many counts";
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), f.bits));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmoothBlend,
    testing::Values(BlendCase{24, 2, MakeColour(10, 200, 30), MakeColour(5, 60, 90), 1, 0, 100, 100, true},
                    BlendCase{24, 2, kWhite, MakeColour(0, 0, 0), 1, 0, 300, 200, true},
                    BlendCase{24, 2, MakeColour(251, 121, 106), MakeColour(40, 40, 40), 1, 0, 200, 50, true},  // voiced: 8 levels
                    BlendCase{16, 1, MakeColour(90, 20, 250), MakeColour(200, 200, 0), 0, 1, 50, 400, true},
                    BlendCase{32, 3, MakeColour(0, 0, 0), MakeColour(255, 255, 255), 0, 1, -9, -7, true},
                    BlendCase{20, 2, MakeColour(1, 2, 3), MakeColour(250, 1, 128), 1, 0, 790, 590, true}));

namespace {

// The plain blend as first written, kept as the reference: every ink pixel
// of the cell inside the frame takes its row's colour (the gradient's shade,
// white above it, or the layer's colour).
void ReferenceMask(const CTextWin& w, const FrameBuffer& frame, int32_t x0, int32_t y0, uint32_t colour,
                   const GlyphEntry& entry, bool gradient) {
    const int32_t width = w.EdgeWidth + w.CellWidth;
    const bool graded = gradient && colour != kWhite;
    const int32_t count = graded ? int32_t(w.LineHeight * 0.8) : 0;
    ReferenceGradient shade(colour, count);
    for (int32_t row = 0; row < w.LineHeight; ++row) {
        const uint32_t shadeColour = MakeColour(shade.current[2], shade.current[1], shade.current[0]);
        const uint32_t rowColour = !graded ? colour : row < count ? shadeColour : kWhite;
        if (graded) shade.Advance();
        const int32_t y = y0 + w.LineHeight - 1 - row;
        for (int32_t col = 0; col < width; ++col) {
            const int32_t x = x0 + col;
            if (entry.pixels[size_t(row * width + col)] != 1 || !frame.Contains(x, y)) continue;
            uint8_t* px = frame.At(x, y);
            px[0] = BlueOf(rowColour);
            px[1] = GreenOf(rowColour);
            px[2] = RedOf(rowColour);
        }
    }
}

}  // namespace

// Plain characters (speckled: runs of ink of every length and gaps; solid)
// over a noisy background, for outline, drop shadow and none, graded and
// white text, at several sizes and cut by every edge of the frame, match
// the reference byte for byte.
using PlainBlend = GlyphBlend;
TEST_P(PlainBlend, MatchesTheReference) {
    const BlendCase& c = GetParam();
    std::vector<uint8_t> expected = DrawOverNoise(1);
    const FrameBuffer& f = frame.View();
    FrameBuffer ref = f;
    ref.bits = expected.data();
    if (c.outline || c.shadowed)
        ReferenceMask(win, ref, c.x, c.y, c.shadow, win.Cache(c.outline ? PlainOutline : PlainShadow).Front(), false);
    ReferenceMask(win, ref, c.x, c.y, c.text, win.Cache(PlainCharacter).Front(), true);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), f.bits));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainBlend,
    testing::Values(BlendCase{24, 2, kWhite, MakeColour(0, 0, 0), 1, 0, 100, 100, true},
                    BlendCase{24, 2, MakeColour(10, 200, 30), MakeColour(5, 60, 90), 0, 1, 300, 200, true},
                    BlendCase{16, 1, MakeColour(90, 20, 250), MakeColour(200, 200, 0), 1, 0, -9, -7, true},
                    BlendCase{32, 3, MakeColour(0, 0, 0), MakeColour(255, 255, 255), 0, 1, 790, 590, true},
                    BlendCase{20, 0, MakeColour(1, 2, 3), MakeColour(250, 1, 128), 1, 0, -3, 585, true},
                    BlendCase{40, 2, MakeColour(128, 64, 32), 0, 0, 0, 780, -20, true},
                    BlendCase{9, 1, kWhite, MakeColour(7, 7, 7), 0, 1, 795, 300, true},
                    BlendCase{24, 2, MakeColour(10, 200, 30), MakeColour(5, 60, 90), 1, 0, 100, 100, false},
                    BlendCase{40, 3, kWhite, MakeColour(9, 9, 9), 0, 1, -30, 200, false},
                    BlendCase{12, 1, MakeColour(200, 0, 0), 0, 1, 0, 792, 594, false}));
