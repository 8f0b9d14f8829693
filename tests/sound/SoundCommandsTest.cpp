// The voice and effect commands, and copying sound entries out of the archive.
#include <cstdio>
#include <cstring>

#include "common/ScriptException.h"
#include "executive/MainExecutive.h"
#include "tests/sound/SoundTestFixture.h"

namespace {

struct SoundCommandTest : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        engine = std::make_unique<MainExecutive>();
        engine->Audio.CreateDevice(0);
    }
    void TearDown() override {
        engine.reset();
        SoundTest::TearDown();
    }
    void Operands(std::vector<int32_t> numbers) { engine->Operands.Numbers = std::move(numbers); }
    std::unique_ptr<MainExecutive> engine;
};

}  // namespace

TEST_F(SoundCommandTest, VoicePlayFollowsTheSwitchesAndMarksAFailedLoad) {
    Operands({});
    EXPECT_THROW(engine->CmdVoicePlay(), ScriptException);

    engine->Audio.VoiceEnabled = 0;
    Operands({5, 0});
    engine->CmdVoicePlay();
    EXPECT_EQ(engine->Audio.VoiceSuppressed, 1);
    EXPECT_EQ(engine->Audio.VoiceId, -1);

    engine->Audio.VoiceEnabled = 1;
    engine->CharacterVoiceSwitches[3] = 0;
    Operands({5, 3});
    engine->CmdVoicePlay();
    EXPECT_EQ(engine->Audio.VoicePending, 0) << "character 3 is switched off";

    Operands({5, 40});  // no voice in the archive: the page wait takes over
    engine->CmdVoicePlay();
    EXPECT_EQ(engine->Audio.VoiceSuppressed, 0);
    EXPECT_EQ(engine->Audio.VoiceId, 5);
    EXPECT_EQ(engine->Audio.VoicePending, 1);
    EXPECT_EQ(engine->Audio.Update(), 1);
}

TEST_F(SoundCommandTest, EffectPlayIsSkippedWhileSkippingAndStopsRelease) {
    engine->SkipToNextChoice = 1;
    Operands({});
    engine->CmdEffectPlay();  // the operand is not read
    EXPECT_EQ(engine->Audio.EffectId, -1);
    engine->SkipToNextChoice = 0;
    Operands({9});
    engine->CmdEffectPlay();
    EXPECT_EQ(engine->Audio.EffectId, 9);

    testdata::Fill(engine->Audio.ReadBuffer, Tone(100));
    ASSERT_EQ(engine->Audio.LoadOneShot(SoundEffect), 1);
    engine->CmdEffectStop();
    EXPECT_FALSE(engine->Audio.OneShot(SoundEffect));

    testdata::Fill(engine->Audio.ReadBuffer, Tone(100));
    ASSERT_EQ(engine->Audio.LoadOneShot(Voice), 1);
    engine->Audio.PlayVoice();
    engine->CmdVoiceStop();
    EXPECT_FALSE(engine->Audio.OneShot(Voice));
    EXPECT_EQ(engine->Audio.VoicePending, 0);
}

TEST(SoundEntries, CopyReadsWholeEntriesOrLeavesTheBufferAlone) {
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    const char bytes[] = "0123456789";
    std::fwrite(bytes, 1, 10, f);
    ByteBuffer b;
    testdata::Fill(b, {7, 7, 7});

    EXPECT_EQ(LZW::CopySoundEntry(f, 6, 8, 8, b), 0) << "short read";
    EXPECT_EQ(b.capacity(), 3);
    EXPECT_EQ(b.data()[0], 7);
    EXPECT_EQ(LZW::CopySoundEntry(f, 0, 0, 4, b), 0) << "empty entry";
    EXPECT_EQ(LZW::CopySoundEntry(f, 0, 4, 0, b), 0);
    EXPECT_EQ(b.capacity(), 3);

    ASSERT_EQ(LZW::CopySoundEntry(f, 2, 6, 4, b), 1) << "stored larger than unpacked";
    EXPECT_EQ(b.capacity(), 4);
    EXPECT_EQ(b.size(), 0);
    EXPECT_EQ(std::memcmp(b.data(), "2345", 4), 0);
    ASSERT_EQ(LZW::CopySoundEntry(f, 8, 2, 5, b), 1);
    EXPECT_EQ(b.capacity(), 5);
    EXPECT_EQ(std::memcmp(b.data(), "89\0\0\0", 5), 0);
    std::fclose(f);
}
