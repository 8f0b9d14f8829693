// WAVE one-shots: every supported format, and damaged headers.
#include <cstring>

#include "tests/sound/SoundTestFixture.h"

namespace {

// Writes the low 16 bits of v, low byte first as WAVE headers have them; higher bits are dropped.
// The vector must already reach past at + 1.
void Put16(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    d[at] = uint8_t(v);
    d[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    Put16(d, at, v & 0xFFFF);
    Put16(d, at + 2, v >> 16);
}

}  // namespace

TEST_F(SoundTest, EveryWaveFormatBecomesPlayablePcm) {
    struct Case {
        const char* name;
        int subtype, channels, bits;
        double tolerance;  // of the peak, for the lossy formats
    } cases[] = {
        {"PCM 8", SF_FORMAT_PCM_U8, 1, 8, 0.02},       {"PCM 16", SF_FORMAT_PCM_16, 2, 16, 0.01},
        {"MS-ADPCM", SF_FORMAT_MS_ADPCM, 2, 16, 0.15}, {"IMA ADPCM", SF_FORMAT_IMA_ADPCM, 1, 16, 0.15},
        {"A-law", SF_FORMAT_ALAW, 2, 16, 0.05},        {"mu-law", SF_FORMAT_ULAW, 1, 16, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = 22050 / 5;  // 200 ms at 22.05 kHz
        auto wave = testdata::SineWave(c.subtype, c.channels, 22050, frames, 0.5);
        ASSERT_FALSE(wave.empty());
        ASSERT_EQ(Load(SoundEffect, wave), 1);
        platform::SoundBuffer* buffer = sound->OneShot(SoundEffect);
        ASSERT_TRUE(buffer);
        platform::PcmFormat f = buffer->Format();
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.samplesPerSec, 22050);
        EXPECT_EQ(f.bitsPerSample, c.bits);
        uint32_t expected = uint32_t(frames * f.BlockAlign());
        // The block formats are decoded in whole blocks, so the buffer may be longer than the 4410
        // frames put in, but must not be shorter.
        EXPECT_GE(buffer->Size(), expected);
        EXPECT_LE(buffer->Size(), expected + 2048u * f.BlockAlign()) << "at most one block of padding";
        EXPECT_EQ(sound->ReadBuffer.data(), nullptr) << "the read buffer is freed after the load";

        uint32_t from = Now();
        sound->PlaySoundEffect();
        backend->Advance(150);
        // The sine peaks at half of full scale, about 16384; with a tolerance of 0.15 a peak may
        // be off by some 2458.
        EXPECT_NEAR(Speakers().PeakBetween(from, Now()), 0.5 * 32767, 0.5 * 32767 * c.tolerance);
        // 350 ms have now passed. Even with 2048 frames of padding, 93 ms at this rate, the sound
        // is over by 293 ms.
        backend->Advance(200);
        EXPECT_EQ(buffer->Status(), 0u) << buffer->Size();
    }
}

TEST_F(SoundTest, PcmIsTakenAsItIs) {
    auto wave = testdata::SineWave(SF_FORMAT_PCM_16, 2, 44100, 1000, 0.3);
    // Makes sure that the header is the plain 44 bytes, because the comparison below takes the
    // samples from offset 44.
    ASSERT_EQ(std::memcmp(wave.data() + 36, "data", 4), 0);
    ASSERT_EQ(Load(Voice, wave), 1);
    platform::SoundBuffer* buffer = sound->OneShot(Voice);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->Size(), 4000u);
    platform::LockedRegions r;
    ASSERT_EQ(buffer->Lock(0, 4000, r), platform::SoundOk);
    EXPECT_EQ(std::memcmp(r.first, wave.data() + 44, 4000), 0);
    buffer->Unlock(r);
}

// Each case damages one thing in a fresh copy of a good file, and the load must return 0 and leave
// no buffer. The offsets are those of the plain header: format chunk size at 16, format tag at 20,
// channels at 22, rate at 24, block alignment at 32, bits at 34 and data tag at 36. The changed
// tags differ from the right ones in a single character, such as "dat!" for "data".
TEST_F(SoundTest, DamagedWaveHeadersFailTheLoad) {
    const auto good = testdata::SineWave(SF_FORMAT_PCM_16, 2, 44100, 1000, 0.3);
    struct Case {
        const char* name;
        size_t at;
        int width;  // 2 or 4 bytes, 0 = cut the data to `at` bytes
        uint32_t value;
    } cases[] = {
        {"no WAVE tag", 8, 4, 0x45564157 ^ 1}, {"format chunk too small", 16, 2, 8},
        {"format chunk past the end", 16, 2, 60000}, {"no channels", 22, 2, 0},
        {"three channels", 22, 2, 3},          {"rate 0", 24, 4, 0},
        {"12 bits", 34, 2, 12},                {"block alignment wrong", 32, 2, 3},
        {"unknown format tag", 20, 2, 0x55},   {"no data tag", 36, 4, 0x21746164},
        {"cut inside the header", 30, 0, 0},   {"nothing at all", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wave = good;
        if (c.width == 2) Put16(wave, c.at, c.value);
        if (c.width == 4) Put32(wave, c.at, c.value);
        if (c.width == 0) wave.resize(c.at);
        EXPECT_EQ(Load(SoundEffect, wave), 0);
        EXPECT_FALSE(sound->OneShot(SoundEffect));
    }
}

// Offset 40 holds the size of the data chunk, which now claims far more than is there. Of the 2001
// bytes left, 500 whole frames of 4 bytes are kept and the odd byte is dropped, hence 2000.
TEST_F(SoundTest, WaveDataSizeIsClampedToTheBytesThere) {
    auto wave = testdata::SineWave(SF_FORMAT_PCM_16, 2, 44100, 1000, 0.3);
    Put32(wave, 40, 0x7FFFFFF0);
    wave.resize(44 + 2001);  // half a frame at the end
    ASSERT_EQ(Load(SoundEffect, wave), 1);
    ASSERT_TRUE(sound->OneShot(SoundEffect));
    EXPECT_EQ(sound->OneShot(SoundEffect)->Size(), 2000u);

    auto adpcm = testdata::SineWave(SF_FORMAT_MS_ADPCM, 1, 22050, 5000, 0.3);
    adpcm.resize(adpcm.size() / 2);  // the data chunk's size now claims too much
    EXPECT_EQ(Load(SoundEffect, adpcm), 1);
    ASSERT_TRUE(sound->OneShot(SoundEffect));
    // All 5000 mono frames would decode to 10000 bytes, so half the file has to give less.
    EXPECT_LT(sound->OneShot(SoundEffect)->Size(), 5000u * 2);
}
