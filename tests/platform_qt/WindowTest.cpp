/*
 * Calls the platform's window functions on a shown window and checks the outcome through Qt's
 * widgets, the message queue and single pixels read back with WindowPixel. The drawing tests use
 * pictures whose colours tell the column and row they came from, so a shift, a flip or a wrong
 * scale shows as a wrong colour. Each test starts with a new window, where pixels not drawn to are
 * expected to be 0.
 */
#include <QCloseEvent>
#include <QMenuBar>
#include <QWindow>

#include "QtWindowFixture.h"

using namespace platform;

namespace {

TEST_F(QtWindowTest, CloseRequestBecomesWmCloseAndTheWindowStays) {
    QCloseEvent request;
    // Sent to the QWindow, the way a window system's request arrives. This and the close() below
    // must queue one WM_CLOSE each, hence two messages.
    QCoreApplication::sendEvent(Top()->windowHandle(), &request);
    EXPECT_FALSE(Top()->close());  // Qt's own close is refused the same way
    auto got = Drain();
    ASSERT_EQ(got.size(), 2u);
    for (const Message& m : got) {
        EXPECT_EQ(m.message, WM_CLOSE);
        EXPECT_EQ(m.window, window);
    }
    EXPECT_TRUE(Top()->isVisible());
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(QtWindowTest, DestroyDeletesTheWidget) {
    // TearDown destroys the same handle again, so the call has to accept a window that is already
    // gone.
    DestroyWindow(window);
    EXPECT_EQ(Top(), nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(QtWindowTest, ClientSizeIsExactlyAsSetAndFixed) {
    const std::pair<int, int> sizes[] = {{640, 480}, {800, 600}, {123, 45}};
    for (auto [w, h] : sizes) {
        SetClientSize(window, w, h);
        Drain();
        EXPECT_EQ(GetClientRect(window), (Rect{0, 0, w, h}));
        EXPECT_EQ(Client()->size(), QSize(w, h));
        // Equal limits keep the user from resizing the window.
        EXPECT_EQ(Top()->minimumSize(), Top()->maximumSize());
        // The whole window is the menu bar above the client.
        const int menuBar = Top()->findChild<QMenuBar*>()->height();
        EXPECT_EQ(menuBar, GetSystemMetric(SM_CYMENU));
        EXPECT_EQ(Top()->size(), QSize(w, h + menuBar));
        const Rect frame = GetWindowRect(window);
        // At least, not exactly: a window manager may add borders and a title bar around the menu
        // and client.
        EXPECT_GE(frame.Width(), w);
        EXPECT_GE(frame.Height(), h + menuBar);
    }
}

TEST_F(QtWindowTest, FramePositionAndInitialSizeComeFromTheDescription) {
    WindowDesc desc;
    desc.frame = {70, 80, 200, 150};
    const WindowHandle other = CreateMainWindow(desc);  // no menu
    const Rect frame = GetWindowRect(other);
    // The description gives position and size, the result left, top, right and bottom: 70 + 200 =
    // 270 and 80 + 150 = 230. With no menu bar the client fills the frame.
    EXPECT_EQ(frame, (Rect{70, 80, 270, 230}));
    EXPECT_EQ(GetClientRect(other), (Rect{0, 0, 200, 150}));
    DestroyWindow(other);
}

TEST_F(QtWindowTest, ShiftJisTextIsShownAsUnicode) {
    const std::string file = "\x83\x74\x83\x40\x83\x43\x83\x8B";  // "ファイル" in Shift-JIS
    SetCaption(window, file);
    EXPECT_EQ(Top()->windowTitle(), QString::fromUtf8("ファイル"));
    menu = {{file, 0, {{"x", 7, {}}}}};
    WindowDesc desc;
    desc.menu = &menu;
    const WindowHandle other = CreateMainWindow(desc);
    QStringList titles;
    // All top-level windows are searched because the fixture's window is open too, and Top() could
    // return that one.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* bar = top->findChild<QMenuBar*>())
            for (QAction* a : bar->actions()) titles << a->text();
    EXPECT_TRUE(titles.contains(QString::fromUtf8("ファイル")));
    DestroyWindow(other);
}

TEST_F(QtWindowTest, ExposureAsksTheEngineToPaintTheClient) {
    // SetUp's Drain already dropped the paints of the first showing, so the window is hidden and
    // shown to get a new one.
    ShowWindow(window, false);
    Drain();
    ShowWindow(window, true);
    // A display server answers in its own time.
    Message m;
    bool painted = false;
    // Up to 400 waits of 5 ms, about two seconds, and no longer than needed.
    for (int tries = 0; tries < 400 && !painted; ++tries) {
        while (PeekMessage(m))
            if (m.message == WM_PAINT && m.window == window) painted = true;
        if (!painted) Sleep(5);
    }
    EXPECT_TRUE(painted);
    EXPECT_EQ(PaintRect(window), (Rect{0, 0, kWidth, kHeight}));
    // The engine's own drawing repaints the screen without echoing WM_PAINT,
    // which would make it draw again for ever.
    FillWindowRect(window, {0, 0, 10, 10}, 0xFF0000);
    // repaint() paints before it returns, so a WM_PAINT caused by it would be in the queue by now.
    Top()->repaint();
    while (PeekMessage(m)) EXPECT_NE(m.message, WM_PAINT);
}

TEST_F(QtWindowTest, ScreenMetricsAreThePrimaryScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(GetSystemMetric(SM_CXSCREEN), screen.width());
    EXPECT_EQ(GetSystemMetric(SM_CYSCREEN), screen.height());
}

// A bottom-up B,G,R picture with padded rows; pixel (x, y) in screen rows.
struct Picture {
    int width, height, stride;
    std::vector<uint8_t> bytes;
    // Five extra bytes end each row, 17 in all for a width of 4. They are filled with 0xEE, so
    // code that takes width * 3 for the stride reads wrong colours.
    Picture(int w, int h) : width(w), height(h), stride(w * 3 + 5), bytes(size_t(stride) * size_t(h), 0xEE) {}
    void Set(int x, int y, uint32_t rgb) {
        uint8_t* p = &bytes[size_t(height - 1 - y) * size_t(stride) + size_t(x) * 3];
        p[0] = uint8_t(rgb);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb >> 16);
    }
    // Points into bytes, so the picture has to outlive the view.
    PixelView View() const { return {bytes.data(), width, height, stride}; }
    // Red counts the columns and green the rows: (1, 2) is 0x112230. In the small pictures used
    // here no sum carries over, so every pixel differs.
    static uint32_t Colour(int x, int y) { return 0x102030u + uint32_t(x) * 0x010000u + uint32_t(y) * 0x000100u; }
};

Picture Numbered(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Set(x, y, Picture::Colour(x, y));
    return p;
}

TEST_F(QtWindowTest, CopyLandsRightSideUp) {
    Picture pic = Numbered(4, 3);
    CopyToWindow(window, 5, 6, 4, 3, pic.View(), 0, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(TheBackend().WindowPixel(window, 5 + x, 6 + y), Picture::Colour(x, y));
    // The columns just left and right of the block, 4 and 5 + 4 = 9, stay untouched.
    EXPECT_EQ(TheBackend().WindowPixel(window, 4, 6), 0u);
    EXPECT_EQ(TheBackend().WindowPixel(window, 9, 6), 0u);
}

TEST_F(QtWindowTest, CopyIsClippedToTheWindowAndTheSource) {
    Picture pic = Numbered(8, 8);
    // Hangs over the top-left corner and asks for more than the source has.
    CopyToWindow(window, -2, -3, 100, 100, pic.View(), 1, 1);
    // Two columns and three rows are cut off, so the window's corner shows source (1 + 2, 1 + 3).
    // The source's last pixel (7, 7) lands at (4, 3), and beyond it nothing is drawn.
    EXPECT_EQ(TheBackend().WindowPixel(window, 0, 0), Picture::Colour(3, 4));
    EXPECT_EQ(TheBackend().WindowPixel(window, 4, 3), Picture::Colour(7, 7));
    EXPECT_EQ(TheBackend().WindowPixel(window, 5, 0), 0u);
    EXPECT_EQ(TheBackend().WindowPixel(window, 0, 4), 0u);
    // Off the bottom-right corner: only what fits.
    CopyToWindow(window, kWidth - 1, kHeight - 1, 8, 8, pic.View(), 0, 0);
    EXPECT_EQ(TheBackend().WindowPixel(window, kWidth - 1, kHeight - 1), Picture::Colour(0, 0));
    // Nothing at all, and no crash, for blocks wholly outside or a null source.
    CopyToWindow(window, 1 << 30, 0, 1 << 30, 8, pic.View(), 0, 0);
    // The call above has a right edge of 2^31, more than a 32-bit int holds. Here the block asked
    // for ends before the source begins.
    CopyToWindow(window, 0, 0, 8, 8, pic.View(), -100, -100);
    CopyToWindow(window, 0, 0, 8, 8, PixelView{}, 0, 0);
    EXPECT_EQ(TheBackend().WindowPixel(window, 10, 10), 0u);
}

TEST_F(QtWindowTest, StretchIsNearestNeighbour) {
    Picture pic = Numbered(2, 2);
    StretchToWindow(window, {10, 10, 14, 14}, pic.View(), {0, 0, 2, 2});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(TheBackend().WindowPixel(window, 10 + x, 10 + y), Picture::Colour(x / 2, y / 2));
    // Shrinking picks every other pixel; a destination past the edge is clipped.
    Picture big = Numbered(8, 8);
    // Eight source pixels on four give a step of 2, and window column kWidth - 1 is the second of
    // the four, so it shows source column 2. Clipping must not change the step: scaled to the two
    // visible columns it would show column 4.
    StretchToWindow(window, {kWidth - 2, 0, kWidth + 2, 4}, big.View(), {0, 0, 8, 8});
    EXPECT_EQ(TheBackend().WindowPixel(window, kWidth - 1, 1), Picture::Colour(2, 2));
}

TEST_F(QtWindowTest, FillIsClipped) {
    // Right and bottom are exclusive: of this rectangle columns 0 to 2 and rows 0 to 1 are
    // visible.
    FillWindowRect(window, {-5, -5, 3, 2}, 0x123456);
    EXPECT_EQ(TheBackend().WindowPixel(window, 0, 0), 0x123456u);
    EXPECT_EQ(TheBackend().WindowPixel(window, 2, 1), 0x123456u);
    EXPECT_EQ(TheBackend().WindowPixel(window, 3, 1), 0u);
    EXPECT_EQ(TheBackend().WindowPixel(window, 2, 2), 0u);
    FillWindowRect(window, {kWidth - 1, kHeight - 1, 1 << 30, 1 << 30}, 0xFFFFFF);
    EXPECT_EQ(TheBackend().WindowPixel(window, kWidth - 1, kHeight - 1), 0xFFFFFFu);
}

}  // namespace
