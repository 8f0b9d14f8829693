#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/VelamorApp.h"
#include "tests/layers/Fixtures.h"
#include "tests/support/DemoGameFixture.h"

namespace fs = std::filesystem;

namespace {

// The demo's wait mark is drawn in this colour (blue, green, red).
constexpr Bgr kMarkColour{150, 230, 250};

// The demo game with its wait mark.
class DemoWaitMark : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(Mark(), nullptr) << "the demo names a wait mark";
    }

    MainExecutive& Engine() { return app->Engine(); }
    CAnimation* Mark() { return Engine().TextWin.WaitMarkAnimation; }
    // Turns the game loop with ms on the clock before each turn.
    void Turn(uint32_t ms, int turns = 1) {
        for (int i = 0; i < turns; ++i) {
            backend->Advance(ms);
            ASSERT_TRUE(app->LoopTurn());
        }
    }
    // Turns until the first page waits for a click.
    void RunToPageWait() {
        for (int i = 0; i < 2000 && Engine().TextWin.Page.PageWait != 1; ++i) Turn(20);
        ASSERT_EQ(Engine().TextWin.Page.PageWait, 1) << "the demo's first page waits";
    }
    // The entries of the mark's frame pictures on any layer.
    std::vector<LayerEntry> MarkEntries() {
        std::vector<LayerEntry> found;
        for (const auto& [layer, entry] : Engine().Draw.Layers)
            for (const AnimationFrame& f : Mark()->Frames)
                if (entry.PictureNumber == f.Picture) {
                    found.push_back(entry);
                    break;
                }
        return found;
    }
    int MarkPixels() {
        const CAnimation& a = *Mark();
        int count = 0;
        for (int y = a.Y; y < a.Y + a.Height; ++y)
            for (int x = a.X; x < a.X + a.Width; ++x) count += ScreenAt(Engine().Draw, x, y) == kMarkColour;
        return count;
    }

};

}  // namespace

TEST_F(DemoWaitMark, StandsOnTheTopLayerWhileThePageWaitsAndFollowsTheClock) {
    RunToPageWait();
    MainExecutive& m = Engine();
    CAnimation& mark = *Mark();
    EXPECT_EQ(mark.X, m.TextWin.WaitMarkX) << "the mark stands where the text ended";
    EXPECT_EQ(mark.Y, m.TextWin.WaitMarkY);

    // The mark's first frame change puts its picture on the top layer.
    Turn(mark.Frames[0].Duration);
    ASSERT_EQ(mark.Shown, 1);
    std::vector<LayerEntry> entries = MarkEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Layer, m.Draw.LayerCount - 1);
    EXPECT_EQ(entries[0].PictureNumber, mark.Picture);
    EXPECT_EQ(entries[0].X, mark.X);
    EXPECT_EQ(entries[0].Y, mark.Y);
    EXPECT_EQ(entries[0].Visible, 1);
    EXPECT_GT(MarkPixels(), 20) << "the mark is drawn into the back buffer";

    // Each frame's duration on the clock shows the next frame, one entry at a time.
    for (int i = 0; i < 3; ++i) {
        const int32_t before = mark.Picture;
        Turn(mark.Duration);
        EXPECT_NE(mark.Picture, before);
        entries = MarkEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].PictureNumber, mark.Picture);
    }
    // Less than a frame's time changes nothing.
    const int32_t held = mark.Picture;
    Turn(mark.Duration / 4, 2);
    EXPECT_EQ(mark.Picture, held);
}

TEST_F(DemoWaitMark, HidingTakesTheMarkOffRedrawsItsAreaAndRewinds) {
    RunToPageWait();
    MainExecutive& m = Engine();
    CAnimation& mark = *Mark();
    const int before = MarkPixels();
    Turn(mark.Frames[0].Duration);
    ASSERT_EQ(mark.Shown, 1);
    ASSERT_GT(MarkPixels(), before);

    m.DirtyRects.Clear();
    m.HideWaitIcon();
    EXPECT_EQ(mark.Shown, 0);
    EXPECT_TRUE(MarkEntries().empty());
    EXPECT_EQ(MarkPixels(), before) << "the area under the mark is drawn again from the layers";
    EXPECT_FALSE(m.DirtyRects.Empty()) << "the area is queued for the screen";
    EXPECT_EQ(mark.FrameIndex, 0);
    EXPECT_EQ(mark.PreviousPicture, -1);
}

TEST_F(DemoWaitMark, IsGoneAfterTheClickThatPassesThePage) {
    RunToPageWait();
    CAnimation& mark = *Mark();
    Turn(mark.Frames[0].Duration);
    ASSERT_FALSE(MarkEntries().empty());

    backend->LeftClick(400, 300);
    Turn(1, 3);
    EXPECT_EQ(Engine().TextWin.Page.PageWait, 0);
    EXPECT_EQ(mark.Shown, 0);
    EXPECT_TRUE(MarkEntries().empty());
    EXPECT_EQ(MarkPixels(), 0);
}

TEST_F(DemoWaitMark, StopSkipTakesTheCachedWaitMarkAgain) {
    MainExecutive& m = Engine();
    CAnimation* cached = Mark();
    m.TextWin.WaitMarkAnimation = nullptr;
    m.StopSkip();
    EXPECT_EQ(Mark(), cached);
}

// A menu scene called over a waiting page by the right click or the wheel:
// the old page's mark is erased, only the menu page's own mark stands.
class DemoWaitMarkMenu : public DemoWaitMark {
protected:
    void CallMenuOverTheWaitingPage(bool wheel) {
        RunToPageWait();
        MainExecutive& m = Engine();
        CAnimation& mark = *Mark();
        Turn(mark.Duration, 3);
        ASSERT_EQ(mark.Shown, 1);
        const int32_t x = mark.X, y = mark.Y;
        (wheel ? m.WheelScene : m.RightClickScene) = 1;  // the demo's last scene, a page of text
        if (wheel) backend->Wheel(1);
        else backend->RightClick(400, 300);
        Turn(20);
        EXPECT_TRUE(MarkEntries().empty());
        int oldPlace = 0;
        for (int32_t row = y; row < y + mark.Height; ++row)
            for (int32_t col = x; col < x + mark.Width; ++col) oldPlace += ScreenAt(m.Draw, col, row) == kMarkColour;
        EXPECT_EQ(oldPlace, 0) << "the mark's area is drawn again without it";

        for (int i = 0; i < 2000 && m.TextWin.Page.PageWait != 1; ++i) Turn(20);
        Turn(mark.Duration, 3);
        ASSERT_NE(std::pair(mark.X, mark.Y), std::pair(x, y)) << "the menu page's mark stands elsewhere";
        EXPECT_EQ(MarkEntries().size(), 1u);
    }
};

TEST_F(DemoWaitMarkMenu, RightClickMenuErasesTheOldMark) { CallMenuOverTheWaitingPage(false); }
TEST_F(DemoWaitMarkMenu, WheelMenuErasesTheOldMark) { CallMenuOverTheWaitingPage(true); }
