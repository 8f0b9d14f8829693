#include <immintrin.h>

#include <array>

#include "compositor/BlendTable.h"
#include "compositor/BlitRows.h"

// The alpha rows 64 pixels (192 bytes, three vectors) a step with AVX-512BW
// and the byte permutes of AVX-512VBMI. As in BlitRowsAvx2.cpp, only the
// functions after the target pragma use them and they stay in this file.
//
// The colour and alpha planes are worked on in their own layout, three
// vectors of channel bytes: a byte permute spreads a per-pixel value (the
// mask class, the grey value) over its pixel's channels, and one of two
// vectors picks a pixel's a0, a1 or a2 for each of its channel bytes. The
// masks become mask registers, so no byte blends are needed. The row's last
// step loads and stores only the row's own bytes; the rest reads as zero (no
// mask set) and is never written.
//
// The blend is one multiply-add of bytes: with t' = t - 128, v' = v - 128
// (signed bytes) and the unsigned weights 256 - w, w (for w = 1..255),
// (256 - w) x t' + w x v' = t x (256 - w) + v x w - 32768 lies in
// -32768..32512, so it never saturates, and its high byte with the top bit
// flipped is the blend. Weight 0 keeps t by the mask.

namespace blitrows {

bool HasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vbmi"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi")
#endif

namespace {

constexpr int32_t kBlock = 64;  // pixels a step

using V = __m512i;
using K = __mmask64;
using Table = std::array<uint8_t, 64>;

// The pixel of byte j of vector k.
constexpr Table SpreadTable(int k) {
    Table t{};
    for (int j = 0; j < 64; ++j) t[size_t(j)] = uint8_t((64 * k + j) / 3);
    return t;
}
// The first of the two vectors from which vector k's bytes take channel c
// of their pixel, and the table of that pick.
constexpr int ChannelBase(int c, int k) { return (3 * ((64 * k) / 3) + c) / 64; }
constexpr Table ChannelTable(int c, int k) {
    Table t{};
    for (int j = 0; j < 64; ++j) t[size_t(j)] = uint8_t(3 * ((64 * k + j) / 3) + c - 64 * ChannelBase(c, k));
    return t;
}
// Channel c of pixel p is byte 3p + c of the three vectors: bytes below 128
// come from the first two, the others (kPlaneHigh) from the third.
constexpr Table PlaneTable(int c) {
    Table t{};
    for (int p = 0; p < 64; ++p) t[size_t(p)] = uint8_t((3 * p + c) % 128);
    return t;
}
constexpr K PlaneHigh(int c) {
    K k = 0;
    for (int p = 0; p < 64; ++p)
        if (3 * p + c >= 128) k |= K(1) << p;
    return k;
}
// The blend's high bytes from the low- and high-half products, back in
// byte order.
constexpr Table HighBytesTable() {
    Table t{};
    for (int j = 0; j < 64; ++j) {
        const int lane = j / 16, q = j % 16;
        t[size_t(j)] = uint8_t((q < 8 ? 0 : 64) + 16 * lane + 2 * (q % 8) + 1);
    }
    return t;
}

constexpr bool ChannelTablesFit() {
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 64; ++j)
                if (3 * ((64 * k + j) / 3) + c - 64 * ChannelBase(c, k) >= 128) return false;
    return true;
}
static_assert(ChannelTablesFit(), "each channel pick stays within its two vectors");

alignas(64) constexpr Table kSpread[3] = {SpreadTable(0), SpreadTable(1), SpreadTable(2)};
alignas(64) constexpr Table kChannel[3][3] = {{ChannelTable(0, 0), ChannelTable(0, 1), ChannelTable(0, 2)},
                                              {ChannelTable(1, 0), ChannelTable(1, 1), ChannelTable(1, 2)},
                                              {ChannelTable(2, 0), ChannelTable(2, 1), ChannelTable(2, 2)}};
alignas(64) constexpr Table kPlane[3] = {PlaneTable(0), PlaneTable(1), PlaneTable(2)};
alignas(64) constexpr Table kHighBytes = HighBytesTable();

