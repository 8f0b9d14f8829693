#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "compositor/TrailBlocks.h"
#include "compositor/WaveRows.h"

// Sixteen rows side by side, and runs of moves along the rows, give the
// bytes of the rows run one after another, for programs beyond what the
// ripples make: moves in any order and direction, or runs by one distance,
// pixels blackened in the row and up to three rows away, sources switching
// every few columns, and sizes cutting the last block of rows and the last
// 16-byte piece of a row.
namespace {

// Runs of moves by one distance, as the ripples make: each column moved by
// its run's distance, blackened where that leaves the row (every other
// column while the distance holds), the distance changing every few
// columns, some runs long.
trailblocks::RowProgram RunsProgram(int32_t W, std::mt19937& rng) {
    trailblocks::RowProgram p;
    for (int32_t k = 0; k < W; ++k) p.AddSource(k, (k / 7) % 3 == 1);
    int32_t d = 0, left = 0;
    for (int32_t k = 0; k < W; ++k) {
        if (left-- == 0) {
            d = int32_t(rng() % 81) - 40;
            left = int32_t(rng() % (rng() % 4 == 0 ? 200 : 6));
        }
        const int32_t t = k + d;
        if (t >= 0 && t < W) p.moves.push_back({k, t, false});
        else if (2 * k + d >= 0 && 2 * k + d < W) p.moves.push_back({k, 2 * k + d, true});
    }
    for (int rows : {-1, 1, 2})
        if (rng() % 2) p.others.push_back({rows, int32_t(rng() % uint32_t(W))});
    return p;
}

trailblocks::RowProgram RandomProgram(int32_t W, std::mt19937& rng) {
    if (rng() % 2) return RunsProgram(W, rng);
    trailblocks::RowProgram p;
    for (int32_t k = 0; k < W; ++k) p.AddSource(k, (k / (1 + int32_t(rng() % 5))) % 2 == 1);
    const int32_t moves = int32_t(rng() % uint32_t(3 * W + 1));
    for (int32_t m = 0; m < moves; ++m) {
        const int32_t from = int32_t(rng() % uint32_t(W)), to = int32_t(rng() % uint32_t(W));
        p.moves.push_back({from, to, rng() % 7 == 0});
    }
    for (int rows : {-2, -1, 1, 2, 3})
        if (rng() % 2) p.others.push_back({rows, int32_t(rng() % uint32_t(W))});
    return p;
}

std::vector<uint8_t> Noise(size_t n, std::mt19937& rng) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

}  // namespace

TEST(TrailBlocks, SideBySideEqualsRowByRow) {
    struct Size {
        int32_t w, h;
    };
    const Size sizes[] = {{1, 1}, {5, 3}, {6, 16}, {16, 17}, {37, 33}, {203, 151}, {64, 48}};
    std::mt19937 rng(7);
    for (const Size& size : sizes)
        for (int seed = 0; seed < 8; ++seed) {
            const size_t bytes = size_t(size.w) * size_t(size.h) * 3;
            const auto first = Noise(bytes, rng), second = Noise(bytes, rng), start = Noise(bytes, rng);
            const trailblocks::RowProgram program = RandomProgram(size.w, rng);
            std::vector<uint8_t> expected = start;
            trailblocks::RunRowsOneByOne(expected.data(), size.w, size.h, program, first.data(), second.data());
            for (bool avx2 : {false, waverows::HasAvx2()}) {
                std::vector<uint8_t> actual = start;
                trailblocks::RunRowsWith(avx2, actual.data(), size.w, size.h, program, first.data(), second.data());
                ASSERT_EQ(expected, actual) << size.w << "x" << size.h << " seed " << seed << (avx2 ? " AVX2" : "");
            }
            std::vector<uint8_t> along = start;
            trailblocks::RunRowsAlong(along.data(), size.w, size.h, program, first.data(), second.data());
            ASSERT_EQ(expected, along) << size.w << "x" << size.h << " seed " << seed << " along the rows";
        }
}

// Hand-worked: pixel 0 := Trail(10, 250) = (2000 + 14000) >> 8 = 62, then
// pixel 1 := Trail(pixel 0 as just written, 250) = (12400 + 14000) >> 8 =
// 103. The second row's pixel 0 is black before it runs: Trail(0, 250) =
// 54, then Trail(54, 250) = (10800 + 14000) >> 8 = 96.
TEST(TrailBlocks, MovesReadWhatEarlierMovesWrote) {
    trailblocks::RowProgram program;
    program.AddSource(0, false);
    program.AddSource(1, false);
    program.moves = {{0, 0, false}, {0, 1, false}};
    program.others = {{1, 0}};
    std::vector<uint8_t> pixels(2 * 2 * 3, 10), first(pixels.size(), 250), second(pixels.size(), 1);
    trailblocks::RunRows(pixels.data(), 2, 2, program, first.data(), second.data());
    const std::vector<uint8_t> expected = {62, 62, 62, 103, 103, 103, 54, 54, 54, 96, 96, 96};
    EXPECT_EQ(pixels, expected);
}
