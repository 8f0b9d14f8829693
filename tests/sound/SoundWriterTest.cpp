// What the game-data writer stores is what the engine plays.
#include "tests/sound/SoundTestFixture.h"
#include "tools/SoundWriter.h"

// Ogg and WAVE both pass from the writer into the loader, and the Ogg entry carries the scrambled
// magic. Six bytes that only start like a WAVE file give an empty entry and an error text.
TEST_F(SoundTest, WrittenEntriesLoadAsOneShots) {
    std::string error;
    auto ogg = SoundWriter::OneShotEntry(testdata::SineOgg(1, 22050, 2205, 0.5), error);
    ASSERT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "Qvex");
    EXPECT_EQ(Load(Voice, ogg), 1);
    EXPECT_TRUE(sound->OneShot(Voice));

    auto wave = SoundWriter::OneShotEntry(testdata::SineWave(SF_FORMAT_IMA_ADPCM, 1, 22050, 2205, 0.5), error);
    EXPECT_EQ(Load(SoundEffect, wave), 1);
    EXPECT_TRUE(sound->OneShot(SoundEffect));

    EXPECT_TRUE(SoundWriter::OneShotEntry({'R', 'I', 'F', 'F', 0, 0}, error).empty());
    EXPECT_FALSE(error.empty());
}

// An entry is 12 bytes of header and then the scrambled Ogg data. The 2000 stands at offset 4 with
// its low byte first: 0x07D0 is stored as D0 07. Unscrambling from offset 12 has to give back the
// source byte for byte.
TEST(SoundWriter, StreamAndNameEntries) {
    std::string error;
    auto ogg = testdata::SineOgg(1, 22050, 2205, 0.5);
    auto entry = SoundWriter::StreamEntry(ogg, 10, 2000, 22050, true, error);
    ASSERT_EQ(entry.size(), ogg.size() + 12);
    EXPECT_EQ(entry[4], 0xD0);
    EXPECT_EQ(entry[5], 0x07);
    EXPECT_EQ(std::string(entry.begin() + 12, entry.begin() + 16), "Qvex");
    ASSERT_TRUE(SoundKey::Unscramble(entry.data(), int64_t(entry.size()), 12, SoundKey::Text(), SoundKey::Length));
    EXPECT_TRUE(std::equal(ogg.begin(), ogg.end(), entry.begin() + 12));
    EXPECT_TRUE(SoundWriter::StreamEntry({1, 2, 3}, 0, 0, 0, false, error).empty());

    auto name = SoundWriter::NameEntry("bgm01.ogg");
    // Nine characters and the terminating zero.
    EXPECT_EQ(name.size(), 10u);
    EXPECT_EQ(name.back(), 0);
}
