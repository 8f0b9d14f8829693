#include "archives/Lzss.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The output is decoded in place: the ring position a match names is found
// in the output itself, at the distance between it and the write position.
// Only a match reaching back before the start of this decode reads the ring.
// At the end the ring takes the bytes that the carried-over positions would
// hold had every byte been stored in it.
//
// While a whole flag byte's items fit the input and the output, a run of
// literals is one 8-byte copy and a match one 24-byte copy; the bytes past
// an item's end are junk that the next items overwrite, and what is left of
// it at the end is cleared.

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

// One match with room for the 24-byte copy.
inline void CopyMatch(const LzssRing& ring, uint8_t* out, size_t o, size_t pos, size_t len) {
    size_t distance = Distance(o, pos);
    uint8_t* dst = out + o;
    const uint8_t* src = dst - std::min(distance, o);
    if (distance > o) {
        CopyFromRing(ring, out, o, distance, pos, len);
    } else if (distance >= len) {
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

// The eight items of the flag byte at in[i], each literal run as one copy.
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
        CopyMatch(ring, out, o, pos, len);
        o += len;
        if (items == 0) return;
    }
}

void KeepCarriedBytes(LzssRing& ring, const uint8_t* out, size_t o) {
    for (size_t p = LzssRing::Start; p < LzssRing::Size; ++p) {
        size_t first = p - LzssRing::Start;
        if (first >= o) continue;
        ring.bytes[p] = out[first + LzssRing::Size * ((o - 1 - first) / LzssRing::Size)];
    }
}

}  // namespace

size_t DecodeLzss(LzssRing& ring, const uint8_t* in, size_t n, uint8_t* out, size_t capacity) {
    std::memset(ring.bytes, 0, LzssRing::Start);
    size_t i = 0, o = 0;
    while (n - i >= kGroupInput && capacity - o >= kGroupRoom) DecodeGroup(ring, in, i, out, o);
    // Near the ends: every item checks the input and the capacity.
    while (i < n) {
        unsigned flags = in[i++];
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                if (i == n || o == capacity) goto done;
                out[o++] = in[i++];
                continue;
            }
            if (n - i < 2 || o == capacity) goto done;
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
done:
    // The fast copies may have written junk up to kCopy bytes past the output.
    std::memset(out + o, 0, std::min(capacity - o, kCopy));
    KeepCarriedBytes(ring, out, o);
    return o;
}
