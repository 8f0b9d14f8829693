// Clickable maps on the screen of an engine started on a packed game:
// showing, hovering, pressing, hiding and closing, the hit tests and the
// commands' guards.
#include <gtest/gtest.h>

#include "tests/clickmaps/MapEngineFixture.h"

namespace {

// Opens map 0 with the transition 1 and lets the transition end.
class OpenMapTest : public MapEngineTest {
protected:
    // The steps must keep this order: the script starts, runs until the map takes input, and only
    // then is the transition ended, so that pixel checks see settled pictures. Commands in rest
    // follow the opening and run once the map has been answered. A failed ASSERT here leaves Open
    // alone, not the test that called it.
    void Open(const std::string& rest = "") {
        Start("ClickMapOpen 0 $1 1\n" + rest);
        RunUntilMapActive();
        FinishTransition();
        ASSERT_EQ(m->ClickMapActive, 1);
    }
};

// Effect 9999 separates taking input from drawing. The mode and the active map are set at once,
// while the entries stay queued as PendingShow and invisible until some later commit draws them.
TEST_F(MapEngineTest, AnOpeningWithEffect9999WaitsForTheNextCommitButTakesInput) {
    Start("ClickMapOpen 0 $1 9999\n");
    RunUntilMapActive();
    EXPECT_EQ(m->Mode, ModeChoice);
    EXPECT_EQ(m->ActiveClickMap, &Map(0));
    EXPECT_FALSE(m->Draw.TransitionRunning());
    EXPECT_TRUE(m->Draw.ChangesPending());
    for (int owner : {0, 1, 2, 3}) {
        const auto entries = EntriesOf(owner);
        ASSERT_EQ(entries.size(), 1u) << owner;
        EXPECT_EQ(entries[0].Pending, PendingShow) << owner;
        EXPECT_EQ(entries[0].Visible, 0) << owner;
    }
    // The map already takes input here, yet button A's red must not have reached the screen.
    EXPECT_NE(Pixel(15, 15), kRed);

    // The commit only begins the change with effect 1. The pixels are compared after
    // FinishTransition, since before that the screen may still be mid-transition.
    m->WholeScreenCommit(0, 1);
    FinishTransition();
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Pixel(85, 15), kBlue);
    EXPECT_EQ(Pixel(15, 65), kWhite);  // the idle mark while nothing is selected
    EXPECT_EQ(Pixel(150, 100), kGrey);
}

TEST_F(OpenMapTest, AnOpeningWithAnEffectCommitsAtOnce) {
    Open();
    EXPECT_EQ(m->Mode, ModeChoice);
    // Nothing in this test calls WholeScreenCommit, so an empty queue shows that the opening made
    // the commit itself, unlike the opening with 9999.
    EXPECT_FALSE(m->Draw.ChangesPending());
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Pixel(85, 15), kBlue);
    EXPECT_EQ(Pixel(150, 100), kGrey);
    for (int owner : {1, 2}) EXPECT_EQ(EntriesOf(owner)[0].Pending, PendingSettled);
}

TEST_F(OpenMapTest, TheHoverSwitchesButtonStatesAndTheIdleObjects) {
    Open();
    GGClickableMap& map = Map(0);
    m->HoverClickMap(15, 15);
    EXPECT_EQ(map.SelectedButton, 0);
    // State 0 is the hovered look, 1 the normal one and 2 the pressed one. SelectedButton holds an
    // index into Buttons, with -1 for none.
    EXPECT_EQ(map.Buttons[0]->State, 0);
    EXPECT_EQ(map.Buttons[1]->State, 1);
    EXPECT_EQ(Pixel(15, 15), kGreen);
    EXPECT_EQ(Pixel(85, 15), kBlue);
    EXPECT_TRUE(EntriesOf(3).empty());  // the idle mark went
    EXPECT_EQ(Pixel(15, 65), kGrey);
    EXPECT_EQ(m->Audio.EffectId, 0);  // the button's hover sound
    // The queued area holds the button and the idle mark it replaced.
    const platform::Rect& drawn = map.DrawnRect;
    // Button A covers 10 to 30 in both directions, so a bottom of 80 can only come from the idle
    // mark below it. The checks are inequalities because a larger area is allowed, but a smaller
    // one would leave stale pixels on the screen.
    EXPECT_LE(drawn.left, 10);
    EXPECT_LE(drawn.top, 10);
    EXPECT_GE(drawn.right, 30);
    EXPECT_GE(drawn.bottom, 80);

    // The same button again changes nothing, unless the state is 2.
    int32_t started = 0;
    EXPECT_EQ(m->Draw.SetClickableMapState(map, m->Archives, started, 0, 0, 0, 0), 0);

    m->HoverClickMap(85, 15);
    EXPECT_EQ(map.Buttons[0]->State, 1);
    EXPECT_EQ(map.Buttons[1]->State, 0);
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Pixel(85, 15), kYellow);

    // This point lies on neither button. Leaving the buttons must therefore undo both changes of a
    // hover: button B returns to state 1's picture and the idle mark is put back.
    m->HoverClickMap(150, 100);
    EXPECT_EQ(map.SelectedButton, -1);
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Pixel(85, 15), kBlue);
    EXPECT_EQ(Pixel(15, 65), kWhite);
}

