#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "saves/SlotFiles.h"
#include "tests/support/GameFolderFixture.h"

namespace fs = std::filesystem;

// The demo's save screen (scene 30), started from the command line: QSAVE
// keeps the dusk as a quick save, the screen turns to night, and QLOAD
// brings the dusk, its text and the map back.
class DemoSaveScreen : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        for (const fs::directory_entry& e : fs::directory_iterator(VELAMOR_DEMO_GAME_DIR))
            if (e.path().extension() == ".dat" && e.path().filename() != "gsave00.dat" &&
                e.path().filename().string().find("save") == std::string::npos)
                fs::copy_file(e.path(), folder / e.path().filename());
        platform::SetCommandLine("30");
        Launch();
    }
    void Turn(int turns) {
        for (int i = 0; i < turns; ++i) {
            backend->Advance(20);
            ASSERT_TRUE(app->LoopTurn());
        }
    }
    // Turns until the save screen's map takes input.
    void RunToMap() {
        for (int i = 0; i < 2000 && !(Engine().ClickMapActive && !Engine().Draw.TransitionRunning()); ++i) Turn(1);
        ASSERT_TRUE(Engine().ClickMapActive);
        Turn(5);
    }
    void Press(int x, int y) {
        backend->LeftClick(x, y);
        Turn(3);
    }
    int32_t BackgroundCel() { return Engine().Draw.Object(0)->Cel; }
    // The message window's frame map (display objects 11 to 14, 18 and 19)
    // on the layers.
    std::vector<std::pair<int32_t, int32_t>> FrameEntries() {
        std::vector<std::pair<int32_t, int32_t>> entries;
        for (const auto& [layer, entry] : Engine().Draw.Layers)
            if ((entry.Owner >= 11 && entry.Owner <= 14) || entry.Owner == 18 || entry.Owner == 19)
                entries.emplace_back(entry.Owner, entry.PictureNumber);
        return entries;
    }
};

TEST_F(DemoSaveScreen, SaveThenRestoreBringsTheDuskBack) {
    RunToMap();
    ASSERT_EQ(BackgroundCel(), 1);
    const std::string dusk = Engine().TextWin.Page.PageText;
    const auto frame = FrameEntries();
    ASSERT_FALSE(frame.empty());
    Press(400, 150);  // QSAVE
    RunToMap();
    EXPECT_TRUE(fs::exists(SlotFilePath(folder.string(), 100)));
    EXPECT_EQ(BackgroundCel(), 2);
    EXPECT_NE(Engine().TextWin.Page.PageText, dusk);

    backend->AnswerNext(platform::IDYES);
    Press(400, 225);  // QLOAD
    RunToMap();
    ASSERT_FALSE(backend->Boxes().empty());
    EXPECT_EQ(backend->Boxes().back().text, "ロードしますか？");
    EXPECT_EQ(BackgroundCel(), 1);
    EXPECT_EQ(Engine().TextWin.Page.PageText, dusk);
    EXPECT_EQ(Engine().ActiveClickMap, Engine().ClickMap(2));
    EXPECT_EQ(FrameEntries(), frame) << "the frame map stands beside the restored map";

    Press(400, 300);  // BACK
    Turn(200);
    EXPECT_EQ(Engine().CurrentScene, 0);
    EXPECT_EQ(Engine().EngineRunning, 1);
}
