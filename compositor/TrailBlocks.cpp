#include "compositor/TrailBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "compositor/WaveRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define VELAMOR_TRAIL_AVX2 1
#endif

namespace trailblocks {

namespace {

using waverows::Trail;

// A row's source pixels: the first or the second picture's, by runs.
void SourceRow(uint8_t* to, const RowProgram& program, const uint8_t* first, const uint8_t* second, int32_t) {
    for (const SourceRun& run : program.sources) {
        const uint8_t* from = run.second ? second : first;
        std::memcpy(to + size_t(run.k0) * 3, from + size_t(run.k0) * 3, size_t(run.k1 - run.k0) * 3);
    }
}

// The other rows' black pixels: before rows [r0, r0 + n) run, theirs that
// rows above them give; after, those they give to rows above.
void BlackenOthers(uint8_t* pixels, int32_t W, const RowProgram& program, int32_t r0, int32_t n, bool before) {
    for (const OtherRowBlack& b : program.others) {
        if ((b.rows > 0) != before) continue;
        for (int32_t r = r0; r < r0 + n; ++r) {
            // Before: r is the row blackened; after: the row that blackens.
            const int64_t target = before ? r : int64_t(r) + b.rows;
            const int64_t source = before ? int64_t(r) - b.rows : r;
            if (target < 0 || source < 0) continue;
            std::memset(pixels + (size_t(target) * size_t(W) + size_t(b.column)) * 3, 0, 3);
        }
    }
}

#if defined(__SSE2__)

constexpr int32_t kLanes = 16;  // rows side by side

// One round of the transpose: vector 2i := the bytes of vectors i and
// i + 8 interleaved from their low halves, 2i + 1 from their high halves.
// It rotates the 8 bits (vector, byte) of every byte's place by one.
[[gnu::always_inline]] inline void Interleave(const __m128i* a, __m128i* b) {
    b[0] = _mm_unpacklo_epi8(a[0], a[8]);
    b[1] = _mm_unpackhi_epi8(a[0], a[8]);
    b[2] = _mm_unpacklo_epi8(a[1], a[9]);
    b[3] = _mm_unpackhi_epi8(a[1], a[9]);
    b[4] = _mm_unpacklo_epi8(a[2], a[10]);
    b[5] = _mm_unpackhi_epi8(a[2], a[10]);
    b[6] = _mm_unpacklo_epi8(a[3], a[11]);
    b[7] = _mm_unpackhi_epi8(a[3], a[11]);
    b[8] = _mm_unpacklo_epi8(a[4], a[12]);
    b[9] = _mm_unpackhi_epi8(a[4], a[12]);
    b[10] = _mm_unpacklo_epi8(a[5], a[13]);
    b[11] = _mm_unpackhi_epi8(a[5], a[13]);
    b[12] = _mm_unpacklo_epi8(a[6], a[14]);
    b[13] = _mm_unpackhi_epi8(a[6], a[14]);
    b[14] = _mm_unpacklo_epi8(a[7], a[15]);
    b[15] = _mm_unpackhi_epi8(a[7], a[15]);
}

// Vector j := byte j of the 16 vectors a, which become those vectors
// transposed: four rounds swap the vector and byte halves of every place.
[[gnu::always_inline]] inline void Transpose16(__m128i* a) {
    __m128i b[16];
    Interleave(a, b);
    Interleave(b, a);
    Interleave(a, b);
    Interleave(b, a);
}

inline __m128i Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i Trail16(__m128i b, __m128i s) {
    const __m128i z = _mm_setzero_si128(), wb = _mm_set1_epi16(200), ws = _mm_set1_epi16(56);
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(b, z), wb), _mm_mullo_epi16(_mm_unpacklo_epi8(s, z), ws)), 8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(b, z), wb), _mm_mullo_epi16(_mm_unpackhi_epi8(s, z), ws)), 8);
    return _mm_packus_epi16(lo, hi);
}

