// The save image's thumbnail: one pixel per 5 x 5 block of the screen.
#include <algorithm>
#include <vector>

#include "compositor/CDraw.h"

namespace {

// sum[j] = below[j] + the first pixel's channel of block column j / 3.
void AddFirstColumns(int32_t* __restrict sum, const int32_t* __restrict below, const uint8_t* row, int32_t blocks) {
    for (int32_t b = 0; b < blocks; ++b, row += 15, sum += 3, below += 3)
        for (int c = 0; c < 3; ++c) sum[c] = below[c] + row[c];
}

// The channel sums of each block's five pixels in one row.
void BlockRowSums(int32_t* __restrict sums, const uint8_t* row, int32_t blocks) {
    for (int32_t b = 0; b < blocks; ++b, row += 15, sums += 3)
        for (int c = 0; c < 3; ++c) sums[c] = row[c] + row[c + 3] + row[c + 6] + row[c + 9] + row[c + 12];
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
            BlockRowSums(S.data(), Pixels + size_t(r) * stride, TW);
            // Rows r + 1 .. r + 5 (above) and r - 5 .. r - 1 (under).
            const int32_t* a0 = bound(r + 1);
            const int32_t* a1 = bound(r + 6);
            const int32_t* u0 = bound(r - 5);
            const int32_t* u1 = bound(r);
            const int32_t *xa0 = lastRow ? u0 : a0, *xa1 = lastRow ? u1 : a1;
            const int32_t *ya0 = firstRow ? a0 : u0, *ya1 = firstRow ? a1 : u1;
            for (size_t j = 0; j < n; ++j) {
                // Each stays within 0 .. 255.
                X[j] = ((S[j] + xa1[j] - xa0[j]) / 10 + X[j]) / 2;
                Y[j] = ((S[j] + ya1[j] - ya0[j]) / 10 + Y[j]) / 2;
            }
        }
        for (size_t j = 0; j < n; ++j) *out++ = uint8_t(X[j] + (((Y[j] - X[j]) * 128) >> 8));
    }
}
