/*
 * Runs small scenes through the engine and reads from variables which lines were executed: blocks
 * with and without an else branch, restarts, input branches with a time-out, and the return to the
 * title. A test builds its commands, loads them, gives the engine a number of turns, then checks
 * variables together with state such as OpenBlockCount and LineIndex. Table tests call SetUp and
 * TearDown around each case, and a closing SetUp leaves an engine for the TearDown that gtest
 * itself calls after the body.
 */
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "tests/executive/ExecutiveFixture.h"

using namespace scene;

namespace {
// IfCompare (or IfExpression) on block 1, optionally with an else branch:
// variable 2 tells the branch taken, variable 3 that the line after the block ran.
Builder Block(const Builder& head, bool withElse) {
    // Works on a copy, so the caller's head stays as it was. The head must end in a command that
    // opens block 1, since the else and the end added below carry that number.
    Builder b = head;
    b.Cmd(3, {A(2), N(1)});
    if (withElse) b.Cmd(9, {N(1)}).Cmd(3, {A(2), N(2)});
    b.Cmd(10, {N(1)}).Cmd(3, {A(3), N(1)});
    return b;
}
}  // namespace

TEST_F(ExecutiveTest, IfCompareRunsOrSkipsItsBlock) {
    struct Case {
        int32_t a;
        char op;
        int32_t b;
        bool holds;
    } cases[] = {
        {3, '=', 3, true},  {3, '=', 4, false}, {3, '!', 4, true},  {3, '!', 3, false},
        {2, '<', 3, true},  {3, '<', 3, false}, {4, '>', 3, true},  {3, '>', 3, false},
        {3, '[', 3, true},  {4, '[', 3, false}, {3, ']', 3, true},  {2, ']', 3, false},
        {-1, '<', 0, true},
    };
    for (const Case& c : cases)
        for (bool withElse : {false, true}) {
            SetUp();
            Builder head;
            // The left side comes from a variable and the right side is a plain number, so both
            // operand kinds are read. The operator also travels as a number operand that holds its
            // character; '[' and ']' hold for equal values too.
            head.Cmd(3, {A(1), N(c.a)}).Cmd(8, {A(1), N(c.op), N(c.b), N(1)});
            Builder b = Block(head, withElse);
            Load(b);
            Run(b.Count());
            // For 3 '<' 3 the block is skipped: the else branch sets variable 2 to 2, and without
            // one the variable keeps its 0.
            int expected = c.holds ? 1 : withElse ? 2 : 0;
            EXPECT_EQ(Var(2), expected) << c.a << c.op << c.b << " else " << withElse;
            EXPECT_EQ(Var(3), 1) << c.a << c.op << c.b;
            EXPECT_EQ(m->OpenBlockCount, 0) << c.a << c.op << c.b << " else " << withElse;
            TearDown();
        }
    SetUp();
}

