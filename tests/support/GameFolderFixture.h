#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/VelamorApp.h"
#include "tests/support/HeadlessFixture.h"

// An empty game folder of the test's own (the engine's executable path points
// into it) with a src/ folder for sources, and the application object that
// Launch starts on it headless.
class GameFolderTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("velamor-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "src");
        backend->moduleFileName = (folder / "velamor").string();
        platform::SetCommandLine("");
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(folder);
        HeadlessTest::TearDown();
    }
    // A source file under src/.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / "src" / name) << text; }
    // Starts the engine on the folder; fails the test when start-up stopped it.
    void Launch() {
        app = std::make_unique<CVelamorApp>();
        ASSERT_TRUE(app->StartUp());
        ASSERT_EQ(app->Engine().EngineRunning, 1) << (backend->Boxes().empty() ? "" : backend->Boxes()[0].text);
    }
    // Turns the loop until it ends or the limit is reached; the turn count.
    int RunLoop(int limit) {
        int turns = 0;
        while (turns < limit && app->LoopTurn()) ++turns;
        return turns;
    }
    MainExecutive& Engine() { return app->Engine(); }

    std::filesystem::path folder;
    std::unique_ptr<CVelamorApp> app;
};
