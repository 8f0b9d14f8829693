#include <immintrin.h>

#include <array>
#include <cstring>

#include "compositor/BlendTable.h"
#include "compositor/BlitRows.h"

// The blend rows 32 pixels (96 bytes, three vectors) a step. Only the
// functions after the target pragma use AVX2, and they stay in this file, so
// nothing compiled for AVX2 can be picked by the linker for code that runs
// on other processors. The last pixels of a row go through the same step on
// a padded copy, so every pixel gets the same arithmetic.
//
// Two shuffles carry the per-pixel values: Plane gathers one channel of 32
// pixels into a vector in pixel order, Expand spreads a byte a pixel over
// the pixel's three channel bytes. Blends take the exact 16-bit form
// (t << 8) + (v - t) x w, whose true value (t x (256 - w) + v x w) always fits
// 16 bits unsigned, so the wrapping arithmetic gives the table's result.

namespace blitrows {

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

constexpr int32_t kBlock = 32;  // pixels a step

using Table = std::array<uint8_t, 32>;

// Expand's shuffle for output vector k: byte i is channel byte 32k + i of
// pixel (32k + i) / 3, taken from a lane holding pixels 0-15 (vector 0,
// lane 0 of vector 1) or 16-31 (lane 1 of vector 1, vector 2).
constexpr Table ExpandTable(int k) {
    Table t{};
    for (int i = 0; i < 32; ++i) {
        int base = (k == 2 || (k == 1 && i >= 16)) ? 16 : 0;
        t[size_t(i)] = uint8_t((32 * k + i) / 3 - base);
    }
    return t;
}
// Plane's shuffle of channel c from load q: each lane holds 48 bytes of 16
// pixels as three loads; pixel p's channel c is byte 3p + c of them.
constexpr Table PlaneTable(int c, int q) {
    Table t{};
    for (int i = 0; i < 32; ++i) {
        int b = 3 * (i % 16) + c - 16 * q;
        t[size_t(i)] = (b >= 0 && b < 16) ? uint8_t(b) : 0x80;
    }
    return t;
}

// Spread's shuffle for output vector k. Its 16-byte halves start at channel
// byte b = 32k + 16h, b % 3 = r, and come from loads at b + c - r: then
// byte j of the half, of pixel (b + j) / 3, finds that pixel's channel c at
// byte j - (r + j) % 3 + r of its load, for every c.
constexpr Table SpreadTable(int k) {
    Table t{};
    for (int i = 0; i < 32; ++i) {
        const int r = (32 * k + 16 * (i / 16)) % 3, j = i % 16;
        t[size_t(i)] = uint8_t(j - (r + j) % 3 + r);
    }
    return t;
}

alignas(32) constexpr Table kExpand[3] = {ExpandTable(0), ExpandTable(1), ExpandTable(2)};
alignas(32) constexpr Table kSpread[3] = {SpreadTable(0), SpreadTable(1), SpreadTable(2)};
alignas(32) constexpr Table kPlane[3][3] = {{PlaneTable(0, 0), PlaneTable(0, 1), PlaneTable(0, 2)},
                                            {PlaneTable(1, 0), PlaneTable(1, 1), PlaneTable(1, 2)},
                                            {PlaneTable(2, 0), PlaneTable(2, 1), PlaneTable(2, 2)}};

// What a step reads and writes: 32 pixels from pixel i of a row.
struct Step {
    uint8_t* d;
    const uint8_t* s;
    const uint8_t* opaque;
    const uint8_t* partial;
    const uint8_t* alpha;
};

// The kinds of weight of the alpha rows.
enum Weight { ChannelAlpha, ThirdAlpha, OffsetAlpha };

// The planes a row reads beside its colours.
enum Planes { ColoursOnly, WithOpaque, WithAlpha };

// Runs step over a row of n pixels; the last n % 32 through padded copies
// whose extra pixels have no mask set and are not written back. The
// pointers stay in registers and only those of the row's planes move.
template <Planes P, typename F>
void ForEachStep(const Step& row, int32_t n, F step) {
    Step p = row;
    int32_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        step(p);
        p.d += 3 * kBlock;
        p.s += 3 * kBlock;
        if constexpr (P != ColoursOnly) p.opaque += kBlock;
        if constexpr (P == WithAlpha) {
            p.partial += kBlock;
            p.alpha += 3 * kBlock;
        }
    }
    if (i == n) return;
    const size_t m = size_t(n - i);
    alignas(32) uint8_t d[96] = {}, s[96] = {}, alpha[96] = {}, opaque[32] = {}, partial[32] = {};
    std::memcpy(d, row.d + i * 3, m * 3);
    std::memcpy(s, row.s + i * 3, m * 3);
    if (row.opaque) std::memcpy(opaque, row.opaque + i, m);
    if (row.partial) std::memcpy(partial, row.partial + i, m);
    if (row.alpha) std::memcpy(alpha, row.alpha + i * 3, m * 3);
    step(Step{d, s, opaque, partial, alpha});
    std::memcpy(row.d + i * 3, d, m * 3);
}

