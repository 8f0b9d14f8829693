#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "executive/MainExecutive.h"
#include "sound/SoundChannel.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/sound/SoundData.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/packlib/Manifest.h"

namespace {

// A game with two streamed tracks (0 loud, 1 soft, 2 s tones) and two music
// files (0 theme.ogg, 1 other.ogg, played by the fake media player): the
// music that played when a game was saved plays again once it is loaded.
class MusicAfterLoad : public GameFolderTest {
protected:
    static constexpr int32_t kBgmFilePlay = 44, kBgmFileStop = 45, kBgmPlay = 131, kBgmStop = 132;
    static constexpr double kLoud = 0.5 * 32767, kSoft = 0.1 * 32767;

    void SetUp() override {
        GameFolderTest::SetUp();
        for (auto [name, amplitude] : {std::pair{"loud.ogg", 0.5}, std::pair{"soft.ogg", 0.1}}) {
            const std::vector<uint8_t> ogg = testdata::SineOgg(2, 44100, 88200, amplitude);
            std::ofstream(folder / "src" / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(ogg.data()), std::streamsize(ogg.size()));
        }
        Write("scene0.txt", "@end\nLineRestart @end\n");
        Write("game.txt", "caption music game\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                          "define GV: 5\ndefine BV: 13\ndefine VR: 7\nscene 0 scene0.txt\n"
                          "stream loud.ogg 0 0 0\nstream soft.ogg 0 0 0\nmusic theme.ogg\nmusic other.ogg\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        for (const char* name : {"theme.ogg", "other.ogg"}) std::ofstream(folder / name) << "x";
        backend->Media().files["theme.ogg"] = {4000, true, -1};
        backend->Media().files["other.ogg"] = {4000, true, -1};
        Launch();
        Engine().Audio.WaitForRefills = true;  // the test clock alone decides what is heard
    }
    void Run(int32_t code, std::initializer_list<scene::Operand> operands = {}) {
        Engine().WorkingLine = scene::Line(scene::CommandBytes(code, operands));
        Engine().DispatchCommand(Engine().Operands.ReadCommandCode(Engine().WorkingLine));
    }
    // The loudest sample over the next ms of game turns.
    int32_t PeakOver(uint32_t ms) {
        const uint32_t from = backend->TickCount();
        for (uint32_t t = 0; t < ms; t += 20) {
            backend->Advance(20);
            app->LoopTurn();
        }
        return backend->Speakers().PeakBetween(from, backend->TickCount());
    }
    // Each channel's (active, playing) marks.
    std::vector<std::pair<int32_t, int32_t>> Marks() {
        std::vector<std::pair<int32_t, int32_t>> marks;
        for (auto& c : Engine().Audio.Channels) {
            std::lock_guard<std::mutex> lock(c->Lock);
            marks.emplace_back(c->Active, c->Playing);
        }
        return marks;
    }
    // A stopped channel's worker takes its buffer out of the mix on its own
    // thread, in real time; the test clock must not run past that unseen.
    void WaitForStoppedChannels() {
        for (auto& c : Engine().Audio.Channels) {
            bool stopped;
            {
                std::lock_guard<std::mutex> lock(c->Lock);
                stopped = c->Active == 0;
            }
            if (stopped) {
                ASSERT_TRUE(c->Events.WaitEnded(5000));
            }
        }
    }
    void SaveThenLoadAfter(const std::function<void()>& playOn) {
        Engine().BuildSaveImage();
        playOn();
        Engine().ApplySaveImage();
    }
};

TEST_F(MusicAfterLoad, TheStreamedTrackPlayingAtTheSaveStartsAgain) {
    Run(kBgmPlay, {scene::N(0), scene::N(0)});
    ASSERT_GT(PeakOver(300), 0.9 * kLoud);
    SaveThenLoadAfter([&] {
        Run(kBgmPlay, {scene::N(1), scene::N(0)});
        PeakOver(400);  // the loud track's last queued data drains
        WaitForStoppedChannels();
        PeakOver(100);
        const int32_t soft = PeakOver(300);
        ASSERT_GT(soft, 0.9 * kSoft);
        ASSERT_LT(soft, 1.1 * kSoft);
    });
    EXPECT_EQ(Engine().Audio.CurrentTrack, 0);
    const auto marks = Marks();
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[0], std::make_pair(1, 1));
    for (size_t k = 1; k < marks.size(); ++k) EXPECT_EQ(marks[k], std::make_pair(0, 0)) << "channel " << k;
    // The loud track is heard again, the soft one no more.
    PeakOver(400);
    WaitForStoppedChannels();
    PeakOver(100);
    const int32_t heard = PeakOver(300);
    EXPECT_GT(heard, 0.9 * kLoud);
    EXPECT_LT(heard, 1.1 * kLoud);
}

TEST_F(MusicAfterLoad, MusicStoppedAtTheSaveStaysSilentAfterTheLoad) {
    Run(kBgmPlay, {scene::N(0), scene::N(0)});
    PeakOver(200);
    Run(kBgmStop, {scene::N(0)});
    PeakOver(200);
    SaveThenLoadAfter([&] { Run(kBgmPlay, {scene::N(1), scene::N(0)}); });
    for (const auto& m : Marks()) EXPECT_EQ(m, std::make_pair(0, 0));
    PeakOver(100);  // what was queued before the load drains
    WaitForStoppedChannels();
    PeakOver(100);
    EXPECT_EQ(PeakOver(300), 0);
}

TEST_F(MusicAfterLoad, TheMusicFilePlayingAtTheSaveStartsAgain) {
    Run(kBgmFilePlay, {scene::N(1)});
    PeakOver(100);
    SaveThenLoadAfter([&] { Run(kBgmFilePlay, {scene::N(0)}); });
    platform::HeadlessMedia::Record* music = backend->Media().Last(false);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->path, std::filesystem::canonical(folder / "other.ogg").string());
    EXPECT_TRUE(music->running);
    EXPECT_EQ(Engine().Audio.MediaBgmIndex, 1);

    // A file stopped at the save is stopped by the load.
    Run(kBgmFileStop);
    SaveThenLoadAfter([&] { Run(kBgmFilePlay, {scene::N(0)}); });
    EXPECT_EQ(Engine().Audio.MediaBgmPlaying, 0);
    EXPECT_TRUE(backend->Media().Last(false)->released);
}

}  // namespace
