#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "tests/transitions/TransitionFixture.h"

// The mosaic step against its plain form (every block summed pixel by pixel
// and divided), at sizes whose blocks are cut by the right and bottom edges,
// over noise and over the extremes that give the largest sums.
namespace {

constexpr std::array<int32_t, 19> kBlocks640 = {2, 4, 8, 16, 20, 32, 40, 80, 160, 160, 80, 40, 32, 20, 16, 8, 4, 2, 1};
constexpr std::array<int32_t, 19> kBlocks800 = {2, 4, 8, 20, 25, 40, 50, 100, 200, 200, 100, 50, 40, 25, 20, 8, 4, 2, 1};
constexpr std::array<int32_t, 19> kPull = {2, 4, 8, 16, 30, 60, 80, 120, 160, 160, 120, 80, 60, 30, 16, 8, 4, 2, 1};

std::vector<uint8_t> ReferenceMosaic(const uint8_t* src, int32_t W, int32_t H, int32_t step, int target) {
    std::vector<uint8_t> out(size_t(W) * size_t(H) * 3);
    const int32_t b = (W < 720 ? kBlocks640 : kBlocks800)[size_t(step)];
    for (int32_t r0 = 0; r0 < H; r0 += b)
        for (int32_t k0 = 0; k0 < W; k0 += b) {
            const int32_t r1 = std::min(H, r0 + b), k1 = std::min(W, k0 + b);
            for (int c = 0; c < 3; ++c) {
                uint32_t sum = 0;
                for (int32_t r = r0; r < r1; ++r)
                    for (int32_t k = k0; k < k1; ++k) sum += src[(size_t(r) * size_t(W) + size_t(k)) * 3 + size_t(c)];
                int32_t m = int32_t(sum / uint32_t((r1 - r0) * (k1 - k0)));
                if (target >= 0) m += ((target - m) * kPull[size_t(step)]) >> 8;
                for (int32_t r = r0; r < r1; ++r)
                    for (int32_t k = k0; k < k1; ++k) out[(size_t(r) * size_t(W) + size_t(k)) * 3 + size_t(c)] = uint8_t(m);
            }
        }
    return out;
}

struct Size {
    int32_t w, h;
};
// The 800 table cut at both edges; the 640 table whole, cut, and tiny.
constexpr Size kSizes[] = {{801, 599}, {640, 480}, {719, 97}, {203, 151}, {37, 18}, {2, 1}, {1, 3}};

}  // namespace

TEST_F(TransitionTest, MosaicStepsMatchThePlainBlockMeans) {
    std::mt19937 random(77);
    for (const Size& size : kSizes) {
        Screens(size.w, size.h);
        CDraw& d = m->Draw;
        auto& src = d.OutgoingSnapshot->ColourPlane;
        // Noise, then all 255 (the largest sums), then all 0.
        for (int fill : {-1, 255, 0}) {
            for (auto& v : src) v = uint8_t(fill < 0 ? random() : uint32_t(fill));
            for (int target : {-1, 255, 0})
                for (int32_t step = 0; step <= 8; ++step) {
                    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " fill " << fill << " target "
                                                    << target << " step " << step);
                    d.TransitionStep = step;
                    d.TransitionSteps = 100;
                    d.StepMosaic(target);
                    const auto want = ReferenceMosaic(src.data(), size.w, size.h, step, target);
                    ASSERT_EQ(0, std::memcmp(d.Pixels, want.data(), want.size()));
                }
        }
        // The sharpening half reads the incoming screen.
        for (auto& v : d.IncomingSnapshot->ColourPlane) v = uint8_t(random());
        for (int32_t step = 9; step <= 18; ++step) {
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " step " << step);
            d.TransitionStep = step;
            d.TransitionSteps = 100;
            d.StepMosaic(255);
            const auto want = ReferenceMosaic(d.IncomingSnapshot->ColourPlane.data(), size.w, size.h, step, 255);
            ASSERT_EQ(0, std::memcmp(d.Pixels, want.data(), want.size()));
        }
    }
}
