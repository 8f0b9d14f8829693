#include "tests/skipmodes/SkipFixture.h"

using namespace choicefixture;
using scene::A;
using scene::N;
using textfixture::Chars;

TEST_F(SkipTest, InputLockHoldsTheClickAndCountsTheTextAsRead) {
    scene::Builder b;
    b.Msg(kKey, Chars("ab")).Cmd(70).Cmd(3, {A(1), N(1)});
    b.Cmd(101).Msg(kKey, Chars("cd")).Cmd(70).Cmd(3, {A(1), N(2)}).Cmd(1, {N(7)});
    Load(b);
    RunToPageWait();
    EXPECT_EQ(m->CurrentLineRead, 0);
    EXPECT_EQ(m->OnClick(10, 10), 2);
    RunToPageWait();
    EXPECT_EQ(Var(1), 1);
    EXPECT_EQ(m->InputLocked, 1);
    EXPECT_EQ(m->CurrentLineRead, 1) << "locked text counts as read";
    EXPECT_EQ(m->OnClick(10, 10), 0);
    Steps(3);
    EXPECT_TRUE(m->TextWin.PageWaitOn());
    EXPECT_EQ(Var(1), 1);

    m->CmdInputUnlock();
    EXPECT_EQ(m->OnClick(10, 10), 2);
    Steps(3);
    EXPECT_EQ(Var(1), 2);
}

TEST_F(SkipTest, RightClickLockKeepsTheRightClickSceneShut) {
    m->RightClickScene = 5;
    scene::Builder b;
    b.Cmd(107).Msg(kKey, Chars("ab")).Cmd(70);
    Load(b);
    RunToPageWait();
    m->OnCancel();
    EXPECT_TRUE(m->CallStack.empty());
    EXPECT_TRUE(m->TextWin.PageWaitOn());

    m->CmdRightClickUnlock();
    m->OnCancel();
    EXPECT_EQ(m->CallStack.size(), 1u) << "the right click's scene is called";
}

TEST_F(SkipTest, ClickLineRestartsTheSceneAtItsLineOnTheNextClickOrRightClick) {
    const struct {
        const char* name;
        bool clear;
        bool right;
        int32_t reached;
    } cases[] = {
        {"click", false, false, 1},
        {"right click", false, true, 1},
        {"cleared", true, false, 0},
    };
    for (const auto& c : cases) {
        Fresh();
        // A loop counting in $1; line "target" sets $2 and idles.
        scene::Builder b;
        b.Cmd(122, {N(c.clear ? 4 : 3)});  // the target line below
        if (c.clear) b.Cmd(123);
        const int32_t loop = b.Count();
        b.Cmd(4, {A(1), A(1), N(1)}).Cmd(1, {N(loop)});
        const int32_t target = b.Count();
        b.Cmd(3, {A(2), N(1)}).Cmd(1, {N(target + 1)});
        Load(b);
        Steps(10);
        ASSERT_GT(Var(1), 0) << c.name;
        if (c.right)
            m->OnCancel();
        else
            m->OnClick(10, 10);
        Steps(6);
        EXPECT_EQ(Var(2), c.reached) << c.name;
        EXPECT_EQ(m->ClickLineRequest, -1) << c.name;
        if (c.reached) {
            const int32_t counted = Var(1);
            Steps(6);
            EXPECT_EQ(Var(1), counted) << "the loop was left";
        }
    }
}

TEST_F(SkipTest, StateJumpEndsAMenuSceneWhereItStands) {
    m->ObjectAnimationsActive = 1;
    m->CmdObjectAnimationsPause();
    EXPECT_EQ(m->ObjectAnimationsActive, 0);
    EXPECT_EQ(m->ObjectAnimationsKept, 1);

    CTextWin& w = m->TextWin;
    w.AutoModeOn = 0;
    w.AutoModeSaved = 1;
    w.AutoModeSuspended = 1;
    w.HighlightHeld = 1;
    m->InputLocked = 1;
    m->RightClickLocked = 1;
    m->MenuCallActive = 1;
    m->CmdStateJump();
    EXPECT_EQ(w.AutoModeOn, 1) << "the suspended automatic mode comes back";
    EXPECT_EQ(w.AutoModeSuspended, 0);
    EXPECT_EQ(w.HighlightHeld, 0);
    EXPECT_EQ(m->ChoiceReopenPending, 1);
    EXPECT_EQ(m->InputLocked, 0);
    EXPECT_EQ(m->RightClickLocked, 0);
    EXPECT_EQ(m->ObjectAnimationsActive, 1) << "a menu call gets its object animations back";

    // Without a menu call the animations stay as they are.
    m->MenuCallActive = 0;
    m->CmdObjectAnimationsPause();
    m->CmdStateJump();
    EXPECT_EQ(m->ObjectAnimationsActive, 0);
}
