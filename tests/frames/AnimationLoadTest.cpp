#include <gtest/gtest.h>

#include "archives/LZW.h"
#include "tests/frames/Pictures.h"

using frametest::FrameListEntry;
using frametest::PictureEntry;

namespace {

// Pictures 0 (16 x 8) and 1 (4 x 4); frame animations 0 (pictures 0, 1,
// 0), 1 (no frames), 2 (a count of 9 over one whole frame), 3 (a picture
// that is not there).
class AnimationLoad : public ::testing::Test {
protected:
    void SetUp() override {
        game.Scene(0, "msg 0 a\n");
        game.Add('b', PictureEntry(16, 8, {10, 20, 30}));
        game.Add('b', PictureEntry(4, 4, {40, 50, 60}));
        game.Add('c', FrameListEntry("frame 0 100\nframe 1 50\nframe 0 30\n"));
        game.Add('c', FrameListEntry(""));
        std::vector<uint8_t> damaged = FrameListEntry("frame 1 10\n");
        damaged[0] = 9;
        damaged.push_back(1);  // part of a second frame
        game.Add('c', damaged);
        game.Add('c', FrameListEntry("frame 99 10\n"));
        game.Write();
        lzw.OpenAndLoadStartScript(game.Dir());
    }
    int32_t Uses(int n) {
        PicturePtr p = lzw.Pictures().Find(n);
        return p ? p->UseCount : 0;
    }

    GameFolder game;
    LZW lzw;
};

}  // namespace

TEST_F(AnimationLoad, ReadsTheFramesAndLoadsEachFramesPicture) {
    ASSERT_EQ(lzw.LoadAnimation(0, 10, 20), 1);
    CAnimation* a = lzw.FindAnimation(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Number, 0);
    EXPECT_EQ(a->FrameCount, 3);
    EXPECT_EQ(a->Picture, 0);
    EXPECT_EQ(a->Duration, 100);
    EXPECT_EQ(a->Width, 16);
    EXPECT_EQ(a->Height, 8);
    EXPECT_EQ(a->X, 10);
    EXPECT_EQ(Uses(0), 2) << "one use per frame that shows it";
    EXPECT_EQ(Uses(1), 1);
    EXPECT_EQ(lzw.Pictures().Find(1)->X, 10);
    EXPECT_EQ(lzw.OutputSize(), 0) << "work buffers freed";

    // A second load only moves it.
    a->Advance(100);
    EXPECT_EQ(lzw.LoadAnimation(0, 30, 40), 0);
    EXPECT_EQ(lzw.FindAnimation(0), a);
    EXPECT_EQ(a->X, 30);
    EXPECT_EQ(a->Y, 40);
    EXPECT_EQ(a->Picture, 1) << "timing left as it was";
    EXPECT_EQ(Uses(0), 2);
    EXPECT_EQ(Uses(1), 1);

    // Released, it is read again; its pictures stayed cached.
    lzw.ReleaseAnimation(0);
    EXPECT_EQ(lzw.FindAnimation(0), nullptr);
    EXPECT_EQ(Uses(0), 2);
    EXPECT_EQ(lzw.LoadAnimation(0, 0, 0), 1);
    EXPECT_EQ(lzw.FindAnimation(0)->Picture, 0);
}

TEST_F(AnimationLoad, DamagedOrMissingAnimationsLoadSafely) {
    // Out of range numbers and a list without frames cache nothing.
    for (int n : {-1, 4, 1000, 1}) {
        EXPECT_EQ(lzw.LoadAnimation(n, 0, 0), 0) << n;
        EXPECT_EQ(lzw.FindAnimation(n), nullptr) << n;
    }
    // A count beyond its data keeps the whole frames.
    ASSERT_EQ(lzw.LoadAnimation(2, 0, 0), 1);
    EXPECT_EQ(lzw.FindAnimation(2)->FrameCount, 1);
    EXPECT_EQ(lzw.FindAnimation(2)->Picture, 1);
    // A frame whose picture is not there: cached, of size 0, drawing nothing.
    ASSERT_EQ(lzw.LoadAnimation(3, 0, 0), 1);
    EXPECT_EQ(lzw.FindAnimation(3)->Width, 0);
    EXPECT_EQ(lzw.Pictures().Find(99), nullptr);
}
