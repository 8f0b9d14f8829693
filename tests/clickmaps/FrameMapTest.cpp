// The message window's frames from a packed game: the two built-in frame
// maps and the display-object frame, the frame buttons under the pointer and
// clicks, the Home key, and the text-window commands that show, hide and
// commit the frame map.
#include <gtest/gtest.h>

#include "tests/clickmaps/MapEngineFixture.h"

namespace {

// The window frame map: background object 0 and three buttons over the
// fixture's objects: A (object 1, (10, 10)-(30, 30)) calls scene 5, B
// (object 2, (80, 10)-(100, 30)) is refused while a choice is open and asks
// for a save image, C (object 3, (10, 60)-(30, 80)) only outside automatic
// mode, calling scene 5. The novel map has button A alone.
const char* kWindowFrame =
    "objects 0\n"
    "button 1 10 10 30 30\nstate0 2 0\nstate1 1 0\nscene 5\nsound 0\n"
    "button 2 80 10 100 30\nstate0 2 0\nstate1 1 0\nchoice-blocked 1\nsave-image 1\n"
    "button 3 10 60 30 80\nstate1 1 0\nauto-rule 1\nscene 5\n";
const char* kNovelFrame = "button 1 10 10 30 30\nstate0 2 0\nstate1 1 0\n";

class FrameMapTest : public MapEngineTest {
protected:
    // The game with "T:" t (9999: the frame maps given here) and "GM:" layout.
    void StartFramed(const std::string& scene0, int32_t t = 9999, bool withMaps = true, int32_t layout = 0,
                     const char* window = kWindowFrame) {
        Start(scene0, [&](GameFolder& g) {
            // The text below the buttons: 12-pixel characters in (0, 90)-(160, 120).
            for (const auto& d : std::vector<std::pair<std::string, int32_t>>{
                     {"T:", t}, {"GM:", layout}, {"F:", 12}, {"M:", 2}, {"NM:", 2}, {"AL:", 0}, {"AT:", 90},
                     {"AR:", 160}, {"AB:", 120}, {"NL:", 0}, {"NT:", 90}, {"NR:", 160}, {"NB:", 120}})
                g.system.definitions.push_back(d);
            if (!withMaps) return;
            g.system.mapDefinition1 = pack::CompileClickableMap(window, "window");
            g.system.mapDefinition2 = pack::CompileClickableMap(kNovelFrame, "novel");
        });
    }
    CTextWin& Win() { return m->TextWin; }
    // Runs until the page waits (or the steps run out), transitions ended.
    void RunToPageWait(int limit = 200) {
        for (int i = 0; i < limit && !(Win().Page.PageWait == 1 && !m->Draw.TransitionRunning()); ++i) {
            backend->Advance(20);
            m->Step(1, nullptr);
        }
        ASSERT_EQ(Win().Page.PageWait, 1);
    }
    void RunUntil(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit && !done(); ++i) {
            backend->Advance(20);
            m->Step(1, nullptr);
        }
    }
};