using V = __m256i;

inline V Load(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
inline void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
inline V Zero() { return _mm256_setzero_si256(); }
inline V Ones() { return _mm256_set1_epi8(-1); }
inline V Not(V v) { return _mm256_xor_si256(v, Ones()); }
inline V IsSet(V v) { return Not(_mm256_cmpeq_epi8(v, Zero())); }
inline bool None(V mask) { return _mm256_testz_si256(mask, mask); }
inline bool All(V mask) { return uint32_t(_mm256_movemask_epi8(mask)) == 0xFFFFFFFFu; }

// Vector k of the 96 channel bytes of 32 pixels' bytes.
inline V Expand(V pixels, int k) {
    const V lanes = k == 0   ? _mm256_permute2x128_si256(pixels, pixels, 0x00)
                    : k == 1 ? pixels
                             : _mm256_permute2x128_si256(pixels, pixels, 0x11);
    return _mm256_shuffle_epi8(lanes, Load(kExpand[k].data()));
}

// Channel c of 32 pixels at p, in pixel order.
template <int C>
inline V Plane(const uint8_t* p) {
    V r = Zero();
    #pragma GCC unroll 3
    for (int q = 0; q < 3; ++q) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48 + 16 * q));
        V lanes = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
        r = _mm256_or_si256(r, _mm256_shuffle_epi8(lanes, Load(kPlane[C][q].data())));
    }
    return r;
}

// Vector k of the 96 channel bytes of 32 pixels at p, each byte holding
// its pixel's channel C: two loads and one shuffle (see SpreadTable).
template <int C>
inline V Spread(const uint8_t* p, int k) {
    const int b = 32 * k, r0 = b % 3, r1 = (b + 16) % 3;
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + b + C - r0));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + b + 16 + C - r1));
    const V lanes = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    return _mm256_shuffle_epi8(lanes, Load(kSpread[k].data()));
}

// Bytes of the low or high half of each lane widened to 16 bits (y = 0) or
// put into their high bytes (x = 0).
template <bool High>
inline V Unpack(V x, V y) {
    return High ? _mm256_unpackhi_epi8(x, y) : _mm256_unpacklo_epi8(x, y);
}

template <bool High>
inline V GreyHalf(V b, V g, V r) {
    const V z = Zero(), third = _mm256_set1_epi16(-21845);
    V sum = _mm256_add_epi16(_mm256_add_epi16(Unpack<High>(b, z), Unpack<High>(g, z)), Unpack<High>(r, z));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, third), 1);
}

// (b + g + r) / 3 of 32 pixels: x / 3 is (x x 0xAAAB) >> 17 for every
// 16-bit x.
inline V GreyPlane(const uint8_t* s) {
    const V b = Plane<0>(s), g = Plane<1>(s), r = Plane<2>(s);
    return _mm256_packus_epi16(GreyHalf<false>(b, g, r), GreyHalf<true>(b, g, r));
}

// (s x t) >> 8 as the high half of (s << 8) x t.
inline V Multiply(V s, V t) {
    const V z = Zero();
    V lo = _mm256_mulhi_epu16(Unpack<false>(z, s), Unpack<false>(t, z));
    V hi = _mm256_mulhi_epu16(Unpack<true>(z, s), Unpack<true>(t, z));
    return _mm256_packus_epi16(lo, hi);
}
// The screen and dodge values come as v ^ top ^ 0xFF: top = 0xFF gives v,
// top = 0x7F gives v with its top bit flipped (what Blend takes), at no
// extra step.
inline V Screen(V s, V t, V top) { return _mm256_xor_si256(Multiply(Not(s), Not(t)), top); }
// s + t >= 255 exactly when t >= 255 - s; there the result is 254 when
// s + t = 255 and s is not 0, else 255. Within that range t = min(255 - s,
// 254) holds exactly then (s = 0 leaves only t = 255).
inline V Dodge(V s, V t, V top) {
    const V ns = Not(s);
    const V high = _mm256_cmpeq_epi8(_mm256_max_epu8(t, ns), t);
    const V one = _mm256_cmpeq_epi8(t, _mm256_min_epu8(ns, _mm256_set1_epi8(char(254))));
    return _mm256_blendv_epi8(Screen(s, t, top), _mm256_add_epi8(top, one), high);
}

inline V Flip() { return _mm256_set1_epi8(char(0x80)); }

