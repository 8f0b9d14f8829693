#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "saves/GlobalSave.h"

namespace {

constexpr GlobalSaveLayout kShape{7, 3, 4, 13};

// A file's data with every field away from its default.
GlobalSaveData Sample() {
    GlobalSaveData d;
    d.Version = 7;
    d.StartupCounter = 41;
    d.Head = {1, 1, 32779, 0, 1, 0, {2, 3, 4}, 1, {5, 6, 7}};
    d.ReadMarks = {{1, 0, 1}, {}, {0, 0, 0, 0, 1}};
    d.GlobalVariables = {1, 2, 3, 4, 255};
    d.Flags = {1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1};
    GlobalSaveTail& t = d.Tail;
    t = {-100, -200, -300, -9000, 1, 1, 0, 7, 8, 90, 1, {0, 1, 0, 1}, 200, 0x123456, 0x654321, {}, 1, 1, 99};
    for (int i = 0; i < 16; ++i) {
        t.CustomColours[i][0] = uint32_t(0x010101 * i);
        t.CustomColours[i][1] = uint32_t(0x100000 + i);
    }
    return d;
}

int32_t IntAt(const std::string& file, size_t offset) {
    int32_t v;
    std::memcpy(&v, file.data() + offset, 4);
    return v;
}

// Offset of the check word in Sample()'s file: the head, the marks
// (4 + 3, 4, 4 + 5), five variable slots and two flag bytes.
constexpr size_t kCheckAt = 64 + 20 + 20 + 2;
constexpr size_t kTailAt = kCheckAt + 4;

}  // namespace

TEST(GlobalSaveFile, EveryFieldComesBackAndTheNextWriteIsTheSameFile) {
    const GlobalSaveData written = Sample();
    const std::string file = EncodeGlobalSave(written);
    EXPECT_EQ(file.size(), kTailAt + 11 * 4 + 16 + 1 + 8 + 128 + 12);
    EXPECT_EQ(IntAt(file, 0), 7);
    EXPECT_EQ(IntAt(file, 4), 41);
    EXPECT_EQ(IntAt(file, 16), 32779);
    EXPECT_EQ(IntAt(file, 60), 3);

    GlobalSaveData read;
    ASSERT_EQ(DecodeGlobalSave(file, kShape, read), GlobalSaveRead::Read);
    EXPECT_EQ(read.StartupCounter, 42);  // the counter counts this start
    EXPECT_TRUE(read.Head == written.Head);
    EXPECT_EQ(read.ReadMarks, written.ReadMarks);
    EXPECT_EQ(read.GlobalVariables, written.GlobalVariables);
    // Flags 13, 14 and 15 of the last byte exist and are 0.
    std::vector<uint8_t> flags = written.Flags;
    flags.resize(16, 0);
    EXPECT_EQ(read.Flags, flags);
    EXPECT_TRUE(read.Tail == written.Tail);

    read.StartupCounter = written.StartupCounter;
    EXPECT_EQ(EncodeGlobalSave(read), file);
}

TEST(GlobalSaveFile, GlobalVariablesAreOneByteOfTheirValue) {
    GlobalSaveData d = Sample();
    d.GlobalVariables = {300, -1, 256, 0, 127};
    const std::string file = EncodeGlobalSave(d);
    const size_t at = 64 + 20;  // the slots after the marks
    EXPECT_EQ(file.substr(at, 8), std::string("\x2C\0\0\0\xFF\0\0\0", 8));
    GlobalSaveData read;
    ASSERT_EQ(DecodeGlobalSave(file, kShape, read), GlobalSaveRead::Read);
    EXPECT_EQ(read.GlobalVariables, (std::vector<int32_t>{44, 255, 0, 0, 127}));
}

TEST(GlobalSaveFile, FlagBitsGoLeastSignificantFirst) {
    GlobalSaveData d = Sample();
    const std::string file = EncodeGlobalSave(d);
    EXPECT_EQ(uint8_t(file[kCheckAt - 2]), 0x0D);  // flags 0, 2, 3
    EXPECT_EQ(uint8_t(file[kCheckAt - 1]), 0x11);  // flags 8, 12; bits 13..15 are 0
}

