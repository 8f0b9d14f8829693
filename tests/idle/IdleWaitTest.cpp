#include <gtest/gtest.h>

#include <numeric>

#include "app/VelamorApp.h"
#include "platform/MessageQueue.h"
#include "tests/support/DemoGameFixture.h"

namespace {

// The demo's first page waiting for a click, its wait mark running. The
// loop turns with no time added by the test: the clock moves only by the
// engine's own waits.
class IdleWait : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 2000 && Engine().TextWin.Page.PageWait != 1; ++i) {
            backend->Advance(20);
            ASSERT_TRUE(app->LoopTurn());
        }
        ASSERT_EQ(Engine().TextWin.Page.PageWait, 1) << "the demo's first page waits";
        ASSERT_NE(Mark(), nullptr);
        // Up to just after a frame change of the mark, so a whole frame lies ahead.
        const int32_t frame = Mark()->FrameIndex;
        for (int i = 0; i < 5000 && Mark()->FrameIndex == frame; ++i) ASSERT_TRUE(app->LoopTurn());
        ASSERT_NE(Mark()->FrameIndex, frame);
        backend->waits.clear();
    }
    MainExecutive& Engine() { return app->Engine(); }
    CAnimation* Mark() { return Engine().TextWin.WaitMarkAnimation; }
    // Ms of the current frame still to run, as of the last turn's start.
    int32_t FrameLeft() { return Mark()->Duration - Mark()->Elapsed; }
};

TEST_F(IdleWait, SleepsUntilTheWaitMarksNextFrame) {
    // The fader's timer would end waits too; out of the way for this one.
    platform::KillTimer(Engine().MainWindowHandle, 1);
    // The turn's steps see the clock as the turn started.
    const uint32_t t0 = backend->TickCount();
    ASSERT_TRUE(app->LoopTurn());
    const int32_t left = FrameLeft();
    ASSERT_GT(left, 32) << "the demo's mark frames last longer than two waits";
    const int32_t frame = Mark()->FrameIndex;
    int turns = 0;
    while (Mark()->FrameIndex == frame && turns < 5000) {
        ASSERT_TRUE(app->LoopTurn());
        ++turns;
    }
    // Whole waits of one refresh, then the rest up to the due tick, then the
    // 1 ms step every turn has.
    EXPECT_EQ(backend->TickCount() - t0, uint32_t(left) + 1);
    EXPECT_LE(turns, left / 16 + 3) << "no turn every millisecond";
    for (uint32_t w : backend->waits) EXPECT_LE(w, 16u);
}

TEST_F(IdleWait, ClickDuringTheWaitPassesThePageAtItsTick) {
    const uint32_t t0 = backend->TickCount();
    backend->InjectAt(t0 + 3, platform::WM_LBUTTONDOWN, 1, platform::MakeLParam(100, 100));
    backend->InjectAt(t0 + 3, platform::WM_LBUTTONUP, 0, platform::MakeLParam(100, 100));
    ASSERT_TRUE(app->LoopTurn());
    EXPECT_EQ(backend->TickCount(), t0 + 3) << "the click ended the wait";
    for (int i = 0; i < 5 && Engine().TextWin.Page.PageWait == 1; ++i) ASSERT_TRUE(app->LoopTurn());
    EXPECT_NE(Engine().TextWin.Page.PageWait, 1) << "the page passed";
}

TEST_F(IdleWait, FaderTimerEndsTheWaitOnItsTick) {
    // Timer 1 steps the fader; restarted here it is due 5 ms on.
    platform::SetTimer(Engine().MainWindowHandle, 1, 5);
    const uint32_t t0 = backend->TickCount();
    ASSERT_TRUE(app->LoopTurn());
    EXPECT_EQ(backend->TickCount(), t0 + 5);
    // The turn took the timer message: the next is due a whole interval on.
    EXPECT_EQ(platform::ThreadQueue().MsUntilReady(backend->TickCount(), 100), 5u);
}

TEST_F(IdleWait, TimedWaitsKeepTheirMillisecondSteps) {
    Engine().TimedWaitActive = 1;
    Engine().WaitCountdown = 1000;
    const uint32_t t0 = backend->TickCount();
    ASSERT_TRUE(app->LoopTurn());
    EXPECT_EQ(backend->TickCount(), t0 + 1);
    EXPECT_TRUE(backend->waits.empty());
}

}  // namespace

// The time a run's layer still needs before its command moves on, as its
// Advance counts it (t + elapsed reaching the command's count).
TEST(RunPacing, MsUntilAdvanceFollowsTheCurrentCommand) {
    struct Case {
        AnimationDataFrame command;
        int32_t elapsed, begin, latched;
        int32_t expected;
    };
    const Case cases[] = {
        {{1, 5, 0, 0, 100}, 30, 1, 5, 70},             // a shown picture, 30 of 100 ms gone
        {{1, 5, 0, 0, 100}, -1, 1, 5, 101},            // just entered: t starts at -1
        {{6, -1, 0, 0, 40}, 40, 0, -1, 0},             // a wait whose time is up
        {{3, -1, 0, 0, 50, -1, -1, 1}, 10, 0, -1, 40},  // a random wait, drawn
        {{9, 5, 0, 0, 50, 1, 9, 0}, 10, 1, 5, 0},       // a random show still to draw
        {{10, 5}, -1, 1, 5, INT32_MAX},                 // a held frame never moves on
        {{4, 2}, 0, 0, -1, 0},                          // a jump: the next step moves on
        {{1, 5, 0, 0, 100}, 0, 1, -1, 0},               // never stepped: its first frame is due
    };
    for (const Case& c : cases) {
        AnimationRun run;
        run.Layers = {{c.command}};
        run.CommandIndex = {0};
        run.Elapsed = {c.elapsed};
        run.BeginFlag = {c.begin};
        run.LatchedPicture = {c.latched};
        EXPECT_EQ(run.MsUntilAdvance(0), c.expected) << "type " << c.command.Type;
    }
    EXPECT_EQ(AnimationRun{}.MsUntilAdvance(0), 0) << "an empty run is stepped as before";
}