#if defined(VELAMOR_TRAIL_AVX2)
// Two pieces at a time with AVX2: its unpacks work within each 128-bit
// half, so each half transposes its own piece. Only these functions use
// AVX2; they run where the processor has it.
[[gnu::target("avx2"), gnu::always_inline]] inline void Interleave2(const __m256i* a, __m256i* b) {
    // Unrolled, so that the pieces stay in registers where they can.
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        b[2 * i] = _mm256_unpacklo_epi8(a[i], a[i + 8]);
        b[2 * i + 1] = _mm256_unpackhi_epi8(a[i], a[i + 8]);
    }
}
[[gnu::target("avx2"), gnu::always_inline]] inline void Transpose2(__m256i* a) {
    __m256i b[16];
    Interleave2(a, b);
    Interleave2(b, a);
    Interleave2(a, b);
    Interleave2(b, a);
}

#endif

// The moves on 16 lanes: lanes[b] holds byte b of the 16 rows.
void MoveLanes(__m128i* v, const __m128i* s, const RowProgram& program) {
    for (const Move& m : program.moves) {
        const size_t from = size_t(m.from) * 3, to = size_t(m.to) * 3;
        if (m.blacken) {
            v[to] = v[to + 1] = v[to + 2] = _mm_setzero_si128();
            continue;
        }
        const __m128i b0 = v[from], b1 = v[from + 1], b2 = v[from + 2];
        v[to] = Trail16(b0, s[from]);
        v[to + 1] = Trail16(b1, s[from + 1]);
        v[to + 2] = Trail16(b2, s[from + 2]);
    }
}

// Blocks of 16 rows, transposed 16 bytes of each at a time so that byte b
// of every row forms lane vector b, moved, and transposed back. A source
// piece takes each byte from the first or the second picture by a mask.
// The rows' last piece, when it is not whole, and the block holding the
// last row go through rows padded to whole pieces (so nothing past a row
// or the pictures is read or written); there the lanes past the block's
// rows run on leftovers and are not copied back.
void RunRowsSideBySide(uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
                       const uint8_t* second) {
    const size_t rowBytes = size_t(W) * 3, padded = (rowBytes + 15) / 16 * 16, pieces = padded / 16;
    std::vector<uint8_t> masks(padded, 0);
    for (const SourceRun& run : program.sources)
        if (run.second) std::memset(&masks[size_t(run.k0) * 3], 0xFF, size_t(run.k1 - run.k0) * 3);
    struct Lane {
        __m128i v;
    };
    std::vector<Lane> laneStore(padded), sourceStore(padded);
    __m128i* lanes = &laneStore[0].v;
    __m128i* sourceLanes = &sourceStore[0].v;
    std::vector<uint8_t> rows(padded * kLanes, 0), sources(padded * kLanes, 0), firsts(padded * kLanes, 0),
        seconds(padded * kLanes, 0);
    for (int32_t r0 = 0; r0 < H; r0 += kLanes) {
        const int32_t n = std::min(kLanes, H - r0);
        const bool last = r0 + kLanes >= H;
        BlackenOthers(pixels, W, program, r0, n, true);
        // Where lane i's piece p is read: the row itself, or its padded copy.
        auto at = [&](auto* plane, std::vector<uint8_t>& copy, int32_t i, size_t p) -> decltype(plane) {
            if (!last && p + 1 < pieces) return plane + size_t(r0 + i) * rowBytes + p * 16;
            return &copy[size_t(i) * padded + p * 16];
        };
        for (int32_t i = 0; i < n; ++i) {
            const size_t base = size_t(r0 + i) * rowBytes;
            const size_t from = last ? 0 : (pieces - 1) * 16;
            std::memcpy(&rows[size_t(i) * padded + from], pixels + base + from, rowBytes - from);
            std::memcpy(&firsts[size_t(i) * padded + from], first + base + from, rowBytes - from);
            std::memcpy(&seconds[size_t(i) * padded + from], second + base + from, rowBytes - from);
        }
        for (size_t p = 0; p < pieces; ++p) {
            // Sixteen rows of three pictures are more streams than the
            // processor follows by itself: each line is asked for ahead.
            if (!last && p % 4 == 0 && p + 8 < pieces)
                for (int32_t i = 0; i < kLanes; ++i) {
                    const size_t ahead = size_t(r0 + i) * rowBytes + (p + 8) * 16;
                    _mm_prefetch(reinterpret_cast<const char*>(pixels + ahead), _MM_HINT_T0);
                    _mm_prefetch(reinterpret_cast<const char*>(first + ahead), _MM_HINT_T0);
                    if (second != first) _mm_prefetch(reinterpret_cast<const char*>(second + ahead), _MM_HINT_T0);
                }
            __m128i a[16], b[16];
            const __m128i mask = Load16(&masks[p * 16]);
            for (int32_t i = 0; i < kLanes; ++i) {
                a[i] = Load16(at(pixels, rows, i, p));
                const __m128i f = Load16(at(first, firsts, i, p));
                const __m128i g = Load16(at(second, seconds, i, p));
                b[i] = _mm_or_si128(_mm_andnot_si128(mask, f), _mm_and_si128(mask, g));
            }
            Transpose16(a);
            Transpose16(b);
            std::copy(a, a + 16, &lanes[p * 16]);
            std::copy(b, b + 16, &sourceLanes[p * 16]);
        }
        MoveLanes(lanes, sourceLanes, program);
        for (size_t p = 0; p < pieces; ++p) {
            __m128i a[16];
            std::copy(&lanes[p * 16], &lanes[p * 16] + 16, a);
            Transpose16(a);
            for (int32_t i = 0; i < kLanes; ++i) Store16(at(pixels, rows, i, p), a[i]);
        }
        for (int32_t i = 0; i < n; ++i) {
            const size_t base = size_t(r0 + i) * rowBytes;
            const size_t from = last ? 0 : (pieces - 1) * 16;
            std::memcpy(pixels + base + from, &rows[size_t(i) * padded + from], rowBytes - from);
        }
        BlackenOthers(pixels, W, program, r0, n, false);
    }
}

