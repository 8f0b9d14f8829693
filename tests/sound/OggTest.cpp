// Scrambled Ogg one-shots and the memory stream vorbisfile reads them from.
#include <cstdio>
#include <cstring>

#include "tests/sound/SoundTestFixture.h"

TEST_F(SoundTest, ScrambledOggDecodesToWholeFramesOfPcm) {
    struct Case {
        int channels, rate, frames;
    } cases[] = {{1, 22050, 4410}, {2, 44100, 44100 / 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        ASSERT_EQ(Load(Voice, Scrambled(testdata::SineOgg(c.channels, c.rate, c.frames, 0.5))), 1);
        platform::SoundBuffer* voice = sound->OneShot(Voice);
        ASSERT_TRUE(voice);
        EXPECT_EQ(voice->Format().channels, c.channels);
        EXPECT_EQ(voice->Format().samplesPerSec, c.rate);
        EXPECT_EQ(voice->Format().bitsPerSample, 16);
        EXPECT_EQ(voice->Size(), uint32_t(c.frames * c.channels * 2)) << "the stream's exact sample count";
        EXPECT_EQ(sound->ReadBuffer.data(), nullptr) << "closing the decoder freed the data once";

        uint32_t from = Now();
        sound->PlayVoice();
        backend->Advance(90);
        EXPECT_NEAR(Speakers().PeakBetween(from, Now()), 0.5 * 32767, 0.1 * 32767);
        sound->StopVoice();
    }
}

TEST_F(SoundTest, OggThatIsNotScrambledWithTheBuildKeyIsRefused) {
    auto ogg = testdata::SineOgg(1, 22050, 2205, 0.5);
    EXPECT_EQ(Load(SoundEffect, ogg), 0) << "plain Ogg one-shots are not recognised";

    auto other = ogg;
    std::string key(98, 'x');
    SoundKey::Scramble(other.data(), int64_t(other.size()), 0, key.c_str(), 98);
    EXPECT_EQ(Load(SoundEffect, other), 0) << "another key";

    auto cut = Scrambled(ogg);
    cut.resize(200);
    EXPECT_EQ(Load(SoundEffect, cut), 0) << "shorter than the scrambled stretch";
    EXPECT_FALSE(sound->OneShot(SoundEffect));

    auto damaged = Scrambled(ogg);
    for (size_t i = damaged.size() / 2; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
    Load(SoundEffect, damaged);  // may keep what decoded before the damage; must not crash
}

TEST(OggMemoryStream, ReadsSeeksAndClosesInsideTheData) {
    ByteBuffer b;
    testdata::Fill(b, {1, 2, 3, 4, 5});
    uint8_t out[8] = {};
    EXPECT_EQ(OggMemoryRead(out, 1, 3, &b), 3u);
    EXPECT_EQ(OggMemoryTell(&b), 3);
    EXPECT_EQ(OggMemoryRead(out, 1, 8, &b), 2u);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(OggMemoryRead(out, 1, 8, &b), 0u);

    EXPECT_EQ(OggMemorySeek(&b, 1, SEEK_SET), 0);
    EXPECT_EQ(OggMemorySeek(&b, 2, SEEK_CUR), 0);
    EXPECT_EQ(OggMemoryTell(&b), 3);
    EXPECT_EQ(OggMemorySeek(&b, -4, SEEK_CUR), -1) << "before the start";
    EXPECT_EQ(OggMemorySeek(&b, 6, SEEK_SET), -1) << "past the end";
    EXPECT_EQ(OggMemoryTell(&b), 3) << "a failed seek leaves the position";
    EXPECT_EQ(OggMemorySeek(&b, -2, SEEK_END), 0);
    EXPECT_EQ(OggMemoryTell(&b), 5) << "from the end the offset is not added";

    EXPECT_EQ(OggMemoryClose(&b), 0);
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(OggMemoryClose(&b), 0) << "a second close frees nothing";
    EXPECT_EQ(OggMemoryRead(out, 1, 1, &b), 0u);

    EXPECT_EQ(OggMemoryRead(out, 1, 1, nullptr), 0u);
    EXPECT_EQ(OggMemorySeek(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(OggMemoryClose(nullptr), -1);
    EXPECT_EQ(OggMemoryTell(nullptr), -1);
}
