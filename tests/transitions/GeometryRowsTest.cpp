#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "compositor/GeometryRows.h"

// The row kernels of the geometric swaps against the plain per-byte and
// per-pixel forms, at lengths that cut the last vector and the last block.
namespace {

std::vector<uint8_t> Noise(size_t n, std::mt19937& rng) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

}  // namespace

// Dim(p, c) keeps 200/256 of p's distance from c: c + ((p - c) x 200 >> 8),
// the shift a floor; for every pair, in place and into another row.
TEST(GeometryRows, DimMatchesTheFormulaForEveryPair) {
    std::vector<uint8_t> p(65536 + 7), c(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        p[i] = uint8_t(i >> 8);
        c[i] = uint8_t(i);
    }
    auto expected = [&](size_t i) { return uint8_t(c[i] + ((int(p[i]) - int(c[i])) * 200 >> 8)); };
    std::vector<uint8_t> out(p.size());
    geometryrows::DimBytes(out.data(), p.data(), c.data(), p.size());
    std::vector<uint8_t> inPlace = p;
    geometryrows::DimBytes(inPlace.data(), inPlace.data(), c.data(), p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        ASSERT_EQ(out[i], expected(i)) << "p " << int(p[i]) << " c " << int(c[i]);
        ASSERT_EQ(inPlace[i], expected(i)) << i;
    }
    // A short run leaves the bytes after it alone.
    std::vector<uint8_t> shortRun = p;
    geometryrows::DimBytes(shortRun.data() + 1, p.data() + 1, c.data() + 1, 37);
    EXPECT_EQ(shortRun[0], p[0]);
    EXPECT_EQ(shortRun[38], p[38]);
    EXPECT_EQ(shortRun[37], expected(37));
}

// Random non-decreasing column maps with steps of 0 to 2 pixels (some blocks
// then span more than 16 bytes), a source row ending right after the last
// pixel it uses, and guard bytes after the row that must stay untouched.
TEST(GeometryRows, ScaledRowTakesEachPixelFromItsColumn) {
    std::mt19937 rng(77);
    for (int32_t pixels : {1, 2, 3, 4, 5, 6, 7, 8, 13, 203, 640, 801}) {
        for (int round = 0; round < 8; ++round) {
            std::vector<int32_t> columns(static_cast<size_t>(pixels));
            int32_t u = int32_t(rng() % 4);
            for (auto& col : columns) {
                col = u * 3;
                u += int32_t(rng() % (round < 4 ? 2 : 3));
            }
            const std::vector<uint8_t> source = Noise(size_t(columns.back()) + 3, rng);
            std::vector<uint8_t> row = Noise(size_t(pixels) * 3 + 16, rng);
            std::vector<uint8_t> expected = row;
            for (int32_t k = 0; k < pixels; ++k)
                for (int32_t j = 0; j < 3; ++j) expected[size_t(k * 3 + j)] = source[size_t(columns[size_t(k)] + j)];
            const geometryrows::ScaledRow t = geometryrows::BuildScaledRow(columns.data(), pixels);
            geometryrows::CopyScaledRow(row.data(), source.data(), source.data() + source.size(), t);
            ASSERT_EQ(row, expected) << pixels << " pixels, round " << round;
        }
    }
}
