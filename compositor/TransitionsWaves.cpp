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

namespace {

// S + ((B - S) x 200 >> 8) per channel.
inline void Trail(uint8_t* to, const uint8_t* b, const uint8_t* s) {
    for (int c = 0; c < 3; ++c) to[c] = uint8_t(s[c] + (((int32_t(b[c]) - s[c]) * 200) >> 8));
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
        for (int32_t k = kIn0; k < kIn1; ++k)
            Trail(row + size_t(k + d) * 3, row + size_t(k) * 3, srow + size_t(k) * 3);
        for (int32_t k = kIn1; k < W; ++k) Blacken(Pixels, int64_t(r) * W + 2 * k + d, count);
    }
}

namespace {
int32_t RippleAmplitude(int32_t s) { return s <= 180 ? s / 10 : (360 - s) / 10; }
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
    const int64_t count = int64_t(W) * H;
    for (int32_t r = 0; r < H; ++r) {
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        const uint8_t* srow = src + size_t(r) * size_t(W) * 3;
        for (int32_t k = 0; k < W; ++k) {
            const int32_t d = shift[size_t(k)], t = k + d;
            if (t >= 0 && t < W) Trail(row + size_t(t) * 3, row + size_t(k) * 3, srow + size_t(k) * 3);
            else Blacken(Pixels, int64_t(r) * W + 2 * k + d, count);
        }
    }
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
    for (int32_t r = 0; r < H; ++r) {
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        const size_t base = size_t(r) * size_t(W) * 3;
        for (int32_t k = 0; k < W; ++k) {
            const int32_t d = shift[size_t(k)], t = k + d;
            if (t < 0 || t >= W) continue;
            const uint8_t* S = (d >= 0 ? first : second) + base + size_t(k) * 3;
            Trail(row + size_t(t) * 3, row + size_t(k) * 3, S);
        }
    }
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
            uint8_t* to = row + size_t(kIn0 + d) * 3;
            for (size_t b = base + size_t(kIn0) * 3, e = base + size_t(kIn1) * 3; b < e; ++b, ++to) {
                int32_t t = out[b];
                *to = uint8_t((t * 256 + (int32_t(in[b]) - t) * a) >> 8);
            }
        }
        for (int32_t k = kIn1; k < W; ++k) Blacken(Pixels, int64_t(r) * W + 2 * k + d, count);
    }
}
