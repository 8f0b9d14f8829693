// The global save is outside input: values beyond their ranges are held to
// them when applied, and a termination signal writes it as a confirmed close.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "tests/gsave/GlobalSaveFixture.h"

namespace fs = std::filesystem;

namespace {
// Text with a character the reveal pauses after ("、" in the wait list);
// UTF-8 sources, as the game-data writer reads them.
const char8_t kTextScene[] = u8R"scene(TextWindowShow
msg 23 あ、い、う
TextClearOrRefresh
@end
LineRestart @end
)scene";

void PutInt(std::string& file, size_t at, int32_t v) { std::memcpy(&file[at], &v, 4); }
}  // namespace

TEST_F(GlobalSaveTest, TailValuesBeyondTheirRangesAreHeldToThem) {
    Write("scene0.txt", reinterpret_cast<const char*>(kTextScene));
    Write("scene1.txt", "LineRestart 0\n");
    Write("game.txt", "caption gsave game\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                      "define GV: 5\ndefine BV: 13\ndefine VR: 7\nlist WC: \xE3\x80\x81\n"
                      "scene 0 scene0.txt\nscene 1 scene1.txt\n");
    pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
    ASSERT_TRUE(Start());
    CloseWithYes();
    std::string file = ReadSave();
    const size_t tail = TailAt(file);
    // The volumes, then (after three switches) the two character times and the auto-mode delay.
    const int32_t values[] = {INT32_MAX, INT32_MIN, 5000, -20000};
    for (size_t i = 0; i < 4; ++i) PutInt(file, tail + 4 * i, values[i]);
    PutInt(file, tail + 28, INT32_MAX);
    PutInt(file, tail + 32, INT32_MAX);
    PutInt(file, tail + 36, INT32_MIN);
    WriteSave(file);
    NextRun();

    ASSERT_TRUE(Start());
    const MainExecutive& e = Engine();
    EXPECT_EQ(e.Audio.BgmVolume, 0);
    EXPECT_EQ(e.Audio.DuckedVolume, -1000);  // (0 + 10000) x 0.9 - 10000
    EXPECT_EQ(e.Audio.VoiceVolume, -10000);
    EXPECT_EQ(e.Audio.EffectVolume, 0);
    EXPECT_EQ(e.Audio.LoopSoundVolume, -10000);
    EXPECT_EQ(e.TextWin.MsPerChar, 60000);
    EXPECT_EQ(e.TextWin.MsPerCharSetting, 60000);
    EXPECT_EQ(e.TextWin.AutoModeDelay, 0);
    // The slow text is revealed at a click, past its wait characters.
    for (int i = 0; i < 40; ++i) {
        backend->Advance(100);
        if (i % 10 == 5) backend->LeftClick(400, 500);
        ASSERT_TRUE(app->LoopTurn());
    }
}

TEST_F(GlobalSaveTest, ATerminationSignalClosesAsAConfirmedCloseWithoutAsking) {
    Pack("VarSet $21 300\n@end\nLineRestart @end\n");
    ASSERT_TRUE(Start());
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ASSERT_FALSE(fs::exists(SavePath()));
        EXPECT_EQ(RunLoop(5), 5);
        platform::CatchTerminationSignals();
        std::raise(signal);
        EXPECT_LT(RunLoop(50), 50) << "the loop ends";
        platform::ReleaseTerminationSignals();
        EXPECT_TRUE(backend->Boxes().empty()) << "no exit question";
        ASSERT_TRUE(fs::exists(SavePath()));
        NextRun();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Engine().GetVariable(21), 44);  // the global variable came back (300 as one byte)
        fs::remove(SavePath());
    }
}
