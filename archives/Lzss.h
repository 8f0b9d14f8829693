#pragma once
#include <cstddef>
#include <cstdint>

// The 4096-byte ring of the LZSS decoder. Bytes 0..4077 are zeroed at every
// decode; bytes 4078..4095 carry over from one decode to the next.
struct LzssRing {
    static constexpr size_t Size = 4096;
    static constexpr size_t Start = 4078;  // write position at every decode
    uint8_t bytes[Size] = {};
};

// The copies the decoder's fast loop makes: 8-byte moves in general
// registers (any x86-64), or 16-byte moves and SSSE3 byte shuffles.
enum class LzssCopies { Portable, Shuffled };

// Whether this processor can run the given copies.
bool LzssCopiesSupported(LzssCopies copies);

// Decodes n packed bytes into out and returns the number of bytes produced.
// Decoding ends where the input runs out (a match missing its second byte is
// dropped) or when capacity bytes have been produced. Nothing at or past
// out[capacity] is touched; up to 24 bytes past the result (within capacity)
// may be set to zero. Uses the fastest copies the processor supports.
size_t DecodeLzss(LzssRing& ring, const uint8_t* in, size_t n, uint8_t* out, size_t capacity);

// The same with the given copies, which must be supported; every kind gives
// the same output.
size_t DecodeLzss(LzssRing& ring, const uint8_t* in, size_t n, uint8_t* out, size_t capacity, LzssCopies copies);
