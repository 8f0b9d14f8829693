#pragma once
#include <sndfile.h>

#include <fstream>
#include <string>
#include <vector>

#include "executive/MainExecutive.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/sound/SoundData.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/packlib/Manifest.h"

// A game with two voices and two sound effects, started headless on the
// test clock: voice 0 a 200 ms tone at half scale, voice 1 a 200 ms tone at
// 0.3; effect 0 a 100 ms tone at 0.4, effect 1 (the loop sound) a 300 ms
// tone at 0.25. Commands can be run directly or by the scene.
class SoundGameTest : public GameFolderTest {
protected:
    static constexpr double kVoiceLevel = 0.5 * 32767;
    static constexpr double kEffectLevel = 0.4 * 32767;
    static constexpr double kLoopLevel = 0.25 * 32767;

    void Start(const std::string& scene0 = "@end\nLineRestart @end\n") {
        WriteBytes("voice0.wav", Tone(200, 0.5));
        WriteBytes("voice1.wav", Tone(200, 0.3));
        WriteBytes("effect0.wav", Tone(100, 0.4));
        WriteBytes("loop.wav", Tone(300, 0.25));
        Write("scene0.txt", scene0);
        Write("game.txt", "caption sound game\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                          "define GV: 5\ndefine BV: 13\ndefine VR: 7\nscene 0 scene0.txt\n"
                          "voice voice0.wav\nvoice voice1.wav\neffect effect0.wav\neffect loop.wav\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        Launch();
        Engine().TextWin.MsPerChar = 50;
    }
    // A 16-bit stereo 44.1 kHz sine of ms milliseconds as WAVE data.
    static std::vector<uint8_t> Tone(int ms, double amplitude) {
        return testdata::SineWave(SF_FORMAT_PCM_16, 2, 44100, 441 * ms / 10, amplitude);
    }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / "src" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Runs one command line through the command table.
    void Run(int32_t code, std::initializer_list<scene::Operand> operands = {}) {
        Engine().WorkingLine = scene::Line(scene::CommandBytes(code, operands));
        Engine().DispatchCommand(Engine().Operands.ReadCommandCode(Engine().WorkingLine));
    }
    Sound& Audio() { return Engine().Audio; }
    uint32_t Now() { return backend->TickCount(); }
    // The loudest sample heard over the next ms milliseconds.
    int32_t PeakOver(uint32_t ms) {
        uint32_t from = Now();
        backend->Advance(ms);
        return backend->Speakers().PeakBetween(from, Now());
    }
};
