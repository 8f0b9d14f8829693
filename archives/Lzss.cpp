#include "archives/Lzss.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELAMOR_LZSS_SHUFFLE 1
#endif

// The output is decoded in place: the ring position a match names is found
// in the output itself, at the distance between it and the write position.
// Only a match reaching back before the start of this decode reads the ring.
// At the end the ring takes the bytes that the carried-over positions would
// hold had every byte been stored in it.
//
// While a whole flag byte's items fit the input and the output, a run of
// literals is one 8-byte copy and a match one 24-byte copy; the bytes past an item's end are junk that the next items
// overwrite, and what is left of it at the end is cleared.

namespace {

constexpr size_t kMask = LzssRing::Size - 1;
constexpr size_t kMaxMatch = 18;
constexpr size_t kCopy = 24;  // bytes a fast match writes

// The input a whole flag byte may read (its items and the 8-byte literal
// copy in the last place) and the output it may write.
constexpr size_t kGroupInput = 1 + 7 * 2 + 8;
constexpr size_t kGroupRoom = 8 * kMaxMatch + kCopy;

inline uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

inline size_t Distance(size_t o, size_t pos) {
    return ((LzssRing::Start + o - pos - 1) & kMask) + 1;  // 1..4096
}

// A match that reaches back before this decode's first output byte.
void CopyFromRing(const LzssRing& ring, uint8_t* out, size_t o, size_t distance, size_t pos, size_t len) {
    for (size_t k = 0; k < len; ++k) {
        size_t at = o + k;
        out[at] = at >= distance ? out[at - distance] : ring.bytes[(pos + k) & kMask];
    }
}

// How a match at distance d < 8 repeats its d source bytes, made in
// registers: keep those and double them by shifts (a shift of 0 changes
// nothing) for the first 8 bytes; each further 8 bytes are the 8 before them
// moved on by 8 mod d bytes (right shift or'ed with left shift, in bits).
struct Repeat {
    uint64_t keep;
    unsigned shift1, shift2, shift3, right, left;
};
constexpr Repeat kRepeat[8] = {
    {0, 0, 0, 0, 0, 0},  // unused: a distance is at least 1
    {0xFF, 8, 16, 32, 0, 0},
    {0xFFFF, 16, 32, 0, 0, 0},
    {0xFFFFFF, 24, 48, 0, 16, 8},
    {0xFFFFFFFF, 32, 0, 0, 0, 0},
    {0xFFFFFFFFFF, 40, 0, 0, 24, 16},
    {0xFFFFFFFFFFFF, 48, 0, 0, 16, 32},
    {0xFFFFFFFFFFFFFF, 56, 0, 0, 8, 48},
};

void CopyRepeating(uint8_t* dst, size_t distance) {
    const Repeat& r = kRepeat[distance];
    uint64_t v = Load8(dst - distance) & r.keep;
    v |= v << r.shift1;
    v |= v << r.shift2;
    v |= v << r.shift3;
    Store8(dst, v);
    v = v >> r.right | v << r.left;
    Store8(dst + 8, v);
    Store8(dst + 16, v >> r.right | v << r.left);
}

// Matches as 24-byte copies in general registers.
struct PortableCopies {
    
