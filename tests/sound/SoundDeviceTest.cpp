// The sound device: the mixer and the headless device on the test clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/Mixer.h"
#include "platform/headless/HeadlessSound.h"

using namespace platform;

namespace {

// The device reads its time from now, so a test moves the clock by adding milliseconds and nothing
// depends on real time.
struct DeviceTest : ::testing::Test {
    uint32_t now = 5000;
    HeadlessSound device{[this] { return now; }};

    // A buffer of one constant 16-bit value.
    std::unique_ptr<SoundBuffer> Constant(PcmFormat format, uint32_t bytes, int16_t value) {
        auto buffer = device.CreateBuffer(format, bytes);
        LockedRegions r;
        EXPECT_EQ(buffer->Lock(0, buffer->Size(), r), SoundOk);
        // Filling the first region is enough, since a lock from offset 0 over the whole size does
        // not wrap. The bound i + 1 keeps the two-byte copy inside an odd length.
        for (uint32_t i = 0; i + 1 < r.firstBytes; i += 2) std::memcpy(r.first + i, &value, 2);
        EXPECT_EQ(buffer->Unlock(r), SoundOk);
        return buffer;
    }
};

const PcmFormat kStereo16{2, 44100, 16};

}  // namespace

// The sound lasts from 5000 to 6000 on the clock. After 5 + 245 = 250 ms the cursor stands at
// 11025 frames of 4 bytes; the next 800 ms carry it past the end.
TEST_F(DeviceTest, CursorFollowsTheClockInPeriodsAndStopsAtTheEnd) {
    auto buffer = Constant(kStereo16, 44100 * 4, 1000);  // one second
    buffer->Play(false);
    now += 5;  // half a period: nothing mixed yet
    EXPECT_EQ(buffer->PlayCursor(), 0u);
    now += 245;
    EXPECT_EQ(buffer->PlayCursor(), 11025u * 4);
    EXPECT_EQ(buffer->Status(), SoundStatusPlaying);
    now += 800;
    EXPECT_EQ(buffer->Status(), 0u) << "a buffer that played to its end stops";
    EXPECT_EQ(buffer->PlayCursor(), 0u) << "and its cursor goes back to 0";
    EXPECT_EQ(device.PeakBetween(5000, 6000), 1000);
    EXPECT_EQ(device.PeakBetween(6010, 6050), 0);
}

// 130 ms are 5733 frames, and one turn of the 4410-frame loop taken off leaves 1323. Stop freezes
// the cursor there although the clock runs on. Position 17638 is 4409.5 frames, so it becomes
// frame 4409.
TEST_F(DeviceTest, LoopingWrapsStopKeepsTheCursorAndPositionMovesIt) {
    auto buffer = Constant(kStereo16, 4410 * 4, 500);  // 100 ms
    buffer->Play(true);
    EXPECT_EQ(buffer->Status(), SoundStatusPlaying | SoundStatusLooping);
    now += 130;
    EXPECT_EQ(buffer->PlayCursor(), 1323u * 4);
    buffer->Stop();
    now += 100;
    EXPECT_EQ(buffer->PlayCursor(), 1323u * 4);
    EXPECT_EQ(buffer->Status(), 0u);
    buffer->SetCurrentPosition(4410 * 4 - 2);  // rounds down to a whole frame
    EXPECT_EQ(buffer->PlayCursor(), 4409u * 4);
    buffer->SetCurrentPosition(1u << 30);  // past the end: the start
    EXPECT_EQ(buffer->PlayCursor(), 0u);
}

// 200 bytes from offset 300 of a 400-byte buffer split into 100 at the end and 100 at the start.
// Read back from offset 0, the second region's 0x22 therefore comes first, the untouched zeros
// follow, and 0x11 starts at 300.
TEST_F(DeviceTest, LockAcrossTheEndGivesTwoRegionsCopiedInAtUnlock) {
    auto buffer = Constant(kStereo16, 400, 0);
    LockedRegions r;
    ASSERT_EQ(buffer->Lock(300, 200, r), SoundOk);
    EXPECT_EQ(r.firstBytes, 100u);
    EXPECT_EQ(r.secondBytes, 100u);
    std::memset(r.first, 0x11, r.firstBytes);
    std::memset(r.second, 0x22, r.secondBytes);
    LockedRegions again;
    EXPECT_EQ(buffer->Lock(0, 4, again), SoundInvalid) << "one lock at a time";
    ASSERT_EQ(buffer->Unlock(r), SoundOk);

    ASSERT_EQ(buffer->Lock(0, 400, r), SoundOk);
    EXPECT_EQ(r.secondBytes, 0u);
    EXPECT_EQ(r.first[0], 0x22);
    EXPECT_EQ(r.first[99], 0x22);
    EXPECT_EQ(r.first[100], 0);
    EXPECT_EQ(r.first[300], 0x11);
    EXPECT_EQ(buffer->Unlock(r), SoundOk);
    // Offset 400 is already one past the last byte, and a length of 401 is more than the buffer
    // holds; both are refused, not wrapped.
    EXPECT_EQ(buffer->Lock(400, 4, r), SoundInvalid);
    EXPECT_EQ(buffer->Lock(0, 401, r), SoundInvalid);
}

