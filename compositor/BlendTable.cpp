#include "compositor/BlendTable.h"

#include <array>

void BuildBlendTable(std::vector<int32_t>& table) {
    table.resize(512 * 256);
    for (int32_t d = -256; d < 256; ++d)
        for (int32_t a = 0; a < 256; ++a) table[size_t(d + 256) * 256 + size_t(a)] = d * a;
}

const uint8_t* DodgeTable() {
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t{};
        for (int32_t s = 0; s < 256; ++s)
            for (int32_t d = 0; d < 256; ++d) t[size_t(s) * 256 + size_t(d)] = Dodge(s, d);
        return t;
    }();
    return table.data();
}
