// The demo's title screen and extra screen by mouse, headless: the hover
// lights a button up, a click starts the tour; the extra screen's round
// buttons answer on their discs only.
#include <gtest/gtest.h>

#include "tests/support/DemoGameFixture.h"

namespace {

class DemoTitle : public DemoGameTest {
protected:
    // The title, not the tour: no scene on the command line.
    const char* CommandLine() const override { return ""; }
    void Turn(int turns = 1) {
        for (int i = 0; i < turns; ++i) {
            backend->Advance(20);
            ASSERT_TRUE(app->LoopTurn());
        }
    }
    // Turns until the map takes input with its transition over.
    void RunToMap() {
        for (int i = 0; i < 1000 && !(Engine().ClickMapActive && !Engine().Draw.TransitionRunning()); ++i) Turn();
        ASSERT_EQ(Engine().ClickMapActive, 1);
    }
    void RunToScene(int32_t scene) {
        for (int i = 0; i < 1000 && Engine().CurrentScene != scene; ++i) Turn();
        ASSERT_EQ(Engine().CurrentScene, scene);
    }
    GGClickableMap& Map(int i) { return *Engine().ClickMapList[size_t(i)]; }
};

TEST_F(DemoTitle, TheHoverLightsAButtonAndAClickStartsTheTour) {
    RunToMap();
    ASSERT_EQ(Engine().ActiveClickMap, &Map(0));
    EXPECT_EQ(Engine().Draw.Object(7)->InUse, 1);  // the emblem while no button is under the pointer
    backend->MouseMove(400, 300);
    Turn();
    EXPECT_EQ(Map(0).Buttons[0]->State, 0);
    EXPECT_EQ(Engine().Draw.Object(4)->Cel, 2);  // the start button's lit cel
    EXPECT_EQ(Engine().Audio.EffectId, 1);       // the hover tick
    backend->LeftClick(400, 300);
    RunToScene(20);
    EXPECT_EQ(Engine().GetVariable(10), 1);
}

TEST_F(DemoTitle, TheExtraScreensRoundButtonsAnswerOnTheirDiscs) {
    RunToMap();
    backend->LeftClick(400, 380);  // extra
    RunToScene(21);
    RunToMap();
    ASSERT_EQ(Engine().ActiveClickMap, &Map(1));
    backend->LeftClick(203, 203);  // the bell's square corner, outside its disc
    Turn(5);
    EXPECT_EQ(Engine().ClickMapActive, 1);
    backend->LeftClick(280, 280);  // the bell: the chime, and the map again
    for (int i = 0; i < 50 && Engine().Audio.EffectId != 0; ++i) Turn();
    EXPECT_EQ(Engine().Audio.EffectId, 0);
    RunToMap();
    backend->RightClick(500, 500);  // the map's cancel value: back
    RunToScene(0);
    EXPECT_EQ(Engine().GetVariable(10), 2);
}

}  // namespace
