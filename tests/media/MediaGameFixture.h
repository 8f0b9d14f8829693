#pragma once
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "executive/MainExecutive.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/sound/SoundData.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/packlib/Manifest.h"

// A game with music files 0 theme.ogg (4 s), 1 other.ogg (2 s) and 2
// missing.ogg (not in the folder), movies 0 op.ogv (3 s, with sound) and 1
// broken.ogv (in the folder, but it cannot be rendered), and one 200 ms
// voice; run headless with the fake media players on the test clock.
class MediaGameTest : public GameFolderTest {
protected:
    static constexpr int32_t kBgmFilePlay = 44, kBgmFileStop = 45, kMoviePlay = 72, kBgmFileFade = 73;

    void Start(const std::string& scene0 = "@end\nLineRestart @end\n") {
        std::ofstream(folder / "src" / "voice.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(Voice().data()), std::streamsize(Voice().size()));
        Write("scene0.txt", scene0);
        Write("game.txt", "caption media game\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                          "define GV: 5\ndefine BV: 13\ndefine VR: 7\nscene 0 scene0.txt\nvoice voice.wav\n"
                          "music theme.ogg\nmusic other.ogg\nmusic missing.ogg\nmovie op.ogv\nmovie broken.ogv\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        for (const char* name : {"theme.ogg", "other.ogg", "op.ogv", "broken.ogv"}) std::ofstream(folder / name) << "x";
        auto& files = backend->Media().files;
        files["theme.ogg"] = {4000, true, -1};
        files["other.ogg"] = {2000, true, -1};
        files["op.ogv"] = {3000, true, -1};
        Launch();
    }
    static const std::vector<uint8_t>& Voice() {
        static const std::vector<uint8_t> wave = testdata::SineWave(SF_FORMAT_PCM_16, 2, 44100, 8820, 0.5);
        return wave;
    }
    // Runs one command line through the command table.
    void Run(int32_t code, std::initializer_list<scene::Operand> operands = {}) {
        Engine().WorkingLine = scene::Line(scene::CommandBytes(code, operands));
        Engine().DispatchCommand(Engine().Operands.ReadCommandCode(Engine().WorkingLine));
    }
    // One turn of the game loop after ms more on the clock.
    void Turn(uint32_t ms) {
        backend->Advance(ms);
        app->LoopTurn();
    }
    // Turns of step ms until the clock has moved by total ms.
    void Play(uint32_t total, uint32_t step = 10) {
        const uint32_t end = backend->TickCount() + total;
        while (int32_t(end - backend->TickCount()) > 0) Turn(std::min(step, end - backend->TickCount()));
    }
    Sound& Audio() { return Engine().Audio; }
    platform::HeadlessMedia& Media() { return backend->Media(); }
    platform::HeadlessMedia::Record* Music() { return Media().Last(false); }
    platform::HeadlessMedia::Record* Movie() { return Media().Last(true); }
    // The sound's state block as SaveState left it.
    std::vector<uint8_t> Block() {
        const ByteBuffer& b = Audio().Buffer();
        return {b.data(), b.data() + b.size()};
    }
    std::string Real(const char* name) { return std::filesystem::canonical(folder / name).string(); }
};