inline V Load(const Table& t) { return _mm512_load_si512(t.data()); }
inline V Bytes(int v) { return _mm512_set1_epi8(char(v)); }
inline K IsSet(V v) { return _mm512_test_epi8_mask(v, v); }
// Byte j of the result is byte idx[j] of v. (The zero-masking form with
// every bit set is the same instruction; the plain one trips GCC's
// uninitialised-value warning in its own header.)
inline V Permute(V idx, V v) { return _mm512_maskz_permutexvar_epi8(~K(0), idx, v); }

// What a step reads and writes: up to 64 pixels of a row.
struct Step {
    uint8_t* d;
    const uint8_t* s;
    const uint8_t* opaque;
    const uint8_t* partial;
    const uint8_t* alpha;
    K pixels;    // the step's pixels (the last step's may be fewer)
    K bytes[3];  // their bytes in each of the three vectors
};

Step StepAt(const AlphaRow& r, int32_t i) {
    const int32_t m = r.n - i < kBlock ? r.n - i : kBlock;
    auto first = [](int32_t count) { return count >= 64 ? ~K(0) : count <= 0 ? K(0) : (K(1) << count) - 1; };
    return Step{r.d + i * 3, r.s + i * 3, r.opaque + i, r.partial + i, r.alpha + i * 3, first(m),
                {first(3 * m), first(3 * m - 64), first(3 * m - 128)}};
}

template <bool Tail>
inline V LoadBytes(const uint8_t* p, K k) {
    if constexpr (Tail) return _mm512_maskz_loadu_epi8(k, p);
    return _mm512_loadu_si512(p);
}
template <bool Tail>
inline void StoreBytes(uint8_t* p, K k, V v) {
    if constexpr (Tail) return _mm512_mask_storeu_epi8(p, k, v);
    _mm512_storeu_si512(p, v);
}

// (s x t) >> 8: the even bytes' products from the high halves of
// (s << 8) x t, the odd bytes' from the full products of the odd bytes.
inline V Multiply(V s, V t) {
    const V low = _mm512_set1_epi16(0x00FF), high = _mm512_set1_epi16(-256);
    const V even = _mm512_mulhi_epu16(_mm512_slli_epi16(s, 8), _mm512_and_si512(t, low));
    const V odd = _mm512_mulhi_epu16(_mm512_and_si512(s, high), _mm512_and_si512(t, high));
    return _mm512_mask_blend_epi8(K(0xAAAAAAAAAAAAAAAAull), even, odd);
}
inline V Not(V v) { return _mm512_xor_si512(v, Bytes(-1)); }
inline V Screen(V s, V t) { return Not(Multiply(Not(s), Not(t))); }
// From s + t = 255 on (t >= 255 - s): 254 where s + t = 255 and s is not 0,
// else 255.
inline V Dodge(V s, V t) {
    const V ns = Not(s);
    const K high = _mm512_cmpge_epu8_mask(t, ns);
    const K one = _mm512_mask_cmpeq_epi8_mask(IsSet(s), t, ns);
    // 255 by setting every bit, 254 by adding -1 to that.
    const V saturated = _mm512_or_si512(Screen(s, t), _mm512_movm_epi8(high));
    return _mm512_add_epi8(saturated, _mm512_movm_epi8(one));
}

template <int32_t M>
inline V Apply(V s, V t) {
    if constexpr (M == BlendDodge) return Dodge(s, t);
    if constexpr (M == BlendScreen) return Screen(s, t);
    if constexpr (M == BlendMultiply) return Multiply(s, t);
    return s;
}

// t + ((v - t) x w >> 8) for weights 1..255 (see the top of the file).
inline V Blend(V t, V v, V w) {
    const V bias = Bytes(0x80);
    const V tb = _mm512_xor_si512(t, bias), vb = _mm512_xor_si512(v, bias);
    const V nw = _mm512_sub_epi8(_mm512_setzero_si512(), w);
    const V lo = _mm512_maddubs_epi16(_mm512_unpacklo_epi8(nw, w), _mm512_unpacklo_epi8(tb, vb));
    const V hi = _mm512_maddubs_epi16(_mm512_unpackhi_epi8(nw, w), _mm512_unpackhi_epi8(tb, vb));
    return _mm512_xor_si512(_mm512_permutex2var_epi8(lo, Load(kHighBytes), hi), bias);
}