// Losing the buffers also takes away the playing and looping bits, as the status is exactly the
// lost flag. Restore has to come before the next Lock.
TEST_F(DeviceTest, LostBuffersRefuseLocksUntilRestored) {
    auto buffer = Constant(kStereo16, 400, 0);
    buffer->Play(true);
    device.LoseAllBuffers();
    EXPECT_EQ(buffer->Status(), SoundStatusLost);
    LockedRegions r;
    EXPECT_EQ(buffer->Lock(0, 4, r), SoundBufferLost);
    EXPECT_EQ(buffer->Restore(), SoundOk);
    ASSERT_EQ(buffer->Lock(0, 4, r), SoundOk);
    EXPECT_EQ(buffer->Unlock(r), SoundOk);
}

TEST_F(DeviceTest, VolumeIsClampedAndScalesTheOutput) {
    // Volumes are hundredths of a decibel: -2000 is -20 dB, a factor of 0.1, so 10000 is heard as
    // 1000. Values above 0 are kept as 0, those below -10000 as -10000, which is silence here.
    struct Case {
        int32_t set, kept, heard;
    } cases[] = {{0, 0, 10000}, {-2000, -2000, 1000}, {-4000, -4000, 100}, {500, 0, 10000},
                 {-10000, -10000, 0}, {-20000, -10000, 0}};
    for (const Case& c : cases) {
        auto buffer = Constant(kStereo16, 4410 * 4, 10000);
        buffer->SetVolume(c.set);
        EXPECT_EQ(buffer->Volume(), c.kept);
        // The window starts where this case does, so the peaks of louder cases before it stay out
        // of the measurement.
        uint32_t from = now;
        buffer->Play(false);
        now += 100;
        EXPECT_NEAR(device.PeakBetween(from, now), c.heard, 1) << c.set;
    }
}

// Unsigned 8-bit samples have their zero at 0x80, so the fill is +64, which comes out as 64 * 256
// = 16384 in 16 bits. The cursor counts in the buffer's own rate: 90 ms are 1984.5 frames, cut to
// 1984.
TEST_F(DeviceTest, OtherRatesAndEightBitMonoAreResampled) {
    auto buffer = device.CreateBuffer({1, 22050, 8}, 2205);  // 100 ms
    ASSERT_TRUE(buffer);
    LockedRegions r;
    ASSERT_EQ(buffer->Lock(0, 2205, r), SoundOk);
    std::memset(r.first, 0x80 + 64, r.firstBytes);  // +64 of 127
    ASSERT_EQ(buffer->Unlock(r), SoundOk);
    buffer->Play(false);
    now += 90;
    EXPECT_EQ(buffer->Status(), SoundStatusPlaying);
    EXPECT_EQ(buffer->PlayCursor(), 1984u);  // 90 ms at 22050 Hz
    now += 20;
    EXPECT_EQ(buffer->Status(), 0u);
    EXPECT_EQ(device.PeakBetween(5000, 5090), 64 * 256);
}

// In turn: three channels, 24 bits, a size of 2 bytes where one frame takes 4, and a rate of 0.
TEST_F(DeviceTest, UnusableFormatsGiveNoBuffer) {
    EXPECT_FALSE(device.CreateBuffer({3, 44100, 16}, 600));
    EXPECT_FALSE(device.CreateBuffer({2, 44100, 24}, 600));
    EXPECT_FALSE(device.CreateBuffer({2, 44100, 16}, 2));
    EXPECT_FALSE(device.CreateBuffer({2, 0, 16}, 600));
}

TEST(MixerThreads, BufferOperationsRaceTheMixingThreadSafely) {
    auto mixer = Mixer::Create(48000);
    auto buffer = mixer->CreateBuffer({2, 44100, 16}, 44100);
    // Looping keeps the buffer sounding, so the mixing thread goes on reading it through all 2000
    // rounds.
    buffer->Play(true);
    std::atomic<bool> done{false};
    std::thread output([&] {
        std::vector<int16_t> out(960);
        while (!done) mixer->Mix(out.data(), 480);
    });
    for (int i = 0; i < 2000; ++i) {
        LockedRegions r;
        // The offset moves on by 25 frames a round. From offsets above 14100 the 30000 bytes wrap,
        // so the second region is there in some rounds and null in others.
        if (buffer->Lock(uint32_t(i * 100) % 44100, 30000, r) == SoundOk) {
            std::memset(r.first, i & 0x7F, r.firstBytes);
            if (r.second) std::memset(r.second, i & 0x7F, r.secondBytes);
            buffer->Unlock(r);
        }
        buffer->SetVolume(-(i % 100) * 10);
        EXPECT_LT(buffer->PlayCursor(), 44100u);
    }
    // Must come before the join, because the thread leaves its loop only when it sees this flag.
    done = true;
    output.join();
    auto other = mixer->CreateBuffer({1, 8000, 8}, 800);
    other.reset();  // created and dropped while nothing mixes
}

