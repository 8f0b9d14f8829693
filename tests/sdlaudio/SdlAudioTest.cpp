// The SDL2 output and its null fallback move the play cursors in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/qt/SdlAudio.h"

using namespace platform;

namespace {

// Plays a 100 ms buffer once; true when it ended within two seconds.
bool PlaysToTheEnd(SoundDevice& device) {
    auto buffer = device.CreateBuffer({2, 22050, 16}, 2205 * 4);
    if (!buffer) return false;
    buffer->Play(false);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    uint32_t furthest = 0;
    while (std::chrono::steady_clock::now() < until) {
        uint32_t cursor = buffer->PlayCursor();
        if (cursor > furthest) furthest = cursor;
        if (buffer->Status() == 0) return furthest > 0 && buffer->PlayCursor() == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace

TEST(SdlAudio, DummyDriverMixesInRealTime) {
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice()) << "SDL_AUDIODRIVER=dummy opens a device";
    EXPECT_GT(audio.OutputRate(), 0);
    EXPECT_TRUE(PlaysToTheEnd(audio));
}

TEST(SdlAudio, WithoutADeviceTheNullOutputStillMovesCursors) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(PlaysToTheEnd(audio));
}
