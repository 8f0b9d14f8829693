/*
 * Drives the platform message queue on the headless backend, whose clock is moved by Advance, by a
 * wait or by an open message box, so times can be checked to the millisecond. Messages go in
 * through PostMessage, timers, InvalidateRect or injected input, and come out through PeekMessage
 * or through a modal box that dispatches them to a window. Handle 7 is a bare number: no window is
 * created for it.
 */
#include <gtest/gtest.h>

#include "platform/MessageQueue.h"
#include "platform/Platform.h"
#include "tests/support/HeadlessFixture.h"

using namespace platform;

class QueueTest : public HeadlessTest {};

TEST_F(QueueTest, PostedFirstThenQuitThenPaintThenTimer) {
    SetTimer(7, 1, 100);
    InvalidateRect(7, {0, 0, 10, 10});
    InvalidateRect(7, {5, 5, 20, 30});
    PostMessage(7, WM_USER, 1, 0);
    PostMessage(7, WM_USER, 2, 0);
    backend->Advance(250);  // more than two intervals: still one timer message
    PostQuitMessage(3);

    Message m;
    std::vector<uint32_t> got;
    while (PeekMessage(m)) got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<uint32_t>{WM_USER, WM_USER, WM_QUIT, WM_PAINT, WM_TIMER}));
    // The two invalidated areas merge into one bounding rectangle: {0, 0, 10, 10} and {5, 5, 20,
    // 30} give {0, 0, 20, 30}.
    EXPECT_EQ(PaintRect(7), (Rect{0, 0, 20, 30}));

    backend->Advance(100);
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_TIMER);
    KillTimer(7, 1);
    backend->Advance(500);
    EXPECT_FALSE(PeekMessage(m));
}

TEST_F(QueueTest, ModalBoxKeepsDispatchingTimersButNotInput) {
    struct Counter : WindowTarget {
        int timers = 0, clicks = 0;
        intptr_t WindowProc(uint32_t m, uintptr_t, intptr_t) override {
            timers += m == WM_TIMER;
            clicks += m == WM_LBUTTONUP;
            return 0;
        }
    } counter;
    WindowDesc desc;
    desc.target = &counter;
    desc.frame = {0, 0, 100, 100};
    WindowHandle h = CreateMainWindow(desc);
    SetTimer(h, 1, 100);
    // Queued before the box opens, so it is already waiting during the whole second and must still
    // not reach the target.
    backend->LeftClick(3, 4);
    backend->AnswerNext(IDOK, 1000);  // the box stays open one second
    MessageBox(h, "text", "title", MB_OK);
    // 1000 ms at one tick per 100 ms.
    EXPECT_EQ(counter.timers, 10);
    EXPECT_EQ(counter.clicks, 0);
    DestroyWindow(h);
}

// The wait ends at the first of: a message already waiting, input arriving,
// a timer falling due, the longest wait.
TEST_F(QueueTest, WaitMessageEndsOnInputTimerOrItsLimit) {
    const uint32_t t0 = GetTickCount();
    PostMessage(7, WM_USER, 0, 0);
    WaitMessage(50);
    EXPECT_EQ(GetTickCount(), t0) << "a waiting message ends the wait at once";
    Message m;
    ASSERT_TRUE(PeekMessage(m));

    WaitMessage(50);
    EXPECT_EQ(GetTickCount(), t0 + 50) << "nothing comes: the whole wait";

    backend->InjectAt(t0 + 55, WM_LBUTTONDOWN, 1, MakeLParam(3, 4));
    WaitMessage(50);
    EXPECT_EQ(GetTickCount(), t0 + 55) << "input five ms in ends it then";
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, uint32_t(WM_LBUTTONDOWN));
    EXPECT_EQ(m.time, t0 + 55);

    // The clock stands at t0 + 55 here, so a 7 ms timer falls due at t0 + 62.
    SetTimer(7, 1, 7);
    WaitMessage(50);
    EXPECT_EQ(GetTickCount(), t0 + 62) << "the timer's due tick ends it";
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, uint32_t(WM_TIMER));
}
