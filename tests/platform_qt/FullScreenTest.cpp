#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>

#include "QtWindowFixture.h"

using namespace platform;

namespace {

// Full screen on the Qt backend, driven by the same calls the engine makes.
class QtFullScreenTest : public QtWindowTest {
protected:
    void TearDown() override {
        ChangeDisplayMode(nullptr);
        QtWindowTest::TearDown();
    }

    QRect ScreenArea() const { return Top()->screen()->geometry(); }
    QMenuBar* Bar() const { return Top()->findChild<QMenuBar*>(); }
    bool Borderless() const { return Top()->windowFlags() & Qt::FramelessWindowHint; }

    // The hardware kind: caption off, mode changed, window with its menu
    // bar just above the screen.
    void EnterHardware(int w, int h) {
        SetWindowDecorated(window, false);
        const DisplayMode mode{w, h, 32, 0};
        ASSERT_TRUE(ChangeDisplayMode(&mode));
        SetWindowFrame(window, {0, -GetSystemMetric(SM_CYMENU), w, h});
        ShowWindow(window, true);
        BringToTop(window);
    }
    void LeaveHardware(const Rect& saved) {
        ChangeDisplayMode(nullptr);
        SetWindowDecorated(window, true);
        ShowWindow(window, true);
        SetWindowFrame(window, saved);
    }

