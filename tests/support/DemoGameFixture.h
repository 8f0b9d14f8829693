#pragma once
#include <filesystem>
#include <regex>

#include "tests/support/GameFolderFixture.h"

// The demo game as the build packed it (VELAMOR_DEMO_GAME_DIR), copied into
// the test's folder and started headless at its tour (scene 20, as the
// command line can ask), past the title screen; the clock moves only as the
// test turns the game loop.
class DemoGameTest : public GameFolderTest {
protected:
    // The scene the demo starts at; empty: its title screen.
    virtual const char* CommandLine() const { return "20"; }
    void SetUp() override {
        GameFolderTest::SetUp();
        namespace fs = std::filesystem;
        // The archives only: the global save and the slot files left by
        // playing the demo from the build folder stay behind.
        const std::regex saves("(gsave00|Q?save[0-9][0-9])\\.dat");
        for (const fs::directory_entry& e : fs::directory_iterator(VELAMOR_DEMO_GAME_DIR))
            if (e.path().extension() == ".dat" && !std::regex_match(e.path().filename().string(), saves))
                fs::copy_file(e.path(), folder / e.path().filename());
        platform::SetCommandLine(CommandLine());
        Launch();
    }
};
