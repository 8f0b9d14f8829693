#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "compositor/WaveRows.h"

// The trail runs 32 bytes a step with AVX2. Only the functions after the
// target pragma use it, and they run only where the processor has it.

namespace waverows {

bool HasAvx2() {
    __builtin_cpu_init();
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// Trail(b, s) = b + (56 x (s - b) >> 8), the shift rounding down: the byte
// pairs (s, b) against (56, -56) in one multiply-add, whose sum fits 16 bits
// and, shifted, a signed byte; the byte add then wraps to the exact value,
// which lies in 0 .. 255.
inline __m256i Trail32(__m256i b, __m256i s) {
    const __m256i w = _mm256_set1_epi16(int16_t(0xC838));  // 56 with s, -56 with b
    const __m256i lo = _mm256_srai_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(s, b), w), 8);
    const __m256i hi = _mm256_srai_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(s, b), w), 8);
    return _mm256_add_epi8(b, _mm256_packs_epi16(lo, hi));
}
inline __m128i Trail16(__m128i b, __m128i s) {
    const __m128i w = _mm_set1_epi16(int16_t(0xC838));
    const __m128i lo = _mm_srai_epi16(_mm_maddubs_epi16(_mm_unpacklo_epi8(s, b), w), 8);
    const __m128i hi = _mm_srai_epi16(_mm_maddubs_epi16(_mm_unpackhi_epi8(s, b), w), 8);
    return _mm_add_epi8(b, _mm_packs_epi16(lo, hi));
}

// to[j] := Trail(from[j], s[j]) for a block, every byte read before any is
// written.
inline void Block32(uint8_t* to, const uint8_t* from, const uint8_t* s) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), Trail32(b, c));
}
inline void Block16(uint8_t* to, const uint8_t* from, const uint8_t* s) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), Trail16(b, c));
}

// One chunk of a forward run: bytes [0, n), n <= gap, in whole blocks and a
// block ending at the chunk's end, in each of the rows; false when the
// chunk is shorter than a block.
template <size_t V>
inline bool Chunk(uint8_t* to, const uint8_t* from, const uint8_t* s, size_t n, size_t stride, int32_t rows) {
    if (n < V) return false;
    const auto block = V == 32 ? Block32 : Block16;
    size_t j = 0;
    for (; j + V <= n; j += V)
        for (int32_t r = 0; r < rows; ++r) block(to + r * stride + j, from + r * stride + j, s + r * stride + j);
    if (j < n)
        for (int32_t r = 0; r < rows; ++r)
            block(to + r * stride + n - V, from + r * stride + n - V, s + r * stride + n - V);
    return true;
}

}  // namespace

// As TrailBackward and TrailForward in WaveRows.cpp, whose comments give
// why the blocks give the bytes in order.
void TrailBackwardAvx2(uint8_t* to, size_t gap, const uint8_t* s, size_t n, size_t stride, int32_t rows) {
    for (int32_t r = 0; r < rows; ++r, to += stride, s += stride) {
        size_t i = 0;
        for (; i + 32 <= n; i += 32) Block32(to + i, to + i + gap, s + i);
        if (i + 16 <= n) {
            Block16(to + i, to + i + gap, s + i);
            i += 16;
        }
        for (; i < n; ++i) to[i] = Trail(to[i + gap], s[i]);
    }
}

void TrailForwardAvx2(uint8_t* from, size_t gap, const uint8_t* s, size_t n, size_t stride, int32_t rows) {
    uint8_t* to = from + gap;
    size_t i = 0;
    if (gap >= 16) {
        for (; i < n; i += gap) {
            const size_t m = std::min(gap, n - i);
            if (!(gap >= 32 ? Chunk<32>(to + i, from + i, s + i, m, stride, rows)
                            : Chunk<16>(to + i, from + i, s + i, m, stride, rows)))
                break;
        }
    } else {
        for (; i + 16 <= n; i += gap)
            for (int32_t r = 0; r < rows; ++r) Block16(to + r * stride + i, from + r * stride + i, s + r * stride + i);
    }
    for (int32_t r = 0; r < rows; ++r)
        for (size_t j = i; j < n; ++j) to[r * stride + j] = Trail(from[r * stride + j], s[r * stride + j]);
}

// out x (256 - a) + in x a >> 8 as (out << 8) + (in - out) x a in 16 bits:
// its true value fits 16 bits unsigned, so the wrapping arithmetic gives it.
// The stores go to 32-byte boundaries (the first and last blocks, written
// unaligned, overlap them: the picture bytes they read do not change).
void BlendBytesAvx2(uint8_t* to, const uint8_t* out, const uint8_t* in, size_t n, int32_t a) {
    if (n < 32) {
        for (size_t i = 0; i < n; ++i) to[i] = uint8_t(uint16_t(out[i] * (256 - a) + in[i] * a) >> 8);
        return;
    }
    const __m256i z = _mm256_setzero_si256(), w = _mm256_set1_epi16(int16_t(a));
    auto block = [&](size_t i) {
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i olo = _mm256_unpacklo_epi8(o, z), ohi = _mm256_unpackhi_epi8(o, z);
        const __m256i lo = _mm256_add_epi16(_mm256_slli_epi16(olo, 8),
                                            _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(v, z), olo), w));
        const __m256i hi = _mm256_add_epi16(_mm256_slli_epi16(ohi, 8),
                                            _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(v, z), ohi), w));
        return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
    };
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), block(0));
    size_t i = 32 - (reinterpret_cast<uintptr_t>(to) & 31);
    for (; i + 32 <= n; i += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), block(i));
    if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n - 32), block(n - 32));
}

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

}  // namespace waverows
