// The key schedule of the scrambled sound data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/SoundKey.h"

// Applied to zeros, the XOR leaves the key bytes themselves in the data. From offset 4 the index
// runs 0, 1, 2, 3, where 3 is the terminating zero, and then goes round 1, 2, 3, so 'a' is used
// once.
TEST(SoundKey, ScheduleRunsThroughTheTerminatorThenRestartsAtOne) {
    const char key[] = "abc";
    std::vector<uint8_t> data(16, 0);
    SoundKey::Apply(data.data(), int64_t(data.size()), 4, key, 3);
    const uint8_t expected[] = {0, 0, 0, 0, 'a', 'b', 'c', 0, 'b', 'c', 0, 'b', 'c', 0, 'b', 'c'};
    EXPECT_EQ(std::memcmp(data.data(), expected, sizeof expected), 0);
}

TEST(SoundKey, OnlyTheBytesAfterTheMagicAreScrambledAndNeverPastTheEnd) {
    const char key[] = "kzy";
    std::vector<uint8_t> data(5000, 0);
    std::memcpy(data.data(), "OggS", 4);
    ASSERT_TRUE(SoundKey::Scramble(data.data(), int64_t(data.size()), 0, key, 3));
    EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "Qvex");
    // The length is given because the expected text has zeros inside, at which a plain string
    // literal would end.
    EXPECT_EQ(std::string(data.begin() + 4, data.begin() + 12), std::string("kzy\0zy\0z", 8));
    EXPECT_EQ(data[3614], 'z') << "offset 3614 is the last scrambled byte";
    // If the scrambling went on, this zero would have turned into 'y', so it shows where the range
    // stops.
    EXPECT_EQ(data[3615], 0);
    ASSERT_TRUE(SoundKey::Unscramble(data.data(), int64_t(data.size()), 0, key, 3));
    EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "OggS");
    EXPECT_EQ(data[4], 0);
    EXPECT_EQ(data[3614], 0);

    // Short data is unscrambled up to its end; no magic, no change.
    std::vector<uint8_t> shortData = {'Q', 'v', 'e', 'x', 1, 2};
    ASSERT_TRUE(SoundKey::Unscramble(shortData.data(), 6, 0, key, 3));
    EXPECT_EQ(shortData[4], 1 ^ 'k');
    EXPECT_EQ(shortData[5], 2 ^ 'z');
    // The call before this turned the magic back into OggS, so a second one finds nothing to undo.
    // Three bytes are too few to hold the magic.
    EXPECT_FALSE(SoundKey::Unscramble(shortData.data(), 6, 0, key, 3));
    EXPECT_FALSE(SoundKey::Unscramble(shortData.data(), 3, 0, key, 3));
}

TEST(SoundKey, TheBuildKeyHas98PrintableCharacters) {
    const char* key = SoundKey::Text();
    // Has to be an ASSERT: with a shorter key the loop below would read past its end.
    ASSERT_EQ(std::strlen(key), 98u);
    for (int i = 0; i < 98; ++i) EXPECT_TRUE(key[i] > ' ' && key[i] < 127) << "at " << i;
}
