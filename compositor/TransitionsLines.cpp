// Line wipes (9-12) and the mosaics (13-15) over whole-screen snapshots.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "common/CpuDispatch.h"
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

// sums[i] := the sum of the n bytes i of rows rows from src on (rows >= 1).
VELAMOR_CLONES("avx2", "default")
void ColumnSums(uint16_t* __restrict sums, const uint8_t* __restrict src, size_t stride, int32_t rows, size_t n) {
    const uint8_t* a = src;
    if (rows == 1) {
        for (size_t i = 0; i < n; ++i) sums[i] = a[i];
        return;
    }
    for (size_t i = 0; i < n; ++i) sums[i] = uint16_t(a[i] + a[i + stride]);
    int32_t r = 2;
    for (; r + 1 < rows; r += 2) {
        a = src + size_t(r) * stride;
        for (size_t i = 0; i < n; ++i) sums[i] = uint16_t(sums[i] + a[i] + a[i + stride]);
    }
    if (r < rows) {
        a = src + size_t(r) * stride;
        for (size_t i = 0; i < n; ++i) sums[i] = uint16_t(sums[i] + a[i]);
    }
}

// n / d for n < 2^24 and 0 < d < 2^16 without a division: with
// m = 2^40 / d + 1 (truncated), n x m / 2^40 exceeds n / d by less than
// n x d / (d x 2^40) < 1 / d, which never reaches the next whole quotient.
struct ExactDivisor {
    explicit ExactDivisor(uint32_t d) : m((uint64_t(1) << 40) / d + 1) {}
    uint32_t operator()(uint32_t n) const { return uint32_t((n * m) >> 40); }
    uint64_t m;
};

// What one band of block rows needs: its column sums, its block size and
// row count, and the pull of its means.
struct Band {
    const uint16_t* columns;
    int32_t W, b, rows, target, pull;
};

// The mean of a block's channel sum, pulled toward the target (-1: none).
inline uint8_t Pulled(uint32_t mean, const Band& band) {
    int32_t m = int32_t(mean);
    if (band.target >= 0) m += ((band.target - m) * band.pull) >> 8;
    return uint8_t(m);
}

// The blocks from column k on, one by one: each block's sums from its
// columns, its mean written to its first pixel and doubled over the rest.
void PlainBlocks(uint8_t* first, const Band& band, int32_t k) {
    const ExactDivisor whole(uint32_t(band.b) * uint32_t(band.rows));
    for (int32_t k0 = k; k0 < band.W; k0 += band.b) {
        const int32_t k1 = std::min(band.W, k0 + band.b);
        const ExactDivisor divide = k1 - k0 == band.b ? whole : ExactDivisor(uint32_t(k1 - k0) * uint32_t(band.rows));
        uint32_t sum[3] = {0, 0, 0};
        for (const uint16_t* c = band.columns + size_t(k0) * 3; c < band.columns + size_t(k1) * 3; c += 3) {
            sum[0] += c[0];
            sum[1] += c[1];
            sum[2] += c[2];
        }
        uint8_t* q = first + size_t(k0) * 3;
        for (int c = 0; c < 3; ++c) q[c] = Pulled(divide(sum[c]), band);
        const size_t bytes = size_t(k1 - k0) * 3;
        for (size_t done = 3; done < bytes; done *= 2) std::memcpy(q + done, q, std::min(done, bytes - done));
    }
}

// The small square blocks (b a power of two up to 16, b rows) over the
// whole row at once, in flat loops over its bytes. A byte's block sum is
// summed by doubling: after the pass at distance o = 3, 6, .., 3b / 2 each
// byte holds the sum of the 2o / 3 columns from its own; only the block's
// first pixel's sums are used. Their means (a shift) are spread over the
// block by doubling too: the pass at o copies the bytes o before into the
// pixels whose place in the block has bit o / 3 set. Every sum fits 16 bits
// (at most 16 x 16 x 255).
VELAMOR_CLONES("avx2", "default")
void ShiftedSums(uint16_t* __restrict next, const uint16_t* __restrict cur, size_t o, size_t n) {
    for (size_t i = 0; i < n; ++i) next[i] = uint16_t(cur[i] + cur[i + o]);
}