#if defined(VELAMOR_TRAIL_AVX2)

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// With AVX2 a row block's lanes are 16-bit words, 16 rows in one vector a
// byte place, so a move blends in one multiply: Trail(b, s) = b + (56 x (s -
// b) >> 8) = b + the high half of (s - b) x (56 << 8), rounding down alike.
// The sources stay bytes, widened as they are read.
inline __m256i TrailWords(__m256i b, __m128i s, __m256i w) {
    return _mm256_add_epi16(b, _mm256_mulhi_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(s), b), w));
}

// Lines to ask for while the moves run: the next block's rows of each
// picture, a few lines a move.
struct Ahead {
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    size_t bytes = 0, at = 0;
    void Next() {
        if (at >= bytes) return;
        for (const uint8_t* p : planes)
            if (p) _mm_prefetch(reinterpret_cast<const char*>(p + at), _MM_HINT_T0);
        at += 64;
    }
};

void MoveWordLanes(__m256i* v, const __m128i* s, const RowProgram& program, Ahead& ahead) {
    const __m256i w = _mm256_set1_epi16(56 << 8);
    for (const Move& m : program.moves) {
        ahead.Next();
        const size_t from = size_t(m.from) * 3, to = size_t(m.to) * 3;
        if (m.blacken) {
            v[to] = v[to + 1] = v[to + 2] = _mm256_setzero_si256();
            continue;
        }
        const __m256i b0 = v[from], b1 = v[from + 1], b2 = v[from + 2];
        v[to] = TrailWords(b0, s[from], w);
        v[to + 1] = TrailWords(b1, s[from + 1], w);
        v[to + 2] = TrailWords(b2, s[from + 2], w);
    }
}

