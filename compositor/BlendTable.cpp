/*
 * Precomputes signed products for table-driven blending.
 */
#include "compositor/BlendTable.h"

void BuildBlendTable(std::vector<int32_t>& table) {
    table.resize(512 * 256);
    // Adding 256 keeps indices nonnegative: d = -256 fills row 0.
    for (int32_t d = -256; d < 256; ++d)
        for (int32_t a = 0; a < 256; ++a) table[size_t(d + 256) * 256 + size_t(a)] = d * a;
}