TEST_F(ExecutiveTest, NestedBlocksSkipByTheirOwnNumber) {
    struct Case {
        int32_t outer, inner;
        int32_t v4, v5, v6;
    } cases[] = {
        {1, 1, 1, 0, 1},  // both true: inner then-branch, outer tail
        {1, 0, 0, 1, 1},  // inner else
        {0, 1, 0, 0, 0},  // outer false passes the whole inner block
    };
    for (const Case& c : cases) {
        SetUp();
        Builder b;
        // Block 2 lies whole inside block 1. With outer 0 and inner 1 the skip has to pass the
        // else and the end of block 2; stopping at the first else it met would run the inner
        // branch and set variable 5.
        b.Cmd(8, {N(c.outer), N('='), N(1), N(1)})
            .Cmd(8, {N(c.inner), N('='), N(1), N(2)})
            .Cmd(3, {A(4), N(1)})
            .Cmd(9, {N(2)})
            .Cmd(3, {A(5), N(1)})
            .Cmd(10, {N(2)})
            .Cmd(3, {A(6), N(1)})
            .Cmd(10, {N(1)})
            .Cmd(3, {A(7), N(1)});
        Load(b);
        Run(b.Count());
        EXPECT_EQ(Var(4), c.v4) << c.outer << c.inner;
        EXPECT_EQ(Var(5), c.v5) << c.outer << c.inner;
        EXPECT_EQ(Var(6), c.v6) << c.outer << c.inner;
        EXPECT_EQ(Var(7), 1) << c.outer << c.inner;
        EXPECT_EQ(m->OpenBlockCount, 0) << c.outer << c.inner;
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, AFalseBlockWithoutItsEndLeavesTheListAtItsEnd) {
    Load(Builder().Cmd(8, {N(0), N('='), N(1), N(7)}).Cmd(3, {A(1), N(1)}).Cmd(10, {N(6)}));
    Run(1);
    // The only end in the list belongs to block 6, so the search for the end of block 7 runs out
    // behind the last of the three records.
    EXPECT_EQ(m->Archives.Scene().LineIndex, 3);
    EXPECT_EQ(Var(1), 0);
    EXPECT_EQ(m->OpenBlockCount, 1);
}

TEST_F(ExecutiveTest, BlockElseWithoutAnOpenBlockIsAnError) {
    Load(Builder().Cmd(9, {N(1)}).Cmd(3, {A(1), N(1)}), 6);
    Run(3);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "err file 6, line 1");
    EXPECT_EQ(backend->Boxes()[0].title, "エラー");
    EXPECT_EQ(backend->Boxes()[0].type, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_EQ(m->EngineRunning, 0);
    EXPECT_EQ(Var(1), 0);
}

TEST_F(ExecutiveTest, LineRestartLoopsAndAJumpToTheCurrentSceneDoesNothing) {
    Builder b;
    b.Cmd(4, {A(1), A(1), N(1)})                 // 0: v1 += 1
        .Cmd(8, {A(1), N('<'), N(5), N(1)})      // 1
        .Cmd(1, {N(0)})                          // 2: back to line 0
        .Cmd(10, {N(1)})                         // 3
        .Cmd(0, {N(0)})                          // 4: scene 0 is the current one
        .Cmd(3, {A(2), N(1)});                   // 5
    Load(b);
    // Four passes take three turns each, and the fifth adds once more and fails its test, so the
    // loop is over after 14 turns; 40 leave ample room for the rest.
    Run(40);
    EXPECT_EQ(Var(1), 5);
    EXPECT_EQ(Var(2), 1);
    EXPECT_EQ(m->CurrentScene, 0);
}

TEST_F(ExecutiveTest, InputBranchRestartsAtTheLineOfTheInput) {
    struct Case {
        uint32_t message;
        uint32_t wheel;
        int32_t timeout;
        int32_t line;
    } cases[] = {
        {platform::WM_LBUTTONUP, 0, -1, 1},
        {platform::WM_RBUTTONUP, 0, -1, 2},
        {platform::WM_MOUSEWHEEL, 0x8000, -1, 3},
        {platform::WM_MOUSEWHEEL, 0x0078, -1, 4},
        {platform::WM_RBUTTONUP, 0, 1000, 1},  // with a time-out: the input line
    };
    for (const Case& c : cases) {
        SetUp();
        Builder b;
        // Line i sets variable i, so once the variables are zeroed below, a 1 names the line that
        // ran after the input.
        for (int i = 0; i < 6; ++i) b.Cmd(3, {A(i), N(1)});
        Load(b);
        Run(5);  // lines 0 .. 4 ran; the branch waits at line 5
        for (int i = 0; i < 6; ++i) m->SetVariable(i, 0);
        m->BranchWaitActive = 1;
        m->BranchClickLine = 1;
        // With a time-out set, this field gives the time-out line, as the next test shows. A right
        // click then goes to the click line, which is why the last case expects 1 and not 2.
        m->BranchRightClickLine = 2;
        m->BranchWheelTowardsLine = 3;
        m->BranchWheelAwayLine = 4;
        m->BranchTimeout = c.timeout;
        // Without a time-out both fields hold -1; with one, the elapsed time counts up from 0.
        m->BranchElapsed = c.timeout == -1 ? -1 : 0;
        Run(3);
        EXPECT_EQ(Var(c.line), 0) << "the script waits";
        m->OnBranchInput(c.message, c.wheel);
        EXPECT_EQ(m->BranchWaitActive, 0);
        EXPECT_EQ(m->BranchTimeout, -1);
        Run(1);
        EXPECT_EQ(Var(c.line), 1) << c.message << " " << c.wheel;
        EXPECT_EQ(m->Archives.Scene().LineIndex, c.line + 1);
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, InputBranchTimeOutRestartsAtTheTimeOutLine) {
    Builder b;
    for (int i = 0; i < 6; ++i) b.Cmd(3, {A(i), N(1)});
    Load(b);
    m->BranchWaitActive = 1;
    m->BranchClickLine = 1;
    m->BranchRightClickLine = 4;
    m->BranchTimeout = 1000;
    m->BranchElapsed = 0;
    m->FrameTime = 400;
    Run(2);
    EXPECT_EQ(m->BranchWaitActive, 1);
    EXPECT_EQ(m->BranchElapsed, 800);
    Run(1);  // 1200 ms: the time-out line is next
    EXPECT_EQ(m->BranchWaitActive, 0);
    EXPECT_EQ(m->BranchTimeout, -1);
    EXPECT_EQ(m->BranchElapsed, -1);
    Run(1);
    EXPECT_EQ(Var(4), 1);
    EXPECT_EQ(Var(0), 0);
}

TEST_F(ExecutiveTest, TitleReturnAskResetsOnlyOnYes) {
    for (int answer : {platform::IDNO, platform::IDYES}) {
        SetUp();
        m->Caption = "game";
        // Variable 3 is a normal one and 12 a global one, so the same reset must clear the first
        // and keep the second.
        m->SetVariable(3, 7);
        m->SetVariable(12, 8);
        m->Archives.FlagVariables[2] = 1;
        m->OpenBlockCount = 2;
        m->CallStack.push_back(CallFrame{});
        m->LocalVariables[1] = 5;
        m->LocalCount = 1;
        // Queued before the turn, because the question is asked and answered inside Run.
        backend->AnswerNext(answer);
        Load(Builder().Cmd(65, {}));
        Run(1);
        ASSERT_EQ(backend->Boxes().size(), 1u);
        EXPECT_EQ(backend->Boxes()[0].text, "タイトルに戻りますか？");
        EXPECT_EQ(backend->Boxes()[0].title, "game");
        EXPECT_EQ(backend->Boxes()[0].type, platform::MB_YESNO | platform::MB_ICONINFORMATION);
        bool reset = answer == platform::IDYES;
        EXPECT_EQ(Var(3), reset ? 0 : 7);
        EXPECT_EQ(Var(12), 8);  // globals and flags stay
        EXPECT_EQ(m->Archives.FlagVariables[2], 1);
        EXPECT_EQ(m->OpenBlockCount, reset ? 0 : 2);
        EXPECT_EQ(m->CallStack.size(), reset ? 0u : 1u);
        EXPECT_EQ(m->LocalCount, reset ? 0 : 1);
        TearDown();
    }
    SetUp();
}
