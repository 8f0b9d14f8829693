#pragma once
// Row kernels of the geometric swaps: the dimming of uncovered pixels and
// the copy of a row scaled from one source row. Each picks SIMD at run
// time where the processor has it, with the same bytes as the plain form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace geometryrows {

// to[i] = Dim(p[i], c[i]) = (p x 200 + c x 56) >> 8 for i < n; `to` may be p.
void DimBytes(uint8_t* to, const uint8_t* p, const uint8_t* c, size_t n);

// A row of `pixels` 3-byte pixels, pixel k taken from byte offset
// columns[k] of one source row, cut into blocks of four pixels. A block
// whose sources lie within 16 bytes keeps the first one's offset and a
// shuffle picking its 12 bytes; others are copied pixel by pixel.
struct ScaledRow {
    int32_t pixels = 0;
    std::vector<int32_t> columns;
    std::vector<int32_t> start;     // per block: the first source byte, or -1
    std::vector<std::array<uint8_t, 16>> shuffle;
};
ScaledRow BuildScaledRow(const int32_t* columns, int32_t pixels);

// row[k] := sourceRow[columns[k]] for every pixel; no byte from sourceEnd
// on is read and nothing after the row's last pixel is written.
void CopyScaledRow(uint8_t* row, const uint8_t* sourceRow, const uint8_t* sourceEnd, const ScaledRow& t);

// The W x H picture of 3-byte pixels `from`, turned column-major with a
// 4-byte word a pixel (its three bytes, then 0): pixel (v, u) goes to
// to[u x H + v]. Reads no byte past the picture's W x H x 3.
void TransposePixels(uint32_t* to, const uint8_t* from, int32_t W, int32_t H);

}  // namespace geometryrows