TEST(GlobalSaveFile, RefusalsByVersionLengthAndCheckWord) {
    const std::string file = EncodeGlobalSave(Sample());
    GlobalSaveData d;
    EXPECT_EQ(DecodeGlobalSave(file.substr(0, 3), kShape, d), GlobalSaveRead::WrongVersion);  // version -1
    EXPECT_EQ(DecodeGlobalSave(file, {8, 3, 4, 13}, d), GlobalSaveRead::WrongVersion);
    // Every cut before the tail is refused; every cut inside it is read.
    for (size_t n = 4; n < file.size(); ++n) {
        GlobalSaveData cut;
        GlobalSaveRead result = DecodeGlobalSave(file.substr(0, n), kShape, cut);
        EXPECT_EQ(result, n < kTailAt ? GlobalSaveRead::Unrecognised : GlobalSaveRead::Read) << n;
    }
    // A flag set by hand, or a counter changed by hand, fails the check word.
    std::string flag = file;
    flag[kCheckAt - 1] = char(flag[kCheckAt - 1] | 0x02);
    EXPECT_EQ(DecodeGlobalSave(flag, kShape, d), GlobalSaveRead::Unrecognised);
    std::string counter = file;
    counter[4] = char(counter[4] + 1);
    EXPECT_EQ(DecodeGlobalSave(counter, kShape, d), GlobalSaveRead::Unrecognised);
    // A bit beyond the last flag is no flag a writer sets.
    std::string beyond = file;
    beyond[kCheckAt - 1] = char(beyond[kCheckAt - 1] | 0x80);
    EXPECT_EQ(DecodeGlobalSave(beyond, kShape, d), GlobalSaveRead::Unrecognised);
}

TEST(GlobalSaveFile, ATailCutShortKeepsTheDefaultsOfItsMissingFields) {
    const std::string file = EncodeGlobalSave(Sample());
    GlobalSaveData d;
    d.Tail.AutoModeDelay = 125;
    d.Tail.EffectsOff = 0;
    ASSERT_EQ(DecodeGlobalSave(file.substr(0, kTailAt + 3 * 4 + 2), kShape, d), GlobalSaveRead::Read);
    EXPECT_EQ(d.Tail.BgmVolume, -100);
    EXPECT_EQ(d.Tail.EffectVolume, -300);
    EXPECT_EQ(d.Tail.LoopSoundVolume, 0);  // cut inside it
    EXPECT_EQ(d.Tail.AutoModeDelay, 125);
    EXPECT_EQ(d.Tail.EffectsOff, 0);
}

TEST(GlobalSaveFile, CountsFromTheFileNeverReachBeyondIt) {
    const std::string file = EncodeGlobalSave(Sample());
    auto withInt = [&](size_t at, int32_t v) {
        std::string f = file;
        std::memcpy(f.data() + at, &v, 4);
        return f;
    };
    GlobalSaveData d;
    EXPECT_EQ(DecodeGlobalSave(withInt(60, INT_MAX), kShape, d), GlobalSaveRead::Unrecognised);  // N
    EXPECT_EQ(DecodeGlobalSave(withInt(64, INT_MAX), kShape, d), GlobalSaveRead::Unrecognised);  // K
    EXPECT_EQ(DecodeGlobalSave(withInt(64, -5), kShape, d), GlobalSaveRead::Unrecognised);  // shifts what follows
    // Huge counts from the game's own definitions are bounded the same way.
    EXPECT_EQ(DecodeGlobalSave(file, {7, INT_MAX, INT_MAX, INT_MAX}, d), GlobalSaveRead::Unrecognised);
    // Random damage anywhere: a result, never a read outside the file.
    std::mt19937 random(5);
    for (int i = 0; i < 2000; ++i) {
        std::string f = file.substr(0, random() % (file.size() + 1));
        for (int k = 0; k < 3 && f.size() > 4; ++k) f[4 + random() % (f.size() - 4)] = char(random());
        GlobalSaveData any;
        DecodeGlobalSave(f, kShape, any);
    }
}

TEST(GlobalSaveFile, RecordsOfScenesTheGameLacksAreKeptAsTheyWere) {
    const std::string file = EncodeGlobalSave(Sample());
    GlobalSaveData d;
    ASSERT_EQ(DecodeGlobalSave(file, {7, 1, 4, 13}, d), GlobalSaveRead::Read);
    EXPECT_EQ(d.ReadMarks, (std::vector<std::vector<int8_t>>{{1, 0, 1}}));
    EXPECT_EQ(d.ExtraMarkCount, 2);
    d.StartupCounter = 41;
    EXPECT_EQ(EncodeGlobalSave(d), file);
}

TEST(GlobalSaveFile, TheCheckWordTakesAnyCounterAndCount) {
    // The largest counter stays the largest: it does not wrap to a negative.
    GlobalSaveData d = Sample();
    d.StartupCounter = INT_MAX;
    GlobalSaveData read;
    ASSERT_EQ(DecodeGlobalSave(EncodeGlobalSave(d), kShape, read), GlobalSaveRead::Read);
    EXPECT_EQ(read.StartupCounter, INT_MAX);
    EXPECT_NE(GlobalSaveCheckWord(UINT32_MAX, INT_MIN), GlobalSaveCheckWord(UINT32_MAX, INT_MAX));
    EXPECT_NE(GlobalSaveCheckWord(3, 0), GlobalSaveCheckWord(4, 0));
}
