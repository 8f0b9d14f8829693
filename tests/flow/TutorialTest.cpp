// The tutorial game of the guide, packed by the packing program from
// demo/tutorial and played headless by clicks to its ending.
#include <cstdlib>

#include "tests/support/GameFolderFixture.h"

TEST_F(GameFolderTest, TheTutorialGamePlaysToItsEndingByClicks) {
    const std::string command = std::string(VELAMOR_TOOLS_DIR) + "/velamor-pack " + VELAMOR_SOURCE_DIR +
                                "/demo/tutorial/tutorial.manifest " + folder.string() + " " +
                                VELAMOR_DEMO_ASSETS_DIR + " 2> " + (folder / "warnings.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream warnings(folder / "warnings.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(warnings), {}), "") << "the tutorial packs cleanly";
    Launch();
    MainExecutive& e = Engine();
    // "T:" names display object 1 as the message window's frame.
    EXPECT_EQ(e.TextWin.FrameKind, 1);
    EXPECT_EQ(e.TextWin.FrameObject, e.Draw.Object(1));
    EXPECT_EQ(e.TextWin.FrameRect, (platform::Rect{20, 430, 780, 600}));
    bool choseRight = false, reachedEnding = false, frameShown = false, heroShown = false;
    // Pages that wait in scene 0 after the answer: the door page, then the
    // right door's own page.
    int pagesAfterChoice = 0;
    bool waited = false;
    int turns = 0;
    bool running = true;
    while (running && turns < 6000) {
        backend->Advance(5);
        running = app->LoopTurn();
        ++turns;
        if (e.CurrentScene == 1) reachedEnding = true;
        const bool waits = e.TextWin.Page.PageWait != 0;
        if (choseRight && e.CurrentScene == 0 && waits && !waited) ++pagesAfterChoice;
        waited = waits;
        // The frame's picture stands on layer 6 once the room has faded in.
        const LayerEntry frame = e.Draw.FindEntry(2, 1);
        if (frame.Picture && frame.Layer == 6 && frame.X == 20 && frame.Y == 430 && frame.Visible == 1)
            frameShown = true;
        const LayerEntry hero = e.Draw.FindEntry(1, 2);
        if (hero.Picture && hero.Layer == 4 && hero.X == 280 && hero.Y == 60 && hero.Visible == 1) heroShown = true;
        if (turns % 40 != 0) continue;
        if (e.Mode == ModeChoice && !choseRight) {
            // The second row, the right door.
            const auto& rows = e.TextWin.ChoiceRects.Rects();
            ASSERT_EQ(rows.size(), 2u);
            backend->LeftClick((rows[1].left + rows[1].right) / 2, (rows[1].top + rows[1].bottom) / 2);
            choseRight = true;
        } else {
            backend->LeftClick(400, 300);
        }
    }
    EXPECT_FALSE(running) << "Quit closed the game";
    EXPECT_TRUE(frameShown);
    EXPECT_TRUE(heroShown);
    EXPECT_TRUE(choseRight);
    EXPECT_TRUE(reachedEnding);
    EXPECT_EQ(pagesAfterChoice, 2) << "the right door's page shows before the ending";
    EXPECT_EQ(e.GetVariable(1), 2);
    EXPECT_EQ(app->ExitCode(), 0);
    ASSERT_EQ(backend->Boxes().size(), 1u) << backend->Boxes()[0].text;
    EXPECT_EQ(backend->Boxes()[0].text, "終了しますか？");
}

