#include "tests/skipmodes/SkipFixture.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/packlib/Manifest.h"

using namespace choicefixture;
using scene::A;
using scene::N;
using textfixture::Chars;

TEST_F(SkipTest, AutomaticModePassesThePageOnceCharactersTimesDelayIsExceeded) {
    scene::Builder b;
    b.Msg(kKey, Chars("abcd")).Cmd(70).Cmd(3, {A(1), N(1)}).Cmd(1, {N(3)});
    Load(b);
    m->TextWin.AutoModeOn = 1;
    m->TextWin.AutoModeDelay = 50;
    RunToPageWait();
    Steps(1);  // the window's last drawn rectangle goes out
    ASSERT_TRUE(m->TextWin.PageWaitOn());
    // A page of 80 bytes: 40 characters, 2000 ms at 50 ms each.
    m->TextWin.Page.PageText.assign(80, '\x82');
    m->TextWin.AutoModeTimer = 0;
    Steps(20);
    EXPECT_TRUE(m->TextWin.PageWaitOn()) << "2000 ms is not more than 40 x 50";
    EXPECT_EQ(m->TextWin.AutoModeTimer, 2000);
    Steps(1);
    EXPECT_FALSE(m->TextWin.PageWaitOn());
    EXPECT_EQ(m->TextWin.AutoModeTimer, 0);
    Steps(4);
    EXPECT_EQ(Var(1), 1);
}

TEST_F(SkipTest, AutomaticModeCountsFromTheLastPassAndWaitsForAPendingVoice) {
    CTextWin& w = m->TextWin;
    PageState& page = w.Page;
    w.AutoModeDelay = 10;
    page.PageWait = 1;
    page.PageEndPending = 0;  // a wait inside the page
    page.PageText.assign(20, '\x82');

    EXPECT_EQ(m->AutoPageDue(), 0) << "off: nothing counts";
    EXPECT_EQ(w.AutoModeTimer, 0);

    w.AutoModeOn = 1;
    EXPECT_EQ(m->AutoPageDue(), 0);  // 100 ms, 10 characters x 10
    EXPECT_EQ(m->AutoPageDue(), 1);
    EXPECT_EQ(page.AutoCountStart, 20) << "the next wait counts only the characters added";
    EXPECT_EQ(w.AutoModeTimer, 0);

    page.PageText.append(10, '\x82');
    m->Audio.VoicePending = 1;
    EXPECT_EQ(m->AutoPageDue(), 0);
    EXPECT_EQ(m->AutoPageDue(), 0);
    m->Audio.VoicePending = 0;
    EXPECT_EQ(m->AutoPageDue(), 1) << "the time counted while the voice was pending stays";

    // At the page's end the count restarts with the new page instead.
    page.PageEndPending = 1;
    page.AutoCountStart = 0;
    EXPECT_EQ(m->AutoPageDue(), 0);  // 15 characters: 150 ms
    EXPECT_EQ(m->AutoPageDue(), 1);
    EXPECT_EQ(page.AutoCountStart, 0);
}

TEST_F(SkipTest, AutoModeToggleInsideAMenuToggleTheSavedMode) {
    const struct {
        int32_t saved;
        int32_t on;
        const char* caption;
    } cases[] = {
        {1, 0, "skip"},
        {0, 1, "skip（Auto Mode）"},
    };
    for (const auto& c : cases) {
        CTextWin& w = m->TextWin;
        w.AutoModeOn = 0;  // suspended by the menu-style call
        w.AutoModeSaved = c.saved;
        w.AutoModeSuspended = 1;
        w.AutoModeTimer = 300;
        m->CmdAutoModeToggle();
        EXPECT_EQ(w.AutoModeOn, c.on) << c.saved;
        EXPECT_EQ(w.AutoModeSaved, c.on);
        EXPECT_EQ(w.AutoModeSuspended, 0);
        EXPECT_EQ(w.AutoModeTimer, 0);
        EXPECT_EQ(WindowCaption(), c.caption);
    }
}

namespace {

// A packed game whose scene shows a page and waits; the End key goes through
// the window's router.
class AutoModeGame : public GameFolderTest {
protected:
    void Start() {
        Write("scene.txt", "TextWindowShow\nmsg 7 \\x82\\xa0\\x82\\xa2\nTextClearOrRefresh\n@end\nLineRestart @end\n");
        Write("game.txt", "caption auto game\ndefine W: 320\ndefine H: 240\ndefine L: 8\ndefine NV: 20\n"
                          "scene 0 scene.txt\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        Launch();
    }
    void Turns(int count) {
        for (int i = 0; i < count; ++i) {
            backend->Advance(10);
            ASSERT_TRUE(app->LoopTurn());
        }
    }
    std::string MainCaption() const { return backend->WindowState(backend->MainWindow())->caption; }
};

}  // namespace

TEST_F(AutoModeGame, EndKeySwitchesAutomaticModeAndTheCaption) {
    Start();
    Turns(5);
    EXPECT_EQ(MainCaption(), "auto game");
    Engine().KeySkipActive = 1;
    Engine().TextWin.SkipReveal = 1;

    backend->KeyDown(platform::VK_END);
    backend->KeyUp(platform::VK_END);
    Turns(1);
    EXPECT_EQ(MainCaption(), "auto game（Auto Mode）");
    EXPECT_EQ(Engine().TextWin.AutoModeOn, 1);
    EXPECT_EQ(Engine().AutoMode, 1);
    EXPECT_EQ(Engine().KeySkipActive, 0) << "switching automatic mode on stops key skipping";
    EXPECT_EQ(Engine().TextWin.SkipReveal, 0);

    backend->KeyDown(platform::VK_END);
    backend->KeyUp(platform::VK_END);
    Turns(1);
    EXPECT_EQ(MainCaption(), "auto game");
    EXPECT_EQ(Engine().TextWin.AutoModeOn, 0);
    EXPECT_EQ(Engine().TextWin.AutoModeSaved, 0);
}
