// The return to the title from a scene in full swing, the menu-style
// returns with a held page wait, the backlog voice replay and the pointer
// cursor, in a packed game run through the game loop.
#include "tests/flow/FlowGame.h"

using namespace flowgame;

namespace {

// The backdrop object and the message window come on, a page goes into the
// backlog, and the second page opens an in-window choice into variable 2.
const std::string kBusyScene = Utf8(
    u8"TextWindowShow\n"
    u8"obj 0 1 1 0 0 1\n"
    u8"msg 23 いちページめ\n"
    u8"TextClearOrRefresh\n"
    u8"msg 23 にページめ\n"
    u8"ChoiceOpen1\n"
    u8"SelectValue3 3\n"
    u8"msg 23 はい\n"
    u8"ChoiceSetupVar $2 -1\n"
    u8"VarSet $1 1\n"
    u8"@end\n"
    u8"LineRestart @end\n");

}  // namespace

// The tests share a scene that stops at an open choice, and a voice that can be started without a
// script command.
class TitleResetTest : public FlowGameTest {
protected:
    // Clicks every 100 ms until the choice is open.
    void RunToChoice() {
        // At 5 ms a turn, every 20th turn is 100 ms. No click is sent once the choice is open, as
        // it could answer the choice the tests want to find waiting.
        int turn = 0;
        ASSERT_TRUE(TurnUntil([&] {
            if (++turn % 20 == 0 && Engine().Mode != ModeChoice) backend->LeftClick(10, 10);
            return Engine().Mode == ModeChoice;
        }));
    }
    // The steps depend on each other: the voice's data goes into ReadBuffer, the one-shot sound is
    // loaded next, and only then can it play. VoicePending is set by hand so that a test can see
    // it cleared.
    void PlayVoice() {
        MainExecutive& e = Engine();
        ASSERT_EQ(e.Archives.LoadVoice(0, e.Audio.ReadBuffer), 1);
        ASSERT_EQ(e.Audio.LoadOneShot(Voice), 1);
        e.Audio.PlayVoice();
        e.Audio.VoicePending = 1;
        ASSERT_TRUE(e.Audio.IsVoicePlaying());
    }
};

TEST_F(TitleResetTest, ResetFromABusySceneClearsScreenTextChoiceAndVoiceAndTheGameStartsAgain) {
    Start(kBusyScene);
    RunToChoice();
    MainExecutive& e = Engine();
    PlayVoice();
    // The busy scene makes no calls, so a frame is pushed by hand to give the reset something to
    // empty.
    e.CallStack.push_back(CallFrame{});
    // This reference outlives the reset, which shows later that emptying the layers and the cache
    // does not destroy a picture somebody still holds.
    const PicturePtr layerPicture = e.Draw.Layers.empty() ? nullptr : e.Draw.Layers.begin()->second.Picture;
    ASSERT_TRUE(layerPicture);
    ASSERT_EQ(e.Draw.DisplayObjects[0]->InUse, 1);
    const size_t pagesAtFirst = e.TextWin.Log.Count();
    ASSERT_GE(pagesAtFirst, 1u);
    ASSERT_EQ(e.ChoiceOpen, 1);
    ASSERT_FALSE(e.TextWin.SelectWin.Texts.empty());

    // The reset is called between turns, and no turn runs before the checks below, so they see
    // what the reset itself leaves and not what the restarted scene has set up.
    e.ResetToTitle();
    EXPECT_EQ(e.TextWin.Shown, 0);
    EXPECT_TRUE(e.CallStack.empty());
    const DisplayObject& object = *e.Draw.DisplayObjects[0];
    EXPECT_EQ(object.InUse, 0);
    EXPECT_EQ(object.Cel, -1);
    EXPECT_EQ(object.State, -1);
    EXPECT_TRUE(e.Draw.Layers.empty());
    // Both transition snapshots must be all zero, or a later fade could show remains of the old
    // scene.
    for (const PicturePtr& snapshot : {e.Draw.IncomingSnapshot, e.Draw.OutgoingSnapshot})
        EXPECT_EQ(std::count(snapshot->ColourPlane.begin(), snapshot->ColourPlane.end(), 0),
                  std::ptrdiff_t(snapshot->ColourPlane.size()));
    EXPECT_EQ(e.TextWin.Log.Count(), 0u);
    EXPECT_TRUE(e.TextWin.Page.PageText.empty());
    EXPECT_EQ(e.TextWin.Page.PageWait, 0);
    EXPECT_EQ(e.TextWin.SetUpDone, 0);
    EXPECT_EQ(e.Audio.VoicePending, 0);
    EXPECT_FALSE(e.Audio.IsVoicePlaying());
    EXPECT_EQ(e.ChoiceOpen, 0);
    EXPECT_EQ(e.Mode, ModeText);
    EXPECT_EQ(e.TextWin.Page.ChoiceKind, 0);
    EXPECT_TRUE(e.TextWin.SelectWin.Texts.empty());
    // The cache is empty although layerPicture still refers to one of its former pictures.
    EXPECT_EQ(e.Archives.Pictures().PictureCount(), 0u);
    EXPECT_EQ(layerPicture->Width, 800) << "a holder keeps its picture";
    EXPECT_EQ(Var(1), 0);

    // Scene 0 runs from its start: the window is set up again, the text and
    // the choice come back.
    RunToChoice();
    EXPECT_EQ(e.TextWin.Shown, 1);
    // An equal count means that no page from before the reset was carried over; a kept backlog
    // would make it larger.
    EXPECT_EQ(e.TextWin.Log.Count(), pagesAtFirst) << "the backlog starts empty again";
    EXPECT_EQ(e.Draw.DisplayObjects[0]->InUse, 1);
    EXPECT_EQ(Pixel(400, 100), kSceneBackdrop);
}

