#pragma once
#include <cstdint>

// The per-row work of the blitters: n pixels of 3 bytes (blue, green, red)
// from a picture row s over a back-buffer row d, with the picture's masks
// (a byte a pixel) and alpha plane (3 bytes a pixel) for the same pixels.
// The functions of blitrows run the widest kernels the processor has
// (AVX-512, AVX2) and the scalar ones elsewhere; all give the same bytes. Nothing here
// allocates.
namespace blitrows {

void Copy(uint8_t* d, const uint8_t* s, int32_t n);
// All three channels := the pixel's grey value.
void Grey(uint8_t* d, const uint8_t* s, int32_t n);
// Each channel t := F(s, t) of mode 1-3; mode 0 copies.
void Mode(int32_t mode, uint8_t* d, const uint8_t* s, int32_t n);

// Only pixels whose opaque-mask byte is set: grey, or copy / F(s, t).
void Masked(int32_t mode, bool grey, uint8_t* d, const uint8_t* s, const uint8_t* opaque, int32_t n);

struct AlphaRow {
    uint8_t* d;
    const uint8_t* s;
    const uint8_t* opaque;
    const uint8_t* partial;
    const uint8_t* alpha;
    int32_t n;
    uint16_t* weights;  // scratch of at least 3n values
};
// Partial pixels blended toward their grey value by channel alpha; opaque
// pixels grey.
void AlphaGrey(const AlphaRow& row);
// The message window's transparency: partial pixels with equal alphas blend
// by them, others at a2 - offset (not at all when that is not positive);
// opaque pixels copied.
void AlphaOffset(const AlphaRow& row, int32_t offset);
// Partial pixels blended at a2 in every channel; opaque pixels copied.
void AlphaNormal(const AlphaRow& row);
// Partial pixels: F(s, t) blended by channel alpha; opaque pixels F(s, t).
void AlphaMode(int32_t mode, const AlphaRow& row);

// The plain per-pixel loops: the reference the fast kernels are checked
// against, and the path on processors without AVX2.
namespace scalar {
void Grey(uint8_t* d, const uint8_t* s, int32_t n);
void Mode(int32_t mode, uint8_t* d, const uint8_t* s, int32_t n);
void Masked(int32_t mode, bool grey, uint8_t* d, const uint8_t* s, const uint8_t* opaque, int32_t n);
void AlphaGrey(const AlphaRow& row);
void AlphaOffset(const AlphaRow& row, int32_t offset);
void AlphaNormal(const AlphaRow& row);
void AlphaMode(int32_t mode, const AlphaRow& row);
}  // namespace scalar

// The same rows 32 pixels at a time with AVX2 (BlitRowsAvx2.cpp); callable
// only where HasAvx2() holds. They use no scratch.
bool HasAvx2();
namespace avx2 {
void Grey(uint8_t* d, const uint8_t* s, int32_t n);
void Mode(int32_t mode, uint8_t* d, const uint8_t* s, int32_t n);
void Masked(int32_t mode, bool grey, uint8_t* d, const uint8_t* s, const uint8_t* opaque, int32_t n);
void AlphaGrey(const AlphaRow& row);
void AlphaOffset(const AlphaRow& row, int32_t offset);
void AlphaNormal(const AlphaRow& row);
void AlphaMode(int32_t mode, const AlphaRow& row);
}  // namespace avx2

// The alpha rows 64 pixels at a time with AVX-512BW and VBMI
// (BlitRowsAvx512.cpp); callable only where HasAvx512() holds. The other
// rows stay with AVX2 there. No scratch either.
bool HasAvx512();
namespace avx512 {
void AlphaGrey(const AlphaRow& row);
void AlphaOffset(const AlphaRow& row, int32_t offset);
void AlphaNormal(const AlphaRow& row);
void AlphaMode(int32_t mode, const AlphaRow& row);
}  // namespace avx512

}  // namespace blitrows