// F(s, t) of mode M, or with its top bit flipped.
template <int32_t M, bool Flipped = false>
inline V Apply(V s, V t) {
    const V top = Flipped ? _mm256_set1_epi8(0x7F) : Ones();
    if constexpr (M == BlendDodge) return Dodge(s, t, top);
    if constexpr (M == BlendScreen) return Screen(s, t, top);
    if constexpr (M == BlendMultiply) return Flipped ? _mm256_xor_si256(Multiply(s, t), Flip()) : Multiply(s, t);
    return Flipped ? _mm256_xor_si256(s, Flip()) : s;
}

// t + ((v - t) x w >> 8) for weights 0..255, given vf = v ^ 0x80, with one
// multiply-add a pair of bytes: with t' = t - 128 and v' = v - 128 as
// signed bytes, (256 - w) t' + w v' = 256 t + w (v - t) - 32768, which lies
// in -32768..32512 for w = 1..255 (no saturation); its high byte with the
// top bit flipped is the blend. 256 - w is a byte only from w = 1 on: w = 0
// keeps t.
inline V Blend(V t, V vf, V w) {
    const V tf = _mm256_xor_si256(t, Flip());
    const V nw = _mm256_sub_epi8(Zero(), w);
    const V lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(nw, w), _mm256_unpacklo_epi8(tf, vf));
    const V hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(nw, w), _mm256_unpackhi_epi8(tf, vf));
    const V r = _mm256_xor_si256(_mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)), Flip());
    return _mm256_blendv_epi8(r, t, _mm256_cmpeq_epi8(w, Zero()));
}

// Vector k of the picture's values: its colours, F(s, t), or the grey
// value (grey being the step's GreyPlane), or all with their top bits
// flipped (the grey given flipped).
template <int32_t M, bool G, bool Flipped = false>
inline V ValueOf(const uint8_t* s, V grey, V t, int k) {
    if constexpr (G) return Expand(grey, k);
    return Apply<M, Flipped>(Load(s + 32 * k), t);
}
// Whether the values are had without reading the back buffer.
template <int32_t M, bool G>
constexpr bool kOwnValues = G || M == BlendNormal;

template <int32_t M, bool G>
inline V GreyOfStep(const uint8_t* s) {
    if constexpr (G) return GreyPlane(s);
    return Zero();
}

template <int32_t M, bool G>
[[gnu::always_inline]] inline void OpaqueStep(const Step& p) {
    const V grey = GreyOfStep<M, G>(p.s);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const V t = kOwnValues<M, G> ? Zero() : Load(p.d + 32 * k);
        Store(p.d + 32 * k, ValueOf<M, G>(p.s, grey, t, k));
    }
}

template <int32_t M, bool G>
[[gnu::always_inline]] inline void MaskedStep(const Step& p) {
    const V set = IsSet(Load(p.opaque));
    if (None(set)) return;
    const V grey = GreyOfStep<M, G>(p.s);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const V t = Load(p.d + 32 * k);
        Store(p.d + 32 * k, _mm256_blendv_epi8(t, ValueOf<M, G>(p.s, grey, t, k), Expand(set, k)));
    }
}

// The two 16-byte windows Spread<0> reads for vector k, moved on by e bytes:
// at each pixel start in them, its channel e.
inline V SpreadWindows(const uint8_t* p, int k, int e) {
    const int b = 32 * k, r0 = b % 3, r1 = (b + 16) % 3;
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + b - r0 + e));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + b + 16 - r1 + e));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Vector k of the offset path's weights: a pixel's a2, or a2 - offset for
// unequal alphas (0, the pixel kept, when not positive), worked out at the
// pixel starts of Spread<0>'s windows and spread by its shuffle. The
// windows end within the step's 96 bytes.
inline V OffsetWeights(const uint8_t* alpha, V offset, int k) {
    const V a0 = SpreadWindows(alpha, k, 0), a1 = SpreadWindows(alpha, k, 1), a2 = SpreadWindows(alpha, k, 2);
    const V equal = _mm256_and_si256(_mm256_cmpeq_epi8(a0, a1), _mm256_cmpeq_epi8(a1, a2));
    const V w = _mm256_blendv_epi8(_mm256_subs_epu8(a2, offset), a2, equal);
    return _mm256_shuffle_epi8(w, Load(kSpread[k].data()));
}

// Vector k of the weights of every pixel: its channel alphas, its a2 for
// the rows whose channels share one, or the offset path's.
template <Weight W>
inline V Weights(const uint8_t* alpha, V offset, int k) {
    if constexpr (W == ChannelAlpha) return Load(alpha + 32 * k);
    if constexpr (W == ThirdAlpha) return Spread<2>(alpha, k);
    return OffsetWeights(alpha, offset, k);
}