    static void Match(uint8_t* dst, size_t distance, size_t len) {
        const uint8_t* src = dst - distance;
        if (distance >= len) {
            // The source lies wholly before the match: all loads come first.
            uint64_t a = Load8(src), b = Load8(src + 8), c = Load8(src + 16);
            Store8(dst, a);
            Store8(dst + 8, b);
            Store8(dst + 16, c);
        } else if (distance < 8) {
            CopyRepeating(dst, distance);
        } else {
            // Overlapping by 8 or more: each load follows the store before it.
            Store8(dst, Load8(src));
            Store8(dst + 8, Load8(src + 8));
            Store8(dst + 16, Load8(src + 16));
        }
    }
};

#ifdef VELAMOR_LZSS_SHUFFLE
// Byte k of a match at distance d <= 16 is source byte k mod d, so the
// 16-byte head and the 8-byte tail of the copy are shuffles of the source
// bytes. Row 0 keeps the bytes as they are: a farther match copies its 24
// source bytes straight, which needs no choice of code by distance.
struct ShuffleMasks {
    alignas(16) uint8_t head[17][16];
    alignas(16) uint8_t tail[17][16];
    uint8_t second[17];  // where the second and third 8 source bytes start
    uint8_t third[17];
};

constexpr ShuffleMasks MakeShuffleMasks() {
    ShuffleMasks m{};
    for (unsigned d = 0; d <= 16; ++d) {
        for (unsigned k = 0; k < 16; ++k) {
            m.head[d][k] = uint8_t(d == 0 ? k : k % d);
            m.tail[d][k] = uint8_t(d == 0 ? k : (16 + k) % d);
        }
        m.second[d] = uint8_t(d == 0 || d > 8 ? 8 : 0);
        m.third[d] = uint8_t(d == 0 ? 16 : 0);
    }
    return m;
}
constexpr ShuffleMasks kShuffle = MakeShuffleMasks();

[[gnu::target("ssse3")]] inline __m128i Load16As8s(const uint8_t* low, const uint8_t* high) {
    __m128d v = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(low)));
    return _mm_castpd_si128(_mm_loadh_pd(v, reinterpret_cast<const double*>(high)));
}

[[gnu::target("ssse3")]] inline __m128i Shuffle(__m128i v, const uint8_t* mask) {
    return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}

// Matches as a 16-byte and an 8-byte store, made from 8-byte loads that
// all come before the stores (so a match copying the start of an earlier
// one finds its bytes in that one's stores). A near match loads only the
// source bytes it repeats: the first 8, and the next 8 when it is farther
// than 8 behind. A match at distance 17 and length 18 is the one whose
// source reaches its own first byte; it is mended after.
struct ShuffledCopies {
    [[gnu::target("ssse3")]] static void Match(uint8_t* dst, size_t distance, size_t) {
        const uint8_t* src = dst - distance;
        size_t row = distance <= 16 ? distance : 0;
        asm("" : "+r"(row));  // one path for every distance, not one per kind
        const uint8_t* second = src + kShuffle.second[row];
        const uint8_t* third = src + kShuffle.third[row];
        __m128i head = Shuffle(Load16As8s(src, second), kShuffle.head[row]);
        __m128i tail = Shuffle(Load16As8s(third, second), kShuffle.tail[row]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), head);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), tail);
        if (distance == 17) [[unlikely]]
            dst[17] = dst[0];
    }
};
#endif

// The eight items of the flag byte at in[i], each literal run as one copy.
// Past the first ring's length of output (Past) no match reaches before it.
template <class Copies, bool Past>
inline void DecodeGroup(const LzssRing& ring, const uint8_t* in, size_t& i, uint8_t* out, size_t& o) {
    unsigned flags = in[i++];
    if (flags == 0xFF) {  // eight literals
        std::memcpy(out + o, in + i, 8);
        i += 8;
        o += 8;
        return;
    }
    for (unsigned items = 8;;) {
        unsigned run = unsigned(std::countr_one(flags));
        std::memcpy(out + o, in + i, 8);
        i += run;
        o += run;
        items -= run;
        if (items == 0) return;
        flags >>= run + 1;
        --items;
        size_t pos = in[i] | (size_t(in[i + 1] & 0xF0) << 4);
        size_t len = (in[i + 1] & 0x0F) + 3;
        i += 2;
        size_t distance = Distance(o, pos);
        if (!Past && distance > o)
            CopyFromRing(ring, out, o, distance, pos, len);
        else
            Copies::Match(out + o, distance, len);
        o += len;
        if (items == 0) return;
    }
}

