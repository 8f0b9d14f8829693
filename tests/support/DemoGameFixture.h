#pragma once
#include <filesystem>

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
        // The archives only: a global save left by playing the demo stays behind.
        for (const fs::directory_entry& e : fs::directory_iterator(VELAMOR_DEMO_GAME_DIR))
            if (e.path().extension() == ".dat" && e.path().filename() != "gsave00.dat")
                fs::copy_file(e.path(), folder / e.path().filename());
        platform::SetCommandLine(CommandLine());
        Launch();
    }
};
