/*
 * Checks the byte arithmetic behind the blend modes. The table lookup in CDraw and BlendFast must
 * agree on each of the 256 x 256 x 256 inputs, and the mode functions are held to hand-worked
 * values. Dodge is then compared with its dividing formula for each pair.
 */
#include <gtest/gtest.h>

#include "compositor/BlendTable.h"
#include "compositor/CDraw.h"

TEST(BlendArithmetic, FastPathEqualsTheTableForEveryInput) {
    CDraw draw;
    for (int s = 0; s < 256; ++s)
        for (int t = 0; t < 256; ++t)
            for (int a = 0; a < 256; ++a) {
                // Blend takes the source first and BlendFast the destination first; swapped
                // arguments would still compile.
                uint8_t table = draw.Blend(uint8_t(s), uint8_t(t), uint8_t(a));
                uint8_t fast = BlendFast(uint32_t(t), uint32_t(s), uint32_t(a));
                // A plain comparison keeps over 16 million rounds cheap, and FAIL leaves the test
                // at the first mismatch.
                if (table != fast) FAIL() << "s " << s << " t " << t << " a " << a;
            }
    // a = 256 is the copy the alpha rows use for opaque pixels.
    for (int s = 0; s < 256; ++s) EXPECT_EQ(BlendFast(17, uint32_t(s), 256), s);
}

TEST(BlendArithmetic, ModeFormulas) {
    struct Case {
        const char* name;
        int s, t, expected;
        uint8_t (*f)(int32_t, int32_t);
    };
    // These wrappers give the functions the signature of Case::f. They capture nothing, so they
    // convert to plain function pointers.
    auto screen = [](int32_t s, int32_t t) { return Screen(uint32_t(s), uint32_t(t)); };
    auto multiply = [](int32_t s, int32_t t) { return Multiply(uint32_t(s), uint32_t(t)); };
    auto dodge = [](int32_t s, int32_t t) { return Dodge(uint32_t(s), uint32_t(t)); };
    const Case cases[] = {
        {"screen 0 over 100", 0, 100, 101, screen},
        {"screen 0 over 0", 0, 0, 1, screen},
        {"screen 255 over 3", 255, 3, 255, screen},
        {"multiply 255 over 100", 255, 100, 99, multiply},
        {"multiply 255 over 0", 255, 0, 0, multiply},
        {"dodge 200 over 100", 200, 100, 255, dodge},
        {"dodge 100 over 100", 100, 100, 162, dodge},
        {"dodge 0 over 0", 0, 0, 1, dodge},
        {"dodge 128 over 200 divides", 128, 200, 255 - 55 / 128, dodge},
        {"dodge 0 over 255", 0, 255, 255, dodge},
        {"keyframe dodge 50 over 200", 50, 200, 3, KeyframeDodge},
        {"keyframe dodge 100 over 100", 100, 100, 0, KeyframeDodge},
        {"keyframe dodge 0 over 10", 0, 10, 0, KeyframeDodge},
        {"keyframe dodge 200 over 100", 200, 100, 255, KeyframeDodge},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.s, c.t), c.expected) << c.name;
    // The dodge without its division equals the formula with it everywhere.
    for (int s = 0; s < 256; ++s)
        for (int t = 0; t < 256; ++t) {
            // From s + t = 255 up, 255 - t is at most s, so the quotient is 1 when they are equal
            // and otherwise 0: 55 over 200 gives 254, 128 over 200 gives 255. With s = 0 this
            // branch is reached only at t = 255.
            int d = s + t < 255 ? 255 - ((255 - s) * (255 - t) >> 8) : s != 0 ? 255 - (255 - t) / s : 255;
            ASSERT_EQ(Dodge(uint32_t(s), uint32_t(t)), d) << s << " " << t;
        }
}
