/*
 * Walks the image once from front to back, noting each counted block as offset and size without
 * copying its bytes; the caller's layout is assigned only after the last block fits.
 */
#include "saves/SaveImageLayout.h"

#include <cstring>

int32_t LoadInt(const uint8_t* b) {
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

std::string TextUpToZero(const uint8_t* bytes, size_t size) {
    const void* zero = std::memchr(bytes, 0, size);
    return std::string(reinterpret_cast<const char*>(bytes),
                       zero ? size_t(static_cast<const uint8_t*>(zero) - bytes) : size);
}

namespace {

// A walk over the image that refuses every length the bytes cannot hold.
struct Walker {
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;

    bool Int(int32_t& value) {
        // at never passes size, so this unsigned subtraction cannot wrap.
        if (size - at < 4) return false;
        value = LoadInt(bytes + at);
        at += 4;
        return true;
    }
    bool Counted(ByteSpan& span, int64_t limit) {
        int32_t n;
        // Int has already moved past the count, so only the bytes behind it are compared: with 10
        // bytes left, a count of 7 fails because 6 remain.
        if (!Int(n) || n < 0 || n > limit || size_t(n) > size - at) return false;
        span = {at, size_t(n)};
        at += size_t(n);
        return true;
    }
};

}  // namespace

bool ParseSaveImageLayout(const uint8_t* bytes, size_t size, SaveImageLayout& out) {
    Walker w{bytes, size};
    SaveImageLayout l;
    if (!w.Int(l.Version) || !w.Counted(l.Thumbnail, INT32_MAX) || !w.Counted(l.Title, kMaxTitleBytes) ||
        !w.Counted(l.Text, kMaxSaveTextBytes))
        return false;
    for (ByteSpan& block : l.Blocks)
        if (!w.Counted(block, INT32_MAX)) return false;
    out = l;
    return true;
}
