#include "compositor/WaveRows.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "common/CpuDispatch.h"

namespace waverows {

namespace {

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Words16 __attribute__((vector_size(32)));
typedef uint8_t Bytes32 __attribute__((vector_size(32)));
typedef uint16_t Words32 __attribute__((vector_size(64)));

template <size_t V> struct Vectors;
template <> struct Vectors<16> {
    using Bytes = Bytes16;
    using Words = Words16;
};
template <> struct Vectors<32> {
    using Bytes = Bytes32;
    using Words = Words32;
};

// to[j] := Trail(from[j], s[j]) for V bytes, every byte read before any
// is written. Vector types rather than byte arrays keep the block in
// registers.
template <size_t V>
[[gnu::always_inline]] inline void TrailBlock(uint8_t* to, const uint8_t* from, const uint8_t* s) {
    using Bytes = typename Vectors<V>::Bytes;
    using Words = typename Vectors<V>::Words;
    Bytes b, c;
    std::memcpy(&b, from, V);
    std::memcpy(&c, s, V);
    const Words mixed = (__builtin_convertvector(b, Words) * 200 + __builtin_convertvector(c, Words) * 56) >> 8;
    b = __builtin_convertvector(mixed, Bytes);
    std::memcpy(to, &b, V);
}

// The bytes to[i] := Trail(to[i + gap], s[i]) in ascending order: the byte
// read lies at or ahead of the one written, so nothing read has been
// written yet and a block's bytes are all read before it stores.
void TrailBackward(uint8_t* to, size_t gap, const uint8_t* s, size_t n, size_t stride, int32_t rows) {
    for (int32_t r = 0; r < rows; ++r, to += stride, s += stride) {
        size_t i = 0;
        for (; i + 32 <= n; i += 32) TrailBlock<32>(to + i, to + i + gap, s + i);
        for (; i < n; ++i) to[i] = Trail(to[i + gap], s[i]);
    }
}

// One chunk of the forward run below: the bytes [c, c + n) with n <= gap,
// which read only bytes of the chunk before. Whole blocks, then a block
// ending at the chunk's end (its bytes written twice, to the same value).
template <size_t V>
[[gnu::always_inline]] inline size_t TrailChunk(uint8_t* to, const uint8_t* from, const uint8_t* s, size_t n) {
    if (n < V) return 0;
    size_t j = 0;
    for (; j + V <= n; j += V) TrailBlock<V>(to + j, from + j, s + j);
    if (j < n) TrailBlock<V>(to + n - V, from + n - V, s + n - V);
    return n;
}

// The bytes from[i + gap] := Trail(from[i], s[i]) in ascending order, gap >
// 0: byte i may be one written gap bytes earlier. Chunks of gap bytes read
// only bytes the chunk before wrote, at the same places within the chunk:
// every block loads what one earlier block stored. A gap below 16 (from
// kSteppedGap) steps 16-byte blocks by gap bytes: only the first gap bytes a
// block writes are final, the rest the next block writes again; none of them
// is read before (each is the target of a move still to come, whose old
// value no move reads). The AVX2 form interleaves the rows, whose chains of
// blocks are independent.
void TrailForward(uint8_t* from, size_t gap, const uint8_t* s, size_t n, size_t stride, int32_t rows) {
    for (int32_t r = 0; r < rows; ++r, from += stride, s += stride) {
        uint8_t* to = from + gap;
        size_t i = 0;
        if (gap >= 16) {
            for (; i < n; i += gap) {
                const size_t m = std::min(gap, n - i);
                const size_t done = gap >= 32 ? TrailChunk<32>(to + i, from + i, s + i, m)
                                              : TrailChunk<16>(to + i, from + i, s + i, m);
                if (done < m) break;
            }
        } else {
            for (; i + 16 <= n; i += gap) TrailBlock<16>(to + i, from + i, s + i);
        }
        for (; i < n; ++i) to[i] = Trail(from[i], s[i]);
    }
}

// Trail(b, s) as (25 b + 7 s) >> 5 (both terms of b x 200 + s x 56 are
// multiples of 8): on a chain, two address adds and a shift instead of a
// multiply.
inline uint32_t TrailStep(uint32_t b, uint32_t s) { return (b * 25 + s * 7) >> 5; }

// A forward run over a distance of G bytes below a block: G chains of
// bytes a row, each step blending the chain's last value, kept in a
// register; up to four rows at once.
template <size_t G>
void TrailNear(uint8_t* from, const uint8_t* s, size_t n, size_t stride, int32_t rows) {
    constexpr int32_t kRows = 4;
    uint32_t c[kRows][G] = {};
    rows = std::min(rows, kRows);
    for (int32_t r = 0; r < rows; ++r)
        for (size_t j = 0; j < G; ++j) c[r][j] = from[r * stride + j];
    uint8_t* to = from + G;
    size_t i = 0;
    for (; i + G <= n; i += G)
        for (int32_t r = 0; r < rows; ++r)
            for (size_t j = 0; j < G; ++j)
                to[r * stride + i + j] = uint8_t(c[r][j] = TrailStep(c[r][j], s[r * stride + i + j]));
    for (int32_t r = 0; r < rows; ++r)
        for (size_t j = 0; j < G && i + j < n; ++j)
            to[r * stride + i + j] = uint8_t(TrailStep(c[r][j], s[r * stride + i + j]));
}

}  // namespace

void TrailForwardNear(uint8_t* from, size_t gap, const uint8_t* s, size_t n, size_t stride, int32_t rows) {
    for (; rows > 4; rows -= 4, from += 4 * stride, s += 4 * stride) TrailForwardNear(from, gap, s, n, stride, 4);
    if (gap == 3) return TrailNear<3>(from, s, n, stride, rows);
    if (gap == 6) return TrailNear<6>(from, s, n, stride, rows);
    for (int32_t r = 0; r < rows; ++r) {
        uint8_t* to = from + r * stride + gap;
        for (size_t i = 0; i < n; ++i) to[i] = Trail(from[r * stride + i], s[r * stride + i]);
    }
}

void TrailRunWith(bool avx2, uint8_t* row, const uint8_t* src, size_t stride, int32_t rows, int32_t k0, int32_t k1,
                  int32_t d) {
    if (k0 >= k1 || rows <= 0) return;
    uint8_t* from = row + size_t(k0) * 3;
    const uint8_t* s = src + size_t(k0) * 3;
    const size_t n = size_t(k1 - k0) * 3;
    const size_t gap = size_t(std::abs(d)) * 3;
    if (d <= 0) (avx2 ? TrailBackwardAvx2 : TrailBackward)(from - gap, gap, s, n, stride, rows);
    else if (gap < kSteppedGap) TrailForwardNear(from, gap, s, n, stride, rows);
    else (avx2 ? TrailForwardAvx2 : TrailForward)(from, gap, s, n, stride, rows);
}

void TrailRunRows(uint8_t* row, const uint8_t* src, size_t stride, int32_t rows, int32_t k0, int32_t k1, int32_t d) {
    static const bool avx2 = HasAvx2();
    TrailRunWith(avx2, row, src, stride, rows, k0, k1, d);
}

void BlendBytes(uint8_t* __restrict to, const uint8_t* __restrict out, const uint8_t* __restrict in, size_t n,
                int32_t a) {
    static const bool avx2 = HasAvx2();
    if (avx2) return BlendBytesAvx2(to, out, in, n, a);
    const uint16_t keep = uint16_t(256 - a), take = uint16_t(a);
    for (size_t i = 0; i < n; ++i) to[i] = uint8_t(uint16_t(out[i] * keep + in[i] * take) >> 8);
}

namespace {

// Bytes [0, bytes) from a black pixel on: every other pixel black, the
// others' bytes kept, sixteen pixels a step.
VELAMOR_CLONES("avx2", "default")
void KeepEveryOther(uint8_t* p, size_t bytes) {
    static constexpr auto kKeep = [] {
        std::array<uint8_t, 96> keep{};
        for (size_t j = 0; j < keep.size(); ++j) keep[j] = j % 6 < 3 ? 0 : 255;
        return keep;
    }();
    size_t i = 0;
    for (; i + kKeep.size() <= bytes; i += kKeep.size())
        for (size_t j = 0; j < kKeep.size(); ++j) p[i + j] &= kKeep[j];
    for (; i < bytes; i += 6) std::memset(p + i, 0, 3);
}

}  // namespace

void BlackenEveryOther(uint8_t* pixels, int64_t count, int64_t position, int64_t n) {
    // The j with 0 <= position + 2j < count.
    const int64_t j0 = position >= 0 ? 0 : (1 - position) / 2;
    const int64_t j1 = position >= count ? 0 : std::min(n, (count - position + 1) / 2);
    if (j0 >= j1) return;
    // Up to the end of the last black pixel.
    KeepEveryOther(pixels + size_t(position + 2 * j0) * 3, size_t(j1 - j0) * 6 - 3);
}

}  // namespace waverows
