// The geometric swaps over whole-screen snapshots: shrink (17), rotation
// (21), page turn (22), perspective sweep (23) and magnify (24). Each step
// builds its per-row and per-column tables once, then walks row by row.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/CpuDispatch.h"
#include "compositor/CDraw.h"
#include "compositor/GeometryRows.h"

namespace {

// Pixel k of row := pixel base + offsets[k] where that is not negative,
// else pixel k of fallback, for k in [k0, k1). Runs from one side are
// moved together: the fallback's by memcpy, the others four bytes at a time
// in ascending order (a move overwrites the next pixel's first byte before
// that pixel is written); the row's last pixel, and a read of the guard
// (the final pixel of base's picture, with nothing after it), move three
// bytes.
void MoveRuns(uint8_t* row, int32_t k0, int32_t k1, const int32_t* offsets, const uint8_t* base,
              const uint8_t* fallback, const uint8_t* guard) {
    int32_t k = k0;
    while (k < k1) {
        int32_t e = k;
        if (offsets[k] < 0) {
            while (e < k1 && offsets[e] < 0) ++e;
            std::memcpy(row + size_t(k) * 3, fallback + size_t(k) * 3, size_t(e - k) * 3);
        } else {
            for (; e < k1 && offsets[e] >= 0; ++e) {
                const uint8_t* p = base + offsets[e];
                if (e + 1 == k1 || p == guard) std::memcpy(row + size_t(e) * 3, p, 3);
                else std::memcpy(row + size_t(e) * 3, p, 4);
            }
        }
        k = e;
    }
}

// Pixel k of row := pixel base + offsets[k] + shift for k in [k0, k1), each
// sum (modulo 2^32) inside base's picture: four bytes at a time in ascending order, the
// last pixel and a read of the guard three bytes. Each move first asks for
// the line the same column reads `ahead` bytes further on, a few rows
// later, so that the scattered loads from memory overlap the work.
void GatherSpan(uint8_t* row, int32_t k0, int32_t k1, const int32_t* offsets, int32_t shift, const uint8_t* base,
                const uint8_t* guard, ptrdiff_t ahead) {
    if (k0 >= k1) return;
    const uintptr_t early = reinterpret_cast<uintptr_t>(base) + uintptr_t(ahead);
    for (int32_t k = k0; k + 1 < k1; ++k) {
        const int32_t o = int32_t(uint32_t(offsets[k]) + uint32_t(shift));
        if (ahead != 0) __builtin_prefetch(reinterpret_cast<const void*>(early + uintptr_t(intptr_t(o))));
        const uint8_t* p = base + o;
        std::memcpy(row + size_t(k) * 3, p, p == guard ? 3 : 4);
    }
    std::memcpy(row + size_t(k1 - 1) * 3, base + int32_t(uint32_t(offsets[k1 - 1]) + uint32_t(shift)), 3);
}

// Pixel k of row := pixel base + offsets[k] where that is not negative, for
// k in [k0, k1); each run of other pixels is filled in place by fill(k, e).
// A moved pixel before a filled one moves three bytes, so every fill reads
// the row's own bytes.
template <typename Fill>
void MoveOrFill(uint8_t* row, int32_t k0, int32_t k1, const int32_t* offsets, const uint8_t* base,
                const uint8_t* guard, Fill fill) {
    int32_t k = k0;
    while (k < k1) {
        int32_t e = k;
        if (offsets[k] < 0) {
            while (e < k1 && offsets[e] < 0) ++e;
            fill(k, e);
        } else {
            // Moves pixels up to the next one without a source.
            for (bool more = true; more; ++e) {
                const uint8_t* p = base + offsets[e];
                more = e + 1 < k1 && offsets[e + 1] >= 0;
                if (more && p != guard) std::memcpy(row + size_t(e) * 3, p, 4);
                else std::memcpy(row + size_t(e) * 3, p, 3);
            }
        }
        k = e;
    }
}

const uint8_t* FinalPixel(const CPicture& p) { return p.ColourPlane.data() + p.ColourPlane.size() - 3; }

// A row of the background colour, blue byte first.
std::vector<uint8_t> ColourRow(uint32_t colour, int32_t W) {
    std::vector<uint8_t> row(size_t(W) * 3);
    for (size_t i = 0; i < row.size(); i += 3) {
        row[i] = uint8_t(colour >> 16);
        row[i + 1] = uint8_t(colour >> 8);
        row[i + 2] = uint8_t(colour);
    }
    return row;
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

// The uncovered pixels [k0, k1) of a row, written to `to` (which may be the
// row itself): dimmed toward the background picture's pixel (copied instead
// when copyPicture) inside that picture, else dimmed toward the background
// colour.
static void FillBehind(uint8_t* to, const uint8_t* row, int32_t k0, int32_t k1, const uint8_t* bgRow,
                       int32_t bgWidth, const uint8_t* colourRow, bool copyPicture) {
    if (k0 >= k1) return;
    const int32_t split = bgRow ? std::clamp(bgWidth, k0, k1) : k0;
    const size_t a = size_t(k0) * 3, m = size_t(split) * 3, e = size_t(k1) * 3;
    if (split > k0) {
        if (copyPicture) std::memcpy(to + a, bgRow + a, m - a);
        else geometryrows::DimBytes(to + a, row + a, bgRow + a, m - a);
    }
    geometryrows::DimBytes(to + m, row + m, colourRow + m, e - m);
}

// The pixels without a source are filled in place; the source column grows
// with the column, so the covered ones are one span of the row.
void CDraw::StepShrinkSwap() {
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const int32_t s = ++TransitionStep;
    if (s >= TransitionSteps) {
        EndWithCopy();
        return;
    }
    const int32_t z = s < 16 ? s : 30 - s;
    const CPicture& source = s < 16 ? *OutgoingSnapshot : *IncomingSnapshot;
    const uint8_t* src = source.ColourPlane.data();
    std::vector<int32_t> column(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k) {
        int64_t u = W / 2 + int64_t(z) * (k - W / 2);
        column[size_t(k)] = u >= 0 && u < W ? int32_t(u) * 3 : -1;
    }
    int32_t first = 0;
    while (first < W && column[size_t(first)] < 0) ++first;
    int32_t end = first;
    while (end < W && column[size_t(end)] >= 0) ++end;
    const std::vector<uint8_t> colourRow = ColourRow(BackgroundColour, W);
    for (int32_t r = 0; r < H; ++r) {
        int64_t v = int64_t(z) * (r - H / 2) + H / 2;
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        int32_t bgWidth = 0;
        const uint8_t* bgRow = BackgroundRow(*this, r, bgWidth);
        if (v < 0 || v >= H) {
            FillBehind(row, row, 0, W, bgRow, bgWidth, colourRow.data(), false);
            continue;
        }
        FillBehind(row, row, 0, first, bgRow, bgWidth, colourRow.data(), false);
        FillBehind(row, row, end, W, bgRow, bgWidth, colourRow.data(), false);
        MoveRuns(row, first, end, column.data(), src + size_t(v) * size_t(W) * 3, nullptr, FinalPixel(source));
    }
}

namespace {

// trunc(start + product) for an integer-valued start, clamped to
// [-1, limit] as a double then truncated. Where the product is a whole
// number m the sum is exact: n = start + m, and n = -1 is rejected like
// any negative. Where its fraction lies more than 1e-9 from a whole number
// the rounded sum stays strictly between the same two integers as the
// exact one (its rounding error is far below 1e-9 at screen sizes), so the
// result is n = start + floor(product), except that n = -1 truncates to 0
// (`bump` 1). The remaining columns are listed in `nearColumns` and keep
// the double form.
struct FloorTable {
    std::vector<int32_t> floor;
    std::vector<int32_t> bump;
    std::vector<int32_t> nearColumns;
};

FloorTable Floors(const std::vector<double>& products) {
    FloorTable t;
    t.floor.resize(products.size());
    t.bump.resize(products.size());
    for (size_t k = 0; k < products.size(); ++k) {
        const double x = products[k], f = std::floor(x);
        t.floor[k] = int32_t(f);
        t.bump[k] = x != f;
        if (x != f && (x - f < 1e-9 || f + 1.0 - x < 1e-9)) t.nearColumns.push_back(int32_t(k));
    }
    return t;
}

// A row's integer starts, the byte offset of (ustart, vstart), the
// picture's row length and the rows of the row's quadrant.
struct RowStart {
    int32_t u, v, offset, rowBytes, v0, v1;
};

// offsets[k] for k in [k0, k1) with source columns allowed in [u0, u1).
// The offsets are summed modulo 2^32: one taken lies inside the picture,
// one rejected is replaced by -1 whatever its sum. Built for AVX2 too,
// chosen at load time.
VELAMOR_CLONES("avx2", "default") void RotatedSources(int32_t* __restrict offsets, int32_t k0,
                                                                      int32_t k1, int32_t u0, int32_t u1,
                                                                      const RowStart& s, const FloorTable& fu,
                                                                      const FloorTable& fv,
                                                                      const int32_t* __restrict column) {
    const int32_t* __restrict floorU = fu.floor.data();
    const int32_t* __restrict floorV = fv.floor.data();
    const int32_t* __restrict bumpU = fu.bump.data();
    const int32_t* __restrict bumpV = fv.bump.data();
    const int32_t iu = s.u, iv = s.v, base = s.offset, rowBytes = s.rowBytes, v0 = s.v0;
    const uint32_t uSpan = uint32_t(u1 - u0), vSpan = uint32_t(s.v1 - s.v0);
    for (int32_t k = k0; k < k1; ++k) {
        const int32_t nu = iu + floorU[k], nv = iv + floorV[k];
        const int32_t bu = -(nu == -1) & bumpU[k], bv = -(nv == -1) & bumpV[k];
        const int32_t u = nu + bu, v = nv + bv;
        const int32_t take = -((uint32_t(u - u0) < uSpan) & (uint32_t(v - v0) < vSpan));
        const uint32_t sum = uint32_t(base) + uint32_t(column[k]) + uint32_t(bu * 3) + uint32_t(bv) * uint32_t(rowBytes);
        offsets[k] = int32_t(sum & uint32_t(take)) | ~take;
    }
}

// A row's source column or row at column k in the fast form: its integer
// start plus the product's floor, moved to 0 where that gives -1 and the
// product has a fraction.
inline int32_t Coordinate(int32_t start, const FloorTable& f, int32_t k) {
    const int32_t n = start + f.floor[size_t(k)];
    return n + (-(n == -1) & f.bump[size_t(k)]);
}

// The first k in [lo, hi) where `holds` does, hi where it never does, for a
// test that, once true, stays true as k grows; walked from k, the answer of
// the row before, which moves little from row to row.
template <typename Test>
[[gnu::always_inline]] inline int32_t WalkTo(int32_t k, int32_t lo, int32_t hi, Test holds) {
    k = std::clamp(k, lo, hi);
    while (k > lo && holds(k - 1)) --k;
    while (k < hi && !holds(k)) ++k;
    return k;
}

// The columns [first, end) of [k0, k1) whose coordinate lies in [lo, hi),
// for a coordinate that only grows, or only shrinks, as k grows; walked
// from the span of the row before.
struct ColumnSpan {
    int32_t first, end;
};
template <typename Coordinate>
[[gnu::always_inline]] inline ColumnSpan SpanWithin(ColumnSpan from, int32_t k0, int32_t k1, int32_t lo, int32_t hi,
                                                    bool grows, Coordinate at) {
    if (grows)
        return {WalkTo(from.first, k0, k1, [&](int32_t k) { return at(k) >= lo; }),
                WalkTo(from.end, k0, k1, [&](int32_t k) { return at(k) >= hi; })};
    return {WalkTo(from.first, k0, k1, [&](int32_t k) { return at(k) < hi; }),
            WalkTo(from.end, k0, k1, [&](int32_t k) { return at(k) < lo; })};
}

int32_t ClampedTrunc(double start, double product, int32_t limit) {
    return int32_t(std::min(std::max(start + product, -1.0), double(limit)));
}

}  // namespace

// Each quadrant (split at column W / 2 and buffer row H / 2) shows the old
// screen turned by s degrees where the turned position stays inside that
// quadrant, and the new screen elsewhere; 5 degrees a step up to 90. The
// products k x cos and k x sin are the same for every row; clamping the
// coordinates to [-1, W] and [-1, H] before truncating rejects exactly the
// positions outside the screen. Rows add their integer start to the
// products' floors (see FloorTable).
void CDraw::StepRotate() {
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const double theta = TransitionStep * 0.017453292522222223;
    const double c = std::cos(theta), n = std::sin(theta);
    const CPicture& outgoing = *OutgoingSnapshot;
    const uint8_t* out = outgoing.ColourPlane.data();
    const uint8_t* in = IncomingSnapshot->ColourPlane.data();
    const int32_t halfW = W / 2, halfH = H / 2;
    std::vector<double> kc(static_cast<size_t>(W)), kn(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k) {
        kc[size_t(k)] = k * c;
        kn[size_t(k)] = k * n;
    }
    // Beyond this size the sums' rounding could reach 1e-9.
    const bool exactIntegers = W <= 65536 && H <= 65536;
    const FloorTable fu = Floors(kc), fv = Floors(kn);
    // The byte offset of (floor(k x sin), floor(k x cos)) from a row's start.
    const int32_t rowBytes = W * 3;
    std::vector<int32_t> column(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k)
        column[size_t(k)] = int32_t(uint32_t(fv.floor[size_t(k)]) * uint32_t(rowBytes) + uint32_t(fu.floor[size_t(k)]) * 3u);
    std::vector<int32_t> offset(static_cast<size_t>(W));
    // The spans of source columns and rows of each half, row by row.
    ColumnSpan left[2] = {}, right[2] = {};
    // The byte offset of a row's (ustart, vstart).
    auto startOffset = [&](int32_t r) {
        const double y = r + 1 - halfH;
        const int64_t u = int64_t(std::trunc(-halfW * c - y * n) + halfW);
        const int64_t v = int64_t(std::trunc(-halfW * n + y * c) + halfH);
        return (v * W + u) * 3;
    };
    constexpr int32_t kRowsAhead = 4;
    for (int32_t r = 0; r < H; ++r) {
        const double y = r + 1 - halfH;
        const double ustart = std::trunc(-halfW * c - y * n) + halfW;
        const double vstart = std::trunc(-halfW * n + y * c) + halfH;
        const bool upper = r >= halfH;
        const int32_t v0 = upper ? halfH : 0, v1 = upper ? H : halfH;
        auto bounds = [&](int32_t k, int32_t u, int32_t v) {
            const bool left = k < halfW;
            const int32_t u0 = left ? 0 : halfW, u1 = left ? halfW : W;
            return u >= u0 && u < u1 && v >= v0 && v < v1;
        };
        auto exact = [&](int32_t k) {
            const int32_t u = ClampedTrunc(ustart, kc[size_t(k)], W);
            const int32_t v = ClampedTrunc(vstart, kn[size_t(k)], H);
            offset[size_t(k)] = bounds(k, u, v) ? (v * W + u) * 3 : -1;
        };
        const size_t rowStart = size_t(r) * size_t(W) * 3;
        uint8_t* row = Pixels + rowStart;
        const uint8_t* inRow = in + rowStart;
        if (!exactIntegers) {
            for (int32_t k = 0; k < W; ++k) exact(k);
            MoveRuns(row, 0, W, offset.data(), out, inRow, FinalPixel(outgoing));
            continue;
        }
        const int32_t iu = int32_t(ustart), iv = int32_t(vstart);
        const int32_t base = int32_t((uint32_t(iv) * uint32_t(W) + uint32_t(iu)) * 3u);
        const RowStart start{iu, iv, base, rowBytes, v0, v1};
        const ptrdiff_t ahead = ptrdiff_t(startOffset(r + kRowsAhead) - startOffset(r));
        // The source column follows the sign of c as k grows, the source
        // row that of n, so the columns of a half whose source lies in their
        // quadrant are one span; the others copy the new screen's row.
        auto half = [&](int32_t k0, int32_t k1, int32_t u0, int32_t u1, ColumnSpan* spans) {
            const ColumnSpan su = spans[0] =
                SpanWithin(spans[0], k0, k1, u0, u1, c >= 0, [&](int32_t k) { return Coordinate(iu, fu, k); });
            const ColumnSpan sv = spans[1] =
                SpanWithin(spans[1], k0, k1, v0, v1, n >= 0, [&](int32_t k) { return Coordinate(iv, fv, k); });
            const int32_t a = std::max(su.first, sv.first), b = std::max(a, std::min(su.end, sv.end));
            std::memcpy(row + size_t(k0) * 3, inRow + size_t(k0) * 3, size_t(a - k0) * 3);
            // Past the columns whose source column or row starts at -1 (moved
            // to 0), each source lies at the row's start plus the column's
            // offset; with a negative c or n, the whole span goes through
            // the offsets.
            int32_t plain = b;
            if (c >= 0 && n >= 0) {
                plain = a;
                while (plain < b && (iu + fu.floor[size_t(plain)] < 0 || iv + fv.floor[size_t(plain)] < 0)) ++plain;
            }
            RotatedSources(offset.data(), a, plain, u0, u1, start, fu, fv, column.data());
            GatherSpan(row, a, plain, offset.data(), 0, out, FinalPixel(outgoing), ahead);
            GatherSpan(row, plain, b, column.data(), base, out, FinalPixel(outgoing), ahead);
            std::memcpy(row + size_t(b) * 3, inRow + size_t(b) * 3, size_t(k1 - b) * 3);
        };
        half(0, halfW, 0, halfW, left);
        half(halfW, W, halfW, W, right);
        // Columns whose product lies near a whole number, again in the
        // double form.
        auto patch = [&](int32_t k) {
            exact(k);
            const int32_t o = offset[size_t(k)];
            std::memcpy(row + size_t(k) * 3, o >= 0 ? out + o : inRow + size_t(k) * 3, 3);
        };
        for (int32_t k : fu.nearColumns) patch(k);
        for (int32_t k : fv.nearColumns) patch(k);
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

// offsets[k] for buffer row r and k in [k0, k1) where every product
// r x V(k) fits 32 bits. Built for AVX2 too, chosen at load time.
VELAMOR_CLONES("avx2", "default") static void SweepOffsets(int32_t* __restrict offsets,
                                                                           const SweepColumns& t, int32_t k0,
                                                                           int32_t k1, int32_t W, int32_t H,
                                                                           int32_t r) {
    const double* __restrict scale = t.scale.data();
    const int32_t* __restrict rowOffset = t.offset.data();
    const int32_t* __restrict column = t.u.data();
    for (int32_t k = k0; k < k1; ++k) {
        const int32_t v = int32_t(r * scale[k]) + rowOffset[k];
        const int32_t u = column[k];
        const int32_t take = -((u >= 0) & (uint32_t(v) < uint32_t(H)));
        offsets[k] = (int32_t((uint32_t(v) * uint32_t(W) + uint32_t(u)) * 3u) & take) | ~take;
    }
}

// Copies each buffer row from the sweep's source: column k takes source
// row trunc(r x V(k)) + o(k) at column u(k); an uncovered pixel is dimmed
// toward the background colour or copied from the background picture, in
// place. Columns from firstColumn on are redrawn; [first, end) are the
// columns with a source column (u grows with k); outside it whole runs are
// filled.
static void DrawSweepRows(CDraw& d, const SweepColumns& t, const CPicture& source, int32_t firstColumn, int32_t first,
                          int32_t end, bool narrow) {
    const int32_t W = d.ScreenWidth, H = d.ScreenHeight;
    const uint8_t* src = source.ColourPlane.data();
    const std::vector<uint8_t> colourRow = ColourRow(d.BackgroundColour, W);
    std::vector<int32_t> offset(static_cast<size_t>(W));
    for (int32_t r = 0; r < H; ++r) {
        uint8_t* row = d.Pixels + size_t(r) * size_t(W) * 3;
        int32_t bgWidth = 0;
        const uint8_t* bgRow = BackgroundRow(d, r, bgWidth);
        auto fill = [&](int32_t k0, int32_t k1) {
            FillBehind(row, row, k0, k1, bgRow, bgWidth, colourRow.data(), true);
        };
        fill(firstColumn, first);
        fill(end, W);
        if (narrow) SweepOffsets(offset.data(), t, first, end, W, H, r);
        else
            for (int32_t k = first; k < end; ++k) {
                const int64_t v = int64_t(r * t.scale[size_t(k)]) + t.offset[size_t(k)];
                const int32_t u = t.u[size_t(k)];
                offset[size_t(k)] = u >= 0 && v >= 0 && v < H ? (int32_t(v) * W + u) * 3 : -1;
            }
        MoveOrFill(row, first, end, offset.data(), src, FinalPixel(source), fill);
    }
}

// Rows [a, b) of a strip of eight columns all of whose pixels move: pixel
// k of row r (at to + r x stride) := column[k][trunc(r x scale[k]) +
// rowOffset[k]]; four bytes a pixel in ascending order, the last three.
VELAMOR_CLONES("avx2", "default") static void SweepStrip(uint8_t* to, size_t stride, const uint32_t* const* column,
                                                        const double* scale, const int32_t* rowOffset, int32_t a,
                                                        int32_t b) {
    typedef double Doubles __attribute__((vector_size(32)));
    typedef int32_t Ints __attribute__((vector_size(16)));
    Doubles s[2];
    Ints o[2];
    std::memcpy(s, scale, sizeof s);
    std::memcpy(o, rowOffset, sizeof o);
    for (int32_t r = a; r < b; ++r) {
        const double y = r;
        const Doubles yy = {y, y, y, y};
        int32_t v[8];
        for (int32_t h = 0; h < 2; ++h) {
            const Ints sum = __builtin_convertvector(yy * s[h], Ints) + o[h];
            std::memcpy(v + h * 4, &sum, sizeof sum);
        }
        uint8_t* row = to + size_t(r) * stride;
        for (int32_t k = 0; k < 7; ++k) std::memcpy(row + k * 3, column[k] + v[k], 4);
        std::memcpy(row + 21, column[7] + v[7], 3);
    }
}

// The sweep's source turned column-major, built at the first step of a run
// that reads this snapshot and kept while the steps follow one another.
static const uint32_t* ColumnMajorSource(CDraw& d, const CPicture& source) {
    CDraw::ColumnMajorSnapshot& c = d.SweepSource;
    const size_t pixels = size_t(d.ScreenWidth) * size_t(d.ScreenHeight);
    if (c.Of != &source || c.Step + 1 != d.TransitionStep || c.Pixels.size() != pixels) {
        c.Pixels.resize(pixels);
        geometryrows::TransposePixels(c.Pixels.data(), source.ColourPlane.data(), d.ScreenWidth, d.ScreenHeight);
        c.Of = &source;
    }
    c.Step = d.TransitionStep;
    return c.Pixels.data();
}

// The same frame as DrawSweepRows, for products that fit 32 bits. Source
// row v grows with the buffer row, so each column reads the picture for
// one run of rows [lo, hi); the rows fill the other pixels first, then the
// moved ones are copied in strips of columns from the column-major source,
// each column's reads rising through consecutive words.
static void DrawSweep(CDraw& d, const SweepColumns& t, const CPicture& source, int32_t firstColumn) {
    const int32_t W = d.ScreenWidth, H = d.ScreenHeight;
    if (firstColumn >= W) return;
    // Products that fit 32 bits truncate the same way as 64-bit ones; below
    // 2^30 their sums with the row offsets fit too.
    const double largest = *std::max_element(t.scale.begin(), t.scale.end()) * double(H);
    const double smallest = *std::min_element(t.scale.begin(), t.scale.end());
    const bool narrow = largest < 1073741824.0;
    int32_t first = firstColumn;
    while (first < W && t.u[size_t(first)] < 0) ++first;
    int32_t end = first;
    while (end < W && t.u[size_t(end)] >= 0) ++end;
    if (!narrow || !(smallest > 0.0)) return DrawSweepRows(d, t, source, firstColumn, first, end, narrow);
    const double* scale = t.scale.data();
    const int32_t* rowOffset = t.offset.data();
    auto sourceRow = [&](int32_t r, int32_t k) { return int32_t(r * scale[k]) + rowOffset[k]; };
    std::vector<int32_t> lo(static_cast<size_t>(W)), hi(static_cast<size_t>(W));
    for (int32_t k = first; k < end; ++k) {
        auto firstAt = [&](int32_t from, int32_t atLeast) {
            const double guess = std::clamp((atLeast - rowOffset[k]) / scale[k], 0.0, double(H));
            return WalkTo(int32_t(guess), from, H, [&](int32_t r) { return sourceRow(r, k) >= atLeast; });
        };
        lo[size_t(k)] = firstAt(0, 0);
        hi[size_t(k)] = firstAt(lo[size_t(k)], H);
    }
    // Strips of eight columns: rows [r0, r1) move some of a strip's pixels,
    // rows [a, b) all of them.
    constexpr int32_t kStrip = 8;
    struct Strip {
        int32_t k0, k1, r0, r1, a, b;
    };
    std::vector<Strip> strips;
    for (int32_t k0 = first; k0 < end; k0 += kStrip) {
        Strip p{k0, std::min(end, k0 + kStrip), H, 0, 0, H};
        for (int32_t k = p.k0; k < p.k1; ++k) {
            p.r0 = std::min(p.r0, lo[size_t(k)]);
            p.r1 = std::max(p.r1, hi[size_t(k)]);
            p.a = std::max(p.a, lo[size_t(k)]);
            p.b = std::min(p.b, hi[size_t(k)]);
        }
        strips.push_back(p);
    }
    const std::vector<uint8_t> colourRow = ColourRow(d.BackgroundColour, W);
    for (int32_t r = 0; r < H; ++r) {
        uint8_t* row = d.Pixels + size_t(r) * size_t(W) * 3;
        int32_t bgWidth = 0;
        const uint8_t* bgRow = BackgroundRow(d, r, bgWidth);
        auto fill = [&](int32_t k0, int32_t k1) {
            FillBehind(row, row, k0, k1, bgRow, bgWidth, colourRow.data(), true);
        };
        fill(firstColumn, first);
        fill(end, W);
        // The unmoved pixels, gathered into runs across the strips.
        int32_t run = -1;
        auto moved = [&](int32_t k) {
            if (run >= 0) fill(run, k);
            run = -1;
        };
        auto unmoved = [&](int32_t k) {
            if (run < 0) run = k;
        };
        for (const Strip& p : strips) {
            if (r >= p.a && r < p.b) moved(p.k0);
            else if (r < p.r0 || r >= p.r1) unmoved(p.k0);
            else
                for (int32_t k = p.k0; k < p.k1; ++k) {
                    if (r >= lo[size_t(k)] && r < hi[size_t(k)]) moved(k);
                    else unmoved(k);
                }
        }
        moved(end);
    }
    const uint32_t* columns = ColumnMajorSource(d, source);
    for (const Strip& p : strips) {
        const uint32_t* column[kStrip];
        for (int32_t k = p.k0; k < p.k1; ++k) column[k - p.k0] = columns + size_t(t.u[size_t(k)]) * size_t(H);
        const bool whole = p.k1 - p.k0 == kStrip && p.a < p.b;
        const int32_t a = whole ? p.a : p.r1, b = whole ? p.b : p.r1;
        auto some = [&](int32_t from, int32_t to) {
            for (int32_t r = from; r < to; ++r) {
                uint8_t* row = d.Pixels + size_t(r) * size_t(W) * 3;
                for (int32_t k = p.k0; k < p.k1; ++k) {
                    if (r < lo[size_t(k)] || r >= hi[size_t(k)]) continue;
                    const uint32_t word = column[k - p.k0][sourceRow(r, k)];
                    std::memcpy(row + size_t(k) * 3, &word, 3);
                }
            }
        };
        some(p.r0, a);
        if (whole)
            SweepStrip(d.Pixels + size_t(p.k0) * 3, size_t(W) * 3, column, scale + p.k0, rowOffset + p.k0, a, b);
        some(b, p.r1);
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
    const std::vector<uint8_t>& plane = (s < 16 ? OutgoingSnapshot : IncomingSnapshot)->ColourPlane;
    std::vector<int32_t> column(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k)
        column[size_t(k)] = std::clamp(int32_t(std::trunc((k - W / 2) * z)) + W / 2, 0, W - 1) * 3;
    const geometryrows::ScaledRow scaled = geometryrows::BuildScaledRow(column.data(), W);
    // Rows with the same source row are copies of the row below.
    int32_t previous = -1;
    for (int32_t r = 0; r < H; ++r) {
        const int32_t v = std::clamp(int32_t(std::trunc((r - H / 2) * z)) + H / 2, 0, H - 1);
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        if (v == previous) std::memcpy(row, row - size_t(W) * 3, size_t(W) * 3);
        else
            geometryrows::CopyScaledRow(row, plane.data() + size_t(v) * size_t(W) * 3, plane.data() + plane.size(),
                                        scaled);
        previous = v;
    }
}
