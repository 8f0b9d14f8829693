/*
 * Runs script commands by number on a bare executive, without an application or window messages,
 * and checks what they leave in the text window, the log, the drawing and the settings. Command
 * encodes a line, has the operand reader take the code from it and dispatches that, so reading and
 * handling are tested together. Page, log and layout carry over from one command to the next
 * within a test, so the order of the calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/ScriptException.h"
#include "executive/MainExecutive.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TextWindowFixture.h"

using namespace textfixture;

namespace {

class TextWindowCommandTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m = std::make_unique<MainExecutive>();
        m->Draw.CreateBackBuffer(800, 600, 4);
        m->Archives.Definitions() = Definitions();
        SetUpWindow(m->TextWin, Definitions());
        // Starts hidden, so that a command which shows the window has a visible effect.
        m->TextWin.Shown = 0;
    }
    void TearDown() override {
        m.reset();
        HeadlessTest::TearDown();
    }
    // Runs one command line with its operands.
    void Command(int32_t code, std::initializer_list<scene::Operand> operands = {}) {
        // The line must be in place first: the code is read from it before the dispatch, and a
        // command that needs an operand throws ScriptException when the line has none.
        m->WorkingLine = scene::Line(scene::CommandBytes(code, operands));
        m->DispatchCommand(m->Operands.ReadCommandCode(m->WorkingLine));
    }
    // Sets only the text and the line index; the wait and page-end flags keep their earlier
    // values, so tests that depend on them set them separately.
    void PageWithText(const std::string& text) {
        w().Page.PageText = text;
        w().Page.PageLineIndex = 1;
    }
    CTextWin& w() { return m->TextWin; }
    std::unique_ptr<MainExecutive> m;
};

TEST_F(TextWindowCommandTest, ShowAndHide) {
    Command(13);
    EXPECT_EQ(w().Shown, 1);
    EXPECT_EQ(m->SettingsFontIndex[0], w().FontIndex0);
    Command(29);
    EXPECT_EQ(w().Shown, 0);
    Command(29);  // hidden already: nothing, no operand read
    EXPECT_EQ(w().Shown, 0);
    // Shown again first, so that the hiding by 69 can be seen; 69 also turns on the compositor's
    // switch, which 68 turns off.
    Command(13);
    Command(69);
    EXPECT_EQ(w().Shown, 0);
    EXPECT_EQ(m->Draw.Hidden.On, 1);  // the compositor's hidden-layer switch
    Command(68);
    EXPECT_EQ(m->Draw.Hidden.On, 0);
}

TEST_F(TextWindowCommandTest, ScreenRedrawQueuesTheWholeScreen) {
    Command(14);
    platform::Rect r;
    ASSERT_TRUE(m->DirtyRects.Pop(r));
    EXPECT_EQ(r, (platform::Rect{0, 0, 800, 600}));
}

// Three ways to end a page: 24 commits it and leaves a page end pending, 30 commits only when one
// is pending and clears it, and 61 throws the text away without a log entry.
TEST_F(TextWindowCommandTest, PageCommandsCommitOrEraseThePage) {
    PageWithText(Chars("ab") + kLineEnd);
    m->Audio.VoiceLinked = 1;
    Command(24);
    EXPECT_EQ(w().Log.Count(), 1u);
    EXPECT_EQ(w().Page.PageEndPending, 1);
    EXPECT_EQ(m->Audio.VoiceLinked, 0);

    w().Log.ClearJustAdded();
    PageWithText(Chars("cd"));
    w().Page.PageEndPending = 0;
    Command(30);  // no page end pending: nothing
    EXPECT_EQ(w().Page.PageText, Chars("cd"));
    w().Page.PageEndPending = 1;
    Command(30);
    EXPECT_EQ(w().Log.Count(), 2u);
    EXPECT_EQ(w().Page.PageEndPending, 0);

    PageWithText(Chars("ef"));
    Command(61);
    EXPECT_TRUE(w().Page.PageText.empty());
    EXPECT_EQ(w().Page.PageEndPending, 0);
    EXPECT_EQ(w().Page.PageLineIndex, 0);
    EXPECT_EQ(w().Log.Count(), 2u);  // erased, not committed
}

TEST_F(TextWindowCommandTest, WaitIconSwitch) {
    Command(51);
    EXPECT_EQ(w().Page.WaitIconEnabled, 0);
    Command(52);
    EXPECT_EQ(w().Page.WaitIconEnabled, 1);
}

// With "ab" and "cd" logged and "ef" on the page, 53 steps back through "cd" to "ab", 95 steps
// forward to "cd", and 57 leaves the backlog and brings "ef" back.
TEST_F(TextWindowCommandTest, BacklogBrowsingAndPageStateRestore) {
    Command(53);  // empty backlog: nothing shown
    EXPECT_EQ(w().BacklogBrowsing, 0);
    w().RestorePageState();
    for (const char* page : {"ab", "cd"}) {
        w().Log.ClearJustAdded();
        PageWithText(Chars(page));
        w().CommitPage();
    }
    PageWithText(Chars("ef"));
    Command(55);
    Command(53);
    EXPECT_EQ(w().BacklogBrowsing, 1);
    EXPECT_EQ(w().Page.PageText, Chars("cd"));
    Command(53);
    EXPECT_EQ(w().Page.PageText, Chars("ab"));
    Command(53);  // the oldest stays
    EXPECT_EQ(w().Page.PageText, Chars("ab"));
    Command(95);
    EXPECT_EQ(w().Page.PageText, Chars("cd"));
    Command(57);
    EXPECT_EQ(w().BacklogBrowsing, 0);
    EXPECT_EQ(w().Log.BrowseIndex, -1);
    EXPECT_EQ(w().Page.PageText, Chars("ef"));
}

TEST_F(TextWindowCommandTest, ExplicitPageWait) {
    Command(70);  // no line on the page yet
    EXPECT_FALSE(w().PageWaitOn());
    PageWithText(Chars("ab"));
    // A delay of 0 is what a click leaves behind to show the rest at once; the wait command puts
    // the player's setting back for the next text.
    w().MsPerChar = 0;
    w().MsPerCharSetting = 30;
    Command(70);
    EXPECT_TRUE(w().PageWaitOn());
    EXPECT_EQ(w().Page.PageEndPending, 1);
    EXPECT_EQ(w().MsPerChar, 30);

    // Skipping to unread text over a read page passes it at once.
    m->SkipToUnread = 1;
    m->NextLineRead = 1;
    Command(70);
    EXPECT_EQ(w().Log.Count(), 1u);
    // The next line is now unread, so the skip has reached its goal and its state moves from 1 to
    // 2.
    m->NextLineRead = 0;
    Command(70);
    EXPECT_EQ(m->SkipToUnread, 2);
}

// Command 87 waits and restores the text speed as 70 does, but leaves PageEndPending at 0.
TEST_F(TextWindowCommandTest, RefreshFlagWaitsWithoutAPageEnd) {
    w().Page.PageEndPending = 0;
    Command(87);
    EXPECT_FALSE(w().PageWaitOn());
    PageWithText(Chars("ab"));
    w().MsPerCharSetting = 20;
    Command(87);
    EXPECT_TRUE(w().PageWaitOn());
    EXPECT_EQ(w().Page.PageEndPending, 0);
    EXPECT_EQ(w().MsPerChar, 20);
}

TEST_F(TextWindowCommandTest, LayoutSwitchesReadTheirEffect) {
    Command(80, {scene::N(0)});
    EXPECT_EQ(w().Page.TextLayout, 1);
    EXPECT_EQ(w().TextRect(), w().NovelTextRect);
    EXPECT_EQ(w().Page.CursorY, w().NovelTextRect.top);
    EXPECT_EQ(w().MaxLineIndex, 4);
    // The start layout follows each switch: 1 after 80, 0 after 81.
    EXPECT_EQ(m->MessageWindowLayoutAtStart, 1);
    EXPECT_EQ(w().Shown, 1);
    Command(81, {scene::N(9999)});
    EXPECT_EQ(w().Page.TextLayout, 0);
    EXPECT_EQ(w().MaxLineIndex, 2);
    EXPECT_EQ(m->MessageWindowLayoutAtStart, 0);
    EXPECT_THROW(Command(80), ScriptException);
}

// There is room for one pushed layout, with -1 for none. After 82 pushes 0, 83 overwrites it with
// 1, so the last 84 returns to layout 1 and the 0 is gone.
TEST_F(TextWindowCommandTest, PushedLayoutComesBackOnce) {
    Command(84);  // nothing pushed
    EXPECT_EQ(w().Page.TextLayout, 0);
    Command(82);
    EXPECT_EQ(w().Page.TextLayout, 1);
    EXPECT_EQ(w().Page.PushedLayout, 0);
    Command(84);
    EXPECT_EQ(w().Page.TextLayout, 0);
    EXPECT_EQ(w().Page.PushedLayout, -1);
    Command(82);
    Command(83);  // pushes the novel layout
    EXPECT_EQ(w().Page.PushedLayout, 1);
    Command(84);
    EXPECT_EQ(w().Page.TextLayout, 1);
    EXPECT_EQ(m->MessageWindowLayoutAtStart, 1);
}

TEST_F(TextWindowCommandTest, PassPageEndsTheWaitOnlyInTextMode) {
    PageWithText(Chars("ab"));
    w().Page.PageWait = w().Page.PageEndPending = 1;
    w().AutoModeTimer = 500;
    // Outside text mode the call still resets the auto-mode timer from 500 to 0, but the page
    // keeps waiting.
    m->Mode = ModeChoice;
    m->PassPage();
    EXPECT_EQ(w().AutoModeTimer, 0);
    EXPECT_TRUE(w().PageWaitOn());
    m->Mode = ModeText;
    m->PassPage();
    EXPECT_FALSE(w().PageWaitOn());
    EXPECT_EQ(w().Page.PageEndPending, 0);
    EXPECT_EQ(w().Log.Count(), 1u);
}

}  // namespace

namespace {
// Rows are stored bottom up with three bytes to a pixel and no padding. At 800 x 600 the point
// (50, 50) is in stored row 549, at byte 549 * 2400 + 150 = 1317750.
uint8_t* ScreenPixel(CDraw& draw, int x, int y) {
    return draw.Bits() + size_t(draw.ScreenHeight - 1 - y) * size_t(draw.ScreenWidth) * 3 + size_t(x) * 3;
}
}  // namespace

TEST_F(TextWindowCommandTest, NewPageClearsThePassedTextWhileShown) {
    Command(13);
    // Ink left in the text area by the passed page.
    uint8_t* ink = ScreenPixel(m->Draw, 50, 50);
    ink[0] = ink[1] = ink[2] = 0x11;
    // Emptied after the window was shown, so that a rectangle found below can only come from
    // command 24.
    m->DirtyRects.Clear();
    Command(24);
    EXPECT_EQ(ink[0], 0xFF);  // the background colour (white) again
    EXPECT_EQ(ink[2], 0xFF);
    EXPECT_FALSE(m->DirtyRects.Empty());

    Command(29);  // hidden: nothing is drawn
    ink[0] = 0x11;
    Command(24);
    EXPECT_EQ(ink[0], 0x11);
}
