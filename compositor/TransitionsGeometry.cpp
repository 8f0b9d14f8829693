// The geometric swaps over whole-screen snapshots: shrink (17), rotation
// (21), page turn (22), perspective sweep (23) and magnify (24). Each step
// builds its per-row and per-column tables once, then walks row by row.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "compositor/CDraw.h"

namespace {

// Dim(p, c) = c + ((p - c) x 200 >> 8) per channel.
inline void Dim(uint8_t* p, const uint8_t* c) {
    for (int i = 0; i < 3; ++i) p[i] = uint8_t(c[i] + (((int32_t(p[i]) - c[i]) * 200) >> 8));
}

}  // namespace

// What lies behind a moving picture at buffer row r: the background
// picture's row when one is set and the row lies inside it, else null.
static const uint8_t* BackgroundRow(const CDraw& d, int32_t r, int32_t& width) {
    const CPicture* bg = d.BackgroundPicture.get();
    if (d.BackgroundPictureNumber == -1 || !bg || r < 0 || r >= bg->Height ||
        bg->ColourPlane.size() < size_t(bg->Width) * size_t(bg->Height) * 3)
        return nullptr;
    width = bg->Width;
    return bg->ColourPlane.data() + size_t(r) * size_t(bg->Width) * 3;
}

// Fills an uncovered pixel at (r, k): dimmed toward the background picture's
// pixel (copied instead when copyPicture) inside that picture, else dimmed
// toward the background colour.
static inline void FillBehind(uint8_t* p, const uint8_t* bgRow, int32_t bgWidth, int32_t k, const uint8_t* colour,
                              bool copyPicture) {
    if (bgRow && k < bgWidth) {
        if (copyPicture) std::memcpy(p, bgRow + size_t(k) * 3, 3);
        else Dim(p, bgRow + size_t(k) * 3);
    } else {
        Dim(p, colour);
    }
}

