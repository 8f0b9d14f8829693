/*
 * Checks how the application brings its 800 x 600 picture to the screen, in a window and in both
 * kinds of full screen, against a headless backend. A test draws into the back buffer, queues
 * rectangles, presents them directly or through a loop turn, and reads the window's pixels back.
 * ToggleFullScreen follows SoftwareScaling: 1 stretches the picture over the unchanged desktop, 0
 * changes the display mode. The backend's desktop or mode list therefore has to be set before the
 * toggle. As the same call enters and leaves, a test must toggle out again before it tries its
 * next setting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "app/VelamorApp.h"
#include "tests/support/HeadlessFixture.h"

using platform::DisplayMode;
using platform::Rect;

namespace {

// An application with its window and an 800 x 600 back buffer, no game.
class PresentationTest : public HeadlessTest {
protected:
    // The base comes first because it provides the backend that the window is created on. The
    // window rectangle is stored last, after sizing and showing, since leaving full screen is
    // checked against exactly this place.
    void SetUp() override {
        HeadlessTest::SetUp();
        app = std::make_unique<CVelamorApp>();
        ASSERT_TRUE(app->MainWindow().Create("game"));
        window = app->MainWindow().Handle();
        platform::SetClientSize(window, 800, 600);
        platform::ShowWindow(window, true);
        app->Engine().Caption = "game";
        // The frames expected further down, such as a top of -20 in hardware full screen, rest on
        // this height being 20.
        app->MenuBarHeight = platform::GetSystemMetric(platform::SM_CYMENU);
        draw().BackgroundColour = 0x000000;
        draw().CreateBackBuffer(800, 600, 1);
        home = platform::GetWindowRect(window);
    }
    void TearDown() override {
        // The application goes before the base is torn down, so its destructor still runs with the
        // fixture in place.
        app.reset();
        HeadlessTest::TearDown();
    }
    CDraw& draw() { return app->Engine().Draw; }
    // Only stores the rectangle; the window changes when PresentDirtyRects or a loop turn comes.
    void Queue(const Rect& r) { app->Engine().DirtyRects.Push(r); }
    // Runs loop turns; the number run before the loop ended.
    int Run(int turns) {
        // A turn that returns false ends the loop and is not counted, so a result below the limit
        // means that the loop ended by itself.
        int n = 0;
        while (n < turns && app->LoopTurn()) ++n;
        return n;
    }
    // Looked up anew on each call, so it shows the frame after the latest toggle or move. The
    // window must still exist.
    const platform::HeadlessBackend::Window& state() { return *backend->WindowState(window); }

    std::unique_ptr<CVelamorApp> app;
    platform::WindowHandle window = 0;
    Rect home;
};

}  // namespace

TEST_F(PresentationTest, WindowedCopiesEachQueuedRectangleWithTheShakeOffset) {
    // Fill colours have red in the low byte, while PixelAt gives red in the high byte: 0x0000FF
    // goes in and 0xFF0000 comes out.
    draw().FillSolidRect({0, 0, 800, 600}, 0x0000FF);   // red
    draw().FillSolidRect({0, 10, 800, 20}, 0x00FF00);   // green rows 10..19
    Queue({0, 0, 10, 10});
    Queue({100, 0, 110, 10});
    app->PresentDirtyRects();
    EXPECT_TRUE(app->Engine().DirtyRects.Empty());
    EXPECT_EQ(backend->PixelAt(5, 5), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(105, 5), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(50, 5), 0x000000u);  // between them: not copied

    draw().ShakeOffsetY = 10;  // the window row y shows buffer row y + 10
    // Window rows 0 to 9 now come from buffer rows 10 to 19, exactly the green band; one row
    // further would be red again.
    Queue({0, 0, 10, 10});
    app->PresentDirtyRects();
    EXPECT_EQ(backend->PixelAt(5, 0), 0x00FF00u);
    EXPECT_EQ(backend->PixelAt(5, 9), 0x00FF00u);
}

// Rectangles reaching far outside the screen (a picture a damaged save put
// there) are copied only where the screen is, in both kinds of output.
TEST_F(PresentationTest, RectanglesFarOutsideTheScreenCopyOnlyTheScreensPart) {
    draw().FillSolidRect({0, 0, 800, 600}, 0x0000FF);  // red
    // Clipped to the screen these are {300, 350, 500, 600}, {0, 0, 800, 10} and nothing. The
    // second is 4,000,000,000 wide, more than an int32_t holds, so clipping has to come before any
    // width is computed.
    const Rect far[] = {{300, 350, 500, INT32_MAX}, {-2000000000, 0, 2000000000, 10}, {INT32_MIN, INT32_MIN, -5, -5}};
    for (const Rect& r : far) Queue(r);
    app->PresentDirtyRects();
    EXPECT_TRUE(app->Engine().DirtyRects.Empty());
    EXPECT_EQ(backend->PixelAt(400, 599), 0xFF0000u);  // the first, down to the last row
    EXPECT_EQ(backend->PixelAt(0, 9), 0xFF0000u);      // the second, the whole width
    EXPECT_EQ(backend->PixelAt(799, 0), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(0, 10), 0x000000u);     // nothing else
    EXPECT_EQ(backend->PixelAt(299, 599), 0x000000u);

    backend->desktop = {1600, 1200, 32, 60};  // software full screen, whole scale 2
    app->SoftwareScaling = 1;
    app->ToggleFullScreen();
    app->Engine().DirtyRects.Clear();
    // Blackens what the earlier steps left in the window, so that red found below can only come
    // from the one rectangle queued next.
    platform::FillWindowRect(window, {0, 0, 1600, 1200}, 0);
    Queue(far[0]);
    app->PresentDirtyRects();
    // At scale 2 the left edge 300 lands on 600 and the clipped bottom 600 on 1200, so row 1199 is
    // the last one copied and column 599 lies just outside.
    EXPECT_EQ(backend->PixelAt(600, 1199), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(599, 1199), 0x000000u);
    app->ToggleFullScreen();
}

TEST_F(PresentationTest, PaintCopiesTheBackBufferUnshifted) {
    draw().FillSolidRect({0, 0, 800, 600}, 0xFF0000);  // blue
    // If a paint used this offset, window row 599 would need buffer row 649, which does not exist.
    // The picture is one colour, so it is the bottom pixel that would show a shift.
    draw().ShakeOffsetY = 50;
    Run(2);  // showing the window asked for a repaint
    EXPECT_EQ(backend->PixelAt(0, 0), 0x0000FFu);
    EXPECT_EQ(backend->PixelAt(799, 599), 0x0000FFu);
}

TEST_F(PresentationTest, SoftwareOutputRectangleScaleAndPointerMapping) {
    // The scale is the smaller of dw / 800 and dh / 600. For 1920 x 1080 that is 1.8, giving a
    // width of 1440 and side bars of (1920 - 1440) / 2 = 240. Spare height is not split: 1280 x
    // 1024 gives 960 rows starting at 0, with 64 left below. The last field is 1 only where the
    // scale is a whole number.
    struct Case {
        int32_t dw, dh;
        Rect output;
        double scale;
        int32_t whole;
    } cases[] = {
        {1920, 1080, {240, 0, 1680, 1080}, 1.8, 0},
        {1280, 1024, {0, 0, 1280, 960}, 1.6, 0},
        {1600, 1200, {0, 0, 1600, 1200}, 2.0, 1},
        {800, 600, {0, 0, 800, 600}, 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dw << "x" << c.dh);
        backend->desktop = {c.dw, c.dh, 32, 60};
        app->SoftwareScaling = 1;
        app->ToggleFullScreen();
        ASSERT_EQ(app->FullScreen, 1);
        Rect output{draw().OutputX, draw().OutputY, draw().OutputX + draw().OutputWidth,
                    draw().OutputY + draw().OutputHeight};
        EXPECT_EQ(output, c.output);
        EXPECT_DOUBLE_EQ(app->ScaleX, c.scale);
        EXPECT_DOUBLE_EQ(app->ScaleY, c.scale);
        EXPECT_EQ(app->WholeScale, c.whole);
        EXPECT_EQ(draw().DesktopWidth, c.dw);
        // The client area covers the desktop, the caption and menu above it.
        EXPECT_EQ(platform::GetClientRect(window), (Rect{0, 0, c.dw, c.dh}));
        EXPECT_EQ(app->MapMouseToGame(c.output.left, c.output.top).x, 0);
        // Right and bottom are exclusive, so the last output pixel is one less. At 1.8, (1679 -
        // 240) / 1.8 = 799.4 and 1079 / 1.8 = 599.4, which must be cut down, not rounded up past
        // the picture.
        platform::Point last = app->MapMouseToGame(c.output.right - 1, c.output.bottom - 1);
        EXPECT_EQ(last.x, 799);
        EXPECT_EQ(last.y, 599);
        // At 1.8 this is x = 240 + 720 and y = 540. No top is added to y because the output starts
        // at row 0 in all four cases.
        platform::Point mid = app->MapMouseToGame(c.output.left + int32_t(400 * c.scale), int32_t(300 * c.scale));
        EXPECT_EQ(mid.x, 400);
        EXPECT_EQ(mid.y, 300);
        app->ToggleFullScreen();
        EXPECT_EQ(app->FullScreen, 0);
        EXPECT_EQ(platform::GetWindowRect(window), home);
        EXPECT_EQ(app->MapMouseToGame(17, 33).x, 17);  // windowed: unchanged
    }
}

TEST_F(PresentationTest, SoftwareStretchesTheUnionOnceOrTheWholePicture) {
    draw().FillSolidRect({0, 0, 800, 600}, 0x0000FF);  // red
    backend->desktop = {1600, 1200, 32, 60};            // whole scale 2
    app->SoftwareScaling = 1;
    app->ToggleFullScreen();
    app->Engine().DirtyRects.Clear();
    platform::FillWindowRect(window, {0, 0, 1600, 1200}, 0);
    Queue({10, 10, 20, 20});
    Queue({40, 10, 50, 20});
    app->PresentDirtyRects();
    // The union is {10, 10, 50, 20}, doubled to {20, 20, 100, 40}. Pixel 60 is game column 30,
    // which neither rectangle holds.
    EXPECT_EQ(backend->PixelAt(20, 20), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(60, 20), 0xFF0000u);  // between the two: part of the union
    EXPECT_EQ(backend->PixelAt(99, 39), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(100, 20), 0x000000u);  // outside the union
    EXPECT_EQ(backend->PixelAt(20, 40), 0x000000u);
    app->ToggleFullScreen();

    backend->desktop = {1920, 1080, 32, 60};  // fractional: the whole picture each time
    app->ToggleFullScreen();
    EXPECT_EQ(app->WholeScale, 0);
    app->Engine().DirtyRects.Clear();
    platform::FillWindowRect(window, {0, 0, 1920, 1080}, 0);
    // One game pixel is enough to bring the whole picture. At 1.8 its right edge would fall at
    // 1.8, between two screen pixels, so a part cannot be stretched cleanly by itself.
    Queue({0, 0, 1, 1});
    app->PresentDirtyRects();
    EXPECT_EQ(backend->PixelAt(240, 0), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(1679, 1079), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(239, 500), 0x000000u);  // the side bars stay black
    EXPECT_EQ(backend->PixelAt(1680, 500), 0x000000u);
}

TEST_F(PresentationTest, RefreshRatesOfTheGameSizeInOrderFound) {
    // Dropped are the other size, the repeated 60, the 8-bit mode and the rate of 0; 16 bits still
    // counts. The comparison also fixes the order, so the list must not be sorted differently or
    // hold a rate twice.
    backend->displayModes = {{800, 600, 32, 60}, {1024, 768, 32, 85}, {800, 600, 16, 75},
                             {800, 600, 32, 60}, {800, 600, 8, 70},   {800, 600, 24, 0}};
    app->CollectRefreshRates();
    EXPECT_EQ(app->RefreshRates, (std::vector<int32_t>{60, 75}));
}

TEST_F(PresentationTest, HardwareRefreshRateChoice) {
    backend->displayModes = {{800, 600, 32, 59}, {800, 600, 32, 75}};
    app->CollectRefreshRates();
    struct Case {
        int32_t choice;
        // The choice counts from 1: 1 is the first rate and 2 the second. Zero, negative numbers
        // and numbers past the end take the first, here 59, which tells this case apart from the
        // fixed 60 of an empty list.
        int32_t rate;
    } cases[] = {{0, 59}, {1, 59}, {2, 75}, {3, 59}, {-4, 59}, {1000, 59}};
    for (const Case& c : cases) {
        app->RefreshRateChoice = c.choice;
        // SoftwareScaling is left untouched, so this relies on a new application starting with the
        // hardware kind.
        app->ToggleFullScreen();
        ASSERT_EQ(app->FullScreen, 1);
        EXPECT_EQ(backend->modeChanges.back(), (DisplayMode{800, 600, 32, c.rate})) << c.choice;
        app->ToggleFullScreen();
    }
    app->RefreshRates.clear();
    app->RefreshRateChoice = 1;  // an empty list: 60 Hz
    app->ToggleFullScreen();
    EXPECT_EQ(backend->modeChanges.back().refreshRate, 60);
}

TEST_F(PresentationTest, BothKindsThroughTheMenuToggle) {
    backend->displayModes = {{800, 600, 24, 60}};  // only 24 bits: the second try
    // Hardware kind.
    app->SoftwareScaling = 0;
    // The command is handled by the loop, so a turn has to run before the state is checked.
    backend->MenuCommand(32772);
    Run(1);
    ASSERT_EQ(app->FullScreen, 1);
    EXPECT_TRUE(backend->ModeChanged());
    EXPECT_EQ(backend->modeChanges.back(), (DisplayMode{800, 600, 24, 60}));
    EXPECT_FALSE(state().decorated);
    EXPECT_EQ(state().frame, (Rect{0, -20, 800, 600}));  // the menu bar just above the screen
    EXPECT_EQ(platform::GetClientRect(window), (Rect{0, 0, 800, 600}));
    EXPECT_GT(state().topCount, 0);
    backend->MenuCommand(32772);
    Run(1);
    EXPECT_EQ(app->FullScreen, 0);
    EXPECT_FALSE(backend->ModeChanged());
    EXPECT_TRUE(state().decorated);
    EXPECT_EQ(platform::GetWindowRect(window), home);

    // Software kind.
    app->SoftwareScaling = 1;
    backend->MenuCommand(32772);
    Run(1);
    ASSERT_EQ(app->FullScreen, 1);
    EXPECT_FALSE(backend->ModeChanged());
    EXPECT_EQ(platform::GetClientRect(window), (Rect{0, 0, 1920, 1080}));
    draw().FillSolidRect({0, 0, 800, 600}, 0x00FF00);
    // Presented by the loop this time, not by a direct call. The pixel checked is the picture's
    // centre: 240 + 400 * 1.8 = 960 and 300 * 1.8 = 540.
    Queue({0, 0, 800, 600});
    Run(1);
    EXPECT_EQ(backend->PixelAt(960, 540), 0x00FF00u);
    backend->MenuCommand(32772);
    // Two turns leave time for the command and for the repaint that follows it.
    Run(2);
    EXPECT_EQ(app->FullScreen, 0);
    EXPECT_EQ(platform::GetWindowRect(window), home);
    EXPECT_EQ(backend->PixelAt(400, 300), 0x00FF00u);  // repainted after leaving
}

TEST_F(PresentationTest, NoModeOrNoDesktopStaysInAWindowWithAMessage) {
    app->SoftwareScaling = 0;  // no display mode listed
    app->ToggleFullScreen();
    EXPECT_EQ(app->FullScreen, 0);
    backend->desktopReadable = false;
    // The software kind needs the desktop's size to work out its scale, so an unreadable desktop
    // stops it as a missing mode stops the hardware kind. Each failed toggle shows one box, with
    // the same text.
    app->SoftwareScaling = 1;
    app->ToggleFullScreen();
    EXPECT_EQ(app->FullScreen, 0);
    ASSERT_EQ(backend->Boxes().size(), 2u);
    for (const auto& box : backend->Boxes()) {
        EXPECT_EQ(box.text, "対応する画面モードが検出されませんでした");
        EXPECT_EQ(box.title, "game");
        EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    EXPECT_TRUE(backend->modeChanges.empty());
}

TEST_F(PresentationTest, MenuBarDropsWhileThePointerIsOnTheTopRow) {
    backend->displayModes = {{800, 600, 32, 60}};
    app->ToggleFullScreen();
    // Sends the message straight to the application without a loop turn, so the frame can be
    // checked right after.
    auto move = [&](int x, int y) {
        app->DispatchWindowMessage(window, platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y));
    };
    move(300, 0);
    EXPECT_EQ(app->MenuDropped, 1);
    // The top goes from -20 to 0 while the bottom stays at 600.
    EXPECT_EQ(state().frame, (Rect{0, 0, 800, 600}));
    move(300, 1);
    EXPECT_EQ(app->MenuDropped, 0);
    EXPECT_EQ(state().frame, (Rect{0, -20, 800, 600}));
    app->ToggleFullScreen();

    app->SoftwareScaling = 1;
    app->ToggleFullScreen();
    // A copy of the frame with the menu bar raised, taken before the pointer moves, as the measure
    // for both checks below.
    Rect software = state().frame;
    move(5, 0);
    EXPECT_EQ(app->MenuDropped, 1);
    // Unlike the hardware kind, the bottom moves too, by 40 against 20 at the top, so the frame is
    // 20 taller while the bar is down.
    EXPECT_EQ(state().frame, (Rect{software.left, software.top + 20, software.right, software.bottom + 40}));
    move(5, 9);
    EXPECT_EQ(state().frame, software);
    app->ToggleFullScreen();
    move(5, 0);  // windowed: nothing moves
    EXPECT_EQ(app->MenuDropped, 0);
    EXPECT_EQ(platform::GetWindowRect(window), home);
}

TEST_F(PresentationTest, ClosingInHardwareFullScreenRestoresTheDesktopMode) {
    backend->displayModes = {{800, 600, 32, 60}};
    app->Engine().InitDone = 1;
    app->Engine().ExitQuestion = 0;
    app->ToggleFullScreen();
    ASSERT_TRUE(backend->ModeChanged());
    backend->CloseBox();
    // The mode has to be back once these turns are over, while the application object still
    // exists, not only when TearDown destroys it. Closing leaves the FullScreen flag set, where
    // toggling out would clear it.
    Run(5);
    EXPECT_FALSE(backend->ModeChanged());
    EXPECT_EQ(app->FullScreen, 1);  // still asked for at the next start
}
