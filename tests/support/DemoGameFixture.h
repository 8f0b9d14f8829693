#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/VelamorApp.h"
#include "tests/support/HeadlessFixture.h"

// The demo game as the build packed it (VELAMOR_DEMO_GAME_DIR), copied to a
// temporary folder and started headless; the clock moves only as the test
// turns the game loop.
class DemoGameTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        namespace fs = std::filesystem;
        folder = fs::temp_directory_path() /
                 ("velamor-demo-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const fs::directory_entry& e : fs::directory_iterator(VELAMOR_DEMO_GAME_DIR))
            if (e.path().extension() == ".dat") fs::copy_file(e.path(), folder / e.path().filename());
        backend->moduleFileName = (folder / "velamor").string();
        platform::SetCommandLine("");
        app = std::make_unique<CVelamorApp>();
        ASSERT_TRUE(app->StartUp());
        ASSERT_EQ(app->Engine().EngineRunning, 1) << (backend->Boxes().empty() ? "" : backend->Boxes()[0].text);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(folder);
        HeadlessTest::TearDown();
    }

    std::filesystem::path folder;
    std::unique_ptr<CVelamorApp> app;
};
