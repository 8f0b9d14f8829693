// The LZSS decoder with its ring: every kind of copies gives the same bytes,
// and no kind writes past the capacity (a buffer of exactly that size).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archives/Lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the capacity: cut outputs as well as whole ones.
    const size_t capacity = (size_t(data[0]) << 8 | data[1]) % (size * 9 + 20);
    data += 2;
    size -= 2;
    static LzssRing carried;  // the ring's tail carries over between decodes
    LzssRing ring = carried;
    std::vector<uint8_t> portable(capacity), shuffled(capacity);
    const size_t a = DecodeLzss(ring, data, size, portable.data(), capacity, LzssCopies::Portable);
    if (LzssCopiesSupported(LzssCopies::Shuffled)) {
        LzssRing other = carried;
        const size_t b = DecodeLzss(other, data, size, shuffled.data(), capacity, LzssCopies::Shuffled);
        if (a != b || (a > 0 && std::memcmp(portable.data(), shuffled.data(), a) != 0) ||
            std::memcmp(ring.bytes, other.bytes, LzssRing::Size) != 0)
            std::abort();
    }
    if (a > capacity) std::abort();
    carried = ring;
    return 0;
}
