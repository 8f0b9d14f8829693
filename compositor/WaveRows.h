#pragma once
#include <cstddef>
#include <cstdint>

// The row loops of the waves: a row's pixels pushed sideways in place with
// the trail blend, the blend of the two pictures, and the black pixels left
// by pixels pushed off their rows.
namespace waverows {

// S + ((B - S) x 200 >> 8) per byte, written as (B x 200 + S x 56) >> 8:
// the same value, within 16 bits, so the loops vectorise.
inline uint8_t Trail(uint8_t b, uint8_t s) { return uint8_t(uint16_t(b * 200 + s * 56) >> 8); }

// Pixel k + d of row := Trail(pixel k of row, pixel k of src) for k from k0
// to k1 - 1 in that order, each pixel read as the earlier moves left it;
// k0 + d and k1 - 1 + d lie inside the row. The same in each of `rows` rows
// (of row and src alike, `stride` bytes apart), which run interleaved.
// TrailRunWith picks AVX2 or not (the form for processors without it).
void TrailRunRows(uint8_t* row, const uint8_t* src, size_t stride, int32_t rows, int32_t k0, int32_t k1, int32_t d);
void TrailRunWith(bool avx2, uint8_t* row, const uint8_t* src, size_t stride, int32_t rows, int32_t k0, int32_t k1,
                  int32_t d);

// to[i] := out[i] x (256 - a) + in[i] x a >> 8 for a in 0 .. 255; the
// ranges do not overlap.
void BlendBytes(uint8_t* to, const uint8_t* out, const uint8_t* in, size_t n, int32_t a);

// Pixels position, position + 2, ..., n of them, counted from the start of
// pixels, := black where they lie inside [0, count).
void BlackenEveryOther(uint8_t* pixels, int64_t count, int64_t position, int64_t n);

// The loops of TrailRunRows, from to - gap (backward, at or ahead of the
// bytes written) or to from + gap (forward, gap at least kSteppedGap; below
// it TrailForwardNear), n bytes of each row; WaveRowsAvx2.cpp holds the AVX2
// forms, callable only where HasAvx2() holds.
bool HasAvx2();
void TrailBackwardAvx2(uint8_t* to, size_t gap, const uint8_t* s, size_t n, size_t stride, int32_t rows);
void TrailForwardAvx2(uint8_t* from, size_t gap, const uint8_t* s, size_t n, size_t stride, int32_t rows);
void BlendBytesAvx2(uint8_t* to, const uint8_t* out, const uint8_t* in, size_t n, int32_t a);
constexpr size_t kSteppedGap = 9;
void TrailForwardNear(uint8_t* from, size_t gap, const uint8_t* s, size_t n, size_t stride, int32_t rows);

}  // namespace waverows