    void MoveOver(QWidget* widget, QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    std::vector<QPoint> Moves() {
        std::vector<QPoint> out;
        for (const Message& m : Drain())
            if (m.message == WM_MOUSEMOVE) out.push_back({XFromLParam(m.lParam), YFromLParam(m.lParam)});
        return out;
    }

    void ExpectWindowedAsBefore(const Rect& saved) {
        EXPECT_FALSE(Borderless());
        EXPECT_FALSE(Top()->isFullScreen());
        EXPECT_EQ(GetClientRect(window), (Rect{0, 0, kWidth, kHeight}));
        EXPECT_EQ(Client()->size(), QSize(kWidth, kHeight));
        EXPECT_EQ(GetWindowRect(window), saved);
        DisplayMode now;
        ASSERT_TRUE(CurrentDisplayMode(now));
        EXPECT_EQ(QSize(now.width, now.height), Top()->screen()->size());
    }
};

TEST_F(QtFullScreenTest, ModesOfferTheGameSizeAt32And24BitsAndTheDesktop) {
    const QScreen* screen = Top()->screen();
    const int rate = int(std::lround(screen->refreshRate()));
    const DisplayMode desktop{screen->size().width(), screen->size().height(), screen->depth(), rate};
    std::vector<DisplayMode> modes;
    DisplayMode m;
    for (int i = 0; EnumDisplayMode(i, m); ++i) modes.push_back(m);
    EXPECT_EQ(modes, (std::vector<DisplayMode>{{kWidth, kHeight, 32, rate}, {kWidth, kHeight, 24, rate}, desktop}));
    for (const DisplayMode& mode : modes) EXPECT_TRUE(TestDisplayMode(mode));
    const DisplayMode refused[] = {{kWidth, kHeight, 16, rate}, {640, 480, 32, rate}};
    for (const DisplayMode& mode : refused) {
        EXPECT_FALSE(TestDisplayMode(mode));
        EXPECT_FALSE(ChangeDisplayMode(&mode));
    }
    ASSERT_TRUE(CurrentDisplayMode(m));
    EXPECT_EQ(m, desktop);
    EXPECT_FALSE(Borderless());
}

TEST_F(QtFullScreenTest, HardwareKindScalesTheClientOverTheScreenAndLeavesTheWindowAsBefore) {
    const Rect saved = GetWindowRect(window);
    const int menuBar = GetSystemMetric(SM_CYMENU);
    EnterHardware(kWidth, kHeight);
    EXPECT_TRUE(Borderless());
    EXPECT_EQ(Top()->geometry(), ScreenArea());
    EXPECT_EQ(GetClientRect(window), (Rect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(GetWindowRect(window), (Rect{0, -menuBar, kWidth, kHeight}));
    EXPECT_EQ(GetSystemMetric(SM_CXSCREEN), kWidth);
    DisplayMode now;
    ASSERT_TRUE(CurrentDisplayMode(now));
    EXPECT_EQ(QSize(now.width, now.height), QSize(kWidth, kHeight));

    // The picture fills the screen one way, keeps its shape and is centred;
    // the menu bar lies above the screen.
    const QRect shown = Client()->geometry(), area(QPoint(0, 0), ScreenArea().size());
    EXPECT_TRUE(area.contains(shown));
    EXPECT_TRUE(shown.width() == area.width() || shown.height() == area.height());
    EXPECT_NEAR(double(shown.width()) / shown.height(), double(kWidth) / kHeight, 0.01);
    EXPECT_LE(std::abs(shown.left() - (area.width() - shown.right() - 1)), 1);
    EXPECT_TRUE(Bar()->isHidden());

    // Nearest-neighbour: one game pixel becomes a block of screen pixels.
    const double scale = double(shown.width()) / kWidth;
    FillWindowRect(window, {10, 10, 11, 11}, 0xFF0000);
    const QImage screen = Top()->grab().toImage();
    auto at = [&](double x, double y) {
        return screen.pixelColor(shown.left() + int(x * scale), shown.top() + int(y * scale));
    };
    EXPECT_EQ(at(10.1, 10.1), QColor(Qt::red));
    EXPECT_EQ(at(10.9, 10.9), QColor(Qt::red));
    EXPECT_EQ(at(11.6, 10.5), QColor(Qt::black));
    EXPECT_EQ(at(10.5, 9.6), QColor(Qt::black));
    // Nothing above the emulated screen shows: the bars are black.
    if (shown.top() > 0) {
        EXPECT_EQ(screen.pixelColor(shown.center().x(), shown.top() - 1), QColor(Qt::black));
    }

    // The menu drop: the whole frame on the screen brings the bar into view
    // and the client shrinks below it.
    SetWindowFrame(window, {0, 0, kWidth, kHeight});
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Bar()->geometry().top(), shown.top());
    EXPECT_EQ(GetClientRect(window), (Rect{0, 0, kWidth, kHeight - menuBar}));
    SetWindowFrame(window, {0, -menuBar, kWidth, kHeight});
    EXPECT_EQ(Client()->geometry(), shown);

    LeaveHardware(saved);
    ExpectWindowedAsBefore(saved);
}

TEST_F(QtFullScreenTest, PointerInHardwareFullScreenArrivesInGameCoordinates) {
    // A wider game than the screen's shape gets black bars above and below.
    constexpr int w = 2 * kHeight, h = kHeight;
    SetClientSize(window, w, h);
    EnterHardware(w, h);
    const QRect shown = Client()->geometry();
    ASSERT_GT(shown.top(), 0);
    const double scale = double(shown.width()) / w;
    Drain();
    MoveOver(Client(), {100 * scale + 0.5, 50 * scale + 0.5});
    MoveOver(Client(), {shown.width() - 0.5, shown.height() - 0.5});
    // Over the bar above the picture the pointer is held to the top row.
    MoveOver(Top(), {shown.left() + 30 * scale + 0.5, 0.5});
    const std::vector<QPoint> want = {{100, 50}, {w - 1, h - 1}, {30, 0}};
    EXPECT_EQ(Moves(), want);
    // With the menu dropped the top row is the menu bar's, not the client's.
    SetWindowFrame(window, {0, 0, w, h});
    Drain();
    MoveOver(Top(), {shown.left() + 30 * scale + 0.5, 0.5});
    EXPECT_TRUE(Moves().empty());
}

TEST_F(QtFullScreenTest, SoftwareKindFrameShowsAScreenSizedClientAndDropsTheMenu) {
    const Rect saved = GetWindowRect(window);
    const int menuBar = GetSystemMetric(SM_CYMENU);
    DisplayMode desktop;
    ASSERT_TRUE(CurrentDisplayMode(desktop));
    const int dw = desktop.width, dh = desktop.height;
    Rect frame = FrameForClient(window, {0, 0, dw, dh}, false);
    frame.top -= menuBar;
    SetWindowFrame(window, frame);
    BringToTop(window);
    EXPECT_TRUE(Borderless());
    EXPECT_EQ(GetWindowRect(window), frame);
    EXPECT_EQ(GetClientRect(window), (Rect{0, 0, dw, dh}));
    EXPECT_EQ(Client()->geometry(), QRect(0, 0, dw, dh));
    Drain();
    MoveOver(Client(), {123.5, 45.5});
    EXPECT_EQ(Moves(), (std::vector<QPoint>{{123, 45}}));

    SetWindowFrame(window, {frame.left, frame.top + menuBar, frame.right, frame.bottom + 2 * menuBar});
    EXPECT_EQ(Bar()->geometry(), QRect(0, 0, dw, menuBar));
    EXPECT_EQ(Client()->geometry().top(), menuBar);
    SetWindowFrame(window, frame);
    EXPECT_EQ(Client()->geometry(), QRect(0, 0, dw, dh));

    SetWindowFrame(window, saved);
    ExpectWindowedAsBefore(saved);
}

}  // namespace
