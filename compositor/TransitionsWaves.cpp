// The waves and ripples (16, 18, 19, 20). Each pixel moves sideways within
// its row, in place and from left to right: a pixel pushed right is blended
// from the pixel the same row has just received, so the order stays
// sequential. A pixel pushed off its row blackens the pixel at linear
// position r x W + 2k + d of the buffer instead.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "compositor/CDraw.h"
#include "compositor/TrailBlocks.h"

namespace {

// S + ((B - S) x 200 >> 8) per byte, written as (B x 200 + S x 56) >> 8:
// the same value, within 16 bits, so the loops vectorise.
inline uint8_t Trail(uint8_t b, uint8_t s) { return uint8_t(uint16_t(b * 200 + s * 56) >> 8); }

// to[i] := Trail(b[i], s[i]) for ranges that do not overlap.
void TrailBytes(uint8_t* __restrict to, const uint8_t* __restrict b, const uint8_t* __restrict s, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = Trail(b[i], s[i]);
}
void TrailInPlace(uint8_t* __restrict p, const uint8_t* __restrict s, size_t n) {
    for (size_t i = 0; i < n; ++i) p[i] = Trail(p[i], s[i]);
}

// The bytes to[i] := Trail(to[i + gap], s[i]) in ascending order, where
// the pixel read lies ahead of the one written: nothing read has been
// written yet, so 16 bytes at a time are read before any is stored.
void TrailBackward(uint8_t* to, size_t gap, const uint8_t* __restrict s, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        uint8_t b[16], c[16];
        std::memcpy(b, to + i + gap, 16);
        std::memcpy(c, s + i, 16);
        for (size_t j = 0; j < 16; ++j) b[j] = Trail(b[j], c[j]);
        std::memcpy(to + i, b, 16);
    }
    for (; i < n; ++i) to[i] = Trail(to[i + gap], s[i]);
}

// Pixel k + d of row := Trail(pixel k of row, pixel k of src) for k from k0
// to k1 - 1 in that order. With d > 0 a pixel read may be one this run has
// just written: taken d pixels at a time, a chunk's reads and writes never
// overlap, so each chunk is one vector loop with the sequential result;
// below 16 bytes a chunk stays a plain loop over the bytes.
void TrailRun(uint8_t* row, const uint8_t* src, int32_t k0, int32_t k1, int32_t d) {
    if (k0 >= k1) return;
    uint8_t* from = row + size_t(k0) * 3;
    const uint8_t* s = src + size_t(k0) * 3;
    const size_t n = size_t(k1 - k0) * 3;
    if (d == 0) {
        TrailInPlace(from, s, n);
    } else if (d < 0) {
        TrailBackward(from - size_t(-d) * 3, size_t(-d) * 3, s, n);
    } else if (d * 3 < 16) {
        uint8_t* to = from + size_t(d) * 3;
        for (size_t i = 0; i < n; ++i) to[i] = Trail(from[i], s[i]);
    } else {
        const size_t chunk = size_t(d) * 3;
        for (size_t i = 0; i < n; i += chunk)
            TrailBytes(from + chunk + i, from + i, s + i, std::min(chunk, n - i));
    }
}

inline void Blacken(uint8_t* pixels, int64_t position, int64_t count) {
    if (position >= 0 && position < count) std::memset(pixels + position * 3, 0, 3);
}

// A float shift times the amplitude, truncated, kept within +-limit.
inline int32_t Shift(float value, float amplitude, int32_t limit) {
    float d = value * amplitude;
    if (!(d > -float(limit))) return -limit;
    if (!(d < float(limit))) return limit;
    return int32_t(d);
}

int32_t PeriodAt(const std::array<int32_t, 600>& table, int32_t s) {
    return s >= 0 && s < 600 ? table[size_t(s)] : std::abs(600 - 2 * s);
}

}  // namespace

void CDraw::StepWave() {
    const int32_t s = TransitionStep, W = ScreenWidth, H = ScreenHeight;
    if (s >= TransitionSteps) {
        EndWithCopy();
        return;
    }
    const int32_t A = s <= 240 ? s : 480 - s;
    const int32_t P = PeriodAt(WavePeriodTable, s);
    const uint8_t* src = (s > H / 2 ? IncomingSnapshot : OutgoingSnapshot)->ColourPlane.data();
    ++TransitionStep;
    if (P == 0) return;
    std::vector<int32_t> shift(static_cast<size_t>(H));
    for (int32_t r = 0; r < H; ++r)
        shift[size_t(r)] = Shift(float(std::cos(double(r) / double(P))), float(A), 2 * W);
    const int64_t count = int64_t(W) * H;
    for (int32_t r = 0; r < H; ++r) {
        const int32_t d = shift[size_t(r)];
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        const uint8_t* srow = src + size_t(r) * size_t(W) * 3;
        const int32_t kIn0 = std::clamp(-d, 0, W), kIn1 = std::clamp(W - d, kIn0, W);
        for (int32_t k = 0; k < kIn0; ++k) Blacken(Pixels, int64_t(r) * W + 2 * k + d, count);
        TrailRun(row, srow, kIn0, kIn1, d);
        for (int32_t k = kIn1; k < W; ++k) Blacken(Pixels, int64_t(r) * W + 2 * k + d, count);
    }
}

