#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "common/RandomGenerator.h"

// The reference seeding differs from std::mt19937's own; the recurrence and
// tempering are the same. Loading std::mt19937 with the state that the
// reference seeding gives must yield the same numbers.
TEST(RandomGenerator, Seed4357MatchesTheTwisterLoadedWithItsState) {
    RandomGenerator generator(4357);
    std::stringstream state;
    for (uint32_t word : generator.State()) state << word << ' ';
    state << RandomGenerator::kStateWords;  // the library's position: regenerate first
    std::mt19937 reference;
    state >> reference;
    ASSERT_FALSE(state.fail());
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(generator.Next(), reference()) << i;
}

TEST(RandomGenerator, ReferenceSeedingBuildsWordsFromTwoHalves) {
    RandomGenerator generator(4357);
    // Word 0: high half of 4357, then of 69069 x 4357 + 1.
    uint32_t x1 = 69069u * 4357u + 1u;
    EXPECT_EQ(generator.State()[0], (4357u & 0xFFFF0000u) | (x1 >> 16));
    std::mt19937 own(4357);
    RandomGenerator again(4357);
    EXPECT_NE(again.Next(), own());
}

TEST(RandomGenerator, NextBelow) {
    RandomGenerator generator(1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(generator.NextBelow(1), 0u);
        EXPECT_EQ(generator.NextBelow(0), 0u);
        EXPECT_LT(generator.NextBelow(7), 7u);
    }
    RandomGenerator a(99), b(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextBelow(1000), b.Next() % 1000);
}

TEST(RandomGenerator, DefaultConstructionIsSeeded) {
    RandomGenerator generator;
    EXPECT_EQ(generator.Index(), RandomGenerator::kStateWords);
}
