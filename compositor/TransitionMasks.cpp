/*
 * Holds the bit masks behind the dissolve and the pattern wipes, and turns a base mask into its
 * shifted forms by rotating rows.
 */
#include "compositor/TransitionMasks.h"

#include <cstddef>

namespace transition_masks {

// One bit per row, each in a different column, so the eight rotations together set every cell
// exactly once.
const Mask kDissolve = {0b10000000, 0b00000100, 0b00010000, 0b00000010,
                        0b00100000, 0b00001000, 0b01000000, 0b00000001};

const std::array<Mask, 5> kPatterns = {{
    {0b10000000, 0b00000001, 0b01000000, 0b00000010, 0b00100000, 0b00000100, 0b00010000, 0b00001000},
    {0b10000000, 0b01000000, 0b00100000, 0b00010000, 0b00001000, 0b00000100, 0b00000010, 0b00000001},
    {0b11111111, 0b00000010, 0b00000100, 0b00001000, 0b00010000, 0b00100000, 0b01000000, 0b10000000},
    {0b10000001, 0b01000010, 0b00100100, 0b00011000, 0b00011000, 0b00100100, 0b01000010, 0b10000001},
    {0b11111111, 0, 0, 0, 0, 0, 0, 0},
}};

Mask Rotated(const Mask& base, int offset) {
    Mask out{};
    // The & 7 wraps the index: row 6 with offset 3 reads base row 1.
    for (int p = 0; p < 8; ++p) out[size_t(p)] = base[size_t((p + offset) & 7)];
    return out;
}

}  // namespace transition_masks