// Channel c of 64 pixels in pixel order, from their three vectors.
template <int C>
inline V Plane(const V* v) {
    const V idx = Load(kPlane[C]);
    return _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(v[0], idx, v[1]), PlaneHigh(C), idx, v[2]);
}
// (b + g + r) / 3 of 64 pixels: x / 3 is (x x 0xAAAB) >> 17 for every
// 16-bit x.
template <bool High>
inline V GreyHalf(V b, V g, V r) {
    const V z = _mm512_setzero_si512();
    auto widen = [&](V x) { return High ? _mm512_unpackhi_epi8(x, z) : _mm512_unpacklo_epi8(x, z); };
    const V sum = _mm512_add_epi16(_mm512_add_epi16(widen(b), widen(g)), widen(r));
    return _mm512_srli_epi16(_mm512_mulhi_epu16(sum, _mm512_set1_epi16(-21845)), 1);
}
inline V GreyPlane(const V* s) {
    const V b = Plane<0>(s), g = Plane<1>(s), r = Plane<2>(s);
    return _mm512_packus_epi16(GreyHalf<false>(b, g, r), GreyHalf<true>(b, g, r));
}

// Channel c of each byte's pixel in vector k, from the four alpha vectors
// (the fourth zero).
template <int C, int Kv>
inline V Channel(const V* a) {
    constexpr int base = ChannelBase(C, Kv);
    return _mm512_permutex2var_epi8(a[base], Load(kChannel[C][Kv]), a[base + 1]);
}

// The kinds of weight of the alpha rows.
enum Weight { ChannelAlpha, ThirdAlpha, OffsetAlpha };

// The weights of vector k's bytes: the channel's alpha, a2, or on the
// offset path a2 for equal alphas and a2 - offset (0 when not positive) for
// others. Only partial bytes use them.
template <Weight W, int Kv>
inline V WeightsOf(const V* a, V offset) {
    if constexpr (W == ChannelAlpha) return a[Kv];
    const V a2 = Channel<2, Kv>(a);
    if constexpr (W == ThirdAlpha) return a2;
    const V a0 = Channel<0, Kv>(a), a1 = Channel<1, Kv>(a);
    const K equal = _kand_mask64(_mm512_cmpeq_epi8_mask(a0, a1), _mm512_cmpeq_epi8_mask(a1, a2));
    return _mm512_mask_mov_epi8(_mm512_subs_epu8(a2, offset), equal, a2);
}

// What one step shares between its three vectors.
struct StepValues {
    V s[3];
    V alpha[4];
    V grey;
    V classes;  // per pixel: 1 partial, 2 opaque and not partial, 0 neither
};

// Vector k: partial bytes blended toward the value, opaque ones set to it.
// A step of only partial pixels (AllPartial) needs no classes.
template <int32_t M, bool G, Weight W, bool Tail, bool AllPartial, int Kv>
[[gnu::always_inline]] inline void AlphaVector(const Step& p, const StepValues& x, V offset) {
    const V t = LoadBytes<Tail>(p.d + 64 * Kv, p.bytes[Kv]);
    const V spread = Load(kSpread[Kv]);
    K partial = ~K(0), opaque = 0;
    if constexpr (!AllPartial) {
        const V classes = Permute(spread, x.classes);
        partial = _mm512_test_epi8_mask(classes, Bytes(1));
        opaque = _mm512_test_epi8_mask(classes, Bytes(2));
    }
    V v;
    if constexpr (G)
        v = Permute(spread, x.grey);
    else
        v = Apply<M>(x.s[Kv], t);
    const V w = WeightsOf<W, Kv>(x.alpha, offset);
    V r = _mm512_mask_mov_epi8(t, _mm512_mask_test_epi8_mask(partial, w, w), Blend(t, v, w));
    if constexpr (!AllPartial) r = _mm512_mask_mov_epi8(r, opaque, v);
    StoreBytes<Tail>(p.d + 64 * Kv, p.bytes[Kv], r);
}

