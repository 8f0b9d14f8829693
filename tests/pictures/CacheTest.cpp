#include <gtest/gtest.h>

#include "archives/PictureCache.h"
#include "common/ScriptException.h"
#include "tests/pictures/PictureFixtures.h"

using namespace fixtures;

namespace {

// A cache over three picture entries; reads are counted.
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache.CreateSlots(3);
        entries = {picturewriter::MaskedEntry(Small(false, false)), picturewriter::PngEntry(Small(true, true)),
                   Bytes{'a', 0, 1}};  // entry 2 is damaged
    }
    int Load(int n, int x = 0, int y = 0) {
        return cache.Load(n, x, y, int32_t(entries.size()), [&, n](Bytes& bytes) {
            ++reads;
            bytes = entries[size_t(n)];
            return true;
        });
    }
    PictureCache cache;
    std::vector<Bytes> entries;
    int reads = 0;
};

}  // namespace

TEST_F(CacheTest, SecondLoadMovesTheCachedPictureAndCountsAUse) {
    EXPECT_EQ(Load(1, 5, 6), 1);
    PicturePtr picture = cache.Find(1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->UseCount, 1);
    EXPECT_EQ(picture->Number, 1);
    EXPECT_EQ(picture->X, 5);
    EXPECT_EQ(Load(1, 40, 50), 0);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(picture->UseCount, 2);
    EXPECT_EQ(picture->X, 40);
    EXPECT_EQ(picture->Rect.left, 40);
    EXPECT_EQ(picture->Rect.bottom, 50 + 2);
    EXPECT_EQ(picture->Rect.right, 40 + 3);
}

TEST_F(CacheTest, OutOfRangeNumbersLoadNothing) {
    for (int n : {-1, 3, 1000}) {
        EXPECT_EQ(Load(n), 0);
        EXPECT_FALSE(cache.Find(n));
    }
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(cache.SlotCount(), 3u);  // no slot was made for them
    EXPECT_FALSE(cache.Get(7));        // a look-up makes an empty one
    EXPECT_EQ(cache.SlotCount(), 4u);
}

TEST_F(CacheTest, ReleasesEmptyTheSlotWhileHoldersKeepTheirPicture) {
    Load(0);
    Load(0);
    Load(0);
    PicturePtr shown = cache.Find(0);  // what a layer entry holds
    cache.Release(0);                  // at once, whatever the count (3)
    EXPECT_FALSE(cache.Find(0));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width, 3);  // still a whole picture
    EXPECT_EQ(shown->ColourPlane.size(), 18u);
    EXPECT_EQ(Load(0), 1);  // the next load reads again
    EXPECT_EQ(reads, 2);
    EXPECT_NE(cache.Find(0), shown);

    cache.ReleaseUses(0, 0);
    EXPECT_TRUE(cache.Find(0));  // one use left
    cache.ReleaseUses(0, 1);
    EXPECT_FALSE(cache.Find(0));

    Load(1);
    PicturePtr kept = cache.Find(1);
    cache.Clear();
    EXPECT_EQ(cache.PictureCount(), 0u);
    EXPECT_EQ(kept->Flags, 7);
}

TEST_F(CacheTest, AReplacedPictureStaysValidForItsHolders) {
    Load(1);
    PicturePtr old = cache.Find(1);
    PicturePtr capture = CPicture::New();
    capture->Number = 9999;
    cache.Set(1, capture);
    EXPECT_EQ(cache.Find(1), capture);
    EXPECT_EQ(old->Number, 1);
}

TEST_F(CacheTest, ASlotWithoutANumberCountsAsEmpty) {
    cache.Set(0, CPicture::New());  // number -1
    EXPECT_EQ(Load(0), 1);
    EXPECT_EQ(cache.Find(0)->Number, 0);
}

TEST_F(CacheTest, ADamagedEntryThrowsAndCachesNothing) {
    EXPECT_THROW(Load(2), ScriptException);
    EXPECT_FALSE(cache.Find(2));
}

TEST(PictureOverrides, TheLastMatchingOverrideWins) {
    std::vector<std::pair<char, int32_t>> overrides = {{'b', 4}, {'a', 4}, {'b', 7}, {'b', 4}, {'k', 4}};
    EXPECT_EQ(LastMatchingOverride(overrides, 'b', 4), 3);
    EXPECT_EQ(LastMatchingOverride(overrides, 'b', 7), 2);
    EXPECT_EQ(LastMatchingOverride(overrides, 'b', 5), -1);
    EXPECT_EQ(LastMatchingOverride({}, 'b', 4), -1);
}

TEST(PictureCopies, AssignCountsAUseAndCopyFieldsLeavesTheRest) {
    auto source = CPicture::New();
    source->LoadFromMemory(picturewriter::MaskedEntry(Small(true, true)).data(),
                           picturewriter::MaskedEntry(Small(true, true)).size());
    source->UseCount = 5;
    source->Name = "source";
    CPicture target;
    target.UseCount = 1;
    EXPECT_EQ(target.Assign(*source), &target);
    EXPECT_EQ(target.UseCount, 2);
    EXPECT_EQ(target.Name, "");
    EXPECT_EQ(target.AlphaPlane, source->AlphaPlane);
    EXPECT_EQ(target.Flags, 7);

    // Rectangle copies between a picture and one as wide as the rectangle.
    CPicture part;
    part.Create(0, 0, 2, 1);
    part.CopyRectFrom(*source, {1, 1, 3, 2});  // storage row 1 = the top row
    EXPECT_EQ(Colour(part, 0, 0), Colour(*source, 1, 0));
    EXPECT_EQ(Colour(part, 1, 0), Colour(*source, 2, 0));
    EXPECT_EQ(part.PartialMask[0], source->PartialMask[Index(*source, 1, 0)]);
    CPicture whole;
    whole.Create(0, 0, 3, 2);
    part.CopyRectTo(whole, {0, 0, 2, 1});
    EXPECT_EQ(Colour(whole, 1, 1), Colour(*source, 2, 0));
    part.CopyRectTo(whole, {2, 0, 4, 1});  // does not fit: nothing copied
    EXPECT_EQ(Colour(whole, 2, 1), 0u);
}
