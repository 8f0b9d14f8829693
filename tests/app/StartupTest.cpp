#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/VelamorApp.h"
#include "platform/Platform.h"
#include "tests/support/GameFolderFixture.h"

namespace fs = std::filesystem;

TEST(CommandLine, SceneNumberFollowsTheDecimalPrefixRule) {
    struct Case {
        const char* line;
        int32_t scene;
    } cases[] = {
        {"12", 12},           {"", 0},          {"abc", 0},        {" 7a", 7},
        {"  -3", -3},         {"+5", 5},        {"2147483647", 2147483647},
        {"2147483648", 0},    {"-2147483648", -2147483647 - 1}, {"99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CVelamorApp::ParseSceneNumber(c.line), c.scene) << c.line;
}

using AppTest = GameFolderTest;

TEST_F(AppTest, EmptyGameFolderReportsTheSystemFileAndEndsWithoutAsking) {
    app = std::make_unique<CVelamorApp>();
    ASSERT_TRUE(app->StartUp());
    EXPECT_LT(RunLoop(100), 100);  // the posted close ends the loop at once
    ASSERT_EQ(backend->Boxes().size(), 1u);
    const auto& box = backend->Boxes()[0];
    EXPECT_EQ(box.text, (folder / "dSy.dat").string() + "開けません");
    EXPECT_EQ(box.title, "初期起動エラー 1");
    EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_EQ(app->ExitCode(), 0);
    EXPECT_EQ(app->Engine().InitDone, 0);
    EXPECT_EQ(app->Engine().EngineRunning, 0);
    for (const auto& entry : fs::directory_iterator(folder))  // nothing was written
        EXPECT_EQ(entry.path().filename(), "src");
}

TEST_F(AppTest, ExitQuestionNoKeepsRunningYesEnds) {
    app = std::make_unique<CVelamorApp>();
    ASSERT_TRUE(app->MainWindow().Create("game"));
    app->Engine().InitDone = 1;
    app->Engine().Caption = "game";

    backend->AnswerNext(platform::IDNO);
    backend->KeyDown(platform::VK_ESCAPE);  // Esc asks to close
    EXPECT_EQ(RunLoop(20), 20);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "終了しますか？");
    EXPECT_EQ(backend->Boxes()[0].title, "game");
    EXPECT_EQ(backend->Boxes()[0].type, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_TRUE(platform::IsWindow(app->MainWindow().Handle()));

    backend->AnswerNext(platform::IDYES);
    backend->CloseBox();
    EXPECT_LT(RunLoop(20), 20);
    EXPECT_EQ(backend->Boxes().size(), 2u);
    EXPECT_EQ(app->ExitCode(), 0);
    EXPECT_FALSE(platform::IsWindow(app->MainWindow().Handle()));
}

TEST_F(AppTest, MenuExitAndAboutBox) {
    app = std::make_unique<CVelamorApp>();
    ASSERT_TRUE(app->MainWindow().Create("game"));
    app->Engine().InitDone = 1;
    app->Engine().ExitQuestion = 0;
    app->Engine().Caption = "game";
    backend->MenuCommand(32802);
    backend->MenuCommand(32771);
    EXPECT_LT(RunLoop(20), 20);
    ASSERT_EQ(backend->aboutBoxes.size(), 1u);
    EXPECT_EQ(backend->aboutBoxes[0].caption, "game");
    EXPECT_TRUE(backend->Boxes().empty());  // no question when it is turned off
}

TEST_F(AppTest, FirstFrameTimeCountsFromStartUp) {
    app = std::make_unique<CVelamorApp>();
    ASSERT_TRUE(app->StartUp());
    backend->Advance(25);
    app->LoopTurn();
    EXPECT_EQ(app->Engine().FrameTime, 25u);
}

#include "tests/executive/SceneBuilder.h"

TEST_F(AppTest, ScriptErrorStopsTheEngineButNotTheWindow) {
    app = std::make_unique<CVelamorApp>();
    ASSERT_TRUE(app->MainWindow().Create("game"));
    MainExecutive& engine = app->Engine();
    engine.InitDone = 1;
    engine.EngineRunning = 1;
    engine.Caption = "game";
    // VarSet without its operands: the reader throws on the missing variable.
    engine.Archives.Scene() = scene::Builder().Cmd(3).Cmd(3, {scene::A(1), scene::N(5)}).Build();
    engine.Operands.LineFinished = 1;

    EXPECT_EQ(RunLoop(30), 30);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].title, "エラー");
    EXPECT_EQ(backend->Boxes()[0].text, " file 0, line 1");
    EXPECT_EQ(backend->Boxes()[0].type, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_EQ(engine.EngineRunning, 0);
    EXPECT_EQ(engine.Archives.Scene().LineIndex, 1);  // the next line never ran

    backend->KeyDown(platform::VK_ESCAPE);  // the close still asks, then ends
    EXPECT_LT(RunLoop(30), 30);
    ASSERT_EQ(backend->Boxes().size(), 2u);
    EXPECT_EQ(backend->Boxes()[1].text, "終了しますか？");
}

// The player's application object has static storage. Its window ends in
// its destructor at exit, through the window registry, which must still be
// there then (the sanitizer build sees a use after its end otherwise).
TEST_F(AppTest, TheStaticApplicationObjectEndsBeforeTheRegistriesItUses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no registry made yet
    EXPECT_EXIT(
        {
            static CVelamorApp staticApp;
            staticApp.MainWindow().Create("game");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