TEST_F(FrameMapTest, EachFrameKindFromTheDefinitions) {
    StartFramed("msg 0 x\n");
    EXPECT_EQ(Win().FrameKind, 2);
    EXPECT_EQ(Win().ActiveFrameMap, &Win().WindowFrameMap);
    EXPECT_EQ(Win().WindowFrameMap.Buttons.size(), 3u);
    EXPECT_EQ(Win().NovelFrameMap.Buttons.size(), 1u);
    EXPECT_EQ(Win().WindowFrameMap.InUse, 1);
    EXPECT_EQ(Win().NovelFrameMap.InUse, 1);

    StartFramed("msg 0 x\n", 9999, true, 2);  // any layout but 0 is the novel one
    EXPECT_EQ(Win().ActiveFrameMap, &Win().NovelFrameMap);

    StartFramed("msg 0 x\n", 9999, true, 0, "button 1 0 1 0 0\nmask 0\n");
    EXPECT_NE(Win().WindowFrameMap.MaskPicture, nullptr);
    EXPECT_EQ(m->HitFrameMap(15, 15), 0);  // mask code 1 over (10, 10)-(30, 30)
    EXPECT_EQ(m->HitFrameMap(0, 15), -1);

    StartFramed("msg 0 x\n", 9999, false);  // no built-in definitions
    EXPECT_EQ(Win().FrameKind, -1);
    EXPECT_EQ(Win().ActiveFrameMap, nullptr);
    EXPECT_EQ(m->HitFrameMap(15, 15), -1);

    // Six pictures, so "T:" 8 is display object 2: cel 1 (picture 3) in its
    // state 1 at (90, 40).
    StartFramed("msg 0 x\n", 8, false);
    EXPECT_EQ(Win().FrameKind, 1);
    EXPECT_EQ(Win().FrameObject, m->Draw.Object(2));
    EXPECT_EQ(Win().FrameRect, (platform::Rect{90, 40, 110, 60}));

    StartFramed("msg 0 x\n", 6 + 4, false);  // beyond the pictures and the objects
    EXPECT_EQ(Win().FrameKind, -1);
}

TEST_F(FrameMapTest, TheLayoutSelectsTheActiveFrameMap) {
    StartFramed("TextModeFull 1\nVarSet $4 1\nTextModeWindow 9999\nVarSet $4 2\n");
    RunUntil([&] { return Var(4) == 1 && !m->Draw.TransitionRunning(); });
    EXPECT_EQ(Win().ActiveFrameMap, &Win().NovelFrameMap);
    EXPECT_EQ(m->MessageWindowLayoutAtStart, 1);
    EXPECT_EQ(Win().Shown, 1);
    EXPECT_EQ(Pixel(15, 15), kRed);
    RunUntil([&] { return Var(4) == 2; });
    EXPECT_EQ(Win().ActiveFrameMap, &Win().WindowFrameMap);
    EXPECT_EQ(m->MessageWindowLayoutAtStart, 0);
    // Shown with 9999: the window map waits for the next commit.
    EXPECT_TRUE(m->Draw.ChangesPending());
    ASSERT_FALSE(EntriesOf(3).empty());
    EXPECT_EQ(EntriesOf(3)[0].Pending, PendingShow);
}

TEST_F(FrameMapTest, HoverAndClickOnAFrameButtonRunItsSceneAndTheMapComesBack) {
    StartFramed("TextWindowShow 1\nmsg 0 hello\nTextClearOrRefresh\nVarSet $4 1\n");
    RunToPageWait();
    EXPECT_EQ(Pixel(15, 15), kRed);
    m->HoverTextFrame(15, 15);
    EXPECT_EQ(Pixel(15, 15), kGreen);
    EXPECT_EQ(m->Audio.EffectId, 0);

    EXPECT_EQ(m->OnClick(15, 15), 1);
    EXPECT_EQ(m->CurrentScene, 5);
    EXPECT_EQ(Win().HighlightHeld, 1);
    EXPECT_EQ(Win().ClickMapState, 2);
    for (int owner : {1, 2, 3}) EXPECT_TRUE(EntriesOf(owner).empty()) << owner;

    RunUntil([&] { return m->CurrentScene == 0; });
    EXPECT_EQ(Var(2), 55);
    EXPECT_EQ(Win().ClickMapState, 0);
    EXPECT_EQ(Win().WindowFrameMap.Pressed, 0);
    EXPECT_EQ(Pixel(15, 15), kRed);  // the map drawn again in its states
    EXPECT_EQ(Pixel(85, 15), kBlue);
}

