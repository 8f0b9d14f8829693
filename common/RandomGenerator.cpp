/*
 * Produces 32-bit numbers from a table of 624 words, handed out one by one and rebuilt in place
 * when used up. An index of 624 means the table is spent, 625 that it was never seeded.
 */
#include "common/RandomGenerator.h"

#include <cstdlib>
#include <ctime>

namespace {
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
}  // namespace

RandomGenerator::RandomGenerator() {
    index_ = kUnseeded;
    std::srand(unsigned(std::time(nullptr)));
    Seed(uint32_t(std::rand()));
}

void RandomGenerator::Seed(uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& word : state_) {
        // The high half comes from x, the low half from the top of the next x; seed 1 gives 0 and
        // 1, so the first word is 1.
        word = x & 0xFFFF0000u;
        x = 69069u * x + 1u;
        word |= (x & 0xFFFF0000u) >> 16;
        x = 69069u * x + 1u;
    }
    // Marks the table as spent, so the first Next regenerates before returning anything.
    index_ = kStateWords;
}

void RandomGenerator::Regenerate() {
    auto twist = [](uint32_t upper, uint32_t lower, uint32_t far) {
        uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
        return far ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    };
    int k = 0;
    for (; k < kStateWords - kShift; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + kShift]);
    // From word 227 on, the far word wraps round to one already rebuilt in this pass, so the order
    // of the loops matters.
    for (; k < kStateWords - 1; ++k)
        state_[k] = twist(state_[k], state_[k + 1], state_[k + kShift - kStateWords]);
    state_[kStateWords - 1] = twist(state_[kStateWords - 1], state_[0], state_[kShift - 1]);
    index_ = 0;
}

uint32_t RandomGenerator::Next() {
    if (index_ >= kStateWords) {
        if (index_ == kUnseeded) {
            std::srand(unsigned(std::time(nullptr)));
            Seed(uint32_t(std::rand()));
        }
        Regenerate();
    }
    // The shifts scramble a copy; the stored word must stay unchanged for the next rebuild.
    uint32_t y = state_[size_t(index_++)];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

uint32_t RandomGenerator::NextBelow(uint32_t n) {
    // Drawn even for n = 0, so the sequence advances either way.
    uint32_t y = Next();
    return n == 0 ? 0 : y % n;
}
