#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/MessageQueue.h"
#include "saves/GlobalSave.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/packlib/Manifest.h"

// A game packed from scene text into the test's folder (NV 20, GV 5, 13
// flags, version 7), started headless; its global save lies beside it.
class GlobalSaveTest : public GameFolderTest {
protected:
    static constexpr int32_t kVersion = 7;

    void Pack(const std::string& scene0, const std::string& scene1 = "LineRestart 0\n") {
        Write("scene0.txt", scene0);
        Write("scene1.txt", scene1);
        Write("game.txt", "caption gsave game\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                          "define GV: 5\ndefine BV: 13\ndefine VR: 7\n"
                          "scene 0 scene0.txt\nscene 1 scene1.txt\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
    }
    // Starts the application; false when start-up stopped it.
    bool Start() {
        app = std::make_unique<CVelamorApp>();
        return app->StartUp();
    }
    // Closes the game with Yes to the exit question; the loop ends.
    void CloseWithYes() {
        backend->AnswerNext(platform::IDYES);
        backend->CloseBox();
        ASSERT_LT(RunLoop(50), 50);
    }
    // A fresh application on the same folder, as the next run of the game.
    void NextRun() {
        app.reset();
        platform::ThreadQueue().Reset();
    }
    std::filesystem::path SavePath() const { return folder / "gsave00.dat"; }
    std::string ReadSave() {
        if (app) Engine().WaitForGlobalSave();
        std::ifstream in(SavePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteSave(const std::string& bytes) const {
        std::ofstream(SavePath(), std::ios::binary) << bytes;
    }
    // Where the packed game's file has its global variables (after the read
    // marks), its two flag bytes, its check word and its tail.
    static size_t GlobalsAt(const std::string& file) {
        size_t at = 64;
        for (int scene = 0; scene < 2; ++scene) at += 4 + size_t(uint8_t(file.at(at)));
        return at;
    }
    static size_t FlagsAt(const std::string& file) { return GlobalsAt(file) + 6 * 4; }
    static size_t CheckAt(const std::string& file) { return FlagsAt(file) + 2; }
    static size_t TailAt(const std::string& file) { return CheckAt(file) + 4; }
    // The shape of the packed game's file.
    static GlobalSaveLayout Shape() { return {kVersion, 2, 5, 13}; }
};