// The mix against the formula it stands for, worked here sample by sample:
// each playing buffer adds (a + (b - a) x t) x gain for the two frames around
// its position, and the sum is rounded half away from zero into 16 bits.
// Random noise in every format and rate (one above the output rate), loud
// enough to clip.
TEST(MixerExactness, OutputIsTheRoundedSumOfInterpolatedSamples) {
    struct Source {
        PcmFormat format;
        int32_t volume;
        bool looping;
    };
    // The steps per output frame cover less than one source frame, exactly one (48000 Hz) and two
    // (96000 Hz). The two sources that do not loop end after about 4341 and 1496 output frames,
    // well within the 40 * 512 = 20480 mixed, so the silence after an end is compared too.
    const Source sources[] = {{{2, 44100, 16}, 0, true},    {{1, 22050, 16}, -300, true},
                              {{1, 11025, 8}, -1200, false}, {{2, 48000, 8}, 0, true},
                              {{2, 32000, 16}, -50, false},  {{2, 96000, 16}, -100, true}};
    auto mixer = Mixer::Create(48000);
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    std::vector<std::vector<uint8_t>> bytes;
    uint32_t seed = 12345;
    for (const Source& s : sources) {
        const uint32_t size = uint32_t(s.format.BlockAlign()) * 997;  // a length no period divides
        buffers.push_back(mixer->CreateBuffer(s.format, size));
        bytes.emplace_back(size);
        // The fixed seed gives the same noise in each run, so a failure can be repeated. The byte
        // is taken from bit 16 up because the low bits of such a generator repeat after few steps.
        for (uint8_t& b : bytes.back()) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
        LockedRegions r;
        ASSERT_EQ(buffers.back()->Lock(0, size, r), SoundOk);
        std::memcpy(r.first, bytes.back().data(), size);
        ASSERT_EQ(buffers.back()->Unlock(r), SoundOk);
        buffers.back()->SetVolume(s.volume);
        buffers.back()->Play(s.looping);
    }
    // Positions are fixed point with the frame in the upper 32 bits and the fraction in the lower
    // 32, so 1.5 frames is 3 << 31.
    std::vector<uint64_t> position(std::size(sources), 0);
    std::vector<bool> playing(std::size(sources), true);
    // One sample on the 16-bit scale. A mono source gives both output channels the same bytes. An
    // 8-bit 255 becomes 127 * 256 = 32512; 16-bit samples are put together low byte first.
    auto sample = [&](size_t n, uint64_t frame, int c) {
        const PcmFormat& f = sources[n].format;
        const uint8_t* p = bytes[n].data() + frame * uint64_t(f.BlockAlign()) + (f.channels == 1 ? 0 : c * f.bitsPerSample / 8);
        if (f.bitsPerSample == 8) return float(int32_t(p[0]) - 128) * 256.0f;
        return float(int16_t(uint16_t(p[0]) | uint16_t(p[1]) << 8));
    };
    std::vector<int16_t> out(512 * 2);
    for (int period = 0; period < 40; ++period) {
        mixer->Mix(out.data(), 512);
        for (uint32_t i = 0; i < 512; ++i) {
            float sum[2] = {0, 0};
            for (size_t n = 0; n < std::size(sources); ++n) {
                if (!playing[n]) continue;
                const PcmFormat& f = sources[n].format;
                const uint64_t frames = bytes[n].size() / size_t(f.BlockAlign());
                const uint64_t frame = position[n] >> 32;
                // The last frame blends into frame 0 in a loop, but has no successor in a one-shot
                // and is held.
                const uint64_t next = frame + 1 < frames ? frame + 1 : (sources[n].looping ? 0 : frame);
                const float t = float(position[n] & 0xFFFFFFFFu) / 4294967296.0f;
                const float gain = float(VolumeGain(sources[n].volume));
                for (int c = 0; c < 2; ++c) {
                    const float a = sample(n, frame, c), b = sample(n, next, c);
                    // Worked in float and in this order, since the comparison below is exact and
                    // another precision could round a sample differently.
                    sum[c] += (a + (b - a) * t) * gain;
                }
                // The division drops its remainder. A step rounded in another way would drift from
                // the mixer's position over thousands of frames.
                position[n] += (uint64_t(f.samplesPerSec) << 32) / 48000u;
                if (position[n] >= frames << 32) {
                    // The remainder keeps the overshoot: at 96000 Hz, frame 996 of 997 steps to
                    // 998 and goes on at 1, not at 0.
                    if (sources[n].looping) position[n] %= frames << 32;
                    else playing[n] = false;
                }
            }
            // Clamping comes before the cast, as a sum of 40000 would not fit in 16 bits; it
            // becomes 32767.
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ(out[i * 2 + c], int16_t(std::lround(std::clamp(sum[c], -32768.0f, 32767.0f))))
                    << "period " << period << " frame " << i << " channel " << c;
        }
    }
}
