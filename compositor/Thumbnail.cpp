// The save image's thumbnail: one pixel per 5 x 5 block of the screen.
#include <algorithm>
#include <vector>

#include "common/CpuDispatch.h"
#include "compositor/CDraw.h"

namespace {

// sum[j] = below[j] + the first pixel's channel of block column j / 3.
void AddFirstColumns(int32_t* __restrict sum, const int32_t* __restrict below, const uint8_t* row, int32_t blocks) {
    for (int32_t b = 0; b < blocks; ++b, row += 15, sum += 3, below += 3)
        for (int c = 0; c < 3; ++c) sum[c] = below[c] + row[c];
}

// The channel sums of each block's five pixels in one row: five-pixel
// sums at every byte of the row, 16 bits wide so they vectorise, then the
// first pixel's three of every block; wide has room for a row's bytes.
VELAMOR_CLONES("avx2", "default") void FiveSums(uint16_t* __restrict wide, const uint8_t* __restrict row,
                                                                size_t n) {
    for (size_t i = 0; i < n; ++i)
        wide[i] = uint16_t(row[i] + row[i + 3] + row[i + 6] + row[i + 9] + row[i + 12]);
}

void BlockRowSums(int32_t* __restrict sums, uint16_t* __restrict wide, const uint8_t* row, int32_t blocks) {
    // The last block's first pixel ends the sums read from the row.
    const size_t n = size_t(blocks - 1) * 15 + 3;
    FiveSums(wide, row, n);
    for (int32_t b = 0; b < blocks; ++b, sums += 3)
        for (int c = 0; c < 3; ++c) sums[c] = wide[size_t(b) * 15 + size_t(c)];
}

// X := ((S + column sums of X) / 10 + X) / 2 and the same for Y.
VELAMOR_CLONES("avx2", "default") void Feed(int32_t* __restrict X, int32_t* __restrict Y,
                                                            const int32_t* __restrict S, const int32_t* xa0,
                                                            const int32_t* xa1, const int32_t* ya0,
                                                            const int32_t* ya1, size_t n) {
    for (size_t j = 0; j < n; ++j) {
        // Each stays within 0 .. 255.
        X[j] = ((S[j] + xa1[j] - xa0[j]) / 10 + X[j]) / 2;
        Y[j] = ((S[j] + ya1[j] - ya0[j]) / 10 + Y[j]) / 2;
    }
}

}  // namespace

// Each block's pixel comes from two running averages seeded by a byte near
// the previous block, fed row by row with the row's five pixels and five
// pixels of the block's first column above (X) or below (Y). A block row is
// worked on whole, one screen row at a time; the column sums come from
// running sums down the first column of every block.
void CDraw::MakeThumbnail() {
    const int32_t W = ScreenWidth, H = ScreenHeight, TW = W / 5, TH = H / 5;
    SaveThumbnail.assign(size_t(std::max(0, TW)) * size_t(std::max(0, TH)) * 3, 0);
    if (!Pixels || TW <= 0 || TH <= 0) return;
    const size_t n = size_t(TW) * 3, stride = size_t(W) * 3;
    // prefix row r: each block column's channels summed over buffer rows 0 .. r - 1.
    std::vector<int32_t> prefix((size_t(H) + 1) * n, 0);
    for (int32_t r = 0; r < H; ++r)
        AddFirstColumns(&prefix[size_t(r + 1) * n], &prefix[size_t(r) * n], Pixels + size_t(r) * stride, TW);
    // Prefix rows b and a give the sums over rows [a, b) inside the screen.
    auto bound = [&](int32_t row) { return &prefix[size_t(std::clamp(row, 0, H)) * n]; };
    std::vector<int32_t> X(n), Y(n), S(n);
    std::vector<uint16_t> wide(stride);
    uint8_t* out = SaveThumbnail.data();
    for (int32_t by = 0; by < TH; ++by) {
        const int32_t y0 = by * 5;
        const bool firstRow = y0 == 0, lastRow = y0 + 10 > H;
        for (int32_t bx = 0; bx < TW; ++bx) {
            // The previous block's pixel index, used as a byte offset.
            const size_t seed = bx > 0   ? size_t(W) * size_t(y0) + size_t(bx - 1) * 5
                                : by > 0 ? size_t(W) * size_t(y0 - 5) + size_t(TW - 1) * 5
                                         : size_t(TW);
            for (size_t c = 0; c < 3; ++c) X[size_t(bx) * 3 + c] = Y[size_t(bx) * 3 + c] = Pixels[seed + c];
        }
        for (int32_t r = y0; r < y0 + 5; ++r) {
            BlockRowSums(S.data(), wide.data(), Pixels + size_t(r) * stride, TW);
            // Rows r + 1 .. r + 5 (above) and r - 5 .. r - 1 (under).
            const int32_t* a0 = bound(r + 1);
            const int32_t* a1 = bound(r + 6);
            const int32_t* u0 = bound(r - 5);
            const int32_t* u1 = bound(r);
            const int32_t *xa0 = lastRow ? u0 : a0, *xa1 = lastRow ? u1 : a1;
            const int32_t *ya0 = firstRow ? a0 : u0, *ya1 = firstRow ? a1 : u1;
            Feed(X.data(), Y.data(), S.data(), xa0, xa1, ya0, ya1, n);
        }
        for (size_t j = 0; j < n; ++j) *out++ = uint8_t(X[j] + (((Y[j] - X[j]) * 128) >> 8));
    }
}
