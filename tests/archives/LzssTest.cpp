/*
 * Checks DecodeLzss against hand-made streams, against a plain reference decoder on random input,
 * and against PackLzss in a round trip. Both decoders take a 4096-byte ring from the caller, and
 * its last 18 bytes outlive a call, so the order of decodes on one ring affects their results.
 * Random streams prove the two decoders agree even on nonsense, while the round trip uses data
 * with real repeats to show that packing shrinks it. The digit fields of the archive header get a
 * small table of their own.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "archives/ArchiveHeader.h"
#include "archives/Lzss.h"
#include "tools/packlib/LzssPacker.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The decoder written straight from the format, byte by byte through the ring.
Bytes ReferenceDecode(uint8_t ring[4096], const Bytes& in) {
    for (int k = 0; k < 4078; ++k) ring[k] = 0;
    Bytes out;
    size_t i = 0, r = 4078;
    unsigned f = 0;
    for (;;) {
        f >>= 1;
        if (!(f & 0x100)) {
            if (i == in.size()) break;
            // The 0xFF00 counts the flags: each shift moves one of its bits through bit 8, which
            // turns 0 after eight shifts and calls for the next flag byte. Flags are used from the
            // lowest bit up.
            f = in[i++] | 0xFF00;
        }
        if (f & 1) {
            if (i == in.size()) break;
            uint8_t c = in[i++];
            out.push_back(c);
            ring[r] = c;
            r = (r + 1) & 4095;
        } else {
            if (i == in.size()) break;
            unsigned b0 = in[i++];
            if (i == in.size()) break;
            unsigned b1 = in[i++];
            unsigned p = b0 | ((b1 & 0xF0) << 4);
            // A match yields 3 to 18 bytes. The pair EE F3 gives p = 0xEE | 0xF00 = 4078 and 3 + 3
            // = 6 bytes. Reading and writing the ring in turn matters, as a match may read bytes
            // it has just written.
            for (unsigned k = 0; k <= (b1 & 0x0F) + 2; ++k) {
                uint8_t c = ring[(p + k) & 4095];
                out.push_back(c);
                ring[r] = c;
                r = (r + 1) & 4095;
            }
        }
    }
    return out;
}

Bytes Decode(LzssRing& ring, const Bytes& in, size_t capacity = 1 << 20) {
    // The spare byte keeps the buffer non-empty even for capacity 0, and the resize then trims it
    // to the count the decoder returned.
    Bytes out(capacity + 1);
    out.resize(DecodeLzss(ring, in.data(), in.size(), out.data(), capacity));
    return out;
}

// Script-like records and picture-like planes with runs and repeats.
Bytes GameLikeBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n) {
        switch (rng() % 4) {
            case 0: b.insert(b.end(), rng() % 40 + 1, uint8_t(rng())); break;
            case 1:
                if (b.size() > 100) {
                    // The distance back is 1 to 5000, so some repeats lie beyond the 4096-byte
                    // ring and others overlap their own output. The size check above keeps the
                    // modulus from being zero.
                    size_t from = b.size() - 1 - rng() % std::min<size_t>(b.size() - 1, 5000);
                    size_t len = rng() % 30 + 3;
                    for (size_t k = 0; k < len; ++k) b.push_back(b[from + k]);
                }
                break;
            default:
                for (int k = rng() % 12; k > 0; --k) b.push_back(uint8_t(rng() % 64 + 'A'));
        }
    }
    b.resize(n);
    return b;
}
}  // namespace

TEST(ArchiveHeader, DigitBytes) {
    struct Case {
        uint8_t digits[8];
        int64_t value;
    } cases[] = {
        {{0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7E, 0x76}, 19},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0},  // no digits at all
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7D, 0x7C}, 23},
        {{0x76, 0x76, 0x76, 0x76, 0x76, 0x76, 0x76, 0x76}, 99999999},
        {{0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x80}, -1},  // a signed digit byte
    };
    for (const Case& c : cases) EXPECT_EQ(HeaderNumber(c.digits), c.value);
    ArchiveHeader h;
    EXPECT_FALSE(ArchiveHeader::Parse(cases[0].digits, 8, h));
}

TEST(Lzss, HandMadeStreams) {
    struct Case {
        const char* what;
        Bytes in;
        Bytes out;
    } cases[] = {
        {"literals", {0xFF, 'a', 'b', 'c'}, {'a', 'b', 'c'}},
        // A match on the write position copies what it has just produced.
        {"overlapping run", {0x01, 'x', 0xEE, 0xF3}, {'x', 'x', 'x', 'x', 'x', 'x', 'x'}},
        {"match into the zeroed ring", {0x00, 0x00, 0x02}, {0, 0, 0, 0, 0}},
        {"match missing its second byte", {0x01, 'a', 0xEE}, {'a'}},
        {"flag announcing more than remains", {0xFF, 'a'}, {'a'}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        LzssRing ring;
        EXPECT_EQ(Decode(ring, c.in), c.out) << c.what;
    }
}

TEST(Lzss, CarriedRingBytesAndCapacity) {
    // Ring bytes 4078.. keep the previous decode's bytes; 0..4077 are zeroed.
    LzssRing ring;
    Decode(ring, {0xFF, 'p', 'q', 'r', 'q'});
    // EE F0 names position 4078, where writing also starts, so the three bytes are copied onto
    // themselves and survive in the ring.
    EXPECT_EQ(Decode(ring, {0x00, 0xEE, 0xF0}), (Bytes{'p', 'q', 'r'}));
    EXPECT_EQ(ring.bytes[4078], 'p');

    // The output never grows past its capacity, and the byte after it stays.
    Bytes out(5, 0xAA);
    // One literal and a match of 15 + 3 = 18 would give 19 bytes, so the capacity of 4 cuts the
    // match midway.
    EXPECT_EQ(DecodeLzss(ring, Bytes{0x01, 'x', 0xEE, 0xFF}.data(), 4, out.data(), 4), 4u);
    EXPECT_EQ(out[4], 0xAA);
    // No room at all (an empty entry's buffer): nothing is written, not even zeros.
    for (LzssCopies copies : {LzssCopies::Portable, LzssCopies::Shuffled}) {
        if (LzssCopiesSupported(copies)) {
            EXPECT_EQ(DecodeLzss(ring, Bytes{0x01, 'x', 0xEE, 0xFF}.data(), 4, nullptr, 0, copies), 0u);
        }
    }
}

TEST(Lzss, MatchesTheByteByByteDecoderOnRandomStreams) {
    std::mt19937 rng(7);
    LzssRing ring;
    uint8_t reference[4096] = {};
    for (int round = 0; round < 300; ++round) {
        Bytes in(rng() % 3000);
        for (uint8_t& b : in) b = uint8_t(rng());
        ASSERT_EQ(Decode(ring, in), ReferenceDecode(reference, in)) << round;
        // A difference in these carried bytes might not show in this round's output, but could
        // spoil a later one.
        for (int k = 4078; k < 4096; ++k) ASSERT_EQ(ring.bytes[k], reference[k]) << round;
    }
}

TEST(LzssPacker, RoundTripsInBothModes) {
    for (size_t n : {size_t(0), size_t(1), size_t(17), size_t(5000), size_t(200000)}) {
        Bytes plain = GameLikeBytes(n, uint32_t(n));
        for (bool literalOnly : {false, true}) {
            // A ring full of another stream's bytes changes nothing.
            LzssRing ring;
            for (uint8_t& b : ring.bytes) b = 0x5A;
            Bytes packed = pack::PackLzss(plain, literalOnly);
            EXPECT_EQ(Decode(ring, packed, plain.size()), plain) << n << literalOnly;
            if (!literalOnly && n >= 5000) {
                EXPECT_LT(packed.size(), plain.size() / 2);
            }
        }
    }
}