// As RunRowsSideBySide, two 16-byte pieces at a time (each 128-bit half
// transposes its own): rows are read whole up to their last 32 bytes; the
// rest, and the block holding the last row, through copies padded to 32.
void RunRowsSideBySideAvx2(uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
                           const uint8_t* second) {
    const size_t rowBytes = size_t(W) * 3, padded = (rowBytes + 31) / 32 * 32, pairs = padded / 32;
    const size_t whole = rowBytes / 32;  // pairs inside the row
    std::vector<uint8_t> masks(padded, 0);
    for (const SourceRun& run : program.sources)
        if (run.second) std::memset(&masks[size_t(run.k0) * 3], 0xFF, size_t(run.k1 - run.k0) * 3);
    // The lanes in one buffer, aligned by hand to 32 bytes.
    std::vector<uint8_t> store(padded * (32 + 16) + 32);
    __m256i* lanes = reinterpret_cast<__m256i*>((reinterpret_cast<uintptr_t>(store.data()) + 31) & ~uintptr_t(31));
    __m128i* sourceLanes = reinterpret_cast<__m128i*>(lanes + padded);
    std::vector<uint8_t> rows(padded * kLanes, 0), firsts(padded * kLanes, 0), seconds(padded * kLanes, 0);
    for (int32_t r0 = 0; r0 < H; r0 += kLanes) {
        const int32_t n = std::min(kLanes, H - r0);
        const bool last = r0 + kLanes >= H;
        const size_t from = last ? 0 : whole * 32;  // the bytes of each row taken through the copies
        BlackenOthers(pixels, W, program, r0, n, true);
        for (int32_t i = 0; i < n; ++i) {
            const size_t base = size_t(r0 + i) * rowBytes, copy = size_t(i) * padded;
            std::memcpy(&rows[copy + from], pixels + base + from, rowBytes - from);
            std::memcpy(&firsts[copy + from], first + base + from, rowBytes - from);
            std::memcpy(&seconds[copy + from], second + base + from, rowBytes - from);
        }
        // Where lane i's pairs lie: in the rows themselves, or in their
        // copies (the last block, and the pairs past the rows' last whole
        // one), picked once a pair.
        uint8_t* written[2][kLanes];             // the rows, their copies
        const uint8_t* read[2][3][kLanes];       // the rows and the two sources, their copies
        for (int32_t i = 0; i < kLanes; ++i) {
            const size_t base = size_t(r0 + std::min(i, n - 1)) * rowBytes, copy = size_t(i) * padded;
            written[0][i] = pixels + base;
            written[1][i] = &rows[copy];
            const uint8_t* const planes[2][3] = {{pixels + base, first + base, second + base},
                                                 {&rows[copy], &firsts[copy], &seconds[copy]}};
            for (int c = 0; c < 2; ++c)
                for (int plane = 0; plane < 3; ++plane) read[c][plane][i] = planes[c][plane];
        }
        const bool two = second != first;
        for (size_t q = 0; q < pairs; ++q) {
            // Sixteen rows of three pictures are more streams than the
            // processor follows by itself: each line is asked for ahead.
            if (!last && q % 2 == 0 && q + 8 < whole)
                for (int32_t i = 0; i < kLanes; ++i) {
                    const size_t ahead = (q + 8) * 32;
                    _mm_prefetch(reinterpret_cast<const char*>(read[0][0][i] + ahead), _MM_HINT_T0);
                    _mm_prefetch(reinterpret_cast<const char*>(read[0][1][i] + ahead), _MM_HINT_T0);
                    if (two) _mm_prefetch(reinterpret_cast<const char*>(read[0][2][i] + ahead), _MM_HINT_T0);
                }
            const uint8_t* const(*at)[kLanes] = read[!last && q < whole ? 0 : 1];
            const size_t o = q * 32;
            __m256i a[16], b[16];
            for (int32_t i = 0; i < kLanes; ++i) {
                a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at[0][i] + o));
                b[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at[1][i] + o));
            }
            if (two) {
                const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&masks[o]));
                for (int32_t i = 0; i < kLanes; ++i)
                    b[i] = _mm256_blendv_epi8(b[i], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at[2][i] + o)), m);
            }
            Transpose2(a);
            Transpose2(b);
            for (int j = 0; j < 16; ++j) {
                lanes[q * 32 + size_t(j)] = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(a[j]));
                lanes[q * 32 + 16 + size_t(j)] = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(a[j], 1));
                sourceLanes[q * 32 + size_t(j)] = _mm256_castsi256_si128(b[j]);
                sourceLanes[q * 32 + 16 + size_t(j)] = _mm256_extracti128_si256(b[j], 1);
            }
        }
        Ahead ahead;
        if (r0 + kLanes < H) {
            const size_t next = size_t(r0 + kLanes) * rowBytes;
            ahead.planes[0] = pixels + next;
            ahead.planes[1] = first + next;
            if (two) ahead.planes[2] = second + next;
            ahead.bytes = size_t(std::min(kLanes, H - r0 - kLanes)) * rowBytes;
        }
        MoveWordLanes(lanes, sourceLanes, program, ahead);
        while (ahead.at < ahead.bytes) ahead.Next();
        for (size_t q = 0; q < pairs; ++q) {
            __m256i a[16];
            // Words back to bytes: the pack works within halves, the
            // permute puts the two pieces' halves in order.
            for (int j = 0; j < 16; ++j)
                a[j] = _mm256_permute4x64_epi64(
                    _mm256_packus_epi16(lanes[q * 32 + size_t(j)], lanes[q * 32 + 16 + size_t(j)]), 0xD8);
            Transpose2(a);
            uint8_t* const* at = written[!last && q < whole ? 0 : 1];
            for (int32_t i = 0; i < kLanes; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(at[i] + q * 32), a[i]);
        }
        for (int32_t i = 0; i < n; ++i) {
            const size_t base = size_t(r0 + i) * rowBytes;
            std::memcpy(pixels + base + from, &rows[size_t(i) * padded + from], rowBytes - from);
        }
        BlackenOthers(pixels, W, program, r0, n, false);
    }
}

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

