/*
 * Checks frame animations from their packed bytes to their timing. Lists built by hand or compiled
 * from text are read into a CAnimation, whose Start shows the first frame and whose Advance then
 * moves through the frames as time is added. The same base 254 numbers link both ends: the
 * writer's output must come back unchanged through the reader. Copying an animation and emptying a
 * cache slot are covered as well.
 */
#include <gtest/gtest.h>

#include <array>

#include "archives/Animation.h"
#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace {

// A frame list of count frames from (picture high, low, duration high, low).
std::vector<uint8_t> FrameList(uint8_t count, const std::vector<std::array<uint8_t, 4>>& frames) {
    // The header is the count and three bytes the reader skips; each frame takes six bytes, of
    // which the third and sixth are skipped. The fillers are not zero, so reading one by mistake
    // would change a result.
    std::vector<uint8_t> out{count, 0xAA, 0xBB, 0xCC};
    for (const auto& f : frames) out.insert(out.end(), {f[0], f[1], 0xEE, f[2], f[3], 0xEE});
    return out;
}

// The animation is not started, so the tests see just the frames that were read.
CAnimation Read(const std::vector<uint8_t>& list) {
    CAnimation a;
    a.ReadFrames(list.data(), list.size());
    return a;
}

}  // namespace

// The value is high * 254 + low, with a high byte of 255 taken as 0: (1, 3) gives 257 and (254,
// 253) gives 64516 + 253 = 64769. A low byte of 255 has no such meaning and counts as 255.
TEST(Base254, HighByte255CountsZero) {
    struct Case {
        uint8_t high, low;
        int32_t value;
    };
    for (Case c : {Case{255, 7, 7}, {1, 3, 257}, {0, 255, 255}, {255, 255, 255}, {254, 253, 64769}, {0, 0, 0}})
        EXPECT_EQ(Base254Number(c.high, c.low), c.value) << int(c.high) << " " << int(c.low);
}

TEST(FrameList, ReadsPictureAndDurationOfEachFrame) {
    CAnimation a = Read(FrameList(2, {{255, 7, 0, 100}, {1, 3, 255, 50}}));
    ASSERT_EQ(a.Frames.size(), 2u);
    EXPECT_EQ(a.Frames[0].Picture, 7);
    EXPECT_EQ(a.Frames[0].Duration, 100);
    EXPECT_EQ(a.Frames[1].Picture, 257);
    EXPECT_EQ(a.Frames[1].Duration, 50);
}

TEST(FrameList, DamagedListsKeepOnlyWholeFrames) {
    // A count beyond the data, a frame cut short, and lists too short for
    // their header read nothing past the end.
    std::vector<uint8_t> cut = FrameList(200, {{0, 1, 0, 10}, {0, 2, 0, 20}});
    // Two frames make 4 + 2 * 6 = 16 bytes. With 15 left, the second frame has only five of its
    // six and is dropped.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(Read(cut).Frames.size(), 1u);
    // The count is a plain byte: 255 does not mean zero here, so the one frame present is still
    // read.
    EXPECT_EQ(Read(FrameList(255, {{0, 1, 0, 10}})).Frames.size(), 1u);
    EXPECT_EQ(Read({3, 0, 0}).Frames.size(), 0u);
    EXPECT_EQ(Read({}).Frames.size(), 0u);
    // A count smaller than the data reads only the counted frames.
    EXPECT_EQ(Read(FrameList(1, {{0, 1, 0, 10}, {0, 2, 0, 20}})).Frames.size(), 1u);
}

