// Line wipes (9-12) and the mosaics (13-15) over whole-screen snapshots.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "compositor/CDraw.h"

// At step s the lines s + 20m, m = 0 .. max(0, s - 1), inside the screen
// come whole from the incoming screen: 9 columns from the left, 10 from the
// right, 11 screen rows from the top, 12 from the bottom.
void CDraw::StepLineWipe(int effect) {
    const int32_t W = ScreenWidth, H = ScreenHeight, s = TransitionStep;
    const uint8_t* in = IncomingSnapshot->ColourPlane.data();
    const size_t stride = size_t(W) * 3;
    int32_t last = std::max(0, s - 1);
    for (int32_t m = 0; m <= last; ++m) {
        int64_t line = int64_t(s) + 20 * int64_t(m);
        if (effect == 9 || effect == 10) {
            int64_t x = effect == 9 ? line : W - 1 - line;
            if (x < 0 || x >= W) break;
            for (int32_t r = 0; r < H; ++r)
                std::memcpy(Pixels + size_t(r) * stride + size_t(x) * 3, in + size_t(r) * stride + size_t(x) * 3, 3);
        } else {
            int64_t y = effect == 11 ? line : H - 1 - line;
            if (y < 0 || y >= H) break;
            size_t r = size_t(H - 1 - y);
            std::memcpy(Pixels + r * stride, in + r * stride, stride);
        }
    }
    if (++TransitionStep >= TransitionSteps) EndWithoutCopy();
}

namespace {
constexpr std::array<int32_t, 19> kBlocks640 = {2, 4, 8, 16, 20, 32, 40, 80, 160, 160, 80, 40, 32, 20, 16, 8, 4, 2, 1};
constexpr std::array<int32_t, 19> kBlocks800 = {2, 4, 8, 20, 25, 40, 50, 100, 200, 200, 100, 50, 40, 25, 20, 8, 4, 2, 1};
constexpr std::array<int32_t, 19> kPull = {2, 4, 8, 16, 30, 60, 80, 120, 160, 160, 120, 80, 60, 30, 16, 8, 4, 2, 1};
}  // namespace

// Block size from the table of the screen width (other widths take the
// nearer table; blocks cut by the top or right edge average their inside
// part). The old screen coarsens for s <= 8, the new one sharpens after.
void CDraw::StepMosaic(int target) {
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const size_t idx = size_t(std::clamp(TransitionStep, 0, 18));
    const int32_t b = (W < 720 ? kBlocks640 : kBlocks800)[idx];
    const uint8_t* src = (TransitionStep <= 8 ? OutgoingSnapshot : IncomingSnapshot)->ColourPlane.data();
    const size_t stride = size_t(W) * 3;
    if (b == 1) {
        std::memcpy(Pixels, src, stride * size_t(H));
    } else {
        const int32_t blocksAcross = (W + b - 1) / b;
        std::vector<uint32_t> sums(size_t(blocksAcross) * 3);
        for (int32_t r0 = 0; r0 < H; r0 += b) {
            const int32_t r1 = std::min(H, r0 + b);
            std::fill(sums.begin(), sums.end(), 0);
            for (int32_t r = r0; r < r1; ++r) {
                const uint8_t* p = src + size_t(r) * stride;
                for (int32_t bx = 0; bx < blocksAcross; ++bx) {
                    uint32_t s0 = 0, s1 = 0, s2 = 0;
                    for (int32_t k = bx * b, k1 = std::min(W, k + b); k < k1; ++k, p += 3) {
                        s0 += p[0];
                        s1 += p[1];
                        s2 += p[2];
                    }
                    uint32_t* sum = &sums[size_t(bx) * 3];
                    sum[0] += s0;
                    sum[1] += s1;
                    sum[2] += s2;
                }
            }
            for (int32_t bx = 0; bx < blocksAcross; ++bx) {
                const int32_t k0 = bx * b, k1 = std::min(W, k0 + b);
                const uint32_t count = uint32_t(k1 - k0) * uint32_t(r1 - r0);
                uint8_t mean[3];
                for (int c = 0; c < 3; ++c) {
                    int32_t m = int32_t(sums[size_t(bx) * 3 + size_t(c)] / count);
                    if (target >= 0) m += ((target - m) * kPull[idx]) >> 8;
                    mean[c] = uint8_t(m);
                }
                for (int32_t r = r0; r < r1; ++r) {
                    uint8_t* q = Pixels + size_t(r) * stride + size_t(k0) * 3;
                    for (int32_t k = k0; k < k1; ++k, q += 3) std::memcpy(q, mean, 3);
                }
            }
        }
    }
    if (++TransitionStep >= TransitionSteps) EndWithoutCopy();
}