// Partial pixels: t blended toward the value by the weight (0 elsewhere, which
// keeps t); opaque, not partial pixels: the value; others kept. A step of
// partial pixels only needs no masks.
template <int32_t M, bool G, Weight W>
[[gnu::always_inline]] inline void AlphaStep(const Step& p, V offset) {
    const V unset = _mm256_cmpeq_epi8(Load(p.partial), Zero());
    if (None(unset)) {
        const V grey = _mm256_xor_si256(GreyOfStep<M, G>(p.s), Flip());
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const V t = Load(p.d + 32 * k);
            Store(p.d + 32 * k, Blend(t, ValueOf<M, G, true>(p.s, grey, t, k), Weights<W>(p.alpha, offset, k)));
        }
        return;
    }
    const V partial = Not(unset);
    const V only = _mm256_andnot_si256(partial, IsSet(Load(p.opaque)));
    const bool blends = !None(partial);
    if (!blends && None(only)) return;
    if (!blends && All(only)) return OpaqueStep<M, G>(p);
    const V grey = GreyOfStep<M, G>(p.s);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const V t = Load(p.d + 32 * k), v = ValueOf<M, G>(p.s, grey, t, k);
        V r = t;
        if (blends) {
            const V w = _mm256_and_si256(Weights<W>(p.alpha, offset, k), Expand(partial, k));
            r = Blend(t, _mm256_xor_si256(v, Flip()), w);
        }
        Store(p.d + 32 * k, _mm256_blendv_epi8(r, v, Expand(only, k)));
    }
}

template <int32_t M, bool G>
void OpaqueRow(uint8_t* d, const uint8_t* s, int32_t n) {
    ForEachStep<ColoursOnly>(Step{d, s, nullptr, nullptr, nullptr}, n, [](const Step& p) __attribute__((always_inline)) { OpaqueStep<M, G>(p); });
}
template <int32_t M, bool G>
void MaskedRow(uint8_t* d, const uint8_t* s, const uint8_t* opaque, int32_t n) {
    ForEachStep<WithOpaque>(Step{d, s, opaque, nullptr, nullptr}, n, [](const Step& p) __attribute__((always_inline)) { MaskedStep<M, G>(p); });
}
template <int32_t M, bool G, Weight W>
void AlphaRowOf(const AlphaRow& r, int32_t offset = 0) {
    const V o = _mm256_set1_epi8(char(uint8_t(offset)));
    ForEachStep<WithAlpha>(Step{r.d, r.s, r.opaque, r.partial, r.alpha}, r.n, [&o](const Step& p) __attribute__((always_inline)) { AlphaStep<M, G, W>(p, o); });
}

}  // namespace

namespace avx2 {

void Grey(uint8_t* d, const uint8_t* s, int32_t n) { OpaqueRow<BlendNormal, true>(d, s, n); }

void Mode(int32_t mode, uint8_t* d, const uint8_t* s, int32_t n) {
    switch (mode) {
        case BlendDodge: return OpaqueRow<BlendDodge, false>(d, s, n);
        case BlendScreen: return OpaqueRow<BlendScreen, false>(d, s, n);
        case BlendMultiply: return OpaqueRow<BlendMultiply, false>(d, s, n);
        default: return Copy(d, s, n);
    }
}

void Masked(int32_t mode, bool grey, uint8_t* d, const uint8_t* s, const uint8_t* opaque, int32_t n) {
    if (grey) return MaskedRow<BlendNormal, true>(d, s, opaque, n);
    switch (mode) {
        case BlendDodge: return MaskedRow<BlendDodge, false>(d, s, opaque, n);
        case BlendScreen: return MaskedRow<BlendScreen, false>(d, s, opaque, n);
        case BlendMultiply: return MaskedRow<BlendMultiply, false>(d, s, opaque, n);
        default: return MaskedRow<BlendNormal, false>(d, s, opaque, n);
    }
}

void AlphaGrey(const AlphaRow& r) { AlphaRowOf<BlendNormal, true, ChannelAlpha>(r); }
void AlphaOffset(const AlphaRow& r, int32_t offset) { AlphaRowOf<BlendNormal, false, OffsetAlpha>(r, offset); }
void AlphaNormal(const AlphaRow& r) { AlphaRowOf<BlendNormal, false, ThirdAlpha>(r); }

void AlphaMode(int32_t mode, const AlphaRow& r) {
    switch (mode) {
        case BlendDodge: return AlphaRowOf<BlendDodge, false, ChannelAlpha>(r);
        case BlendScreen: return AlphaRowOf<BlendScreen, false, ChannelAlpha>(r);
        case BlendMultiply: return AlphaRowOf<BlendMultiply, false, ChannelAlpha>(r);
        default: return avx2::AlphaNormal(r);
    }
}

}  // namespace avx2

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

}  // namespace blitrows
