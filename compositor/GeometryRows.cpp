/*
 * Dims byte runs, copies rows through a table of source offsets and turns pictures column-major.
 * Each public kernel asks the processor once, then runs a vector form or the plain loop; the
 * vector forms hand the plain loops whatever does not fill a whole block. A scaled copy has two
 * stages: BuildScaledRow turns the offsets into shuffles once, and CopyScaledRow then applies that
 * table to a row. The table keeps the raw offsets too, so the plain path works from the same
 * record.
 */
#include "compositor/GeometryRows.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define VELAMOR_GEOMETRY_SIMD 1
#endif

namespace geometryrows {

namespace {

// The weights add up to 256, so the largest sum, 255 x 256 = 65280, still fits 16 bits. For p =
// 100 and c = 50: 20000 + 2800 = 22800, and shifted by 8 that is 89.
inline uint8_t Dim(uint8_t p, uint8_t c) { return uint8_t(uint16_t(p * 200 + c * 56) >> 8); }

void DimPlain(uint8_t* to, const uint8_t* p, const uint8_t* c, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = Dim(p[i], c[i]);
}

void CopyPixels(uint8_t* row, const uint8_t* sourceRow, const int32_t* columns, int32_t k0, int32_t k1) {
    for (int32_t k = k0; k < k1; ++k) std::memcpy(row + size_t(k) * 3, sourceRow + columns[k], 3);
}

// Only three bytes are copied over a zeroed word, so the fourth byte in memory stays 0, as the
// SSSE3 form also leaves it.
uint32_t Word(const uint8_t* pixel) {
    uint32_t w = 0;
    std::memcpy(&w, pixel, 3);
    return w;
}

// The ranges are half-open, which lets the SSSE3 form pass just its leftover edges. With W = 5 and
// H = 2, the pixel at v = 1, u = 3 is read from byte 24 and written to word 3 x 2 + 1 = 7.
void TransposePlain(uint32_t* to, const uint8_t* from, int32_t W, int32_t H, int32_t v0, int32_t v1, int32_t u0,
                    int32_t u1) {
    for (int32_t v = v0; v < v1; ++v)
        for (int32_t u = u0; u < u1; ++u)
            to[size_t(u) * size_t(H) + size_t(v)] = Word(from + (size_t(v) * size_t(W) + size_t(u)) * 3);
}

#if defined(VELAMOR_GEOMETRY_SIMD)
// Only the functions marked for AVX2 or SSSE3 use them; they run where the
// processor has them.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// (p x 200 + c x 56) >> 8 = (p x 100 + c x 28) >> 7, whose sum stays below
// 2^15: one multiply-add of the interleaved bytes gives it exactly.
[[gnu::target("avx2")]] void DimAvx2(uint8_t* to, const uint8_t* p, const uint8_t* c, size_t n) {
    // The low byte 100 meets p and the high byte 28 meets c, the order the unpacks below produce.
    // The multiply-add takes the weights as signed bytes, so 200 would turn negative; the halved
    // weights fit.
    const __m256i weights = _mm256_set1_epi16(int16_t(100 | (28 << 8)));
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + i));
        // Unpack and pack both work within each 128-bit half, so the split into lo and hi is
        // undone by the pack and no lane permute is needed. No result exceeds 255, so the pack
        // never clips.
        const __m256i lo = _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), weights), 7);
        const __m256i hi = _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), weights), 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_packus_epi16(lo, hi));
    }
    // The last n % 32 bytes. In the loop both loads come before the store, which keeps `to` equal
    // to p valid.
    DimPlain(to + i, p + i, c + i, n - i);
}

// A block's 16-byte store overlaps the next block's first four bytes, which
// that block writes after; the last blocks, whose store would pass the row's
// end, go pixel by pixel.
[[gnu::target("ssse3")]] void CopyScaledSsse3(uint8_t* row, const uint8_t* sourceRow, const uint8_t* sourceEnd,
                                              const ScaledRow& t) {
    const int32_t blocks = int32_t(t.start.size());
    const size_t rowBytes = size_t(t.pixels) * 3;
    const ptrdiff_t readable = sourceEnd - sourceRow;
    const int32_t* starts = t.start.data();
    const std::array<uint8_t, 16>* shuffles = t.shuffle.data();
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t s = starts[b];
        const size_t at = size_t(b) * 12;
        // Three conditions: the block has a shuffle, its store ends inside the row, and its load
        // ends inside the source. For 10 pixels (30 bytes), blocks at 0 and 12 can store 16 bytes,
        // but the one at 24 would reach 40 and goes to CopyPixels for pixels 8 and 9.
        if (s >= 0 && at + 16 <= rowBytes && s + 16 <= readable) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceRow + s));
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffles[b].data()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + at), _mm_shuffle_epi8(v, m));
        } else {
            CopyPixels(row, sourceRow, t.columns.data(), b * 4, std::min(t.pixels, b * 4 + 4));
        }
    }
}