static std::array<uint8_t, 3> ColourBytes(uint32_t colour) {
    return {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
}

void CDraw::StepShrinkSwap() {
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const int32_t s = ++TransitionStep;
    if (s >= TransitionSteps) {
        EndWithCopy();
        return;
    }
    const int32_t z = s < 16 ? s : 30 - s;
    const uint8_t* src = (s < 16 ? OutgoingSnapshot : IncomingSnapshot)->ColourPlane.data();
    std::vector<int32_t> column(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k) {
        int64_t u = W / 2 + int64_t(z) * (k - W / 2);
        column[size_t(k)] = u >= 0 && u < W ? int32_t(u) : -1;
    }
    const auto colour = ColourBytes(BackgroundColour);
    for (int32_t r = 0; r < H; ++r) {
        int64_t v = int64_t(z) * (r - H / 2) + H / 2;
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        int32_t bgWidth = 0;
        const uint8_t* bgRow = BackgroundRow(*this, r, bgWidth);
        const uint8_t* srow = v >= 0 && v < H ? src + size_t(v) * size_t(W) * 3 : nullptr;
        for (int32_t k = 0; k < W; ++k) {
            int32_t u = column[size_t(k)];
            if (srow && u >= 0) std::memcpy(row + size_t(k) * 3, srow + size_t(u) * 3, 3);
            else FillBehind(row + size_t(k) * 3, bgRow, bgWidth, k, colour.data(), false);
        }
    }
}

// Each quadrant (split at column W / 2 and buffer row H / 2) shows the old
// screen turned by s degrees where the turned position stays inside that
// quadrant, and the new screen elsewhere; 5 degrees a step up to 90.
void CDraw::StepRotate() {
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const double theta = TransitionStep * 0.017453292522222223;
    const double c = std::cos(theta), n = std::sin(theta);
    const uint8_t* out = OutgoingSnapshot->ColourPlane.data();
    const uint8_t* in = IncomingSnapshot->ColourPlane.data();
    const int32_t halfW = W / 2, halfH = H / 2;
    for (int32_t r = 0; r < H; ++r) {
        const double y = r + 1 - halfH;
        const double ustart = std::trunc(-halfW * c - y * n) + halfW;
        const double vstart = std::trunc(-halfW * n + y * c) + halfH;
        const bool upper = r >= halfH;
        const int32_t v0 = upper ? halfH : 0, v1 = upper ? H : halfH;
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        const uint8_t* inRow = in + size_t(r) * size_t(W) * 3;
        for (int32_t k = 0; k < W; ++k) {
            const double uf = ustart + k * c, vf = vstart + k * n;
            const bool right = k >= halfW;
            const int32_t u0 = right ? halfW : 0, u1 = right ? W : halfW;
            const uint8_t* p = inRow + size_t(k) * 3;
            if (uf > -1.0 && uf < double(W) && vf > -1.0 && vf < double(H)) {
                const int32_t u = int32_t(uf), v = int32_t(vf);
                if (u >= u0 && u < u1 && v >= v0 && v < v1) p = out + (size_t(v) * size_t(W) + size_t(u)) * 3;
            }
            std::memcpy(row + size_t(k) * 3, p, 3);
        }
    }
    TransitionStep += 5;
    if (TransitionStep >= TransitionSteps) {
        EndWithCopy();
        SetWholeScreenChange(0);
    }
}

namespace {

// Per-column source of the page turn and the perspective sweep.
struct SweepColumns {
    std::vector<int32_t> u;       // source column, -1 none
    std::vector<double> scale;    // V(k)
    std::vector<int32_t> offset;  // o(k)
};

SweepColumns BuildSweep(int32_t W, int32_t H, double F, int32_t X0, int32_t q) {
    SweepColumns t;
    t.u.resize(size_t(W));
    t.scale.resize(size_t(W));
    t.offset.resize(size_t(W));
    for (int32_t k = 0; k < W; ++k) {
        double uf = std::trunc(k * F) + X0;
        t.u[size_t(k)] = uf >= 0 && uf < W ? int32_t(uf) : -1;
        double V = 1.0 + q / 50.0 + k * q / 5000.0;
        t.scale[size_t(k)] = V;
        t.offset[size_t(k)] = int32_t(std::trunc(H / 2.0 - V * (H / 2)));
    }
    return t;
}

// W / (W - Wd x q), the denominator kept at 1 or more.
double SweepFactor(int32_t W, int32_t Wd, int32_t q) {
    int64_t denominator = std::max<int64_t>(1, int64_t(W) - int64_t(Wd) * q);
    return double(W) / double(denominator);
}

}  // namespace

// Copies each buffer row from the sweep's source: column k takes source
// row trunc(r x V(k)) + o(k) at column u(k); an uncovered pixel is dimmed
// toward the background colour or copied from the background picture.
// Columns from firstColumn on are redrawn.
static void DrawSweep(CDraw& d, const SweepColumns& t, const CPicture& source, int32_t firstColumn) {
    const int32_t W = d.ScreenWidth, H = d.ScreenHeight;
    const uint8_t* src = source.ColourPlane.data();
    const auto colour = ColourBytes(d.BackgroundColour);
    for (int32_t r = 0; r < H; ++r) {
        uint8_t* row = d.Pixels + size_t(r) * size_t(W) * 3;
        int32_t bgWidth = 0;
        const uint8_t* bgRow = BackgroundRow(d, r, bgWidth);
        for (int32_t k = firstColumn; k < W; ++k) {
            const int32_t u = t.u[size_t(k)];
            const int64_t v = int64_t(std::trunc(r * t.scale[size_t(k)])) + t.offset[size_t(k)];
            uint8_t* p = row + size_t(k) * 3;
            if (u >= 0 && v >= 0 && v < H) std::memcpy(p, src + (size_t(v) * size_t(W) + size_t(u)) * 3, 3);
            else FillBehind(p, bgRow, bgWidth, k, colour.data(), true);
        }
    }
}

// The old screen narrows toward the right edge while its columns stretch in
// height, then the new one widens back; column 0 is not redrawn after half.
void CDraw::StepPageTurn() {
    const int32_t W = ScreenWidth, H = ScreenHeight, N = TransitionSteps;
    const int32_t s = ++TransitionStep;
    if (s >= N) {
        EndWithCopy();
        SetWholeScreenChange(0);
        return;
    }
    const int32_t half = std::max(1, N / 2), Wd = W / half;
    const bool first = s <= half;
    const int32_t q = first ? s : N - s;
    const double F = SweepFactor(W, Wd, q);
    ZoomFactor = F;
    const int32_t X0 = int32_t(std::trunc((W / 2) * (1.0 - F)));
    DrawSweep(*this, BuildSweep(W, H, F, X0, q), first ? *OutgoingSnapshot : *IncomingSnapshot, first ? 0 : 1);
}

// Like the page turn with the fixed edge at the left; column 0 is never
// redrawn.
void CDraw::StepPerspective() {
    const int32_t W = ScreenWidth, H = ScreenHeight, N = TransitionSteps;
    const int32_t s = ++TransitionStep;
    if (s >= N) {
        EndWithCopy();
        SetWholeScreenChange(0);
        return;
    }
    const int32_t half = std::max(1, N / 2), Wd = W / half;
    const bool first = s <= half;
    const int32_t q = first ? s : N - s - 1;
    const double F = SweepFactor(W, Wd, q);
    const double T = first ? W - std::trunc(double(W) - double(Wd) * q) : W - std::trunc(double(Wd) * (N - s));
    const int32_t X0 = int32_t(std::trunc(T - T * F));
    DrawSweep(*this, BuildSweep(W, H, F, X0, q), first ? *OutgoingSnapshot : *IncomingSnapshot, 1);
}

// The old screen grows about the centre up to twice its size, then the new
// one shrinks back from nearly twice to its own size.
void CDraw::StepMagnifySwap() {
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const int32_t s = ++TransitionStep;
    if (s >= TransitionSteps) {
        EndWithCopy();
        return;
    }
    const int32_t q = s < 16 ? s : 30 - s;
    const double z = 1.0 - q / 30.0;
    const uint8_t* src = (s < 16 ? OutgoingSnapshot : IncomingSnapshot)->ColourPlane.data();
    std::vector<int32_t> column(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k)
        column[size_t(k)] = std::clamp(int32_t(std::trunc((k - W / 2) * z)) + W / 2, 0, W - 1);
    for (int32_t r = 0; r < H; ++r) {
        const int32_t v = std::clamp(int32_t(std::trunc((r - H / 2) * z)) + H / 2, 0, H - 1);
        const uint8_t* srow = src + size_t(v) * size_t(W) * 3;
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        for (int32_t k = 0; k < W; ++k) std::memcpy(row + size_t(k) * 3, srow + size_t(column[size_t(k)]) * 3, 3);
    }
}
