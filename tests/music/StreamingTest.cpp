// Streaming: what the speakers hear of plain and looped tracks, play-once
// tracks ending, and damaged stream data.
#include <cstring>

#include "sound/SoundKey.h"
#include "tests/music/MusicFixture.h"

namespace {

// The expected output of a looped track: its start up to the loop end, then
// the stretch from the loop start to the loop end again and again.
std::vector<int16_t> LoopedOutput(const std::vector<int16_t>& pcm, size_t loopStart, size_t loopEnd, size_t frames) {
    std::vector<int16_t> out;
    size_t f = 0;
    while (out.size() < frames * 2) {
        if (f >= loopEnd) f = loopStart;
        out.push_back(pcm[f * 2]);
        out.push_back(pcm[f * 2 + 1]);
        ++f;
    }
    return out;
}

// Takes out the Ogg page that starts first after offset `at`: the decoder
// then meets a hole in the stream.
void RemovePageNear(std::vector<uint8_t>& entry, size_t at) {
    auto page = [&entry](size_t from) {
        for (size_t i = from; i + 4 <= entry.size(); ++i)
            if (std::memcmp(entry.data() + i, "OggS", 4) == 0) return i;
        return entry.size();
    };
    size_t first = page(at), next = page(first + 4);
    ASSERT_LT(next, entry.size());
    entry.erase(entry.begin() + std::ptrdiff_t(first), entry.begin() + std::ptrdiff_t(next));
}

}  // namespace

TEST_F(MusicTest, LoopedTrackRepeatsBetweenItsLoopPoints) {
    struct Case {
        int frames, loopStart, loopEnd, buffer;
    };
    // A stretch longer than a half, one shorter than a half, a loop end
    // before the ring's end, and a header loop end past the data.
    for (Case c : {Case{88200, 22050, 66150, 44100}, Case{88200, 30000, 40000, 44100},
                   Case{132300, 0, 30000, 88200}, Case{44100, 11025, 1000000, 0}}) {
        SCOPED_TRACE(c.loopEnd);
        tracks[0] = Stream(c.frames, c.loopStart, c.loopEnd, c.buffer);
        std::vector<int16_t> pcm = Pcm(tracks[0]);
        sound->BgmPlay(Loader(), 0, -1, false);
        ASSERT_EQ(Read(0, [](SoundChannel& ch) { return ch.Looped; }), 1);
        uint64_t start = Mixed();
        Tick(60);
        size_t loopEnd = std::min<size_t>(size_t(c.loopEnd), pcm.size() / 2);
        EXPECT_EQ(FirstDifference(HeardFrom(start, 5 * kRate), LoopedOutput(pcm, size_t(c.loopStart), loopEnd, 5 * kRate)),
                  -1);
        sound->BgmStop(-1, false);
        Ch(0).StopWorker();
    }
}

TEST_F(MusicTest, PlainTrackLoopsAsAWholeWithoutAGap) {
    tracks[0] = Stream(2 * kRate - 123);
    std::vector<int16_t> pcm = Pcm(tracks[0]);
    sound->BgmPlay(Loader(), 0, -1, false);
    EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.SegmentBytes; }), 176400u);
    EXPECT_EQ(sound->RingSize, 529200u);
    EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.StagingBuffer.size(); }), 533296u);
    uint64_t start = Mixed();
    Tick(90);
    EXPECT_EQ(FirstDifference(HeardFrom(start, 8 * kRate), LoopedOutput(pcm, 0, pcm.size() / 2, 8 * kRate)), -1);
}

TEST_F(MusicTest, PlayOnceTrackIsHeardOnceThenHandsOverToTheQueuedTrack) {
    tracks[1] = Stream(3 * kRate, 0, 0, 0, true, 0.25);
    std::vector<int16_t> next = Pcm(tracks[1]);
    // Shorter than the ring, just under it, longer than a ring, several rings.
    for (int frames : {kRate, 3 * kRate - 500, 4 * kRate + 777, 8 * kRate}) {
        SCOPED_TRACE(frames);
        tracks[0] = Stream(frames);
        std::vector<int16_t> once = Pcm(tracks[0]);
        sound->BgmSwitch(Loader(), 0);
        uint64_t start = Mixed();
        sound->BgmPlay(Loader(), 1, 1000, false);  // queued, not played
        EXPECT_EQ(sound->QueuedTrack, 1);
        EXPECT_EQ(sound->CurrentTrack, 0);
        int ticks = 0;
        while (sound->CurrentTrack != 1 && ticks < 150) {
            Tick();
            ++ticks;
        }
        ASSERT_EQ(sound->CurrentTrack, 1);
        EXPECT_EQ(sound->HandOverPending, 0);
        uint64_t handOver = Mixed();
        // Heard exactly once, then silence until the hand-over, which comes
        // within two fader turns of the end.
        EXPECT_EQ(FirstDifference(HeardFrom(start, uint64_t(frames)), once), -1);
        EXPECT_GE(handOver, start + uint64_t(frames));
        EXPECT_LE(handOver, start + uint64_t(frames) + 2 * kRate / 10 + 441);
        std::vector<int16_t> gap = HeardFrom(start + uint64_t(frames), handOver - start - uint64_t(frames));
        EXPECT_EQ(FirstDifference(gap, std::vector<int16_t>(gap.size(), 0)), -1);
        // The queued track starts from its beginning at the music volume.
        Tick(10);
        EXPECT_EQ(FirstDifference(HeardFrom(handOver, kRate / 2), std::vector<int16_t>(next.begin(), next.begin() + kRate)),
                  -1);
        EXPECT_EQ(RingVolume(1), sound->BgmVolume);
        EXPECT_TRUE(Ch(0).Events.WaitEnded(5000));
        sound->BgmStop(-1, false);
        Ch(1).StopWorker();
    }
}

