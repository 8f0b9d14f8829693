#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "QtWindowFixture.h"

using namespace platform;

namespace {

class QtInputTest : public QtWindowTest {
protected:
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QKeyEvent event(type, key, mods, QString(), repeat);
        QCoreApplication::sendEvent(Client(), &event);
    }
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(x, y), Client()->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(Client(), &event);
    }
    void Wheel(int angle, int x = 7, int y = 9) {
        QWheelEvent event(QPointF(x, y), Client()->mapToGlobal(QPointF(x, y)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Client(), &event);
    }
};

constexpr uint32_t kAlt = 1u << 29, kWasDown = 1u << 30, kRelease = 1u << 31;

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers mods;
    uint32_t vk;
    bool system;
};

TEST_F(QtInputTest, KeysBecomeVirtualKeyMessagesAndAltMakesThemSystemKeys) {
    const KeyCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A', false},        {Qt::Key_Z, Qt::ShiftModifier, 'Z', false},
        {Qt::Key_7, Qt::NoModifier, '7', false},        {Qt::Key_Return, Qt::NoModifier, VK_RETURN, false},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, false},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE, false},
        {Qt::Key_Space, Qt::NoModifier, VK_SPACE, false}, {Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR, false},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT, false}, {Qt::Key_Left, Qt::NoModifier, VK_LEFT, false},
        {Qt::Key_Backspace, Qt::NoModifier, VK_BACK, false}, {Qt::Key_F1, Qt::NoModifier, 0x70, false},
        {Qt::Key_F12, Qt::NoModifier, 0x7B, false},     {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL, false},
        {Qt::Key_F4, Qt::AltModifier, 0x73, true},      {Qt::Key_Return, Qt::AltModifier, VK_RETURN, true},
        {Qt::Key_Alt, Qt::NoModifier, VK_MENU, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.vk);
        Key(QEvent::KeyPress, c.qtKey, c.mods);
        Key(QEvent::KeyRelease, c.qtKey, c.mods);
        auto got = Drain();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, c.system ? WM_SYSKEYDOWN : WM_KEYDOWN);
        EXPECT_EQ(got[1].message, c.system ? WM_SYSKEYUP : WM_KEYUP);
        const uint32_t alt = c.system ? kAlt : 0;
        EXPECT_EQ(uint32_t(got[0].lParam), 1u | alt);
        EXPECT_EQ(uint32_t(got[1].lParam), 1u | alt | kWasDown | kRelease);
        for (const Message& m : got) {
            EXPECT_EQ(m.wParam, c.vk);
            EXPECT_EQ(m.window, window);
        }
    }
}

TEST_F(QtInputTest, KeysWithoutVirtualKeyAreDropped) {
    Key(QEvent::KeyPress, Qt::Key_VolumeUp);
    Key(QEvent::KeyRelease, Qt::Key_VolumeUp);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(QtInputTest, AutoRepeatGivesRepeatedDownsAndOneRelease) {
    Key(QEvent::KeyPress, Qt::Key_Space);
    Key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
    Key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
    Key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
    Key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
    Key(QEvent::KeyRelease, Qt::Key_Space);
    auto got = Drain();
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].message, WM_KEYDOWN);
        EXPECT_EQ((uint32_t(got[i].lParam) & kWasDown) != 0, i > 0) << i;
    }
    EXPECT_EQ(got[3].message, WM_KEYUP);
    // A fresh press after the release is a first press again.
    Key(QEvent::KeyPress, Qt::Key_Space);
    got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(uint32_t(got[0].lParam) & kWasDown, 0u);
}

TEST_F(QtInputTest, KeysReachTheEngineWhenTheFrameHasTheFocus) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QCoreApplication::sendEvent(Top(), &event);
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[0].wParam, uintptr_t('B'));
}

TEST_F(QtInputTest, WheelSendsOneSignedNotchPerMessage) {
    struct Case {
        std::vector<int> angles;
        std::vector<int> deltas;
    };
    const Case cases[] = {
        {{120}, {120}}, {{-120}, {-120}}, {{240}, {120, 120}},
        {{60, 60}, {120}}, {{-80, -40}, {-120}},
        {{40}, {}},  // less than a notch: nothing yet (kept last, it leaves a rest)
    };
    for (const Case& c : cases) {
        for (int a : c.angles) Wheel(a);
        auto got = Drain();
        ASSERT_EQ(got.size(), c.deltas.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, WM_MOUSEWHEEL);
            EXPECT_EQ(int16_t(HiWord(got[i].wParam)), c.deltas[i]);
            EXPECT_EQ(XFromLParam(got[i].lParam), 7);
            EXPECT_EQ(YFromLParam(got[i].lParam), 9);
        }
    }
}

TEST_F(QtInputTest, MouseMessagesCarryClientCoordinates) {
    Mouse(QEvent::MouseMove, 10, 20, Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, 30, 40, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 31, 41, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 32, 42, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, 300, 200, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, 301, 201, Qt::RightButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, 5, 5, Qt::MiddleButton, Qt::MiddleButton);
    struct Want {
        uint32_t message;
        uintptr_t wParam;
        int x, y;
    };
    const Want want[] = {
        {WM_MOUSEMOVE, 0, 10, 20},     {WM_LBUTTONDOWN, 1, 30, 40},   {WM_MOUSEMOVE, 1, 31, 41},
        {WM_LBUTTONUP, 0, 32, 42},     {WM_RBUTTONDOWN, 2, 300, 200}, {WM_RBUTTONUP, 0, 301, 201},
    };
    auto got = Drain();
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].message, want[i].message);
        EXPECT_EQ(got[i].wParam, want[i].wParam);
        EXPECT_EQ(XFromLParam(got[i].lParam), want[i].x);
        EXPECT_EQ(YFromLParam(got[i].lParam), want[i].y);
        EXPECT_EQ(got[i].window, window);
    }
}

TEST_F(QtInputTest, DoubleClickIsASecondDownUpPair) {
    Mouse(QEvent::MouseButtonPress, 4, 6, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 4, 6, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonDblClick, 4, 6, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 4, 6, Qt::LeftButton, Qt::NoButton);
    auto got = Drain();
    ASSERT_EQ(got.size(), 4u);
    const uint32_t want[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].message, want[i]);
        EXPECT_EQ(got[i].lParam, MakeLParam(4, 6));
    }
}

TEST_F(QtInputTest, MenuItemPostsItsCommand) {
    QAction* quit = nullptr;
    for (QAction* a : Top()->findChildren<QAction*>())
        if (a->text() == "Quit") quit = a;
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_COMMAND);
    EXPECT_EQ(got[0].wParam, 101u);
    EXPECT_EQ(got[0].window, window);
}

}  // namespace
