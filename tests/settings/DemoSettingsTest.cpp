// The demo's settings scene (90): Tab opens the sheet over the glass panel,
// and its values reach the message window, the panel and the text.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDialog.h"
#include "tests/support/DemoGameFixture.h"

namespace {

// Picture number by which GlassEntry picks the panel out of the engine's layers.
constexpr int32_t kGlass = 58;

class DemoSettings : public DemoGameTest {
protected:
    const char* CommandLine() const override { return "90"; }
    // Time moves on before the loop turn, so that turn already works with the new time. A failed
    // ASSERT in a helper leaves only the helper, so callers carry on after it.
    void Turn(uint32_t ms) {
        backend->Advance(ms);
        ASSERT_TRUE(app->LoopTurn());
    }
    // Gives up after 3000 turns of 20 ms, a minute of backend time, so a page that never waits
    // fails instead of hanging the test. Returns at once when a page already waits.
    void RunToPageWait() {
        for (int i = 0; i < 3000 && !Engine().TextWin.PageWaitOn(); ++i) Turn(20);
        ASSERT_TRUE(Engine().TextWin.PageWaitOn());
    }
    // The single turn after the key lets the engine leave the old page's wait; without it
    // RunToPageWait would find that wait still on and return at once.
    void NextPage() {
        backend->KeyDown(platform::VK_RETURN);
        backend->KeyUp(platform::VK_RETURN);
        Turn(20);
        RunToPageWait();
    }
    // Tab, with the player's actions on the sheet.
    void Tab(const std::function<void(platform::HeadlessDialog&)>& play) {
        // The script has to be in place before the key, because the sheet opens, is played and
        // closes within the one turn below.
        backend->DriveNextDialog(play);
        backend->KeyDown(platform::VK_TAB);
        backend->KeyUp(platform::VK_TAB);
        Turn(20);
    }
    // Null while no layer shows the panel. The pointer leads into the engine's own layer table, so
    // the test asks again after each visit to the sheet rather than keeping it.
    const LayerEntry* GlassEntry() {
        for (const auto& [layer, entry] : Engine().Draw.Layers)
            if (entry.PictureNumber == kGlass) return &entry;
        return nullptr;
    }
    // Takes y from the top, while the rows are stored bottom up with three bytes a pixel in the
    // order blue, green, red. On an 800 by 600 screen (400, 180) is in row 419 and starts at byte
    // (419 * 800 + 400) * 3 = 1006800.
    uint32_t ScreenPixel(int32_t x, int32_t y) {
        const CDraw& d = Engine().Draw;
        const uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

}  // namespace

TEST_F(DemoSettings, TransparencyFadesTheGlassPanelAndReachesTheWindowsFrameMaps) {
    RunToPageWait();
    NextPage();  // the glass panel is up
    const LayerEntry* glass = GlassEntry();
    ASSERT_NE(glass, nullptr);
    ASSERT_TRUE(glass->Picture);
    const uint32_t before = ScreenPixel(400, 180);

    Tab([](platform::HeadlessDialog& sheet) {
        sheet.ChooseTab(1022, 2);
        sheet.Page(169)->DragSlider(1009, 128);
        sheet.PressEnter();
    });
    MainExecutive& m = Engine();
    EXPECT_EQ(m.KeptSettings.Transparency, 128);
    EXPECT_EQ(m.TextWin.WindowFrameMap.AlphaByte, 128);
    EXPECT_EQ(m.TextWin.NovelFrameMap.AlphaByte, 128);
    EXPECT_EQ(GlassEntry()->Picture->AlphaOffset, 128);
    EXPECT_NE(ScreenPixel(400, 180), before) << "the panel is drawn anew, fainter";
    EXPECT_TRUE(m.TextWin.PageWaitOn()) << "the page still waits";

    // The second visit finds the third tab still chosen, so the script goes straight to the
    // slider.
    Tab([](platform::HeadlessDialog& sheet) {
        EXPECT_EQ(sheet.SelectedTab(1022), 2);
        sheet.Page(169)->DragSlider(1009, 255);
        sheet.PressEnter();
    });
    EXPECT_EQ(GlassEntry()->Picture->AlphaOffset, 255);
    // At 255 the panel's inside is not drawn at all: the background shows.
    const uint32_t cleared = ScreenPixel(400, 180);
    Tab([](platform::HeadlessDialog& sheet) {
        sheet.Page(169)->DragSlider(1009, 0);
        sheet.PressEnter();
    });
    EXPECT_EQ(ScreenPixel(400, 180), before) << "back to the panel as it was";
    EXPECT_NE(cleared, before);
}

TEST_F(DemoSettings, TheNextPageRevealsAtTheChosenTextSpeed) {
    RunToPageWait();
    // 0 ms a character: the next page (a few commands, then its text) is
    // out within a few turns; 250 ms: after 20 turns of 20 ms hardly two
    // characters are.
    struct Case {
        int32_t position;
        bool waitsWithin20Turns;
    } cases[] = {{250, true}, {0, false}};
    // Slider and delay run opposite ways: 250 means no delay, 0 the longest. RunToPageWait at the
    // end of each round gives the next one a waiting page to start from.
    for (const Case& c : cases) {
        Tab([&](platform::HeadlessDialog& sheet) {
            sheet.Page(159)->DragSlider(1009, c.position);
            sheet.PressEnter();
        });
        backend->KeyDown(platform::VK_RETURN);
        backend->KeyUp(platform::VK_RETURN);
        Turn(20);
        // These 20 turns make 400 ms, time for one step of 250 ms but not for two.
        for (int turn = 0; turn < 20 && !Engine().TextWin.PageWaitOn(); ++turn) Turn(20);
        EXPECT_EQ(Engine().TextWin.PageWaitOn(), c.waitsWithin20Turns) << c.position;
        RunToPageWait();
    }
}

namespace {
// Changes only the scene the game starts in; the helpers stay the same.
class DemoFlowThroughSettings : public DemoSettings {
protected:
    const char* CommandLine() const override { return "12"; }
};
}  // namespace

TEST_F(DemoFlowThroughSettings, TheKeyframeSceneGoesOnToTheSettingsSceneAndThatToTheEnd) {
    std::vector<int32_t> scenes{Engine().CurrentScene};
    // Stops at scene 1 or after 40 pages, so a scene that loops ends in a failed comparison and
    // not in an endless test.
    for (int page = 0; page < 40 && scenes.back() != 1; ++page) {
        for (int i = 0; i < 3000 && !Engine().TextWin.PageWaitOn(); ++i) {
            Turn(20);
            if (Engine().CurrentScene != scenes.back()) scenes.push_back(Engine().CurrentScene);
        }
        backend->KeyDown(platform::VK_RETURN);
        backend->KeyUp(platform::VK_RETURN);
        Turn(20);
        // A scene can change in the key's own turn as well as while the next page is awaited, so
        // both places look. Comparing with the last entry lists a scene once however many turns it
        // lasts.
        if (Engine().CurrentScene != scenes.back()) scenes.push_back(Engine().CurrentScene);
    }
    EXPECT_EQ(scenes, (std::vector<int32_t>{12, 90, 1}));
}
