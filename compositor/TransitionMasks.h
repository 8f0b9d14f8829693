#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The 8 x 8 masks of the phase reveals: one byte a row phase, the leftmost
// (most significant) bit for column phase 0; a set bit copies the incoming
// pixel.
namespace transition_masks {

using Mask = std::array<uint8_t, 8>;

// The dissolve's base mask.
extern const Mask kDissolve;
// Pattern wipes 1 to 5 (transitions 4 to 8), index 0 = pattern 1.
extern const std::array<Mask, 5> kPatterns;

// The mask with its rows rotated by offset: row p = base row (p + offset) mod 8.
Mask Rotated(const Mask& base, int offset);
inline bool Bit(const Mask& mask, int rowPhase, int columnPhase) {
    return (mask[size_t(rowPhase)] >> (7 - columnPhase)) & 1;
}

}  // namespace transition_masks