TEST_F(MusicTest, LoopedPlayOnceTrackKeepsLoopingUntilTheHandOverIsForced) {
    tracks[0] = Stream(kRate, 0, kRate / 2, 0);
    tracks[1] = Stream(kRate);
    sound->BgmSwitch(Loader(), 0);
    sound->BgmPlay(Loader(), 1, 0, false);
    Tick(40);
    EXPECT_EQ(sound->CurrentTrack, 0);
    EXPECT_GT(backend->Speakers().PeakBetween(backend->TickCount() - 1000, backend->TickCount()), 5000);
    sound->ForceHandOver(0);
    EXPECT_EQ(sound->CurrentTrack, 1);
    EXPECT_EQ(Read(1, [](SoundChannel& ch) { return ch.Playing; }), 1);
}

TEST_F(MusicTest, DamagedStreamDataNeverPlaysOutsideItsData) {
    std::vector<uint8_t> good = Stream(4 * kRate);
    std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 3));
    std::vector<uint8_t> hugeHeader = Stream(kRate, -5, 0x7FFFFFFF, 0x7FFFFFFF);
    std::vector<uint8_t> garbage(5000, 0x33);
    std::memcpy(garbage.data() + 12, "OggS", 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int opens;  // 1 opens, 0 fails, -1 either
    };
    for (const Case& c : {Case{"short", {1, 2, 3, 4, 5}, 0}, Case{"header only", std::vector<uint8_t>(12, 0), 0},
                          Case{"garbage", garbage, 0}, Case{"cut", cut, -1}, Case{"huge header", hugeHeader, 1}}) {
        SCOPED_TRACE(c.name);
        tracks[2] = c.bytes;
        sound->BgmSwitch(Loader(), 2);
        bool opened = Read(2, [](SoundChannel& ch) { return ch.Ring != nullptr; });
        if (c.opens >= 0) {
            EXPECT_EQ(opened, c.opens == 1);
        }
        if (!opened) {
            EXPECT_EQ(Read(2, [](SoundChannel& ch) { return ch.Active; }), 0);
            EXPECT_FALSE(Ch(2).WorkerRunning());
        }
        Tick(80);
        sound->BgmStop(-1, false);
        Ch(2).StopWorker();
        EXPECT_EQ(Read(2, [](SoundChannel& ch) { return ch.Ring == nullptr; }), true);
    }
    // A header's buffer length is held to ten seconds, its loop points to
    // the data.
    EXPECT_EQ(sound->RingSize, uint32_t(Sound::MaxStreamBufferSeconds * kRate * 4));
}

TEST_F(MusicTest, DecodeErrorWhileStreamingStopsTheChannel) {
    // Pages damaged near the end of a long track: the decoder meets them on
    // the worker, long after the stream opened.
    for (bool looped : {false, true}) {
        SCOPED_TRACE(looped);
        tracks[0] = Stream(12 * kRate, 0, looped ? 10 * kRate : 0, looped ? kRate : 0);
        RemovePageNear(tracks[0], tracks[0].size() * 8 / 10);
        sound->BgmPlay(Loader(), 0, -1, false);
        ASSERT_EQ(Read(0, [](SoundChannel& ch) { return ch.Active; }), 1);
        int ticks = 0;
        while (Read(0, [](SoundChannel& ch) { return ch.Active; }) == 1 && ticks < 200) {
            Tick();
            ++ticks;
        }
        EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.DecodeFailed; }), 1);
        EXPECT_GT(ticks, 10);
        EXPECT_TRUE(Ch(0).Events.WaitEnded(5000));
        EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.Ring == nullptr; }), true);
        sound->BgmStop(-1, false);
        EXPECT_EQ(sound->CurrentTrack, -1);
        Ch(0).StopWorker();
    }
}

// Tracks longer than the cap are decoded on demand and still loop at their
// own points, sample for sample, without keeping the track.
TEST_F(MusicTest, LoopedTrackLongerThanTheCapLoopsAtItsOwnPoints) {
    sound->LoopedTrackCap = 4 * kRate;  // one second: every track here is longer
    struct Case {
        int frames, loopStart, loopEnd, buffer;
    };
    for (Case c : {Case{88200, 22050, 66150, 44100}, Case{88200, 30000, 40000, 44100},
                   Case{132300, 0, 30000, 88200}, Case{66150, 11025, 1000000, 0}}) {
        SCOPED_TRACE(c.loopEnd);
        tracks[0] = Stream(c.frames, c.loopStart, c.loopEnd, c.buffer);
        std::vector<int16_t> pcm = Pcm(tracks[0]);
        sound->BgmPlay(Loader(), 0, -1, false);
        ASSERT_EQ(Read(0, [](SoundChannel& ch) { return ch.Streamed; }), 1);
        uint64_t start = Mixed();
        Tick(60);
        EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.StagingBuffer.capacity(); }), 0u) << "nothing kept";
        size_t loopEnd = std::min<size_t>(size_t(c.loopEnd), pcm.size() / 2);
        EXPECT_EQ(FirstDifference(HeardFrom(start, 5 * kRate), LoopedOutput(pcm, size_t(c.loopStart), loopEnd, 5 * kRate)),
                  -1);
        sound->BgmStop(-1, false);
        Ch(0).StopWorker();
    }
}
