#pragma once
#include <cstdint>
#include <vector>

namespace pack {

// Packs bytes for the engine's LZSS decoder: 4096-byte ring written from
// position 4078, 8 items per flag byte (bit set = literal), matches of 3..18
// bytes as a 12-bit ring position and a 4-bit length. Matches refer only to
// bytes this stream has written, never to ring bytes a decoder carries over.
// literalOnly writes every byte as a literal.
std::vector<uint8_t> PackLzss(const std::vector<uint8_t>& bytes, bool literalOnly = false);

}  // namespace pack
