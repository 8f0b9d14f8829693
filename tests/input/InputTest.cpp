/*
 * Drives a headless application whose message window holds one finished page, and reads back
 * whether input passed the page, called a scene or started skipping. Send takes the full route
 * through DispatchWindowMessage, where the mode counts too; other tests call OnClick, OnCancel and
 * OnWheel on the engine directly. The outcomes are lasting engine state, so the tests that loop
 * over engine cases build a new application for each, and run SetUp once more at the end for the
 * framework's own TearDown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/VelamorApp.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TextWindowFixture.h"

using namespace textfixture;

namespace {

// An application whose message window holds a finished page waiting for a
// click; the right-click and wheel scenes are 5 and 6.
class InputTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app = std::make_unique<CVelamorApp>();
        MainExecutive& m = e();
        m.EngineRunning = 1;
        m.Draw.CreateBackBuffer(800, 600, 4);
        SetUpWindow(m.TextWin, Definitions());
        m.RightClickScene = 5;
        m.WheelScene = 6;
        m.Archives.Scene() = scene::Builder().Msg(1, Chars("ab")).Build();
        WaitingPage();
    }
    // The application is built after the base SetUp and released before the base TearDown, so it
    // lives only while the headless backend is set up.
    void TearDown() override {
        app.reset();
        HeadlessTest::TearDown();
    }
    // Refers into the current app, so a reference kept across SetUp or TearDown would dangle; the
    // loops call e() afresh.
    MainExecutive& e() { return app->engine; }
    // PageWait is the wait that a click ends, and PageEndPending marks the page as finished;
    // passing it then leaves one log entry, which Passed looks for.
    void WaitingPage() {
        PageState& p = e().TextWin.Page;
        p.PageText = Chars("ab") + kLineEnd;
        p.PageLineIndex = 1;
        p.PageWait = 1;
        p.PageEndPending = 1;
    }
    void Send(uint32_t message, uintptr_t w = 0, intptr_t l = 0) { app->DispatchWindowMessage(0, message, w, l); }
    // The ended wait alone proves nothing, since a scene call also clears PageWait by setting it
    // aside; the log entry tells a real pass apart.
    bool Passed() { return e().TextWin.Page.PageWait == 0 && e().TextWin.Log.Count() == 1; }
    bool Called() { return !e().CallStack.empty(); }
    std::unique_ptr<CVelamorApp> app;
};

enum Effect { Nothing, PagePassed, SceneCalled, SkipStarted };

struct Route {
    EngineMode mode;
    uint32_t message;
    uintptr_t wParam;
    Effect effect;
};

// The wheel message carries a signed distance in the high word of wParam. -120 becomes 0xFF88 as
// 16 bits, then 0xFF880000; going through unsigned types keeps the sign from filling the upper
// half of a 64-bit wParam.
constexpr uintptr_t kTowards = uintptr_t(uint32_t(uint16_t(int16_t(-120))) << 16);
constexpr uintptr_t kAway = uintptr_t(120u << 16);

TEST_F(InputTest, EveryMessageReachesItsHandlerInEachMode) {
    using namespace platform;
    // In text mode the wheel's direction decides: towards the player passes the page, away calls a
    // scene. Both page keys pass the page there, but call the wheel scene in the empty choice.
    const Route routes[] = {
        {ModeText, WM_LBUTTONUP, 0, PagePassed},        {ModeText, WM_KEYDOWN, VK_PRIOR, PagePassed},
        {ModeText, WM_KEYDOWN, VK_NEXT, PagePassed},    {ModeText, WM_MOUSEWHEEL, kTowards, PagePassed},
        {ModeText, WM_MOUSEWHEEL, kAway, SceneCalled},  {ModeText, WM_RBUTTONUP, 0, SceneCalled},
        {ModeText, WM_KEYDOWN, VK_DELETE, SceneCalled}, {ModeText, WM_KEYDOWN, VK_RETURN, PagePassed},
        {ModeText, WM_KEYDOWN, VK_SPACE, PagePassed},   {ModeText, WM_KEYDOWN, VK_CONTROL, SkipStarted},
        {ModeText, WM_KEYUP, VK_HOME, Nothing},      {ModeText, WM_MOUSEMOVE, 0, Nothing},
        // Home presses the frame map's menu button (no scene without a map);
        // a choice without entries hands the wheel and page keys to the wheel
        // scene; a click passes nothing outside the text mode.
        {ModeChoice, WM_KEYDOWN, VK_PRIOR, SceneCalled}, {ModeChoice, WM_KEYDOWN, VK_NEXT, SceneCalled},
        {ModeChoice, WM_MOUSEWHEEL, kTowards, SceneCalled}, {ModeChoice, WM_LBUTTONUP, 0, Nothing},
        {ModeChoice, WM_KEYDOWN, VK_RETURN, Nothing},    {ModeChoice, WM_KEYDOWN, VK_SHIFT, Nothing},
        {ModeChoice, WM_KEYDOWN, VK_CONTROL, SkipStarted},
        {ModeSaveLoad, WM_LBUTTONUP, 0, Nothing},        {ModeSaveLoad, WM_MOUSEWHEEL, kTowards, Nothing},
        {ModeSaveLoad, WM_KEYDOWN, VK_CONTROL, SkipStarted},
        {ModeKeyframe, WM_RBUTTONUP, 0, Nothing},        {ModeKeyframe, WM_KEYDOWN, VK_NEXT, Nothing},
        {ModeSpecialList, WM_KEYDOWN, VK_CONTROL, SkipStarted},
    };
    for (const Route& r : routes) {
        SetUp();
        e().Mode = r.mode;
        Send(r.message, r.wParam);
        const auto where = ::testing::Message() << "mode " << r.mode << " message " << r.message << " key " << r.wParam;
        // All three effects are compared for every row, so a row expecting one also proves that
        // the other two did not happen.
        EXPECT_EQ(Passed(), r.effect == PagePassed) << where;
        EXPECT_EQ(Called(), r.effect == SceneCalled) << where;
        EXPECT_EQ(e().KeySkipActive == 1, r.effect == SkipStarted) << where;
        TearDown();
    }
    // The last turn left the fixture torn down, and the framework runs TearDown again after the
    // body.
    SetUp();
}

TEST_F(InputTest, DigitKeysChooseAndAltAddsTen) {
    using platform::VK_0;
    using platform::VK_NUMPAD0;
    // Keys 1 to 9 give 0 to 8 and key 0 gives 9, as the tenth choice; Alt adds ten, so Alt+1 is 10
    // and Alt+0 is 19. A key that is no digit gives -1.
    const struct {
        uintptr_t key;
        bool alt;
        int index;
    } cases[] = {{VK_0 + 1, false, 0},      {VK_0 + 9, false, 8},  {VK_0, false, 9},  {VK_NUMPAD0 + 3, false, 2},
                 {VK_0 + 1, true, 10},      {VK_0, true, 19},      {VK_NUMPAD0, true, 19}, {platform::VK_A, false, -1}};
    for (const auto& c : cases) EXPECT_EQ(CVelamorApp::ChoiceIndexOf(c.key, c.alt), c.index) << c.key;
    // Alt turns a key release into a system-key message.
    backend->KeyUp(VK_0 + 1, true);
    platform::Message m;
    ASSERT_TRUE(platform::PeekMessage(m));
    // A handler that listened for WM_KEYUP alone would miss the releases that choose 10 to 19.
    EXPECT_EQ(m.message, uint32_t(platform::WM_SYSKEYUP));
}

TEST_F(InputTest, ClickTestsItsGuardsInOrder) {
    struct Case {
        const char* what;
        void (*arrange)(MainExecutive&);
        int result;
        bool passed;
    } cases[] = {
        {"locked", [](MainExecutive& m) { m.InputLocked = 1; }, 0, false},
        {"click line", [](MainExecutive& m) { m.ClickLineRequest = 0; }, 0, false},
        {"not waiting", [](MainExecutive& m) { m.TextWin.Page.PageWait = 0; m.KeySkipActive = 1; }, 0, false},
        {"highlight held", [](MainExecutive& m) { m.TextWin.HighlightHeld = 1; }, 2, true},
        {"no button", [](MainExecutive&) {}, 2, true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.arrange(e());
        // The point lies far outside the window, so no button can take the click. The click must
        // use up a pending ClickLineRequest and stop skipping even where it returns 0.
        EXPECT_EQ(e().OnClick(-9999, -9999), c.result) << c.what;
        EXPECT_EQ(Passed(), c.passed) << c.what;
        EXPECT_EQ(e().ClickLineRequest, -1) << c.what;
        EXPECT_EQ(e().KeySkipActive, 0) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(InputTest, ClickWhileTextIsTypedShowsTheRestAtOnce) {
    PageState& p = e().TextWin.Page;
    // No wait and a delay above zero stand for text still being typed; the click drops the delay
    // and reports 0.
    p.PageWait = 0;
    e().TextWin.MsPerChar = 50;
    EXPECT_EQ(e().OnClick(10, 10), 0);
    EXPECT_EQ(e().TextWin.MsPerChar, 0);
}

TEST_F(InputTest, RightClickAndWheelCallTheirScenesOnlyWhenAllowed) {
    e().RightClickLocked = 1;
    e().OnCancel();
    EXPECT_FALSE(Called());
    e().RightClickLocked = 0;
    // Unlocked now, so only the missing scene (-1) can hold the call back.
    e().RightClickScene = -1;
    e().OnCancel();
    EXPECT_FALSE(Called());
    e().TextWin.Page.PageWait = 0;
    e().OnWheel(120);  // away from the player without a page wait
    EXPECT_FALSE(Called());
    e().TextWin.Page.PageWait = 1;
    e().OnWheel(120);
    ASSERT_TRUE(Called());
    // WheelScene is 6, so the entry on the stack does not hold the called scene.
    EXPECT_EQ(e().CallStack.back().Scene, 0);
    EXPECT_EQ(e().TextWin.Page.PageWait, 0);  // set aside for the menu scene
    EXPECT_EQ(e().TextWin.Page.PageWaitHeld, 1);
}

TEST_F(InputTest, CtrlHeldSkipsThroughPages) {
    scene::Builder b;
    for (int i = 0; i < 6; ++i) b.Msg(9, Chars("abcdefghijabcdefghijabcde"));  // one page each
    // The run without the key is the control: the same 60 steps must log nothing, so the pages
    // logged in the second run are due to Ctrl.
    for (bool ctrl : {false, true}) {
        SetUp();
        e().Archives.Scene() = b.Build();
        e().Operands.LineFinished = 1;
        // Drops the waiting page from SetUp, so that the log counts only pages from this scene.
        e().TextWin.Page = PageState{};
        e().TextWin.SetWindowMode();
        if (ctrl) Send(platform::WM_KEYDOWN, platform::VK_CONTROL);
        for (int i = 0; i < 60; ++i) e().Step(0, nullptr);
        if (ctrl)
            EXPECT_GE(e().TextWin.Log.Count(), 5u);
        else
            EXPECT_EQ(e().TextWin.Log.Count(), 0u);
        if (ctrl) {
            Send(platform::WM_KEYUP, platform::VK_CONTROL);
            EXPECT_EQ(e().KeySkipActive, 0);
            EXPECT_EQ(e().CtrlSkipHeld, 0);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(InputTest, ShiftSkipsOnlyReadText) {
    // Unlike Ctrl, Shift depends on the current line having been read, and it leaves CtrlSkipHeld
    // at 0, which keeps the two kinds of skipping apart.
    e().CurrentLineRead = 0;
    Send(platform::WM_KEYDOWN, platform::VK_SHIFT);
    EXPECT_EQ(e().KeySkipActive, 0);
    e().CurrentLineRead = 1;
    Send(platform::WM_KEYDOWN, platform::VK_SHIFT);
    EXPECT_EQ(e().KeySkipActive, 1);
    EXPECT_EQ(e().TextWin.SkipReveal, 1);
    EXPECT_EQ(e().CtrlSkipHeld, 0);
    Send(platform::WM_KEYUP, platform::VK_SHIFT);
    EXPECT_EQ(e().KeySkipActive, 0);
}

}  // namespace