// Where decoding stands: the input and output positions.
struct Cursor {
    size_t i = 0, o = 0;
};

// Whole flag groups while their input and output surely fit. The positions
// are locals so that the compiler keeps them in registers.
template <class Copies>
inline Cursor DecodeGroups(const LzssRing& ring, const uint8_t* in, size_t n, uint8_t* out, size_t capacity) {
    size_t i = 0, o = 0;
    while (o < LzssRing::Size && n - i >= kGroupInput && capacity - o >= kGroupRoom)
        DecodeGroup<Copies, false>(ring, in, i, out, o);
    while (n - i >= kGroupInput && capacity - o >= kGroupRoom) DecodeGroup<Copies, true>(ring, in, i, out, o);
    return {i, o};
}

#ifdef VELAMOR_LZSS_SHUFFLE
// Everything inlined into one function built for SSSE3.
[[gnu::target("ssse3"), gnu::flatten]] Cursor DecodeGroupsShuffled(const LzssRing& ring, const uint8_t* in, size_t n,
                                                                     uint8_t* out, size_t capacity) {
    return DecodeGroups<ShuffledCopies>(ring, in, n, out, capacity);
}
#endif

// Near the ends: every item checks the input and the capacity.
size_t DecodeTail(const LzssRing& ring, const uint8_t* in, size_t n, size_t i, uint8_t* out, size_t capacity,
                  size_t o) {
    while (i < n) {
        unsigned flags = in[i++];
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                if (i == n || o == capacity) return o;
                out[o++] = in[i++];
                continue;
            }
            if (n - i < 2 || o == capacity) return o;
            size_t pos = in[i] | (size_t(in[i + 1] & 0xF0) << 4);
            size_t len = (in[i + 1] & 0x0F) + 3;
            i += 2;
            if (len > capacity - o) len = capacity - o;
            size_t distance = Distance(o, pos);
            if (distance > o) {
                CopyFromRing(ring, out, o, distance, pos, len);
            } else {
                for (size_t k = 0; k < len; ++k) out[o + k] = out[o + k - distance];
            }
            o += len;
        }
    }
    return o;
}

void KeepCarriedBytes(LzssRing& ring, const uint8_t* out, size_t o) {
    for (size_t p = LzssRing::Start; p < LzssRing::Size; ++p) {
        size_t first = p - LzssRing::Start;
        if (first >= o) continue;
        ring.bytes[p] = out[first + LzssRing::Size * ((o - 1 - first) / LzssRing::Size)];
    }
}

bool HasShuffle() {
#ifdef VELAMOR_LZSS_SHUFFLE
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
#else
    return false;
#endif
}

}  // namespace

bool LzssCopiesSupported(LzssCopies copies) { return copies == LzssCopies::Portable || HasShuffle(); }

size_t DecodeLzss(LzssRing& ring, const uint8_t* in, size_t n, uint8_t* out, size_t capacity, LzssCopies copies) {
    std::memset(ring.bytes, 0, LzssRing::Start);
    Cursor at;
#ifdef VELAMOR_LZSS_SHUFFLE
    if (copies == LzssCopies::Shuffled)
        at = DecodeGroupsShuffled(ring, in, n, out, capacity);
    else
#endif
        at = DecodeGroups<PortableCopies>(ring, in, n, out, capacity);
    size_t o = DecodeTail(ring, in, n, at.i, out, capacity, at.o);
    // The fast copies may have written junk up to kCopy bytes past the output.
    // (No output buffer at all when the capacity is 0.)
    if (o < capacity) std::memset(out + o, 0, std::min(capacity - o, kCopy));
    KeepCarriedBytes(ring, out, o);
    return o;
}

size_t DecodeLzss(LzssRing& ring, const uint8_t* in, size_t n, uint8_t* out, size_t capacity) {
    return DecodeLzss(ring, in, n, out, capacity, HasShuffle() ? LzssCopies::Shuffled : LzssCopies::Portable);
}
