#pragma once
#include <algorithm>
#include <cstdint>

#include "common/CData.h"

// Look-ahead for the guarded readers of the state blocks: they bound every
// count by the bytes that remain before reading the records.

// Bytes between the read cursor and the end of the block.
inline int64_t BytesLeft(const CData& data) {
    return std::max<int64_t>(0, int64_t(data.Buffer().size()) - data.ReadCursor());
}

// Whole items of `bytes` bytes that remain.
inline int64_t ItemsLeft(const CData& data, int32_t bytes) { return BytesLeft(data) / bytes; }

// The int at the read cursor without moving it; -1 past the block's end.
inline int32_t PeekInt(const CData& data) {
    uint8_t b[4];
    if (!data.Buffer().ReadAt(b, data.ReadCursor(), 4)) return -1;
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

// Whether a counted text (int32 length, bytes) lies wholly inside the block.
inline bool TextFits(const CData& data) {
    const int32_t n = PeekInt(data);
    return n >= 0 && n <= BytesLeft(data) - 4;
}
