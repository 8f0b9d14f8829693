#pragma once
#include <array>
#include <cstdint>

// The engine's random numbers: the Mersenne Twister MT19937 with the seeding
// of its 1998 reference code (each state word built from two 16-bit halves of
// the 69069 congruential generator). The compositor holds its one instance.
class RandomGenerator {
public:
    static constexpr int kStateWords = 624;
    static constexpr int kUnseeded = 625;

    // Seeds the C library's generator from the time and takes its first value.
    RandomGenerator();
    explicit RandomGenerator(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t Next();
    // Next() modulo n; 0 for n = 0.
    uint32_t NextBelow(uint32_t n);

    const std::array<uint32_t, kStateWords>& State() const { return state_; }
    int Index() const { return index_; }

private:
    void Regenerate();

    std::array<uint32_t, kStateWords> state_{};
    int index_ = kUnseeded;
};
