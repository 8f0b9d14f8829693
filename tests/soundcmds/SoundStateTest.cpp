// Sound's block of a save image: what it holds, the queued track in place
// of a play-once one, and blocks that are short or damaged.
#include <mutex>
#include <vector>

#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// A Sound with three channels whose flags are set directly.
class SoundStateTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        saved = Make();
        loaded = Make();
    }
    void TearDown() override {
        saved.reset();
        loaded.reset();
        HeadlessTest::TearDown();
    }
    static std::unique_ptr<Sound> Make() {
        auto s = std::make_unique<Sound>();
        s->CreateChannels(3);
        return s;
    }
    static void SetFlags(Sound& s, int n, int32_t active, int32_t playing, int32_t end = EndRunning) {
        SoundChannel& c = *s.Channels[size_t(n)];
        std::lock_guard<std::mutex> lock(c.Lock);
        c.Active = active;
        c.Playing = playing;
        c.ChannelEndState = end;
    }
    static std::vector<int32_t> Flags(Sound& s) {
        std::vector<int32_t> out;
        for (auto& c : s.Channels) {
            std::lock_guard<std::mutex> lock(c->Lock);
            out.push_back(c->Active);
            out.push_back(c->Playing);
        }
        return out;
    }
    static std::vector<int32_t> Ints(const Sound& s) {
        const ByteBuffer& b = s.Buffer();
        std::vector<int32_t> out(size_t(b.size()) / 4);
        for (size_t i = 0; i < out.size(); ++i) b.ReadAt(&out[i], int32_t(i * 4), 4);
        return out;
    }
    // Saves `saved` and loads its block, cut to `bytes` (-1 whole), into `loaded`.
    void Carry(int32_t bytes = -1) {
        saved->SaveState();
        const ByteBuffer& b = saved->Buffer();
        loaded->SetBlock(b.data(), bytes < 0 ? b.size() : bytes);
        loaded->LoadState();
    }
    std::unique_ptr<Sound> saved, loaded;
};

}  // namespace

TEST_F(SoundStateTest, TheBlockCarriesMediaLoopSoundAndChannelFlags) {
    saved->MediaBgmPlaying = 1;
    saved->MediaBgmIndex = 2;
    saved->LoopSoundId = 4;
    saved->LoopSoundActive = 1;
    SetFlags(*saved, 0, 0, 0);
    SetFlags(*saved, 1, 1, 1);
    SetFlags(*saved, 2, 1, 0);
    saved->CurrentTrack = 1;
    saved->SaveState();
    EXPECT_EQ(Ints(*saved), (std::vector<int32_t>{1, 2, 4, 1, 0, 0, 1, 1, 1, 0, 1}));

    loaded->BgmVolume = -800;
    loaded->BgmEnabled = 0;  // the music file is only remembered: there is none to play here
    Carry();
    EXPECT_EQ(loaded->MediaBgmPlaying, 1);
    EXPECT_EQ(loaded->MediaBgmIndex, 2);
    EXPECT_EQ(loaded->LoopSoundId, 4);
    EXPECT_EQ(loaded->LoopSoundActive, 1);
    EXPECT_EQ(Flags(*loaded), (std::vector<int32_t>{0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(loaded->CurrentTrack, 1);
    EXPECT_EQ(loaded->BgmVolume, -800) << "the current volume is kept";

    // A second save of the loaded state gives the same block.
    loaded->SaveState();
    EXPECT_EQ(Ints(*loaded), Ints(*saved));
}

TEST_F(SoundStateTest, MediaMusicIsRememberedWithTheSwitchOffAndStoppedWhenNotPlaying) {
    saved->MediaBgmIndex = 3;
    saved->MediaBgmPlaying = 0;
    loaded->BgmEnabled = 0;
    Carry();
    EXPECT_EQ(loaded->MediaBgmIndex, 3) << "starts when the switch goes on";

    loaded = Make();
    loaded->MediaBgmPlaying = 1;
    Carry();
    EXPECT_EQ(loaded->MediaBgmPlaying, 0);
}

// The play-once track of a pending hand-over is written as stopped in every
// stage of its end (also while it drains), the queued track as playing.
TEST_F(SoundStateTest, APendingHandOverSavesTheQueuedTrackInPlaceOfThePlayOnceOne) {
    for (int32_t end : {EndPlayOnce, EndDecodedAll, EndDraining}) {
        SetFlags(*saved, 0, 1, 1, end);
        SetFlags(*saved, 1, 0, 0);
        SetFlags(*saved, 2, 1, 0);
        saved->CurrentTrack = 0;
        saved->HandOverPending = 1;
        saved->QueuedTrack = 1;
        Carry();
        EXPECT_EQ(Flags(*loaded), (std::vector<int32_t>{0, 0, 1, 1, 1, 0})) << end;
        EXPECT_EQ(loaded->CurrentTrack, 1) << end;
        EXPECT_EQ(loaded->HandOverPending, 0) << "not part of the block";
        EXPECT_EQ(loaded->QueuedTrack, -1);
        EXPECT_EQ(saved->CurrentTrack, 0) << "saving changes nothing";
    }
}

TEST_F(SoundStateTest, AShortOrDamagedBlockKeepsTheOldValues) {
    saved->LoopSoundId = 4;
    saved->LoopSoundActive = 1;
    SetFlags(*saved, 0, 1, 1);
    saved->CurrentTrack = 0;
    loaded->LoopSoundActive = 0;
    loaded->CurrentTrack = 2;
    SetFlags(*loaded, 2, 1, 1);

    Carry(3 * 4 + 2);  // the LoopSoundActive value is cut in two
    EXPECT_EQ(loaded->LoopSoundId, 4);
    EXPECT_EQ(loaded->LoopSoundActive, 0);
    EXPECT_EQ(Flags(*loaded), (std::vector<int32_t>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(loaded->CurrentTrack, 2);

    Carry(0);
    EXPECT_EQ(loaded->LoopSoundId, 4);

    // A block naming a channel that is not there keeps the current track.
    for (int32_t bad : {3, 99, -2}) {
        saved->CurrentTrack = bad;
        Carry();
        EXPECT_EQ(loaded->CurrentTrack, 2) << bad;
    }
    saved->CurrentTrack = -1;
    Carry();
    EXPECT_EQ(loaded->CurrentTrack, -1);
}
