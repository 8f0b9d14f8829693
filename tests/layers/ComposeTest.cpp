#include <gtest/gtest.h>

#include <memory>

#include "app/VelamorApp.h"
#include "tests/layers/Fixtures.h"
#include "tests/support/HeadlessFixture.h"

// A background and a character in alpha composed on the headless back
// buffer, committed with the cut and presented to the window.

namespace {

uint32_t Rgb(Bgr c) { return uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0]; }

class ComposeTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app = std::make_unique<CVelamorApp>();
        ASSERT_TRUE(app->MainWindow().Create("game"));
        window = app->MainWindow().Handle();
        platform::SetClientSize(window, 40, 30);
        platform::ShowWindow(window, true);
        draw().BackgroundColour = 0x000000;
        draw().CreateBackBuffer(40, 30, 10);
    }
    void TearDown() override {
        app.reset();
        HeadlessTest::TearDown();
    }
    CDraw& draw() { return app->Engine().Draw; }
    LZW& lzw() { return app->Engine().Archives; }
    std::unique_ptr<CVelamorApp> app;
    platform::WindowHandle window = 0;
};

}  // namespace

TEST_F(ComposeTest, BackgroundAndAlphaCharacterReachTheWindowAfterTheCut) {
    // Background: a vertical gradient, blue = 8 x screen row.
    PicturePtr bg = MakePicture(40, 30, 0, 0, 0, 5);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) SetPixel(*bg, x, y, {uint8_t(8 * y), 100, 50});
    bg->UseCount = 1;
    lzw().SetPicture(5, bg);
    // Character 10 x 10: opaque core, a half-transparent left column, empty
    // right column; partly over the right edge.
    PicturePtr ch = MakePicture(10, 10, 7, 0, 0, 6);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            SetPixel(*ch, x, y, {200, 0, 250});
            if (x == 0)
                SetPartial(*ch, x, y, {128, 128, 128});
            else if (x < 9)
                SetOpaque(*ch, x, y);
        }
    ch->UseCount = 1;
    lzw().SetPicture(6, ch);

    draw().PlaceEntry(lzw(), 5, 0, 0, 0, kNoOwner, 0, PendingShow, -1);
    draw().PlaceEntry(lzw(), 6, 35, 10, 3, kNoOwner, 0, PendingShow, -1);
    ASSERT_EQ(draw().CommitChanges(lzw(), nullptr, 1), 1);
    EXPECT_EQ(ScreenAt(draw(), 36, 12), (Bgr{0, 0, 0}));  // still the old screen
    draw().TransitionActive = 1;
    draw().CopyIncoming();
    app->Engine().DirtyRects.Push({0, 0, 40, 30});
    app->PresentDirtyRects();

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            Bgr want{uint8_t(8 * y), 100, 50};
            if (y >= 10 && y < 20 && x >= 35) {
                if (x == 35)  // t + ((s - t) x 128 >> 8) in every channel, from a2
                    want = {uint8_t(want[0] + ((200 - want[0]) * 128 >> 8)), uint8_t(100 + (-100 * 128 >> 8)),
                            uint8_t(50 + (200 * 128 >> 8))};
                else
                    want = {200, 0, 250};
            }
            ASSERT_EQ(backend->PixelAt(x, y), Rgb(want)) << x << "," << y;
        }
    EXPECT_EQ(backend->PixelAt(35, 10), 0x96328Cu);  // red 150, green 50, blue 140
}