// Blocks of 4 x 4 pixels: four rows' 12 bytes widened to words by a
// shuffle, then turned by unpacks. Each row's 16-byte load reads 4 bytes
// past the block; the blocks where that would pass the picture, and the
// edges, go pixel by pixel.
[[gnu::target("ssse3")]] void TransposeSsse3(uint32_t* to, const uint8_t* from, int32_t W, int32_t H) {
    // An index of -1 has its high bit set, which makes the shuffle write 0: the empty fourth byte
    // of each word.
    const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const size_t bytes = size_t(W) * size_t(H) * 3, stride = size_t(W) * 3;
    const int32_t W4 = W & ~3, H4 = H & ~3;
    for (int32_t v = 0; v < H4; v += 4) {
        const uint8_t* row = from + size_t(v) * stride;
        int32_t u = 0;
        // The test uses the block's lowest row, v + 3, whose load reaches furthest. For W = 8, H =
        // 4 (96 bytes), u = 0 ends at 88 and passes; u = 4 would end at 100 and is left to
        // TransposePlain.
        for (; u < W4 && size_t(v + 3) * stride + size_t(u) * 3 + 16 <= bytes; u += 4) {
            const uint8_t* p = row + size_t(u) * 3;
            __m128i x[4];
            for (size_t i = 0; i < 4; ++i)
                x[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * stride)), widen);
            // With rows a, b, c, d: ab0 is a0 b0 a1 b1 and cd0 is c0 d0 c1 d1, so their low halves
            // join to a0 b0 c0 d0, source column u. y[i] is column u + i, stored H words after the
            // one before.
            const __m128i ab0 = _mm_unpacklo_epi32(x[0], x[1]), cd0 = _mm_unpacklo_epi32(x[2], x[3]);
            const __m128i ab2 = _mm_unpackhi_epi32(x[0], x[1]), cd2 = _mm_unpackhi_epi32(x[2], x[3]);
            const __m128i y[4] = {_mm_unpacklo_epi64(ab0, cd0), _mm_unpackhi_epi64(ab0, cd0),
                                  _mm_unpacklo_epi64(ab2, cd2), _mm_unpackhi_epi64(ab2, cd2)};
            uint32_t* column = to + size_t(u) * size_t(H) + size_t(v);
            for (size_t i = 0; i < 4; ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(column + i * size_t(H)), y[i]);
        }
        // u stands where the vector loop stopped, so this covers the columns past W4 and blocks
        // refused by the bound alike.
        TransposePlain(to, from, W, H, v, v + 4, u, W);
    }
    TransposePlain(to, from, W, H, H4, H, 0, W);
}
#endif

}  // namespace

void TransposePixels(uint32_t* to, const uint8_t* from, int32_t W, int32_t H) {
#if defined(VELAMOR_GEOMETRY_SIMD)
    if (HasSsse3()) return TransposeSsse3(to, from, W, H);
#endif
    TransposePlain(to, from, W, H, 0, H, 0, W);
}

void DimBytes(uint8_t* to, const uint8_t* p, const uint8_t* c, size_t n) {
#if defined(VELAMOR_GEOMETRY_SIMD)
    if (HasAvx2()) return DimAvx2(to, p, c, n);
#endif
    DimPlain(to, p, c, n);
}

ScaledRow BuildScaledRow(const int32_t* columns, int32_t pixels) {
    ScaledRow t;
    t.pixels = pixels;
    t.columns.assign(columns, columns + pixels);
    const int32_t blocks = (pixels + 3) / 4;
    // -1 marks a block without a shuffle, and stays for those skipped below.
    t.start.assign(size_t(blocks), -1);
    t.shuffle.resize(size_t(blocks));
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t first = b * 4, last = std::min(pixels, first + 4);
        const int32_t s = columns[first];
        bool fits = s >= 0;
        // The first pixel must have the block's lowest offset, and each pixel's three bytes must
        // end within 16 bytes of it. Offsets 0, 3, 3, 6 fit; 0, 6, 12, 18 do not, as 18 + 3 = 21.
        for (int32_t k = first; k < last && fits; ++k) fits = columns[k] >= s && columns[k] - s + 3 <= 16;
        if (!fits) continue;
        auto& m = t.shuffle[size_t(b)];
        // Places no pixel fills get 0x80, which the shuffle turns into zero bytes. For offsets 0,
        // 3, 3, 6 the indices become 0 1 2, 3 4 5, 3 4 5, 6 7 8, then four of these.
        m.fill(0x80);
        for (int32_t k = first; k < last; ++k)
            for (int32_t j = 0; j < 3; ++j) m[size_t((k - first) * 3 + j)] = uint8_t(columns[k] - s + j);
        t.start[size_t(b)] = s;
    }
    return t;
}

void CopyScaledRow(uint8_t* row, const uint8_t* sourceRow, const uint8_t* sourceEnd, const ScaledRow& t) {
#if defined(VELAMOR_GEOMETRY_SIMD)
    if (HasSsse3()) return CopyScaledSsse3(row, sourceRow, sourceEnd, t);
#endif
    CopyPixels(row, sourceRow, t.columns.data(), 0, t.pixels);
}

}  // namespace geometryrows
