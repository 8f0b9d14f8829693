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
#include "compositor/WaveRows.h"

using waverows::BlackenEveryOther;

namespace {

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
    const size_t rowBytes = size_t(W) * 3;
    for (int32_t r = 0; r < H;) {
        const int32_t d = shift[size_t(r)];
        const int32_t kIn0 = std::clamp(-d, 0, W), kIn1 = std::clamp(W - d, kIn0, W);
        // Rows pushed right by the same distance run together, their loops
        // interleaved (each waits on what it wrote itself). Their black
        // pixels fall only in the rows below them and go first: as one by
        // one, each is set before the row it falls in runs.
        int32_t rows = 1;
        if (d > 0)
            while (rows < 4 && r + rows < H && shift[size_t(r + rows)] == d) ++rows;
        for (int32_t i = 0; i < rows; ++i) BlackenEveryOther(Pixels, count, int64_t(r + i) * W + d, kIn0);
        if (rows > 1)
            for (int32_t i = 0; i < rows; ++i)
                BlackenEveryOther(Pixels, count, int64_t(r + i) * W + 2 * kIn1 + d, W - kIn1);
        waverows::TrailRunRows(Pixels + size_t(r) * rowBytes, src + size_t(r) * rowBytes, rowBytes, rows, kIn0, kIn1, d);
        if (rows == 1) BlackenEveryOther(Pixels, count, int64_t(r) * W + 2 * kIn1 + d, W - kIn1);
        r += rows;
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
        BlackenEveryOther(Pixels, count, int64_t(r) * W + d, kIn0);
        if (kIn1 > kIn0) {
            const size_t b = base + size_t(kIn0) * 3;
            waverows::BlendBytes(row + size_t(kIn0 + d) * 3, out + b, in + b, size_t(kIn1 - kIn0) * 3, a);
        }
        BlackenEveryOther(Pixels, count, int64_t(r) * W + 2 * kIn1 + d, W - kIn1);
    }
}
