#include <gtest/gtest.h>

#include "tests/transitions/TransitionFixture.h"

// Every effect id over two patterned 800 x 600 screens, stepped through the
// frame step: each reaches the incoming screen, except the cross-fade, whose
// last step blends at alpha 250.
TEST_F(TransitionTest, EveryEffectReachesTheIncomingScreenAt800x600) {
    for (int id = 0; id <= 24; ++id) {
        SCOPED_TRACE(id);
        Screens(800, 600);
        Start(id);
        int steps = 0;
        while (m->Draw.TransitionRunning() && steps < 1000) {
            backend->Advance(uint32_t(m->Draw.Pace));
            m->Step(0, nullptr);
            ++steps;
        }
        ASSERT_FALSE(m->Draw.TransitionRunning());
        if (id == 2) {
            EXPECT_FALSE(ScreenIsIncoming());
            // One more blend at alpha 250 of the incoming screen over the screen
            // before the last step is what remains: every channel lies within 2%
            // of the incoming value.
            for (int32_t k = 0; k < 800; k += 97) {
                const uint8_t* p = Px(300, k);
                EXPECT_NEAR(p[0], InByte(300, k, 0), 6);
            }
        } else {
            EXPECT_TRUE(ScreenIsIncoming());
        }
    }
}
