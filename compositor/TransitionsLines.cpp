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

// The largest block keeps a column's channel sum within 16 bits.
static_assert(*std::max_element(kBlocks640.begin(), kBlocks640.end()) * 255 <= 0xFFFF);
static_assert(*std::max_element(kBlocks800.begin(), kBlocks800.end()) * 255 <= 0xFFFF);

namespace {
// sums[i] += a[i] + b[i]: one vector loop.
void AddRows(uint16_t* __restrict sums, const uint8_t* __restrict a, const uint8_t* __restrict b, size_t n) {
    for (size_t i = 0; i < n; ++i) sums[i] = uint16_t(sums[i] + a[i] + b[i]);
}
void AddRow(uint16_t* __restrict sums, const uint8_t* __restrict row, size_t n) {
    for (size_t i = 0; i < n; ++i) sums[i] = uint16_t(sums[i] + row[i]);
}
}  // namespace

// Block size from the table of the screen width (other widths take the
// nearer table; blocks cut by the top or right edge average their inside
// part). The old screen coarsens for s <= 8, the new one sharpens after.
// A band of block rows is summed column by column, the column sums summed
// per block, and the band's first row of means copied to its other rows.
void CDraw::StepMosaic(int target) {
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const size_t idx = size_t(std::clamp(TransitionStep, 0, 18));
    const int32_t b = (W < 720 ? kBlocks640 : kBlocks800)[idx];
    const uint8_t* src = (TransitionStep <= 8 ? OutgoingSnapshot : IncomingSnapshot)->ColourPlane.data();
    const size_t stride = size_t(W) * 3;
    if (b == 1) {
        std::memcpy(Pixels, src, stride * size_t(H));
    } else {
        std::vector<uint16_t> columns(stride);
        for (int32_t r0 = 0; r0 < H; r0 += b) {
            const int32_t r1 = std::min(H, r0 + b);
            std::fill(columns.begin(), columns.end(), 0);
            int32_t r = r0;
            for (; r + 1 < r1; r += 2)
                AddRows(columns.data(), src + size_t(r) * stride, src + size_t(r + 1) * stride, stride);
            if (r < r1) AddRow(columns.data(), src + size_t(r) * stride, stride);
            uint8_t* first = Pixels + size_t(r0) * stride;
            for (int32_t k0 = 0; k0 < W; k0 += b) {
                const int32_t k1 = std::min(W, k0 + b);
                const uint32_t count = uint32_t(k1 - k0) * uint32_t(r1 - r0);
                uint32_t sum[3] = {0, 0, 0};
                for (const uint16_t* c = &columns[size_t(k0) * 3]; c < &columns[size_t(k1) * 3]; c += 3) {
                    sum[0] += c[0];
                    sum[1] += c[1];
                    sum[2] += c[2];
                }
                uint8_t mean[3];
                for (int c = 0; c < 3; ++c) {
                    int32_t m = int32_t(sum[c] / count);
                    if (target >= 0) m += ((target - m) * kPull[idx]) >> 8;
                    mean[c] = uint8_t(m);
                }
                for (uint8_t* q = first + size_t(k0) * 3; q < first + size_t(k1) * 3; q += 3) std::memcpy(q, mean, 3);
            }
            for (int32_t r = r0 + 1; r < r1; ++r) std::memcpy(Pixels + size_t(r) * stride, first, stride);
        }
    }
    if (++TransitionStep >= TransitionSteps) EndWithoutCopy();
}