#endif

}  // namespace

void RunRowsOneByOne(uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
                     const uint8_t* second) {
    std::vector<uint8_t> source(size_t(W) * 3);
    for (int32_t r = 0; r < H; ++r) {
        const size_t base = size_t(r) * size_t(W) * 3;
        uint8_t* row = pixels + base;
        SourceRow(source.data(), program, first + base, second + base, W);
        BlackenOthers(pixels, W, program, r, 1, true);
        for (const Move& m : program.moves) {
            if (m.blacken) {
                std::memset(row + size_t(m.to) * 3, 0, 3);
                continue;
            }
            const uint8_t* b = row + size_t(m.from) * 3;
            const uint8_t* s = source.data() + size_t(m.from) * 3;
            uint8_t* to = row + size_t(m.to) * 3;
            for (int c = 0; c < 3; ++c) to[c] = Trail(b[c], s[c]);
        }
        BlackenOthers(pixels, W, program, r, 1, false);
    }
}

namespace {

// The moves batched: moves from consecutive columns by one distance with one
// source (a trail run), or pixels blackened every other column.
struct Segment {
    int32_t from, count, d;
    bool blacken, second;
};

std::vector<Segment> Segments(const RowProgram& program, int32_t W) {
    std::vector<uint8_t> second(size_t(W), 0);
    for (const SourceRun& run : program.sources)
        if (run.second) std::fill(second.begin() + run.k0, second.begin() + run.k1, uint8_t(1));
    std::vector<Segment> segments;
    for (const Move& m : program.moves) {
        if (!segments.empty()) {
            Segment& b = segments.back();
            if (m.blacken && b.blacken && m.to == b.from + 2 * b.count) {
                ++b.count;
                continue;
            }
            if (!m.blacken && !b.blacken && m.from == b.from + b.count && m.to - m.from == b.d &&
                (second[size_t(m.from)] != 0) == b.second) {
                ++b.count;
                continue;
            }
        }
        if (m.blacken) segments.push_back({m.to, 1, 0, true, false});
        else segments.push_back({m.from, 1, m.to - m.from, false, second[size_t(m.from)] != 0});
    }
    return segments;
}

// Whether the segments run faster along the rows than 16 rows side by side:
// a rough cost a row in cycles, a set-up a segment and per byte by the
// distance, as the loops of WaveRows go (a push to the left streams, one to
// the right waits on what it wrote, the shorter the longer), against the
// ~3000 a row side by side takes with its transposes (both measured on the
// ripples' programs).
bool FasterAlongRows(const std::vector<Segment>& segments) {
    double cycles = 0;
    for (const Segment& g : segments) {
        const int32_t gap = 3 * g.d;
        const double perByte = g.blacken ? 0.3
                               : gap <= 0 ? 0.15
                               : gap < int32_t(waverows::kSteppedGap) ? 2.0
                               : gap < 16 ? 1.0
                               : gap < 32 ? 0.5
                                          : 0.3;
        cycles += 40 + perByte * 3 * g.count;
    }
    return cycles < 3000;
}

}  // namespace

