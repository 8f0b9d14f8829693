// The save image's thumbnail: one pixel per 5 x 5 block of the screen.
#include <algorithm>

#include "compositor/CDraw.h"

namespace {

// Channel sums of column x over buffer rows [from, to], only rows inside
// the screen.
void ColumnSums(const uint8_t* px, int32_t W, int32_t H, int32_t x, int32_t from, int32_t to, int32_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    for (int32_t r = std::max(0, from); r <= std::min(H - 1, to); ++r) {
        const uint8_t* p = px + (size_t(r) * size_t(W) + size_t(x)) * 3;
        out[0] += p[0];
        out[1] += p[1];
        out[2] += p[2];
    }
}

}  // namespace

// Each block's pixel comes from two running averages seeded by a byte near
// the previous block, fed row by row with the row's five pixels and five
// pixels of the block's first column above (X) or below (Y).
void CDraw::MakeThumbnail() {
    const int32_t W = ScreenWidth, H = ScreenHeight, TW = W / 5, TH = H / 5;
    SaveThumbnail.assign(size_t(std::max(0, TW)) * size_t(std::max(0, TH)) * 3, 0);
    if (!Pixels || TW <= 0 || TH <= 0) return;
    uint8_t* out = SaveThumbnail.data();
    size_t seed = size_t(TW);
    for (int32_t by = 0; by < TH; ++by) {
        const int32_t y0 = by * 5;
        const bool firstRow = y0 == 0, lastRow = y0 + 10 > H;
        for (int32_t bx = 0; bx < TW; ++bx) {
            const int32_t x0 = bx * 5;
            uint8_t X[3], Y[3];
            for (int c = 0; c < 3; ++c) X[c] = Y[c] = Pixels[seed + size_t(c)];
            for (int32_t r = y0; r < y0 + 5; ++r) {
                int32_t S[3] = {0, 0, 0}, A[3], D[3];
                const uint8_t* p = Pixels + (size_t(r) * size_t(W) + size_t(x0)) * 3;
                for (int i = 0; i < 5; ++i, p += 3)
                    for (int c = 0; c < 3; ++c) S[c] += p[c];
                ColumnSums(Pixels, W, H, x0, r + 1, r + 5, A);
                ColumnSums(Pixels, W, H, x0, r - 5, r - 1, D);
                for (int c = 0; c < 3; ++c) {
                    int32_t sx = S[c] + (lastRow ? D[c] : A[c]);
                    int32_t sy = S[c] + (firstRow ? A[c] : D[c]);
                    X[c] = uint8_t((sx / 10 + X[c]) / 2);
                    Y[c] = uint8_t((sy / 10 + Y[c]) / 2);
                }
            }
            for (int c = 0; c < 3; ++c) *out++ = uint8_t(X[c] + (((int32_t(Y[c]) - X[c]) * 128) >> 8));
            seed = size_t(W) * size_t(y0) + size_t(x0);
        }
    }
}