namespace {
int32_t RippleAmplitude(int32_t s) { return s <= 180 ? s / 10 : (360 - s) / 10; }

// out x (256 - a) + in x a >> 8 per byte: Blend(out, in, a) for a in 0 .. 255.
void BlendBytes(uint8_t* __restrict to, const uint8_t* __restrict out, const uint8_t* __restrict in, size_t n,
                int32_t a) {
    const uint16_t keep = uint16_t(256 - a), take = uint16_t(a);
    for (size_t i = 0; i < n; ++i) to[i] = uint8_t(uint16_t(out[i] * keep + in[i] * take) >> 8);
}
}  // namespace

void CDraw::StepRippleCos() {
    const int32_t s = TransitionStep, W = ScreenWidth, H = ScreenHeight;
    if (s >= TransitionSteps) {
        EndWithCopy();
        return;
    }
    const int32_t A = RippleAmplitude(s), P = std::abs(180 - s);
    const uint8_t* src = (s <= 180 ? OutgoingSnapshot : IncomingSnapshot)->ColourPlane.data();
    ++TransitionStep;
    if (P == 0) return;
    std::vector<int32_t> shift(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k)
        shift[size_t(k)] = Shift(float(std::cos(double(k) / double(P))), float(A), 2 * W);
    // The same moves for every row: a pixel pushed off its row blackens
    // the pixel at r x W + 2k + d, in its row or in one above or below.
    trailblocks::RowProgram program;
    program.AddSource(0, false);
    program.sources.back().k1 = W;
    for (int32_t k = 0; k < W; ++k) {
        const int32_t d = shift[size_t(k)], t = k + d;
        if (t >= 0 && t < W) {
            program.moves.push_back({k, t, false});
            continue;
        }
        const int32_t p = 2 * k + d;
        const int32_t rows = p >= 0 ? p / W : -((-p + W - 1) / W);
        if (rows == 0) program.moves.push_back({k, p, true});
        else program.others.push_back({rows, p - rows * W});
    }
    trailblocks::RunRows(Pixels, W, H, program, src, src);
}

void CDraw::StepRippleTan() {
    const int32_t s = TransitionStep, W = ScreenWidth, H = ScreenHeight;
    if (s >= TransitionSteps) {
        EndWithCopy();
        return;
    }
    const int32_t A = RippleAmplitude(s), P = std::abs(180 - s);
    const bool early = s <= 180;
    const uint8_t* first = (early ? OutgoingSnapshot : IncomingSnapshot)->ColourPlane.data();
    const uint8_t* second = (early ? IncomingSnapshot : OutgoingSnapshot)->ColourPlane.data();
    ++TransitionStep;
    if (P == 0) return;
    // tan grows without bound: a shift beyond the row lands nowhere.
    std::vector<int32_t> shift(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k)
        shift[size_t(k)] = Shift(float(std::tan(double(k) / double(P))), float(A), W + 1);
    // Its shifts change too often for runs to pay: a move a pixel, the
    // same for every row.
    trailblocks::RowProgram program;
    for (int32_t k = 0; k < W; ++k) {
        const int32_t d = shift[size_t(k)], t = k + d;
        program.AddSource(k, d < 0);
        if (t >= 0 && t < W) program.moves.push_back({k, t, false});
    }
    trailblocks::RunRows(Pixels, W, H, program, first, second);
}

void CDraw::StepWaveFade() {
    const int32_t s = TransitionStep, W = ScreenWidth, H = ScreenHeight;
    if (s >= TransitionSteps) {
        EndWithCopy();
        return;
    }
    const int32_t A = RippleAmplitude(s), P = PeriodAt(WavePeriodTable, s);
    std::vector<int32_t> shift(static_cast<size_t>(H));
    for (int32_t r = 0; r < H; ++r)
        shift[size_t(r)] = Shift(float(std::cos(double(r + P))), float(A), 2 * W);
    const int32_t ns = ++TransitionStep;
    const int32_t a = int32_t(double(ns) / 360.0 * 255.0) & 255;
    const uint8_t* out = OutgoingSnapshot->ColourPlane.data();
    const uint8_t* in = IncomingSnapshot->ColourPlane.data();
    const int64_t count = int64_t(W) * H;
    for (int32_t r = 0; r < H; ++r) {
        const int32_t d = shift[size_t(r)];
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        const size_t base = size_t(r) * size_t(W) * 3;
        const int32_t kIn0 = std::clamp(-d, 0, W), kIn1 = std::clamp(W - d, kIn0, W);
        for (int32_t k = 0; k < kIn0; ++k) Blacken(Pixels, int64_t(r) * W + 2 * k + d, count);
        if (kIn1 > kIn0) {
            const size_t b = base + size_t(kIn0) * 3;
            BlendBytes(row + size_t(kIn0 + d) * 3, out + b, in + b, size_t(kIn1 - kIn0) * 3, a);
        }
        for (int32_t k = kIn1; k < W; ++k) Blacken(Pixels, int64_t(r) * W + 2 * k + d, count);
    }
}
