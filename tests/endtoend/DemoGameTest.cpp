#include <cstdlib>
#include <string>

#include "tests/endtoend/GameRun.h"

// The demo game, packed by the packing program from its sources and the
// pictures and sounds made at build time, played headless with a click every
// two seconds: no error box, it reaches its end scene, passes the gallery
// (closed by its close button) and starts over, and
// the sound device hears the effect and the voice where they play, and
// nothing before.
TEST_F(GameRun, DemoGamePlaysToItsEndWithSound) {
    std::string command = std::string(VELAMOR_TOOLS_DIR) + "/velamor-pack " + VELAMOR_SOURCE_DIR +
                          "/demo/game.manifest " + folder.string() + " " + VELAMOR_DEMO_ASSETS_DIR;
    ASSERT_EQ(std::system(command.c_str()), 0);
    Launch();
    const uint32_t start = backend->TickCount();
    uint32_t effectTick = 0, voiceTick = 0;
    bool reachedEnd = false, sawGallery = false, startedOver = false;
    for (int turn = 1; turn <= 12000 && !startedOver; ++turn) {
        ASSERT_TRUE(Turn());
        MainExecutive& e = Engine();
        if (!effectTick && e.Audio.EffectId == 0) effectTick = backend->TickCount();
        if (!voiceTick && e.Audio.VoiceLinked == 1) voiceTick = backend->TickCount();
        if (e.CurrentScene == 1) reachedEnd = true;
        if (e.Mode == ModeSpecialList && e.Special.FirstStepDone && !sawGallery) {
            sawGallery = true;
            // The gallery's table names its own pictures: two items unlocked
            // at once, the lit close button 121 x 29.
            EXPECT_GE(e.Special.ListedCount, 2);
            ASSERT_TRUE(e.Special.CloseButton);
            EXPECT_EQ(e.Special.CloseButton->Width, 121);
        }
        if (reachedEnd && e.CurrentScene == 0) startedOver = true;
        // The gallery's close button sits at the bottom right.
        if (turn % 200 == 0) e.Mode == ModeSpecialList ? backend->LeftClick(700, 585) : backend->LeftClick(400, 300);
    }
    EXPECT_TRUE(backend->Boxes().empty()) << backend->Boxes()[0].text;
    EXPECT_EQ(Engine().EngineRunning, 1);
    EXPECT_TRUE(reachedEnd);
    EXPECT_TRUE(sawGallery);
    EXPECT_TRUE(startedOver);
    ASSERT_NE(effectTick, 0u);
    ASSERT_NE(voiceTick, 0u);
    auto& speakers = backend->Speakers();
    EXPECT_EQ(speakers.PeakBetween(start, effectTick - 20), 0);
    EXPECT_GT(speakers.PeakBetween(effectTick, effectTick + 300), 3000);
    EXPECT_GT(speakers.PeakBetween(voiceTick, voiceTick + 600), 3000);
}