void RunRowsAlong(uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
                  const uint8_t* second) {
    const std::vector<Segment> segments = Segments(program, W);
    const size_t rowBytes = size_t(W) * 3;
    // Four rows at a time, their loops interleaved: no row reads another,
    // and the black pixels rows give each other are set before the rows
    // they fall in run, or after the rows they fall in ran, as one by one.
    for (int32_t r0 = 0; r0 < H; r0 += 4) {
        const int32_t n = std::min(4, H - r0);
        const size_t base = size_t(r0) * rowBytes;
        BlackenOthers(pixels, W, program, r0, n, true);
        for (const Segment& g : segments) {
            if (g.blacken) {
                for (int32_t i = 0; i < n; ++i)
                    waverows::BlackenEveryOther(pixels + base + size_t(i) * rowBytes, W, g.from, g.count);
                continue;
            }
            const uint8_t* source = (g.second ? second : first) + base;
            waverows::TrailRunRows(pixels + base, source, rowBytes, n, g.from, g.from + g.count, g.d);
        }
        BlackenOthers(pixels, W, program, r0, n, false);
    }
}

void RowProgram::AddSource(int32_t k, bool second) {
    if (!sources.empty() && sources.back().k1 == k && sources.back().second == second) ++sources.back().k1;
    else sources.push_back({k, k + 1, second});
}

void RunRowsWith(bool avx2, uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
                 const uint8_t* second) {
    if (W <= 0 || H <= 0) return;
#if defined(VELAMOR_TRAIL_AVX2)
    if (avx2) return RunRowsSideBySideAvx2(pixels, W, H, program, first, second);
#endif
    (void)avx2;
#if defined(__SSE2__)
    RunRowsSideBySide(pixels, W, H, program, first, second);
#else
    RunRowsOneByOne(pixels, W, H, program, first, second);
#endif
}

void RunRows(uint8_t* pixels, int32_t W, int32_t H, const RowProgram& program, const uint8_t* first,
             const uint8_t* second) {
    if (W <= 0 || H <= 0) return;
    if (FasterAlongRows(Segments(program, W))) return RunRowsAlong(pixels, W, H, program, first, second);
#if defined(VELAMOR_TRAIL_AVX2)
    static const bool avx2 = waverows::HasAvx2();
#else
    const bool avx2 = false;
#endif
    RunRowsWith(avx2, pixels, W, H, program, first, second);
}

}  // namespace trailblocks
