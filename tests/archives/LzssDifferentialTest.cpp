// The decoder against a byte-by-byte decoder kept here, on streams made to
// hit every copy the fast decoder has: runs of literals, matches near and
// far behind (overlapping their own bytes or not), matches reaching back
// into the ring before the first output byte, ring wraps, truncated input,
// capacity stops, and decodes one after another sharing a ring. Every case
// runs with each kind of copies the processor supports.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "archives/Lzss.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Straight from the format: every byte goes through the ring; stops at the
// end of the input or once capacity bytes are out.
Bytes Reference(uint8_t ring[4096], const Bytes& in, size_t capacity) {
    for (int k = 0; k < 4078; ++k) ring[k] = 0;
    Bytes out;
    size_t i = 0, r = 4078;
    auto put = [&](uint8_t c) {
        out.push_back(c);
        ring[r] = c;
        r = (r + 1) & 4095;
    };
    while (i < in.size() && out.size() < capacity) {
        unsigned flags = in[i++];
        for (int item = 0; item < 8 && out.size() < capacity; ++item, flags >>= 1) {
            if (flags & 1) {
                if (i == in.size()) return out;
                put(in[i++]);
                continue;
            }
            if (in.size() - i < 2) return out;
            unsigned b0 = in[i], b1 = in[i + 1];
            i += 2;
            unsigned p = b0 | ((b1 & 0xF0) << 4);
            for (unsigned k = 0; k < (b1 & 0x0F) + 3u && out.size() < capacity; ++k) put(ring[(p + k) & 4095]);
        }
    }
    return out;
}

// A stream of `items` items with the match distances spread over what the
// decoders tell apart: 1..7, 8, 9..16, 17, 18..4096.
Bytes MakeStream(std::mt19937& rng, size_t items, int literalPercent) {
    Bytes in;
    size_t produced = 0, flagAt = 0;
    for (size_t item = 0; item < items; ++item) {
        if (item % 8 == 0) {
            flagAt = in.size();
            in.push_back(0);
        }
        if (int(rng() % 100) < literalPercent) {
            in[flagAt] |= uint8_t(1u << (item % 8));
            in.push_back(uint8_t(rng() % 4 == 0 ? rng() : rng() % 8));
            produced += 1;
            continue;
        }
        size_t distance;
        switch (rng() % 3) {
            case 0: distance = rng() % 7 + 1; break;
            case 1: distance = rng() % 11 + 8; break;
            default: distance = rng() % 4079 + 18;
        }
        size_t len = rng() % 16 + 3;
        size_t pos = (4078 + produced - distance) & 4095;
        in.push_back(uint8_t(pos));
        in.push_back(uint8_t(((pos >> 4) & 0xF0) | (len - 3)));
        produced += len;
    }
    return in;
}

// Decodes into a zeroed buffer of capacity bytes followed by guard bytes:
// the guard must stay, and the bytes between the result and capacity zero.
Bytes Decode(LzssRing& ring, const Bytes& in, size_t capacity, LzssCopies copies) {
    constexpr size_t kGuard = 64;
    Bytes out(capacity + kGuard, 0);
    for (size_t k = capacity; k < out.size(); ++k) out[k] = 0xA5;
    size_t got = DecodeLzss(ring, in.data(), in.size(), out.data(), capacity, copies);
    EXPECT_LE(got, capacity);
    for (size_t k = got; k < capacity; ++k) EXPECT_EQ(out[k], 0) << "junk at " << k;
    for (size_t k = capacity; k < out.size(); ++k) EXPECT_EQ(out[k], 0xA5) << "written past capacity at " << k;
    out.resize(got);
    return out;
}

// One decode per kind of copies, each kind with its own ring shared across
// calls, as is the reference's.
struct Pair {
    static constexpr LzssCopies kKinds[] = {LzssCopies::Portable, LzssCopies::Shuffled};
    LzssRing rings[2];
    uint8_t reference[4096] = {};