// The call made by the right click puts the page wait on hold, and ReturnRestore turns the held
// wait back into an active one. The script must not pass the page until a real left click comes.
TEST_F(TitleResetTest, ReturnRestoreBringsBackTheHeldPageWait) {
    // A right click on the page calls scene 5, which returns at once.
    Write("scene5.txt", "ReturnRestore\n");
    Start(Utf8(u8"TextWindowShow\nmsg 23 まちます\nTextClearOrRefresh\nVarSet $1 1\n@end\nLineRestart @end\n"),
          "define RC: 5\nscene 5 scene5.txt\n");
    MainExecutive& e = Engine();
    ASSERT_TRUE(TurnUntil([&] { return e.TextWin.PageWaitOn(); }));
    // Both values are moved away from their normal state so that the checks after the return can
    // see them put back.
    e.TextWin.HighlightHeld = 1;
    e.TextWin.MsPerChar = 0;
    backend->RightClick(10, 10);
    // The condition is tested between turns, so scene 5 is caught while it is current even though
    // its only line returns.
    ASSERT_TRUE(TurnUntil([&] { return e.CurrentScene == 5; }));
    EXPECT_EQ(e.TextWin.Page.PageWaitHeld, 1);
    ASSERT_TRUE(TurnUntil([&] { return e.CurrentScene == 0; }));
    EXPECT_TRUE(e.TextWin.PageWaitOn()) << "the page waits again";
    EXPECT_EQ(e.TextWin.Page.PageWaitHeld, 0);
    EXPECT_EQ(e.TextWin.HighlightHeld, 0);
    EXPECT_EQ(e.TextWin.MsPerChar, e.TextWin.MsPerCharSetting);
    // These 100 ms would be enough for the script to reach VarSet if the wait had been lost on the
    // way back.
    Turns(20);
    EXPECT_EQ(Var(1), 0) << "still waiting for the click";
    backend->LeftClick(10, 10);
    EXPECT_TRUE(TurnUntil([&] { return Var(1) == 1; }));
}

