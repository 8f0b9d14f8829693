#include "archives/Lzss.h"

#include <cstring>

// The output is decoded in place: the ring position a match names is found
// in the output itself, at the distance between it and the write position.
// Only a match reaching back before the start of this decode reads the ring.
// At the end the ring takes the bytes that the carried-over positions would
// hold had every byte been stored in it.

namespace {

constexpr size_t kMask = LzssRing::Size - 1;

// A match that reaches back before this decode's first output byte.
void CopyFromRing(const LzssRing& ring, uint8_t* out, size_t o, size_t distance, size_t pos, size_t len) {
    for (size_t k = 0; k < len; ++k) {
        size_t at = o + k;
        out[at] = at >= distance ? out[at - distance] : ring.bytes[(pos + k) & kMask];
    }
}

// A match whose source lies wholly before its destination: one 18-byte copy.
// The loads come first, so bytes beyond len (later overwritten) may be any.
inline void CopyWide(uint8_t* dst, const uint8_t* src) {
    uint64_t a, b;
    uint16_t c;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + 8, 8);
    std::memcpy(&c, src + 16, 2);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + 8, &b, 8);
    std::memcpy(dst + 16, &c, 2);
}

inline size_t Distance(size_t o, size_t pos) {
    size_t distance = (LzssRing::Start + o - pos) & kMask;
    return distance ? distance : LzssRing::Size;
}

// One match with room for the wide copy.
inline void CopyMatch(const LzssRing& ring, uint8_t* out, size_t o, size_t pos, size_t len) {
    size_t distance = Distance(o, pos);
    if (distance > o) {
        CopyFromRing(ring, out, o, distance, pos, len);
    } else if (distance >= len) {
        CopyWide(out + o, out + o - distance);
    } else if (distance == 1) {
        std::memset(out + o, out[o - 1], len);
    } else {
        for (size_t k = 0; k < len; ++k) out[o + k] = out[o + k - distance];
    }
}

// The room a whole flag byte's items need for the fast loop: 8 matches of
// 18 bytes and the wide copy's overrun.
constexpr size_t kGroupRoom = 8 * 18 + 18;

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
    while (i < n) {
        // Fast loop: the whole flag byte's items fit the input and output.
        if (n - i >= 17 && capacity - o >= kGroupRoom) {
            unsigned flags = in[i++];
            if (flags == 0xFF) {  // eight literals
                std::memcpy(out + o, in + i, 8);
                i += 8;
                o += 8;
                continue;
            }
            for (int item = 0; item < 8; ++item, flags >>= 1) {
                if (flags & 1) {
                    out[o++] = in[i++];
                    continue;
                }
                size_t pos = in[i] | (size_t(in[i + 1] & 0xF0) << 4);
                size_t len = (in[i + 1] & 0x0F) + 3;
                i += 2;
                CopyMatch(ring, out, o, pos, len);
                o += len;
            }
            continue;
        }
        // Near the ends: every item checks the input and the capacity.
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
    // The wide copies may have written up to 18 bytes past the output.
    std::memset(out + o, 0, capacity - o < 18 ? capacity - o : 18);
    KeepCarriedBytes(ring, out, o);
    return o;
}