    void Check(const Bytes& in, size_t capacity, const char* what) {
        Bytes expected = Reference(reference, in, capacity);
        for (int kind = 0; kind < 2; ++kind) {
            if (!LzssCopiesSupported(kKinds[kind])) continue;
            ASSERT_EQ(Decode(rings[kind], in, capacity, kKinds[kind]), expected) << what << " copies " << kind;
            for (int k = 4078; k < 4096; ++k)
                ASSERT_EQ(rings[kind].bytes[k], reference[k]) << what << " copies " << kind << " ring " << k;
        }
    }
};

// A literal lead-in of `lead` bytes, then `count` matches of one distance
// and length, each after a literal.
Bytes RepeatedMatches(std::mt19937& rng, size_t lead, size_t distance, size_t len, size_t count) {
    Bytes in;
    size_t produced = 0, item = 0, flagAt = 0;
    auto next = [&](bool literal) {
        if (item++ % 8 == 0) {
            flagAt = in.size();
            in.push_back(0);
        }
        if (literal) in[flagAt] |= uint8_t(1u << ((item - 1) % 8));
    };
    for (size_t k = 0; k < lead; ++k, ++produced) {
        next(true);
        in.push_back(uint8_t(rng()));
    }
    for (size_t k = 0; k < count; ++k) {
        next(true);
        in.push_back(uint8_t(rng()));
        ++produced;
        next(false);
        size_t pos = (4078 + produced - distance) & 4095;
        in.push_back(uint8_t(pos));
        in.push_back(uint8_t(((pos >> 4) & 0xF0) | (len - 3)));
        produced += len;
    }
    return in;
}
}  // namespace

TEST(LzssDifferential, ShortAndLongStreamsSharingARing) {
    // Streams of a few items up to hundreds of kilobytes out, literal-heavy
    // to match-heavy; the ring carries over from each decode to the next.
    std::mt19937 rng(11);
    Pair pair;
    for (int round = 0; round < 200; ++round) {
        size_t items = round % 4 == 0 ? rng() % 60000 : rng() % 400;
        Bytes in = MakeStream(rng, items, int(rng() % 101));
        pair.Check(in, size_t(1) << 21, "stream");
    }
}

TEST(LzssDifferential, RandomBytesAndEveryTruncation) {
    // Random bytes reach into the ring all the time; every cut of a stream
    // ends inside a flag group, a literal or a match at some point.
    std::mt19937 rng(12);
    Pair pair;
    for (int round = 0; round < 40; ++round) {
        Bytes in(rng() % 5000 + 1);
        for (uint8_t& b : in) b = uint8_t(rng());
        pair.Check(in, size_t(1) << 20, "random");
    }
    Bytes stream = MakeStream(rng, 300, 40);
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        Bytes in(stream.begin(), stream.begin() + long(cut));
        pair.Check(in, size_t(1) << 20, "truncated");
    }
}

TEST(LzssDifferential, CapacityStops) {
    // Capacities around every place a decode can stop: inside the first
    // window, at group edges of the fast loop, inside a match.
    std::mt19937 rng(13);
    Pair pair;
    Bytes stream = MakeStream(rng, 20000, 45);
    uint8_t scratch[4096] = {};
    size_t full = Reference(scratch, stream, SIZE_MAX).size();
    for (size_t capacity = 0; capacity < 600; ++capacity) pair.Check(stream, capacity, "small capacity");
    for (int round = 0; round < 300; ++round) pair.Check(stream, rng() % (full + 50), "capacity");
    pair.Check(stream, full, "exact capacity");
}

TEST(LzssDifferential, EveryNearDistanceAndLengthNearTheEnds) {
    // Distances 1..20 with every length, behind the start of the output
    // (into the ring) and past 4096 bytes, with capacities that stop the
    // fast loop at each place near the end of the output.
    std::mt19937 rng(14);
    Pair pair;
    for (size_t distance = 1; distance <= 20; ++distance)
        for (size_t len = 3; len <= 18; ++len)
            for (size_t lead : {size_t(0), size_t(4100)}) {
                Bytes in = RepeatedMatches(rng, lead, distance, len, 24);
                size_t full = lead + 24 * (len + 1);
                pair.Check(in, full, "whole");
                for (size_t cut = 1; cut <= 40; ++cut) pair.Check(in, full - cut, "capacity");
            }
}