TEST(CAnimation, AdvanceDropsTheTimeBeyondADurationAndWraps) {
    CAnimation a;
    // A frame in memory is duration first, then picture, the reverse of the order in the packed
    // list.
    a.Frames = {{100, 4}, {50, 9}};
    ASSERT_EQ(a.Start(), 2);
    EXPECT_EQ(a.Picture, 4);
    EXPECT_EQ(a.PreviousPicture, -1);
    // The sums 30, 60 and 90 stay below 100, so the frame does not change.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.Advance(30), 0);
    EXPECT_EQ(a.Advance(30), 1);  // 120 >= 100
    EXPECT_EQ(a.Changed, 1);
    EXPECT_EQ(a.FrameIndex, 1);
    EXPECT_EQ(a.Elapsed, 0);  // not 20
    EXPECT_EQ(a.Picture, 9);
    EXPECT_EQ(a.PreviousPicture, 4);
    EXPECT_EQ(a.Advance(49), 0);
    EXPECT_EQ(a.Changed, 0);
    // 49 + 1 equals the duration of 50, and reaching it exactly is enough to move on.
    EXPECT_EQ(a.Advance(1), 1);
    EXPECT_EQ(a.FrameIndex, 0);
    EXPECT_EQ(a.Picture, 4);
    EXPECT_EQ(a.PreviousPicture, 9);  // the last frame's

    a.Shown = 1;
    // Start goes back to the first frame with no time elapsed and clears Shown.
    a.Start();  // rewinds
    EXPECT_EQ(a.Picture, 4);
    EXPECT_EQ(a.Elapsed, 0);
    EXPECT_EQ(a.Shown, 0);
}

// With no frame to show, Picture stays at -1 however much time passes.
TEST(CAnimation, WithoutFramesNothingIsShownAndNothingAdvances) {
    CAnimation a;
    EXPECT_EQ(a.Start(), 0);
    EXPECT_EQ(a.Picture, -1);
    EXPECT_EQ(a.Advance(1000), 0);
    EXPECT_EQ(a.Picture, -1);
}

TEST(CAnimation, AssignCopiesEveryFieldWithTheFrames) {
    CAnimation a;
    a.Frames = {{10, 1}, {20, 2}};
    a.X = 5;
    a.Number = 3;
    a.Start();
    // This moves to the second frame, so the copy must carry the running state (picture 2) and not
    // just the frame list.
    a.Advance(10);
    CAnimation b;
    // Assign fills b and also returns an animation with the same fields, so both results are
    // checked.
    CAnimation copy = b.Assign(a);
    EXPECT_EQ(b.Frames.size(), 2u);
    EXPECT_EQ(b.Picture, 2);
    EXPECT_EQ(b.X, 5);
    EXPECT_EQ(copy.Number, 3);
    EXPECT_EQ(AnimationFrame().Set(7, 8).Picture, 8);
}

TEST(AnimationCache, ReleaseEmptiesTheSlot) {
    AnimationCache cache;
    cache.Store(2, CAnimation::New(2));
    ASSERT_NE(cache.Find(2), nullptr);
    EXPECT_EQ(cache.Find(2)->Number, 2);
    // Slot 1 lies below the used slot 2 and still has to read as empty.
    EXPECT_EQ(cache.Find(1), nullptr);
    cache.Release(2);
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_EQ(cache.AnimationCount(), 0u);
}

TEST(FrameListWriter, WritesBase254NumbersTheReaderGivesBack) {
    // 64769 is the largest number two such bytes can hold, and the line starting with # adds no
    // frame, so the count is 3.
    std::vector<uint8_t> list = pack::CompileFrameList("frame 257 100\nframe 64769 0\n# note\nframe 7 253\n", "t");
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list.size(), 4u + 3 * 6);
    CAnimation a = Read(list);
    ASSERT_EQ(a.Frames.size(), 3u);
    EXPECT_EQ(a.Frames[0].Picture, 257);
    EXPECT_EQ(a.Frames[0].Duration, 100);
    EXPECT_EQ(a.Frames[1].Picture, 64769);
    EXPECT_EQ(a.Frames[2].Duration, 253);
    EXPECT_EQ(pack::CompileTable('c', "frame 1 2\n", "t"), pack::CompileFrameList("frame 1 2\n", "t"));
}

TEST(FrameListWriter, RejectsWhatTheListCannotHold) {
    std::string many;
    // The count is one byte, so 256 frames are one too many. The other sources have a picture
    // number one above the limit, a negative number, a missing duration and an unknown keyword.
    for (int i = 0; i < 256; ++i) many += "frame 0 10\n";
    for (const std::string& source : {many, std::string("frame 64770 1\n"), std::string("frame -1 1\n"),
                                      std::string("frame 1\n"), std::string("picture 1 2\n")})
        EXPECT_THROW(pack::CompileFrameList(source, "t"), pack::PackError) << source.substr(0, 20);
}
