#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "compositor/WaveRows.h"

// The wave's row loops against the moves done one pixel at a time, for
// every distance that picks a different loop (backward, in place, a byte at
// a time, blocks stepped by the distance, whole blocks) and lengths cutting
// every kind of block.
namespace {

// The trail blend as first stated: S + ((B - S) x 200 >> 8), the shift
// rounding down.
uint8_t TrailOf(int b, int s) { return uint8_t(s + (((b - s) * 200) >> 8)); }

std::vector<uint8_t> Noise(size_t n, std::mt19937& rng) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

}  // namespace

TEST(WaveRows, TrailRunEqualsMovesOneByOne) {
    std::mt19937 rng(11);
    const int32_t W = 120;
    const size_t stride = size_t(W) * 3;
    std::vector<int32_t> distances;
    for (int32_t d = -40; d <= 40; ++d) distances.push_back(d);
    for (int32_t d : {-119, -100, 60, 100, 119}) distances.push_back(d);
    for (bool avx2 : {false, waverows::HasAvx2()})
        for (int32_t rows : {1, 3, 6})
            for (int32_t d : distances)
                for (int seed = 0; seed < 2; ++seed) {
                    // A run over part of the columns whose targets stay inside.
                    const int32_t lo = std::max(0, -d), hi = std::min(W, W - d);
                    const int32_t k0 = lo + int32_t(rng() % 4), k1 = hi - int32_t(rng() % 4);
                    const auto src = Noise(stride * size_t(rows), rng), start = Noise(stride * size_t(rows), rng);
                    std::vector<uint8_t> expected = start, actual = start;
                    for (int32_t r = 0; r < rows; ++r)
                        for (int32_t k = k0; k < k1; ++k)
                            for (int c = 0; c < 3; ++c) {
                                const size_t at = size_t(r) * stride + size_t(k) * 3 + size_t(c);
                                expected[at + size_t(d) * 3] = TrailOf(expected[at], src[at]);
                            }
                    waverows::TrailRunWith(avx2, actual.data(), src.data(), stride, rows, k0, k1, d);
                    ASSERT_EQ(expected, actual) << (avx2 ? "AVX2 " : "") << rows << " rows, d " << d << " columns "
                                                << k0 << ".." << k1;
                }
}

TEST(WaveRows, BlackenEveryOtherStaysInsideTheBuffer) {
    struct Case {
        int64_t position, n;
    };
    const int64_t count = 50;
    const Case cases[] = {{-30, 10}, {-31, 20}, {-7, 3}, {0, 1}, {1, 24}, {3, 40}, {40, 10}, {49, 2}, {50, 5}, {-200, 150}};
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        const auto start = Noise(size_t(count) * 3, rng);
        std::vector<uint8_t> expected = start, actual = start;
        for (int64_t j = 0; j < c.n; ++j) {
            const int64_t p = c.position + 2 * j;
            if (p >= 0 && p < count) expected[size_t(p) * 3] = expected[size_t(p) * 3 + 1] = expected[size_t(p) * 3 + 2] = 0;
        }
        waverows::BlackenEveryOther(actual.data(), count, c.position, c.n);
        EXPECT_EQ(expected, actual) << "from " << c.position << ", " << c.n << " pixels";
    }
}

// Blend(out, in, a) = out + ((in - out) x a >> 8) at every alignment of the
// row written and lengths around the 32-byte blocks.
TEST(WaveRows, BlendBytesAtEveryAlignment) {
    std::mt19937 rng(5);
    const auto out = Noise(300, rng), in = Noise(300, rng);
    for (size_t n : {0, 1, 31, 32, 33, 64, 65, 250})
        for (size_t offset = 0; offset < 32; ++offset)
            for (int32_t a : {0, 1, 128, 255}) {
                std::vector<uint8_t> actual(offset + n + 8, 7);
                std::vector<uint8_t> expected = actual;
                for (size_t i = 0; i < n; ++i) expected[offset + i] = uint8_t(out[i] + (((in[i] - out[i]) * a) >> 8));
                waverows::BlendBytes(actual.data() + offset, out.data(), in.data(), n, a);
                ASSERT_EQ(expected, actual) << n << " bytes at " << offset << ", a " << a;
            }
}
