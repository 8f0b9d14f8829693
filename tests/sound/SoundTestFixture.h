#pragma once
#include <sndfile.h>

#include "sound/Sound.h"
#include "sound/SoundKey.h"
#include "tests/sound/SoundData.h"
#include "tests/support/HeadlessFixture.h"

// A Sound on the headless device, with helpers to load code-made data.
class SoundTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        sound = std::make_unique<Sound>();
        sound->CreateDevice(0);
    }
    void TearDown() override {
        sound.reset();
        HeadlessTest::TearDown();
    }
    platform::HeadlessSound& Speakers() { return backend->Speakers(); }
    uint32_t Now() { return backend->TickCount(); }

    static std::vector<uint8_t> Scrambled(std::vector<uint8_t> ogg) {
        SoundKey::Scramble(ogg.data(), int64_t(ogg.size()), 0, SoundKey::Text(), SoundKey::Length);
        return ogg;
    }
    // A 16-bit stereo 44.1 kHz sine of ms milliseconds as WAVE data.
    static std::vector<uint8_t> Tone(int ms, double amplitude = 0.5) {
        return testdata::SineWave(SF_FORMAT_PCM_16, 2, 44100, 441 * ms / 10, amplitude);
    }
    int Load(int kind, const std::vector<uint8_t>& bytes) {
        testdata::Fill(sound->ReadBuffer, bytes);
        return sound->LoadOneShot(kind);
    }

    std::unique_ptr<Sound> sound;
};