// means[i] := the block sum (sums[i] + sums[i + o], the last doubling pass)
// >> Shift, pulled toward 255 (up), 0 (down) or not at all: (255 - m) x p
// >> 8, and m x p >> 8 rounded up, are the floors of the signed pull, and
// every product fits 16 bits (255 x 160). The shift is a constant so that
// the loop stays in 16-bit lanes.
template <int Target, int Shift>
[[gnu::always_inline]] inline void MeansOf(uint8_t* __restrict means, const uint16_t* __restrict sums, size_t o,
                                           uint16_t pull, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint16_t m = uint16_t(uint16_t(sums[i] + sums[i + o]) >> Shift);
        if constexpr (Target == 255)
            means[i] = uint8_t(m + (uint16_t(uint16_t(255 - m) * pull) >> 8));
        else if constexpr (Target == 0)
            means[i] = uint8_t(m - (uint16_t(uint16_t(m * pull) + 255) >> 8));
        else
            means[i] = uint8_t(m);
    }
}
template <int Target>
[[gnu::always_inline]] inline void MeansOfBlocks(uint8_t* __restrict means, const uint16_t* __restrict sums,
                                                 size_t o, int32_t b, uint16_t pull, size_t n) {
    if (b == 2) return MeansOf<Target, 2>(means, sums, o, pull, n);
    if (b == 4) return MeansOf<Target, 4>(means, sums, o, pull, n);
    if (b == 8) return MeansOf<Target, 6>(means, sums, o, pull, n);
    MeansOf<Target, 8>(means, sums, o, pull, n);
}
// The means of blocks of b x b pixels (b = 2, 4, 8, 16) toward the target
// (-1: none).
VELAMOR_CLONES("avx2", "default")
void BlockMeans(uint8_t* __restrict means, const uint16_t* __restrict sums, size_t o, int32_t b, int32_t target,
                uint16_t pull, size_t n) {
    if (target == 255) return MeansOfBlocks<255>(means, sums, o, b, pull, n);
    if (target == 0) return MeansOfBlocks<0>(means, sums, o, b, pull, n);
    MeansOfBlocks<-1>(means, sums, o, b, pull, n);
}

VELAMOR_CLONES("avx2", "default")
void SpreadMeans(uint8_t* __restrict next, const uint8_t* __restrict cur, const uint8_t* __restrict place,
                 uint8_t bit, size_t o, size_t n) {
    const uint8_t* back = cur - o;  // inside the kPad bytes the means buffers keep before a row
    for (size_t i = 0; i < n; ++i) {
        const uint8_t before = back[i], own = cur[i];  // both read: a select, no branch
        next[i] = (place[i] & bit) ? before : own;
    }
}

constexpr int32_t kLargestWholeRow = 16;  // the largest block done over the whole row
constexpr size_t kPad = 3 * kLargestWholeRow;  // bytes read past either end of a row

// Scratch of the whole-row form, for one step.
struct SmallBlocks {
    SmallBlocks(int32_t b, size_t n) : sums{std::vector<uint16_t>(n + kPad), std::vector<uint16_t>(n + kPad)},
          means{std::vector<uint8_t>(n + 2 * kPad), std::vector<uint8_t>(n + 2 * kPad)}, place(n) {
        for (size_t i = 0; i < n; ++i) place[i] = uint8_t((i / 3) % size_t(b));
    }
    // The first row of a band of b rows; blocks cut by the right edge are
    // done one by one after.
    void Run(uint8_t* first, const Band& band) {
        const size_t n = size_t(band.W) * 3;
        const uint16_t* s = band.columns;
        const size_t last = size_t(band.b) * 3 / 2;  // the last doubling distance
        int which = 0;
        for (size_t o = 3; o < last; o *= 2, which ^= 1) {
            ShiftedSums(sums[which].data(), s, o, n);
            s = sums[which].data();
        }
        uint8_t* m = means[0].data() + kPad;
        BlockMeans(m, s, last, band.b, band.target, uint16_t(band.pull), n);
        which = 1;
        for (size_t o = 3; o < size_t(band.b) * 3; o *= 2, which ^= 1) {
            uint8_t* next = 2 * o >= size_t(band.b) * 3 ? first : means[which].data() + kPad;
            SpreadMeans(next, m, place.data(), uint8_t(o / 3), o, n);
            m = next;
        }
        if (const int32_t cut = band.W % band.b) PlainBlocks(first, band, band.W - cut);
    }
    // Whether a band takes this form.
    static bool Fits(const Band& band) {
        const bool targeted = band.target == -1 || band.target == 0 || band.target == 255;
        return band.b > 1 && band.b <= kLargestWholeRow && (band.b & (band.b - 1)) == 0 && band.rows == band.b && targeted;
    }
    std::vector<uint16_t> sums[2];
    std::vector<uint8_t> means[2], place;
};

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
        std::vector<uint16_t> columns(stride + kPad);
        std::optional<SmallBlocks> small;
        for (int32_t r0 = 0; r0 < H; r0 += b) {
            const int32_t r1 = std::min(H, r0 + b);
            ColumnSums(columns.data(), src + size_t(r0) * stride, stride, r1 - r0, stride);
            const Band band{columns.data(), W, b, r1 - r0, target, kPull[idx]};
            uint8_t* first = Pixels + size_t(r0) * stride;
            if (SmallBlocks::Fits(band)) {
                if (!small) small.emplace(b, stride);
                small->Run(first, band);
            } else {
                PlainBlocks(first, band, 0);
            }
            for (int32_t r = r0 + 1; r < r1; ++r) std::memcpy(Pixels + size_t(r) * stride, first, stride);
        }
    }
    if (++TransitionStep >= TransitionSteps) EndWithoutCopy();
}
