/*
 * Checks the commands that hold or divert the script, and a few that set engine state, on scenes
 * built in memory. Time is under the test's control: FrameTime sets how much one step takes off a
 * wait, and the backend's tick count is set by hand. A test loads its lines, runs a number of
 * script steps and compares the engine's fields or a variable that a later line sets. Tests that
 * loop over cases set up and tear down the fixture for each one and set it up once more at the end
 * for the framework.
 */
#include <climits>
#include <cstring>

#include "tests/executive/ExecutiveFixture.h"

namespace {

using scene::A;
using scene::Builder;
using scene::N;
using scene::S;

TEST_F(ExecutiveTest, WaitHoldsTheScriptForItsTime) {
    // With 100 ms a frame, 450 goes to 350, 250, 150, 50 and then below zero, so it needs five
    // steps just as 500 does.
    const struct {
        int32_t ms;
        uint32_t frame;
        int heldSteps;  // steps after the Wait line before the next line runs
    } cases[] = {
        {500, 100, 5},  // 400, 300, 200, 100, 0
        {450, 100, 5},
        {0, 100, 1},    // ends on the next frame step
        {-5, 100, 1},
        {INT_MIN, 0xFFFFFFFF, 1},  // counted without overflow
    };
    for (const auto& c : cases) {
        SetUp();
        Load(Builder().Cmd(31, {N(c.ms)}).Cmd(3, {A(1), N(1)}));
        m->FrameTime = c.frame;
        // The first step runs the Wait line itself and only starts the wait; the held steps are
        // counted from the next one.
        Run(1);
        EXPECT_EQ(m->TimedWaitActive, 1);
        Run(c.heldSteps);
        EXPECT_EQ(m->TimedWaitActive, 0) << c.ms;
        // The countdown is left at 0 even when the last step took it past zero.
        EXPECT_EQ(m->WaitCountdown, 0);
        EXPECT_EQ(Var(1), 0) << c.ms << ": the wait's last step runs no line";
        Run(1);
        EXPECT_EQ(Var(1), 1) << c.ms;
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, WaitSinceHoldsTheThreadUntilTheTimeSinceItsPreviousUse) {
    backend->SetTick(10000);
    m->LastWaitTick = 9800;  // 200 ms ago
    m->SetVariable(2, 500);
    // The time may be a plain number or a variable; the second line reads its 500 from variable 2.
    Load(Builder().Cmd(143, {N(500)}).Cmd(143, {A(2)}).Cmd(143, {N(-20)}).Cmd(143, {N(0)}));
    Run(1);
    EXPECT_EQ(backend->TickCount(), 10301u) << "more than 500 ms after 9800";
    // The tick at the end of the hold becomes the new starting point, so the next 500 ms run from
    // 10301 and end at 10802.
    EXPECT_EQ(m->LastWaitTick, 10301u);
    Run(1);
    EXPECT_EQ(backend->TickCount(), 10802u) << "500 ms after the first ended";
    // A negative time is taken as 0: held until the clock has moved at all.
    Run(1);
    EXPECT_EQ(backend->TickCount(), 10803u);
    backend->Advance(5);
    Run(1);
    EXPECT_EQ(backend->TickCount(), 10808u) << "time has passed already: no hold";
}

TEST_F(ExecutiveTest, BranchesHideTheWaitMarkAndHoldThePageWait) {
    for (int code : {50, 100}) {
        SetUp();
        // A page wait holds the script step, so the line is dispatched here.
        m->WorkingLine = scene::Line(code == 50 ? scene::CommandBytes(50, {N(1), N(2), N(3), N(4)})
                                                : scene::CommandBytes(100, {N(1), N(2), N(700)}));
        // Set by hand, as if a message were waiting for a click to turn the page. The branch must
        // move this into PageWaitHeld, so that a click goes to the branch and not to the page.
        m->TextWin.Page.PageWait = 1;
        m->DispatchCommand(m->Operands.ReadCommandCode(m->WorkingLine));
        EXPECT_EQ(m->BranchWaitActive, 1);
        EXPECT_EQ(m->TextWin.Page.PageWait, 0) << code;
        EXPECT_EQ(m->TextWin.Page.PageWaitHeld, 1) << code;
        EXPECT_EQ(m->BranchClickLine, 1);
        EXPECT_EQ(m->BranchRightClickLine, 2);
        if (code == 50) {
            EXPECT_EQ(m->BranchWheelTowardsLine, 3);
            EXPECT_EQ(m->BranchWheelAwayLine, 4);
            // Command 50 has four target lines and no time, and marks that with -1. Command 100
            // has two target lines, then its time of 700 ms, counted from 0.
            EXPECT_EQ(m->BranchTimeout, -1);
        } else {
            EXPECT_EQ(m->BranchTimeout, 700);
            EXPECT_EQ(m->BranchElapsed, 0);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, TitleIsBuiltUpAndClearedAndTheSecondStringKeptAsStored) {
    Load(Builder().Cmd(59, {S("ab")}).Cmd(59, {S("cd")}).Cmd(60, {S("xy")}));
    Run(3);
    EXPECT_EQ(m->Title, "abcd");
    // The length of 4 is given because the literal holds zero bytes, at which a plain C string
    // would end. Each letter is XORed with 2, so 'x' (0x78) is kept as 0x7A. The title above is
    // kept as plain text, while this string stays encoded.
    const std::string stored = std::string("\x02\0\0\0", 4) + char('x' ^ 2) + char('y' ^ 2);
    EXPECT_EQ(m->SecondString, stored);
    Load(Builder().Cmd(59, {S("")}).Cmd(59, {S("e")}));
    Run(1);
    EXPECT_EQ(m->Title, "");
    Run(1);
    EXPECT_EQ(m->Title, "e");
}

TEST_F(ExecutiveTest, SysStopEndsTheSkipAndShowsItsBox) {
    m->Caption = "cap";
    // Both skip flags are switched on first, so that the zeros below can only come from the
    // command.
    m->KeySkipActive = 1;
    m->TextWin.SkipReveal = 1;
    Load(Builder().Cmd(75).Cmd(3, {A(1), N(1)}));
    Run(1);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    const auto& box = backend->Boxes()[0];
    EXPECT_EQ(box.text, "sys_stop \x8E\x7E\x82\xDC\x82\xE8\x82\xDC\x82\xB7");  // 止まります
    EXPECT_EQ(box.title, "cap");
    EXPECT_EQ(box.type, uint32_t(platform::MB_OK | platform::MB_ICONINFORMATION));
    EXPECT_EQ(m->KeySkipActive, 0);
    EXPECT_EQ(m->TextWin.SkipReveal, 0);
    Run(1);
    EXPECT_EQ(Var(1), 1) << "the script goes on after the box";
}

TEST_F(ExecutiveTest, AnimationPlayHandsTheLoopToTheKeyframeMode) {
    Load(Builder().Cmd(79, {N(3), N(1)}).Cmd(79, {N(3)}));
    Run(1);
    EXPECT_EQ(m->Mode, ModeKeyframe);
    EXPECT_EQ(m->KeyframeRunning, 1);
    EXPECT_EQ(m->KeyframeClickEnds, 1);
    // The keyframe mode has taken over the loop, so the mode is put back by hand to let the second
    // line run.
    m->Mode = ModeText;
    Run(1);
    EXPECT_EQ(m->EngineRunning, 0) << "a missing operand is an error";
}

}  // namespace
