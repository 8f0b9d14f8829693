/*
 * Draws a picture through DrawWithOpacity and compares the bytes with formulas the fixture works
 * out itself. The back buffer and the picture are both 6 x 1, so each column pairs one source
 * value with one destination value. A draw blends into what is already there, so Fill has to
 * restore the destination before the next one. Each draw uses entry 0 of a KeyframeGroup that
 * holds one opacity and one mode.
 */
#include <gtest/gtest.h>

#include "compositor/CDraw.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The four opacity modes over a 6 x 1 screen, against the formulas:
// Blend(t, s, a) = t + ((s - t) a >> 8); screen 255 - ((255 - s)(255 - t) >> 8);
// multiply s t >> 8; keyframe dodge 255 when s + t > 255, 0 when s = 0, else
// t / (255 - t).
class Opacity : public HeadlessTest {
protected:
    static constexpr uint8_t kS[6] = {0, 50, 100, 200, 255, 30};
    static constexpr uint8_t kT[6] = {100, 200, 100, 100, 77, 0};
    // The shift rounds a negative product down, so fades to dark and to light are not symmetric: 0
    // over 100 at 1 gives 100 + (-100 >> 8) = 99, while 30 over 0 at 255 gives only 29.
    static int32_t Mix(int32_t t, int32_t s, int32_t a) { return t + (((s - t) * a) >> 8); }
    // In mode 3 the order of the tests keeps the divisor above zero: t = 255 passes the first test
    // only with s = 0, which the second one takes.
    static int32_t F(int32_t mode, int32_t s, int32_t t) {
        switch (mode) {
            case 1: return 255 - (((255 - s) * (255 - t)) >> 8);
            case 2: return (s * t) >> 8;
            case 3: return s + t > 255 ? 255 : s == 0 ? 0 : t / (255 - t);
            default: return s;
        }
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        draw.CreateBackBuffer(6, 1, 4);
        picture = CPicture::New();
        picture->Create(0, 0, 6, 1);
        picture->Number = 5;
        for (int k = 0; k < 6; ++k)
            for (int c = 0; c < 3; ++c) picture->ColourPlane[size_t(k * 3 + c)] = kS[k];
    }
    // Pixels can be written straight through because the screen has a single row, so row order
    // does not matter.
    void Fill() {
        for (int k = 0; k < 6; ++k)
            for (int c = 0; c < 3; ++c) draw.Pixels[k * 3 + c] = kT[k];
    }
    CDraw draw;
    PicturePtr picture;
};

TEST_F(Opacity, EveryModeAtEveryOpacityFollowsItsFormula) {
    // The formulas' own hand-worked values first.
    EXPECT_EQ(F(1, 0, 100), 101);
    EXPECT_EQ(F(2, 255, 77), 76);
    EXPECT_EQ(F(3, 50, 200), 3);
    EXPECT_EQ(F(3, 100, 100), 0);
    for (int32_t mode = 0; mode < 4; ++mode)
        for (int32_t o : {0, 1, 128, 255}) {
            Fill();
            KeyframeGroup g;
            g.Opacities = {o};
            g.Modes = {mode};
            draw.DrawWithOpacity(g, *picture, 0);
            for (int k = 0; k < 6; ++k) {
                // Two cases bypass Mix: opacity 0 leaves the destination, and mode 0 at 255 is an
                // exact copy. Mix would give 29 instead of 30 in the last column. The other modes
                // still go through Mix at 255.
                const int32_t expected = o == 0 ? kT[k] : mode == 0 && o == 255 ? kS[k] : Mix(kT[k], F(mode, kS[k], kT[k]), o);
                EXPECT_EQ(draw.Pixels[k * 3], expected) << "mode " << mode << " opacity " << o << " pixel " << k;
            }
        }
}

TEST_F(Opacity, PartialAlphaPixelsAndModesOutsideTheRangeAndTheScreenEdge) {
    // Pixel 0 opaque, pixel 1 partial with alphas 64, 128, 255, the rest
    // transparent.
    picture->Flags = CPicture::kTransparent | CPicture::kMasks | CPicture::kAlpha;
    picture->OpaqueMask.assign(6, 0);
    picture->PartialMask.assign(6, 0);
    picture->AlphaPlane.assign(18, 0);
    picture->OpaqueMask[0] = 1;
    picture->PartialMask[1] = 1;
    const int32_t alphas[3] = {64, 128, 255};
    for (int c = 0; c < 3; ++c) picture->AlphaPlane[size_t(3 + c)] = uint8_t(alphas[c]);
    for (int32_t mode : {0, 1}) {
        Fill();
        KeyframeGroup g{{}, {}, {}, {128}, {mode}, 0, {}};
        draw.DrawWithOpacity(g, *picture, 0);
        EXPECT_EQ(draw.Pixels[0], Mix(kT[0], F(mode, kS[0], kT[0]), 128));
        for (int c = 0; c < 3; ++c) {
            const int32_t t = kT[1], s = kS[1], a = alphas[c];
            // The order of the two truncating steps differs by mode. Mode 0 scales by the pixel's
            // alpha, then by the opacity: 50 over 200 at alpha 64 gives -38, then -19, so 181.
            // Mode 1 mixes by the opacity first and by alpha second: screen gives 211, then 205,
            // then 201.
            const int32_t expected = mode == 0 ? t + (((((s - t) * a) >> 8) * 128) >> 8) : Mix(t, Mix(t, F(1, s, t), 128), a);
            EXPECT_EQ(draw.Pixels[3 + c], expected) << "mode " << mode << " channel " << c;
        }
        EXPECT_EQ(draw.Pixels[6], kT[2]) << "no mask: untouched";
    }
    Fill();
    KeyframeGroup outside{{}, {}, {}, {200}, {4}, 0, {}};
    draw.DrawWithOpacity(outside, *picture, 0);
    EXPECT_EQ(draw.Pixels[0], kT[0]) << "a mode outside 0..3 draws nothing";
    // Half off the left edge: only the inside part, in its own columns.
    picture->Flags = 0;
    // Screen columns 0 to 2 now show picture columns 3 to 5, hence kS[k + 3] below.
    picture->X = -3;
    Fill();
    KeyframeGroup multiply{{}, {}, {}, {255}, {2}, 0, {}};
    draw.DrawWithOpacity(multiply, *picture, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(draw.Pixels[k * 3], Mix(kT[k], F(2, kS[k + 3], kT[k]), 255)) << k;
    for (int k = 3; k < 6; ++k) EXPECT_EQ(draw.Pixels[k * 3], kT[k]) << k;
}

}  // namespace