TEST_F(FrameMapTest, RefusedButtonsAndTheHomeKey) {
    StartFramed("TextWindowShow 1\nmsg 0 hello\nTextClearOrRefresh\n");
    RunToPageWait();
    m->ChoiceOpen = 1;  // button B is refused while a choice is open
    EXPECT_EQ(m->OnClick(85, 15), 0);
    EXPECT_EQ(m->RightClickLocked, 0);
    m->ChoiceOpen = 0;
    Win().AutoModeOn = 1;  // button C only outside automatic mode
    EXPECT_EQ(m->OnClick(15, 65), 0);
    Win().AutoModeOn = 0;
    EXPECT_EQ(m->OnClick(150, 100), 2);  // no button: the page is passed

    StartFramed("TextWindowShow 1\nmsg 0 hello\nTextClearOrRefresh\n");
    RunToPageWait();
    EXPECT_EQ(m->OpenMenu(), 1);  // Home: button 2 (C) as if hit
    EXPECT_EQ(m->CurrentScene, 5);

    StartFramed("TextWindowShow 1\nmsg 0 hello\nTextClearOrRefresh\n");
    RunToPageWait();
    EXPECT_EQ(m->OnClick(85, 15), 1);  // B asks for a save image
    EXPECT_EQ(m->MenuCallActive, 1);
}

TEST_F(FrameMapTest, APressWithoutASceneEndsAtTheNextPageWait) {
    StartFramed("TextWindowShow 1\nmsg 0 hello\nTextClearOrRefresh\n");
    RunToPageWait();
    m->HighlightFrameButton(1);
    EXPECT_EQ(Win().ClickMapState, 2);
    EXPECT_TRUE(EntriesOf(2).empty());
    m->Step(1, nullptr);  // the page still waits: the frame map is refreshed
    EXPECT_EQ(Win().ClickMapState, 0);
    EXPECT_EQ(Pixel(85, 15), kBlue);
}

TEST_F(FrameMapTest, TextWindowCommandsShowHideAndCommitTheFrameMap) {
    struct Case {
        const char* script;
        bool entries;      // the buttons' entries remain
        bool pending;      // a change waits for a commit
    } cases[] = {
        {"TextWindowShow 1\nTextWindowHide 1\n", false, false},
        {"TextWindowShow 1\nTextWindowHide 9999\n", true, true},
        {"TextWindowShow 1\nTextWindowHideLayers 1\n", false, false},
        {"TextWindowShow 1\nScreenTransitionHideText 9999\n", true, true},
        {"TextRefreshAuto 9999\n", true, false},  // shown, and committed at once
        {"TextWindowShow 9999\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        StartFramed(std::string(c.script) + "VarSet $4 1\n");
        RunUntil([&] { return Var(4) == 1 && !m->Draw.TransitionRunning(); });
        ASSERT_EQ(Var(4), 1);
        EXPECT_EQ(!EntriesOf(1).empty(), c.entries);
        EXPECT_EQ(m->Draw.ChangesPending(), c.pending);
    }
    // Command 68 showed the map without a transition: it is on the screen.
    StartFramed("TextRefreshAuto 9999\nVarSet $4 1\n");
    RunUntil([&] { return Var(4) == 1; });
    EXPECT_FALSE(m->Draw.TransitionRunning());
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Win().Shown, 1);
    // 35 keeps the map's own pending effect across the hide.
    StartFramed("TextWindowShow 1\nScreenTransitionHideText 9999\nVarSet $4 1\n");
    Win().WindowFrameMap.PendingEffect = 7;
    RunUntil([&] { return Var(4) == 1; });
    EXPECT_EQ(Win().WindowFrameMap.PendingEffect, 7);
    EXPECT_EQ(Win().Shown, 0);
}

TEST_F(FrameMapTest, EntryRectRedrawCommandsSetTheCompositorsFlag) {
    StartFramed("EntryRectRedrawOn\nVarSet $4 1\nEntryRectRedrawOff\nVarSet $4 2\n");
    RunUntil([&] { return Var(4) == 1; });
    EXPECT_EQ(m->Draw.EntryRectRedraw, 1);
    RunUntil([&] { return Var(4) == 2; });
    EXPECT_EQ(m->Draw.EntryRectRedraw, 0);
}

}  // namespace
