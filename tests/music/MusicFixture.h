#pragma once
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundKey.h"
#include "tests/sound/SoundData.h"
#include "tests/support/HeadlessFixture.h"
#include "tools/SoundWriter.h"

// A Sound with three music channels on the headless speakers. The fader
// waits for every refill it asks for, so the test clock alone decides what
// is heard; Tick is one turn of timer 1.
class MusicTest : public HeadlessTest {
protected:
    static constexpr int kRate = 44100;

    void SetUp() override {
        HeadlessTest::SetUp();
        sound = std::make_unique<Sound>();
        sound->CreateDevice(0);
        sound->FadeTick = 100;
        sound->WaitForRefills = true;
        sound->CreateChannels(3);
    }
    void TearDown() override {
        sound.reset();
        HeadlessTest::TearDown();
    }

    // A stereo 440 Hz tone as a stream entry.
    static std::vector<uint8_t> Stream(int frames, int32_t loopStart = 0, int32_t loopEnd = 0, int32_t buffer = 0,
                                       bool scramble = true, double amplitude = 0.5) {
        std::string error;
        return SoundWriter::StreamEntry(testdata::SineOgg(2, kRate, frames, amplitude), loopStart, loopEnd, buffer,
                                        scramble, error);
    }
    // The track's PCM as the decoder gives it, without the header.
    std::vector<int16_t> Pcm(const std::vector<uint8_t>& entry) {
        Sound decoder;
        std::vector<uint8_t> ogg(entry.begin() + Sound::StreamHeaderBytes, entry.end());
        SoundKey::Unscramble(ogg.data(), int64_t(ogg.size()), 0, SoundKey::Text(), SoundKey::Length);
        testdata::Fill(decoder.ReadBuffer, ogg);
        platform::PcmFormat format;
        EXPECT_TRUE(decoder.DecodeOgg(format));
        std::vector<int16_t> pcm(decoder.PcmBuffer.size() / 2);
        std::memcpy(pcm.data(), decoder.PcmBuffer.data(), pcm.size() * 2);
        return pcm;
    }

    Sound::TrackLoader Loader() {
        return [this](int32_t track, ByteBuffer& into) {
            auto it = tracks.find(track);
            if (it == tracks.end()) return 0;
            testdata::Fill(into, it->second);
            return 1;
        };
    }
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            backend->Advance(100);
            sound->UpdateFades();
            sound->Update();
        }
    }
    SoundChannel& Ch(int n) { return *sound->Channels[size_t(n)]; }
    // Copies a channel field under its lock.
    template <typename F>
    auto Read(int n, F field) {
        std::lock_guard<std::mutex> lock(Ch(n).Lock);
        return field(Ch(n));
    }
    int32_t RingVolume(int n) {
        return Read(n, [](SoundChannel& c) { return c.Ring ? c.Ring->Volume() : 1; });
    }
    // Stereo frames heard from frame `from`.
    std::vector<int16_t> HeardFrom(uint64_t from, uint64_t frames) {
        const std::vector<int16_t> heard = backend->Speakers().Heard();
        std::vector<int16_t> out(size_t(frames) * 2, 0);
        for (uint64_t i = 0; i < frames * 2 && (from * 2 + i) < heard.size(); ++i) out[i] = heard[from * 2 + i];
        return out;
    }
    uint64_t Mixed() { return backend->Speakers().FramesMixed(); }

    std::map<int32_t, std::vector<uint8_t>> tracks;
    std::unique_ptr<Sound> sound;
};

// The first frame where heard and expected differ, or -1.
inline int64_t FirstDifference(const std::vector<int16_t>& heard, const std::vector<int16_t>& expected) {
    for (size_t i = 0; i < std::min(heard.size(), expected.size()); ++i)
        if (std::abs(heard[i] - expected[i]) > 1) return int64_t(i / 2);
    return heard.size() == expected.size() ? -1 : int64_t(std::min(heard.size(), expected.size()) / 2);
}
