#include "compositor/BlitRows.h"

#include <cstring>

#include "compositor/BlendTable.h"

// These loops are the engine's hottest. The scalar rows are the plain form
// (the flat ones over the row's bytes with 16-bit products, which the
// compiler vectorises); the blends use the exact form t x (256 - a) + s x a
// of the table's result. The blitrows functions pick their kernels once.

namespace blitrows {

void Copy(uint8_t* d, const uint8_t* s, int32_t n) { std::memcpy(d, s, size_t(n) * 3); }

namespace scalar {

namespace {

template <int32_t M>
inline uint8_t Apply(uint8_t s, uint8_t t) {
    if constexpr (M == BlendDodge) return Dodge(s, t);
    if constexpr (M == BlendScreen) return Screen(s, t);
    if constexpr (M == BlendMultiply) return Multiply(s, t);
    return s;
}

template <int32_t M>
void ModeRow(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t n) {
    for (int32_t i = 0; i < n * 3; ++i) d[i] = Apply<M>(s[i], d[i]);
}

template <int32_t M>
void MaskedRow(uint8_t* __restrict d, const uint8_t* __restrict s, const uint8_t* opaque, int32_t n) {
    for (int32_t i = 0; i < n; ++i, d += 3, s += 3) {
        if (!opaque[i]) continue;
        d[0] = Apply<M>(s[0], d[0]);
        d[1] = Apply<M>(s[1], d[1]);
        d[2] = Apply<M>(s[2], d[2]);
    }
}

// d := (d x (256 - w) + F(s, d) x w) >> 8 over a row's bytes: one flat
// loop of 16-bit products (w = 256 takes F(s, d), w = 0 keeps d).
template <int32_t M>
void WeightedRow(uint8_t* __restrict d, const uint8_t* __restrict s, const uint16_t* __restrict w, int32_t bytes) {
    for (int32_t j = 0; j < bytes; ++j) {
        uint16_t t = d[j], f = Apply<M>(s[j], d[j]), a = w[j];
        d[j] = uint8_t(uint16_t(t * (256 - a) + f * a) >> 8);
    }
}

// Per-channel weights: the channel's alpha for a partial pixel, 256 for an
// opaque one, 0 for the rest.
void ChannelWeights(const AlphaRow& r) {
    for (int32_t i = 0; i < r.n; ++i)
        for (int k = 0; k < 3; ++k)
            r.weights[i * 3 + k] = r.partial[i] ? r.alpha[i * 3 + k] : r.opaque[i] ? 256 : 0;
}

template <int32_t M>
void AlphaModeRow(const AlphaRow& r) {
    ChannelWeights(r);
    WeightedRow<M>(r.d, r.s, r.weights, r.n * 3);
}

// The length of the run of opaque, not partial pixels from i on, counted up
// to limit.
inline int32_t OpaqueRun(const AlphaRow& r, int32_t i, int32_t limit) {
    int32_t j = i;
    const int32_t end = limit < r.n - i ? i + limit : r.n;
    while (j < end && r.opaque[j] && !r.partial[j]) ++j;
    return j - i;
}
constexpr int32_t kCopyRun = 16;  // opaque runs at least this long are copied as blocks

}  // namespace

void Grey(uint8_t* d, const uint8_t* s, int32_t n) {
    for (int32_t i = 0; i < n; ++i, d += 3, s += 3) d[0] = d[1] = d[2] = GreyOf(s);
}

void Mode(int32_t mode, uint8_t* d, const uint8_t* s, int32_t n) {
    switch (mode) {
        case BlendDodge: return ModeRow<BlendDodge>(d, s, n);
        case BlendScreen: return ModeRow<BlendScreen>(d, s, n);
        case BlendMultiply: return ModeRow<BlendMultiply>(d, s, n);
        default: return Copy(d, s, n);
    }
}

void Masked(int32_t mode, bool grey, uint8_t* d, const uint8_t* s, const uint8_t* opaque, int32_t n) {
    if (grey) {
        for (int32_t i = 0; i < n; ++i)
            if (opaque[i]) d[i * 3] = d[i * 3 + 1] = d[i * 3 + 2] = GreyOf(s + i * 3);
        return;
    }
    switch (mode) {
        case BlendDodge: return MaskedRow<BlendDodge>(d, s, opaque, n);
        case BlendScreen: return MaskedRow<BlendScreen>(d, s, opaque, n);
        case BlendMultiply: return MaskedRow<BlendMultiply>(d, s, opaque, n);
        default: return MaskedRow<BlendNormal>(d, s, opaque, n);
    }
}

void AlphaGrey(const AlphaRow& r) {
    for (int32_t i = 0; i < r.n; ++i) {
        uint8_t* d = r.d + i * 3;
        uint8_t g = GreyOf(r.s + i * 3);
        if (r.partial[i]) {
            const uint8_t* a = r.alpha + i * 3;
            for (int k = 0; k < 3; ++k) d[k] = BlendFast(d[k], g, a[k]);
        } else if (r.opaque[i]) {
            d[0] = d[1] = d[2] = g;
        }
    }
}

void AlphaOffset(const AlphaRow& r, int32_t offset) {
    for (int32_t i = 0; i < r.n; ++i) {
        uint8_t* d = r.d + i * 3;
        const uint8_t* s = r.s + i * 3;
        const uint8_t* a = r.alpha + i * 3;
        if (r.partial[i]) {
            if (a[0] == a[1] && a[1] == a[2]) {
                for (int k = 0; k < 3; ++k) d[k] = BlendFast(d[k], s[k], a[k]);
            } else if (int32_t reduced = int32_t(a[2]) - offset; reduced > 0) {
                for (int k = 0; k < 3; ++k) d[k] = BlendFast(d[k], s[k], uint32_t(reduced));
            }
        } else if (r.opaque[i]) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

// The third alpha serves all three channels. Runs of opaque pixels are
// copied as blocks; the rest goes through the weighted row.
void AlphaNormal(const AlphaRow& r) {
    for (int32_t i = 0; i < r.n;) {
        if (int32_t run = OpaqueRun(r, i, r.n); run >= kCopyRun) {
            std::memcpy(r.d + i * 3, r.s + i * 3, size_t(run) * 3);
            i += run;
            continue;
        }
        int32_t end = i + 1;
        while (end < r.n && OpaqueRun(r, end, kCopyRun) < kCopyRun) ++end;
        for (int32_t j = i; j < end; ++j) {
            uint16_t w = r.partial[j] ? r.alpha[j * 3 + 2] : r.opaque[j] ? 256 : 0;
            r.weights[j * 3] = r.weights[j * 3 + 1] = r.weights[j * 3 + 2] = w;
        }
        WeightedRow<BlendNormal>(r.d + i * 3, r.s + i * 3, r.weights + i * 3, (end - i) * 3);
        i = end;
    }
}

void AlphaMode(int32_t mode, const AlphaRow& r) {
    switch (mode) {
        case BlendDodge: return AlphaModeRow<BlendDodge>(r);
        case BlendScreen: return AlphaModeRow<BlendScreen>(r);
        case BlendMultiply: return AlphaModeRow<BlendMultiply>(r);
        default: return scalar::AlphaNormal(r);
    }
}

}  // namespace scalar

namespace {

// The widest kernels the processor runs, found once.
enum Level { Scalar, Avx2, Avx512 };
Level Widest() {
    static const Level level = HasAvx512() ? Avx512 : HasAvx2() ? Avx2 : Scalar;
    return level;
}
bool Fast() { return Widest() >= Avx2; }
bool Widest512() { return Widest() == Avx512; }

}  // namespace

void Grey(uint8_t* d, const uint8_t* s, int32_t n) { Fast() ? avx2::Grey(d, s, n) : scalar::Grey(d, s, n); }
void Mode(int32_t mode, uint8_t* d, const uint8_t* s, int32_t n) {
    if (mode == BlendNormal) return Copy(d, s, n);
    Fast() ? avx2::Mode(mode, d, s, n) : scalar::Mode(mode, d, s, n);
}
void Masked(int32_t mode, bool grey, uint8_t* d, const uint8_t* s, const uint8_t* opaque, int32_t n) {
    Fast() ? avx2::Masked(mode, grey, d, s, opaque, n) : scalar::Masked(mode, grey, d, s, opaque, n);
}
void AlphaGrey(const AlphaRow& row) {
    if (Widest512()) return avx512::AlphaGrey(row);
    Fast() ? avx2::AlphaGrey(row) : scalar::AlphaGrey(row);
}
void AlphaOffset(const AlphaRow& row, int32_t offset) {
    if (Widest512()) return avx512::AlphaOffset(row, offset);
    Fast() ? avx2::AlphaOffset(row, offset) : scalar::AlphaOffset(row, offset);
}
void AlphaNormal(const AlphaRow& row) {
    if (Widest512()) return avx512::AlphaNormal(row);
    Fast() ? avx2::AlphaNormal(row) : scalar::AlphaNormal(row);
}
void AlphaMode(int32_t mode, const AlphaRow& row) {
    if (Widest512()) return avx512::AlphaMode(mode, row);
    Fast() ? avx2::AlphaMode(mode, row) : scalar::AlphaMode(mode, row);
}

}  // namespace blitrows