// Two calls are open when ReturnReset runs: scene 0 called scene 2, and the right click called
// scene 6. Both must be gone from the call stack afterwards.
TEST_F(TitleResetTest, ReturnResetReturnsTwiceAndLeavesTheWindowToBeSetUpAgain) {
    // Scene 0 calls scene 2, whose page a right click interrupts with scene
    // 6; its ReturnReset goes back past scene 2 to the line after the call.
    Write("scene2.txt", Utf8(u8"TextWindowShow\nmsg 23 よびだし\nTextClearOrRefresh\nVarSet $3 1\n"));
    Write("scene6.txt", "ReturnReset\n");
    Start("SceneCall 2\nVarSet $1 1\n@end\nLineRestart @end\n",
          "define RC: 6\nscene 2 scene2.txt\nscene 6 scene6.txt\n");
    MainExecutive& e = Engine();
    ASSERT_TRUE(TurnUntil([&] { return e.CurrentScene == 2 && e.TextWin.PageWaitOn(); }));
    backend->RightClick(10, 10);
    // No left click is ever sent, so variable 1 can be set only if the interrupted page is
    // abandoned and not waited for again.
    ASSERT_TRUE(TurnUntil([&] { return Var(1) == 1; }));
    EXPECT_EQ(e.CurrentScene, 0);
    EXPECT_EQ(Var(3), 0) << "the rest of scene 2 did not run";
    EXPECT_TRUE(e.CallStack.empty());
    EXPECT_EQ(e.TextWin.Page.PageWait, 0);
    EXPECT_EQ(e.TextWin.Page.PageWaitHeld, 0);
    EXPECT_TRUE(e.TextWin.Page.PageText.empty());
    // With SetUpDone at 0 the window has to be set up anew before its next use, unlike after
    // ReturnRestore, which resumes the old page.
    EXPECT_EQ(e.TextWin.SetUpDone, 0);
    EXPECT_EQ(e.ChoiceReopenPending, 0);
    EXPECT_EQ(e.MenuCallActive, 0);
}

TEST_F(TitleResetTest, AClickOnTheBrowsedPageReplaysItsVoiceUnlessVoicesAreOff) {
    Start(kBusyScene);
    RunToChoice();
    MainExecutive& e = Engine();
    CTextWin& w = e.TextWin;
    const std::string firstPage = w.Log.Texts.back();
    // The newest backlog page is given voice 0, the one voice packed into the game, so that a
    // click has something to replay.
    w.Log.Voices.back() = 0;
    ASSERT_EQ(w.BacklogPrev(), 1);
    w.BacklogBrowsing = 1;
    // The text is emptied so that finding it again below proves the click wrote the browsed page
    // back.
    w.Page.PageText.clear();
    const platform::Rect text = w.TextRect();
    // The case with voices off comes first, so no sound left over from the other case can be
    // mistaken for a replay.
    const struct {
        int32_t voicesOn;
        bool plays;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        e.Audio.VoiceEnabled = c.voicesOn;
        // The flag is cleared for each case because a click with voices off leaves it at 1.
        e.Audio.VoiceSuppressed = 0;
        // The point lies 5 pixels inside the lower left corner of the text area.
        e.OnChoiceClick(text.left + 5, text.bottom - 5);
        EXPECT_EQ(e.Audio.IsVoicePlaying(), c.plays) << c.voicesOn;
        EXPECT_EQ(e.Audio.VoiceSuppressed, c.plays ? 0 : 1);
    }
    EXPECT_EQ(e.Audio.VoiceId, 0);
    EXPECT_EQ(w.Page.PageText, firstPage) << "the browsed page is shown again";
    EXPECT_EQ(e.Mode, ModeChoice) << "the choice stays open";
    // The replay must be stopped first, or the check after the outside click would still hear the
    // earlier one.
    e.Audio.StopVoice();
    e.OnChoiceClick(text.right + 5, text.top - 5);
    EXPECT_FALSE(e.Audio.IsVoicePlaying()) << "outside the window";
}

TEST_F(TitleResetTest, SetCursorClearsTheCursorAndTheDefaultHandlingShowsTheArrow) {
    Start("@end\nLineRestart @end\n");
    // Cursor changes made during start-up are dropped, so the list holds just the two this message
    // causes, in order: first none, then the arrow.
    backend->cursors.clear();
    platform::SendMessage(app->MainWindow().Handle(), platform::WM_SETCURSOR, app->MainWindow().Handle(), 1);
    EXPECT_EQ(backend->cursors, (std::vector<platform::Cursor>{platform::Cursor::None, platform::Cursor::Arrow}));
}
