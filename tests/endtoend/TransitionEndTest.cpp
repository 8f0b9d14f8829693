#include <string>

#include "tests/endtoend/GameRun.h"

namespace {

// Two 800 x 600 patterns with different values in every channel.
uint32_t PatternA(int32_t x, int32_t y) { return uint32_t((x * 3 + y) & 255) << 16 | uint32_t((x ^ y) & 255) << 8 | uint32_t(y * 5 & 255); }
uint32_t PatternB(int32_t x, int32_t y) { return uint32_t((x + y * 7 + 90) & 255) << 16 | uint32_t(x * 11 & 255) << 8 | uint32_t((255 - x - y) & 255); }

// The cross-fade's 25 steps over one channel: each blends the screen toward
// the incoming value at alpha 10, 20, ... 250 and ends without a copy.
uint8_t CrossFaded(int from, int to) {
    int b = from;
    for (int s = 0; s < 25; ++s) b += ((to - b) * ((s + 1) * (255 / 25) % 256)) >> 8;
    return uint8_t(b);
}

}  // namespace

// Every built-in effect id over the whole 800 x 600 screen: a background
// object shows pattern A with the cut, takes pattern B as a pending change,
// and the script's ScreenTransition commits it with the id. When the line
// after the commit runs (the transition has ended), the back buffer shows
// pattern B exactly, or for the cross-fade the result of its 25 blends.
TEST_F(GameRun, EveryBuiltInTransitionEndsOnTheIncomingScreen) {
    WritePicture("a.png", 800, 600, false, [](int32_t x, int32_t y) { return PatternA(x, y) << 8 | 255; });
    WritePicture("b.png", 800, 600, false, [](int32_t x, int32_t y) { return PatternB(x, y) << 8 | 255; });
    Write("object.txt", "cel 0 1\nstate 0 0 0 0\n");
    std::string scene = "VarSet $2 -1\n";
    for (int id = 0; id <= 24; ++id) {
        scene += "obj 0 1 1 0 0 1\nobj 0 1 2 0 9999 1\nScreenTransition " + std::to_string(id) +
                 "\nVarSet $2 " + std::to_string(id) + "\n";
    }
    scene += "@end\nLineRestart @end\n";
    Write("scene.txt", scene);
    Write("game.txt", "caption t\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                      "scene 0 scene.txt\ntable f object.txt\npicture c a.png\npicture c b.png\n");
    pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
    Launch();

    int checked = -1;
    for (int turn = 0; turn < 20000 && checked < 24; ++turn) {
        ASSERT_TRUE(Turn());
        if (Var(2) == checked) continue;
        checked = Var(2);
        SCOPED_TRACE(checked);
        ASSERT_FALSE(Engine().Draw.TransitionRunning());
        int wrong = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) {
                uint32_t want = PatternB(x, y);
                if (checked == 2) {
                    uint32_t a = PatternA(x, y);
                    want = uint32_t(CrossFaded(int(a >> 16), int(want >> 16))) << 16 |
                           uint32_t(CrossFaded(int(a >> 8 & 255), int(want >> 8 & 255))) << 8 |
                           CrossFaded(int(a & 255), int(want & 255));
                }
                wrong += BackPixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(checked, 24);
    EXPECT_TRUE(backend->Boxes().empty());
}