TEST_F(MapEngineTest, AutomaticModeShowsTheAutomaticModePairs) {
    Start("ClickMapOpen 0 $1 1\n");
    // The flag has to be set before the map becomes active, because the test looks at the pictures
    // chosen at the opening. No hover happens here, so button B's yellow can come only from
    // automatic mode.
    m->TextWin.AutoModeOn = 1;
    RunUntilMapActive();
    FinishTransition();
    EXPECT_EQ(Pixel(85, 15), kYellow);  // button B's automatic-mode pair: its hover cel
    EXPECT_EQ(Pixel(15, 15), kRed);     // button A has none: its normal state
}

// Map 0 answers by rectangles and map 1 by a mask picture. Right and bottom edges are exclusive:
// with button A at 10 to 30, x 29 hits and x 30 misses. The mask must also refuse points outside
// itself: its row is height - y, so y 0 would name row height, one past the plane.
TEST_F(MapEngineTest, RectangleAndMaskHitsAtTheEdges) {
    Start("msg 0 x\n", [](GameFolder& g) {
        g.Add('e', pack::CompileClickableMap("button 1 0 1 0 0\nmask 7\n", "map2"));  // no such mask
        g.Add('e', pack::CompileClickableMap("button 1 0 1 0 0\nmask 1\n", "map3"));  // a damaged one
        g.Add('o', {'a', 0, 5, 9});
    });
    // The mask has to be loaded before map 1 can be hit. No map is opened by this script, so the
    // test loads it by hand.
    ASSERT_EQ(m->Archives.LoadHolderPicture(Map(1)), 1);
    struct Case {
        int map, x, y, hit;
    } cases[] = {
        {0, 10, 10, 0}, {0, 29, 29, 0},  {0, 30, 29, -1}, {0, 9, 10, -1},  {0, 85, 15, 1},
        {1, 10, 10, 0}, {1, 29, 29, 0},  {1, 30, 15, -1}, {1, 15, 9, -1},  {1, 90, 20, 1},
        {1, 80, 20, 1}, {1, 80, 10, -1}, {1, 15, 0, -1},  {1, 160, 50, -1}, {1, 10, 121, -1},
        {1, -1, 50, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m->HitClickMap(Map(c.map), c.x, c.y, false), c.hit) << c.map << " " << c.x << "," << c.y;
    // Only enabled buttons count when asked.
    EXPECT_EQ(m->HitClickMap(Map(1), 15, 15, true), -1);
    // The same point missed one line earlier with the same arguments, so Enabled alone turns the
    // answer from -1 to 0.
    Map(1).Buttons[0]->Enabled = 1;
    EXPECT_EQ(m->HitClickMap(Map(1), 15, 15, true), 0);
    // A mask that cannot be had hits nothing.
    for (int i : {2, 3}) {
        // Loading fails in both cases, and the hit test is still called afterwards. It has to cope
        // with a map that has no usable mask and answer -1.
        EXPECT_EQ(m->Archives.LoadHolderPicture(Map(i)), 0);
        EXPECT_EQ(m->HitClickMap(Map(i), 15, 15, false), -1);
    }
}

// Each way of answering must leave the same state behind: no active map, text mode and no held
// highlight. The answer goes to variable 1, named by $1 in the opening command. Button A gives 7,
// button B 8 and a cancel 9. The wheel case starts with nothing selected, so turning forward takes
// the first button.
TEST_F(OpenMapTest, ClicksKeysAndCancelAnswerTheMap) {
    struct Case {
        const char* what;
        std::function<void(MainExecutive&)> act;
        int32_t answer;
    } cases[] = {
        {"click", [](MainExecutive& e) { e.OnChoiceClick(15, 15); }, 7},
        {"key", [](MainExecutive& e) { e.OnChoiceKey(0); }, 7},
        {"cancel", [](MainExecutive& e) { e.OnCancelChoice(-1, -1); }, 9},
        {"wheel", [](MainExecutive& e) { e.OnWheelChoice(1); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open("VarSet $3 1\n");
        Map(0).Buttons[0]->Enabled = 1;
        c.act(*m);
        EXPECT_EQ(Var(1), c.answer);
        EXPECT_EQ(m->ClickMapActive, 0);
        EXPECT_EQ(m->ActiveClickMap, nullptr);
        EXPECT_EQ(m->Mode, ModeText);
        EXPECT_EQ(m->TextWin.HighlightHeld, 0);
        Run(5);
        EXPECT_EQ(Var(3), 1);  // the script goes on after the map
    }
}

TEST_F(OpenMapTest, TheWheelTakesTheNextOrPreviousValue) {
    Open();
    // Argument 0 steps to the previous button and 1 to the next. Stepping back from no selection
    // starts at the end, which gives button B's 8.
    m->OnWheelChoice(0);  // no button selected: the last one
    EXPECT_EQ(Var(1), 8);
    Open();
    m->HoverClickMap(15, 15);
    // The wheel doesn't wrap around: with the first button selected, a step back gives no answer
    // and leaves the map open, so the following step forward can still choose button B.
    m->OnWheelChoice(0);  // nothing before button A
    EXPECT_EQ(m->ClickMapActive, 1);
    m->OnWheelChoice(1);
    EXPECT_EQ(Var(1), 8);
}

// A scene button answers like any other, but also pushes the caller's scene and line on CallStack
// and marks the map for reopening. When the called scene returns, the stack is empty again and map
// 0 is active without a second opening command.
TEST_F(OpenMapTest, AButtonWithASceneCallsItAndTheMapComesBackAsTheActiveOne) {
    Open();
    // The line must be read before the click, because the click switches to scene 5 and the
    // current record would then belong to that scene.
    const int32_t line = m->Archives.Scene().LineIndex;
    m->OnChoiceClick(85, 15);
    EXPECT_EQ(Var(1), 8);
    ASSERT_EQ(m->CallStack.size(), 1u);
    EXPECT_EQ(m->CallStack.back().Scene, 0);
    EXPECT_EQ(m->CallStack.back().Line, line);
    EXPECT_EQ(m->CurrentScene, 5);
    EXPECT_EQ(m->TextWin.HighlightHeld, 1);
    EXPECT_EQ(m->ClickMapActive, 0);
    EXPECT_EQ(m->ClickMapReopenPending, 1);
    EXPECT_EQ(m->ClickMapReopenIndex, 0);
    EXPECT_EQ(Pixel(85, 15), kBlue);  // drawn again while the scene runs

    // The bound of 20 turns a map that never comes back into failed checks below instead of an
    // endless loop.
    for (int i = 0; i < 20 && m->ClickMapReopenPending; ++i) Run(1);
    EXPECT_EQ(Var(2), 55);
    EXPECT_EQ(m->CurrentScene, 0);
    EXPECT_EQ(m->ActiveClickMap, &Map(0));
    EXPECT_TRUE(m->CallStack.empty());
}

// A mouse click on the same button leaves HighlightHeld at 1, as the test above checks. A key
// calls the scene too but must leave it at 0.
TEST_F(OpenMapTest, AKeyOnASceneButtonDoesNotHoldTheHighlight) {
    Open();
    m->OnChoiceKey(1);
    EXPECT_EQ(m->CurrentScene, 5);
    EXPECT_EQ(m->TextWin.HighlightHeld, 0);
    // Buttons are counted from 0 here, so 2 is one past button B. The call has no check after it:
    // the test only needs it to return.
    m->OnChoiceKey(2);  // no such button: nothing
}

// ButtonEnable counts buttons from 1, so its 2 means Buttons[1], button B. The opening command
// names its answer variable by the bare number 1, where ClickMapOpen takes $1.
TEST_F(MapEngineTest, OnlyEnabledButtonsShowAndAnswerAfterCommand36) {
    Start("ButtonEnable 0 2\nClickMapOpenEnabled 0 1 1\n");
    RunUntilMapActive();
    FinishTransition();
    EXPECT_EQ(m->EnabledButtonsOnly, 1);
    EXPECT_EQ(Pixel(85, 15), kBlue);
    EXPECT_EQ(Pixel(15, 15), kGrey);  // button A is not enabled
    // Button A isn't shown, and its area must be dead as well: the click leaves the map open. The
    // filter then ends with the answer, so a later plain opening isn't limited by it.
    m->OnChoiceClick(15, 15);
    EXPECT_EQ(m->ClickMapActive, 1);
    m->OnChoiceClick(85, 15);
    EXPECT_EQ(Var(1), 8);
    EXPECT_EQ(m->EnabledButtonsOnly, 0);
}

// With buttons counted from 1, both 0 and 3 are outside a map of two. Only "ButtonEnable 0 2" is
// valid, and it stands after the bad commands to show that they don't stop later ones from
// working.
TEST_F(MapEngineTest, OutOfRangeMapsAndButtonsAreIgnored) {
    Start("ClickMapOpen 4 $1 1\nClickMapOpenEnabled -1 1 1\nButtonEnable 0 0\nButtonEnable 0 3\n"
          "ButtonEnable 9 1\nButtonEnable 0 2\nClickMapHide 7 1\nVarSet $4 1\n");
    // Variable 4 is set by the last command, so reaching 1 proves that the script passed every
    // ignored command without waiting for a map.
    for (int i = 0; i < 40 && Var(4) != 1; ++i) Run(1);
    EXPECT_EQ(Var(4), 1);
    EXPECT_EQ(m->ClickMapActive, 0);
    EXPECT_EQ(m->EnabledButtonsOnly, 0);
    EXPECT_EQ(m->ActiveClickMap, nullptr);
    EXPECT_EQ(Map(0).Buttons[0]->Enabled, 0);
    EXPECT_EQ(Map(0).Buttons[1]->Enabled, 1);
    for (int owner : {0, 1, 2, 3}) EXPECT_TRUE(EntriesOf(owner).empty());
}

TEST_F(OpenMapTest, HidingTakesTheMapOffAtTheCommit) {
    Open("ClickMapHide 0 1\nVarSet $3 1\n");
    // The hide command stands behind the open map in the script, so the map must be answered first
    // for the script to reach it.
    m->OnChoiceClick(15, 15);
    for (int i = 0; i < 40 && Var(3) != 1; ++i) {
        Run(1);
        // The hide uses effect 1, so each round also ends any transition that has begun. The
        // checks below then see the finished screen.
        FinishTransition();
    }
    ASSERT_EQ(Var(3), 1);
    for (int owner : {0, 1, 2, 3}) EXPECT_TRUE(EntriesOf(owner).empty()) << owner;
    EXPECT_NE(Pixel(15, 15), kRed);
    EXPECT_NE(Pixel(150, 100), kGrey);
    EXPECT_EQ(Map(0).Buttons[0]->State, 1);
    EXPECT_EQ(Map(0).PendingEffect, 0);  // the buttons' reset
}

TEST_F(OpenMapTest, APressTakesEveryButtonPictureOffAndFreezesTheStates) {
    Open();
    GGClickableMap& map = Map(0);
    // HighlightButton isn't given a map. It finds the one to press through ActiveFrameMap, so this
    // must be set first.
    m->TextWin.ActiveFrameMap = &map;
    // No button is pressed for -1, and the answer is -1 too. For index 1 the answer is button B's
    // value, 8, not its index.
    EXPECT_EQ(m->Draw.HighlightButton(m->TextWin, m->Archives, -1), -1);
    EXPECT_EQ(m->Draw.HighlightButton(m->TextWin, m->Archives, 1), 8);
    EXPECT_TRUE(EntriesOf(1).empty());
    EXPECT_TRUE(EntriesOf(2).empty());
    EXPECT_EQ(map.Buttons[1]->State, 2);
    EXPECT_EQ(map.Pressed, 1);
    EXPECT_EQ(m->TextWin.ClickMapState, 2);
    // The hover test makes this same call for button A. After a press it must change nothing: A
    // stays at 1 instead of going to 0, and B stays at 2.
    int32_t started = 0;
    m->Draw.SetClickableMapState(map, m->Archives, started, 0, 0, 0, 0);
    EXPECT_EQ(map.Buttons[0]->State, 1);
    EXPECT_EQ(map.Buttons[1]->State, 2);
}

TEST_F(MapEngineTest, CloseTakesOffOnlyTheTablesOwnEntries) {
    Start("msg 0 x\n");
    CDraw& d = m->Draw;
    // Picture 3 is used twice, by an entry without an owner and by one of owner 2. Closing removes
    // the first entry but must keep the picture, since the second still shows it. Picture 1 has no
    // other user and is released.
    d.PlaceEntry(m->Archives, 1, 0, 0, 4, kNoOwner, 1, PendingSettled, -1);
    d.PlaceEntry(m->Archives, 3, 40, 40, 4, kNoOwner, 1, PendingSettled, -1);
    d.PlaceObjectEntry(&m->Archives, 2, 3, 80, 10, 3, 1, PendingSettled, -1);
    // The close works from this list, so the test fills it by hand, as it does the active flag,
    // instead of opening a table.
    m->ScratchEntryRecord.AllPictures = {1, 3};
    m->ClickMapActive = 1;
    m->CmdClickMapClose();
    EXPECT_EQ(m->ClickMapActive, 0);
    EXPECT_TRUE(EntriesOf(kNoOwner).empty());
    ASSERT_EQ(EntriesOf(2).size(), 1u);  // another owner's picture 3 stays
    EXPECT_EQ(m->Archives.GetPicture(1), nullptr);
    EXPECT_NE(m->Archives.GetPicture(3), nullptr);
    EXPECT_TRUE(m->ScratchEntryRecord.AllPictures.empty());
    EXPECT_EQ(m->ScratchEntryRecord.DefinitionNumber, -1);
}

TEST_F(MapEngineTest, EntryRecordsComeFromTheLayoutTables) {
    Start("msg 0 x\n", [](GameFolder& g) {
        g.Add('d', pack::CompileEntryTable("base 0 0 0\nheader 5 6 7\nlayout\npic1 1 10 10 3\npic1 2 12 12 4\n"
                                           "pic2 3 40 40\nrect 1 2 3 4\npic3 4 0 0\n",
                                           "d0"));
        g.Add('d', pack::CompileEntryTable("header -1 0 0\n", "d1"));
    });
    ASSERT_EQ(m->EntryRecords.size(), 2u);
    const EntryRecord& r = m->EntryRecords[0];
    EXPECT_EQ(r.DefinitionNumber, 0);
    EXPECT_EQ(r.CallerValue, -1);
    EXPECT_EQ(r.BasePictures, std::vector<int32_t>{0});
    EXPECT_EQ(r.Header[0], 5);
    EXPECT_EQ(r.Header[2], 7);
    ASSERT_EQ(r.Layouts.size(), 1u);
    EXPECT_EQ(r.Layouts[0].Value, 4);  // the last v of the first group
    // The order follows the table: base picture 0, the header's first value 5, then the groups'
    // pictures 1 and 2, 3, and 4. The second table has -1 there and no base line, and its
    // BasePictures stay empty.
    EXPECT_EQ(r.AllPictures, (std::vector<int32_t>{0, 5, 1, 2, 3, 4}));
    EXPECT_EQ(r.Fixed[0], 9999);
    EXPECT_EQ(r.Fixed[1], 1);
    EXPECT_TRUE(r.HitRects.Rects().empty());  // a copy starts its RectList empty
    EXPECT_EQ(m->EntryRecords[1].DefinitionNumber, 1);
    EXPECT_TRUE(m->EntryRecords[1].BasePictures.empty());
    // The pictures of the first two groups were loaded where they stand.
    ASSERT_NE(m->Archives.GetPicture(3), nullptr);
    EXPECT_EQ(m->Archives.GetPicture(3)->X, 40);
    EXPECT_TRUE(m->ScratchEntryRecord.AllPictures.empty());
}

// No map was opened here, so the reset must walk through all maps and not just an active one. The
// values are set by hand to differ from the reset state, Enabled 0 and State 1.
TEST_F(MapEngineTest, TheReturnToTheTitleResetsEveryMapsButtons) {
    Start("msg 0 x\n");
    Map(0).Buttons[0]->Enabled = 1;
    Map(0).Buttons[0]->State = 0;
    Map(1).Buttons[1]->Enabled = 1;
    m->ResetToTitle();
    EXPECT_EQ(Map(0).Buttons[0]->Enabled, 0);
    EXPECT_EQ(Map(0).Buttons[0]->State, 1);
    EXPECT_EQ(Map(1).Buttons[1]->Enabled, 0);
}

}  // namespace
