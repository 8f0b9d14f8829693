// The SDL2 output and its null fallback move the play cursors in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/qt/SdlAudio.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

// Plays a 100 ms buffer once; true when it ended within two seconds, and no
// sooner after the device opened (at `opened`) than real time allows. A busy
// machine may hide every cursor between two polls, and an output that was
// held up mixes what it owes at once, so the end and its earliest moment are
// what is checked.
bool PlaysToTheEnd(SoundDevice& device, Clock::time_point opened) {
    auto buffer = device.CreateBuffer({2, 22050, 16}, 2205 * 4);
    if (!buffer) return false;
    auto start = Clock::now();
    buffer->Play(false);
    auto until = start + std::chrono::seconds(2);
    while (Clock::now() < until) {
        if (buffer->Status() == 0) {
            auto played = Clock::now() - opened;
            return played >= std::chrono::milliseconds(80) && buffer->PlayCursor() == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace

TEST(SdlAudio, DummyDriverMixesInRealTime) {
    auto opened = Clock::now();
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice()) << "SDL_AUDIODRIVER=dummy opens a device";
    EXPECT_GT(audio.OutputRate(), 0);
    EXPECT_TRUE(PlaysToTheEnd(audio, opened));
}

TEST(SdlAudio, WithoutADeviceTheNullOutputStillMovesCursors) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto opened = Clock::now();
    SdlAudio audio;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(PlaysToTheEnd(audio, opened));
}

namespace {
bool BecomesResting(SdlAudio& audio) {
    auto until = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < until) {
        if (audio.Resting()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
}  // namespace

// Both outputs rest once nothing plays; the next Play wakes them, and the
// sound then takes its full length from that Play (no start skipped).
TEST(SdlAudio, RestsWhileNothingPlaysAndWakesAtTheNextPlay) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        SdlAudio audio;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(BecomesResting(audio));
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(PlaysToTheEnd(audio, Clock::now()));
            EXPECT_TRUE(BecomesResting(audio));
        }
    }
}