// A step of only opaque pixels: the values.
template <int32_t M, bool G>
[[gnu::always_inline]] inline void OpaqueStep(const Step& p, const StepValues& x) {
    const V grey = G ? GreyPlane(x.s) : _mm512_setzero_si512();
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        V v;
        if constexpr (G)
            v = Permute(Load(kSpread[k]), grey);
        else if constexpr (M == BlendNormal)
            v = x.s[k];
        else
            v = Apply<M>(x.s[k], _mm512_loadu_si512(p.d + 64 * k));
        _mm512_storeu_si512(p.d + 64 * k, v);
    }
}

template <int32_t M, bool G, Weight W, bool Tail>
[[gnu::always_inline]] inline void AlphaStep(const Step& p, V offset) {
    const K partial = IsSet(LoadBytes<Tail>(p.partial, p.pixels));
    const K opaque = _kandn_mask64(partial, IsSet(LoadBytes<Tail>(p.opaque, p.pixels)));
    if ((partial | opaque) == 0) return;
    StepValues x;
    for (int k = 0; k < 3; ++k) x.s[k] = LoadBytes<Tail>(p.s + 64 * k, p.bytes[k]);
    if (!Tail && partial == 0 && opaque == ~K(0)) return OpaqueStep<M, G>(p, x);
    for (int k = 0; k < 3; ++k) x.alpha[k] = LoadBytes<Tail>(p.alpha + 64 * k, p.bytes[k]);
    x.alpha[3] = _mm512_setzero_si512();
    x.grey = G ? GreyPlane(x.s) : _mm512_setzero_si512();
    if (!Tail && partial == ~K(0)) {
        AlphaVector<M, G, W, Tail, true, 0>(p, x, offset);
        AlphaVector<M, G, W, Tail, true, 1>(p, x, offset);
        AlphaVector<M, G, W, Tail, true, 2>(p, x, offset);
        return;
    }
    x.classes = _mm512_mask_mov_epi8(_mm512_maskz_mov_epi8(partial, Bytes(1)), opaque, Bytes(2));
    AlphaVector<M, G, W, Tail, false, 0>(p, x, offset);
    AlphaVector<M, G, W, Tail, false, 1>(p, x, offset);
    AlphaVector<M, G, W, Tail, false, 2>(p, x, offset);
}

template <int32_t M, bool G, Weight W>
void AlphaRowOf(const AlphaRow& r, int32_t offset = 0) {
    const V o = Bytes(offset);
    int32_t i = 0;
    for (; i + kBlock <= r.n; i += kBlock) AlphaStep<M, G, W, false>(StepAt(r, i), o);
    if (i < r.n) AlphaStep<M, G, W, true>(StepAt(r, i), o);
}

}  // namespace

namespace avx512 {

void AlphaGrey(const AlphaRow& r) { AlphaRowOf<BlendNormal, true, ChannelAlpha>(r); }
void AlphaOffset(const AlphaRow& r, int32_t offset) { AlphaRowOf<BlendNormal, false, OffsetAlpha>(r, offset); }
void AlphaNormal(const AlphaRow& r) { AlphaRowOf<BlendNormal, false, ThirdAlpha>(r); }

void AlphaMode(int32_t mode, const AlphaRow& r) {
    switch (mode) {
        case BlendDodge: return AlphaRowOf<BlendDodge, false, ChannelAlpha>(r);
        case BlendScreen: return AlphaRowOf<BlendScreen, false, ChannelAlpha>(r);
        case BlendMultiply: return AlphaRowOf<BlendMultiply, false, ChannelAlpha>(r);
        default: return avx512::AlphaNormal(r);
    }
}

}  // namespace avx512

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

}  // namespace blitrows
