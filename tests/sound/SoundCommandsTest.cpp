// The voice and effect commands, and copying sound entries out of the archive.
#include <cstdio>
#include <cstring>

#include "common/ScriptException.h"
#include "executive/MainExecutive.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/sound/SoundTestFixture.h"

namespace {

struct SoundCommandTest : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        engine = std::make_unique<MainExecutive>();
        engine->Audio.CreateDevice(0);
        engine->TextWin.MsPerChar = 50;
    }
    void TearDown() override {
        engine.reset();
        SoundTest::TearDown();
    }
    // Runs one command line through the command table.
    void Run(int32_t code, std::initializer_list<scene::Operand> operands) {
        engine->WorkingLine = scene::Line(scene::CommandBytes(code, operands));
        engine->DispatchCommand(engine->Operands.ReadCommandCode(engine->WorkingLine));
    }
    std::unique_ptr<MainExecutive> engine;
};

}  // namespace

TEST_F(SoundCommandTest, VoicePlayFollowsTheSwitchesAndMarksAFailedLoad) {
    using scene::N;
    EXPECT_THROW(Run(43, {N(5)}), ScriptException);

    engine->Audio.VoiceEnabled = 0;
    Run(43, {N(5), N(0)});
    EXPECT_EQ(engine->Audio.VoiceSuppressed, 1);
    EXPECT_EQ(engine->Audio.VoiceId, -1);
    EXPECT_EQ(engine->TextWin.Page.VoiceId, 5) << "the backlog still records the voice";

    engine->Audio.VoiceEnabled = 1;
    engine->SettingsSheet.CharDlg.VoiceSwitches[3] = 0;
    Run(43, {N(5), N(3)});
    EXPECT_EQ(engine->Audio.VoicePending, 0) << "character 3 is switched off";

    engine->TextWin.MsPerChar = 0;
    Run(43, {N(6), N(0)});
    EXPECT_EQ(engine->Audio.VoiceDeferred, 1) << "instant text keeps the voice for later";
    EXPECT_EQ(engine->Audio.VoiceId, 6);
    engine->TextWin.MsPerChar = 50;

    Run(43, {N(5), N(40)});  // no voice in the archive: the page wait takes over
    EXPECT_EQ(engine->Audio.VoiceSuppressed, 0);
    EXPECT_EQ(engine->Audio.VoiceId, 5);
    EXPECT_EQ(engine->Audio.VoicePending, 1);
    EXPECT_EQ(engine->Audio.Update(), 1);
}

TEST_F(SoundCommandTest, EffectPlayIsSkippedWhileSkippingAndStopsRelease) {
    engine->SkipToNextChoice = 1;
    Run(46, {});  // the operand is not read
    EXPECT_EQ(engine->Audio.EffectId, -1);
    engine->SkipToNextChoice = 0;
    Run(46, {scene::N(9)});
    EXPECT_EQ(engine->Audio.EffectId, 9);

    testdata::Fill(engine->Audio.ReadBuffer, Tone(100));
    ASSERT_EQ(engine->Audio.LoadOneShot(SoundEffect), 1);
    Run(98, {});
    EXPECT_FALSE(engine->Audio.OneShot(SoundEffect));

    testdata::Fill(engine->Audio.ReadBuffer, Tone(100));
    ASSERT_EQ(engine->Audio.LoadOneShot(Voice), 1);
    engine->Audio.PlayVoice();
    Run(97, {});
    EXPECT_FALSE(engine->Audio.OneShot(Voice));
    EXPECT_EQ(engine->Audio.VoicePending, 0);
}

TEST(SoundEntries, CopyReadsWholeEntriesOrLeavesTheBufferAlone) {
    std::string path = "/tmp/velamor-sound-entry-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite("0123456789", 1, 10, f);
    std::fclose(f);
    ArchiveFile file;
    ASSERT_TRUE(file.Open(path));
    ByteBuffer b;
    testdata::Fill(b, {7, 7, 7});

    EXPECT_EQ(LZW::CopySoundEntry(file, 6, 8, 8, b), 0) << "short read";
    EXPECT_EQ(b.capacity(), 3);
    EXPECT_EQ(b.data()[0], 7);
    EXPECT_EQ(LZW::CopySoundEntry(file, 0, 0, 4, b), 0) << "empty entry";
    EXPECT_EQ(LZW::CopySoundEntry(file, 0, 4, 0, b), 0);
    EXPECT_EQ(b.capacity(), 3);

    ASSERT_EQ(LZW::CopySoundEntry(file, 2, 6, 4, b), 1) << "stored larger than unpacked";
    EXPECT_EQ(b.capacity(), 4);
    EXPECT_EQ(b.size(), 0);
    EXPECT_EQ(std::memcmp(b.data(), "2345", 4), 0);
    // Sizes no file of the folder holds are damage, found before anything
    // is allocated for them: an unpacked size beyond the stored bytes (its
    // padding would reach 2 GiB) and a stored size of 4 GiB.
    EXPECT_EQ(LZW::CopySoundEntry(file, 8, 2, 5, b), 0) << "unpacked beyond the stored bytes";
    EXPECT_EQ(LZW::CopySoundEntry(file, 0, 0xFFFFFFFFu, 4, b), 0) << "stored beyond the file";
    EXPECT_EQ(LZW::CopySoundEntry(file, 0, 0xFFFFFFFFu, 0x7FFFFFFFu, b), 0);
    EXPECT_EQ(b.capacity(), 4);
    EXPECT_EQ(std::memcmp(b.data(), "2345", 4), 0);
    file.Close();
    std::remove(path.c_str());
}
