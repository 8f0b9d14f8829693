/*
 * Checks how CDraw keeps placed pictures in its map of layers and draws them onto a back buffer of
 * a few pixels. A test creates the buffer and layer count, caches solid pictures under their
 * numbers, places them by number, then redraws and reads single pixels or the map itself. Placing
 * alone draws nothing that these tests read; a redraw or a removal has to come first. Each picture
 * has its own colour, so a pixel tells which entry ended on top. The last test needs no compositor
 * and checks a LayerEntry by itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "tests/layers/Fixtures.h"

// Placing, finding, hiding and removing entries, and the redraws.

TEST_F(LayersTest, LayersDrawInAscendingOrderAndEntriesInPlacingOrder) {
    // Coverage by x: picture 11 takes 0 and 1, picture 10 takes 1 and 2, picture 12 takes 2 and 3.
    // Pixel 1 therefore tests the order within layer 2, and pixel 2 tests layer 5 against layer 2,
    // although layer 5 was placed first.
    Create(4, 1, 8);
    Cache(SolidPicture(2, 1, {1, 1, 1}, 0, 10));
    Cache(SolidPicture(2, 1, {2, 2, 2}, 0, 11));
    Cache(SolidPicture(2, 1, {5, 5, 5}, 0, 12));
    draw.PlaceEntry(lzw, 12, 2, 0, 5, kNoOwner, 1, PendingSettled, -1);  // layer 5, over the rest
    draw.PlaceEntry(lzw, 10, 1, 0, 2, kNoOwner, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 11, 0, 0, 2, kNoOwner, 1, PendingSettled, -1);  // same layer, later: on top
    draw.RedrawScreen();
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{2, 2, 2}));
    EXPECT_EQ(ScreenAt(draw, 1, 0), (Bgr{2, 2, 2}));
    EXPECT_EQ(ScreenAt(draw, 2, 0), (Bgr{5, 5, 5}));
    EXPECT_EQ(ScreenAt(draw, 3, 0), (Bgr{5, 5, 5}));
    EXPECT_EQ(draw.Dirty, 0);  // settled placements are no pending change
}

TEST_F(LayersTest, AnOwnerKeepsOneEntryAcrossLayers) {
    Create(4, 4, 8);
    Cache(SolidPicture(1, 1, {1, 1, 1}, 0, 10));
    Cache(SolidPicture(1, 1, {2, 2, 2}, 0, 11));
    draw.PlaceEntry(lzw, 10, 0, 0, 3, 0, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 10, 0, 0, 3, 1, 1, PendingSettled, -1);  // another owner stays
    // Owner 0 already has an entry on layer 3, so this placement overwrites it where it stands. It
    // stays ahead of owner 1's entry, which is why begin() finds picture 11 below.
    LayerEntry e = draw.PlaceEntry(lzw, 11, 2, 2, 3, 0, 1, PendingShow, 7);
    EXPECT_EQ(draw.Layers.count(3), 2u);  // replaced in place, not added
    EXPECT_EQ(draw.Layers.begin()->second.PictureNumber, 11);
    EXPECT_EQ(e.Extra, 7);
    // Only the PendingShow placement raises Dirty; the two settled ones before it would have left
    // it at 0.
    EXPECT_EQ(draw.Dirty, 1);

    draw.PlaceEntry(lzw, 10, 0, 0, 1, 0, 1, PendingSettled, -1);  // to layer 1: the layer-3 entry goes
    ASSERT_EQ(draw.Layers.count(1), 1u);
    ASSERT_EQ(draw.Layers.count(3), 1u);
    EXPECT_EQ(draw.Layers.find(3)->second.Owner, 1);
}

TEST_F(LayersTest, FindingAndCountingLooksOnlyAtLayersBelowTheCount) {
    // With a count of 4 the valid layers are 0 to 3, so 4 and -1 lie just outside on either side.
    Create(2, 2, 4);
    Cache(SolidPicture(2, 2, {9, 9, 9}, 0, 10));
    draw.PlaceEntry(lzw, 10, 0, 0, 4, kNoOwner, 1, PendingSettled, -1);   // layer LayerCount
    draw.PlaceEntry(lzw, 10, 0, 0, -1, kNoOwner, 1, PendingSettled, -1);  // a negative layer
    draw.RedrawScreen();
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(draw.FindEntry(10, kNoOwner).Picture, nullptr);
    EXPECT_EQ(draw.FindEntry(10, kNoOwner).Layer, -1);
    EXPECT_EQ(draw.IsPictureUnused(10), 1);
    EXPECT_EQ(draw.MarkAllForRemoval(), 0);
    draw.RemoveEntry(10, kNoOwner);
    // Both entries are still in the map: RemoveEntry passes over layers outside the range just as
    // the search does.
    EXPECT_EQ(draw.Layers.size(), 2u);

    // Placed with Visible 0, yet it is found and counts as a use of the picture: being in use
    // depends on the layer, not on being shown.
    draw.PlaceEntry(lzw, 10, 1, 0, 2, kUnsavedOwner, 0, PendingSettled, 3);
    LayerEntry found = draw.FindEntry(10, kUnsavedOwner);
    ASSERT_NE(found.Picture, nullptr);
    EXPECT_EQ(found.X, 1);
    EXPECT_EQ(found.Extra, 3);
    EXPECT_EQ(draw.IsPictureUnused(10), 0);
    // The key is the layer and the value the animation number. Layer 3 is below the count of 4, so
    // 42 is in use; layer 9 is not, so 43 counts as unused.
    draw.AnimationLayers.emplace(3, 42);
    draw.AnimationLayers.emplace(9, 43);
    EXPECT_EQ(draw.IsAnimationUnused(42), 0);
    EXPECT_EQ(draw.IsAnimationUnused(43), 1);
}

TEST_F(LayersTest, HiddenLayersStayInTheMapButAreNotDrawn) {
    Create(2, 1, 8, 0x000000);
    Cache(SolidPicture(1, 1, {4, 4, 4}, 0, 10));
    Cache(SolidPicture(1, 1, {6, 6, 6}, 0, 11));
    draw.PlaceEntry(lzw, 10, 0, 0, 4, kNoOwner, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 11, 1, 0, 5, kNoOwner, 1, PendingSettled, -1);
    // A duplicate and numbers far outside the layers must do no harm, and setting the list does
    // not switch it on.
    draw.SetHiddenLayers({4, 4, 2000000000, -7});
    draw.RedrawScreen();
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{4, 4, 4}));  // the list is off
    draw.Hidden.On = 1;
    draw.RedrawScreen();
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(ScreenAt(draw, 1, 0), (Bgr{6, 6, 6}));
    // The partial redraw has to honour the hidden list too, or a hidden picture would come back
    // with the next small update.
    draw.RedrawRect({0, 0, 2, 1});
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(draw.Layers.size(), 2u);
}

TEST_F(LayersTest, GreyModeGreysLayersUpToItsLayerAndLeavesTheLastLayersFlag) {
    Create(2, 1, 6);
    Cache(SolidPicture(1, 1, {10, 20, 31}, 0, 10));
    Cache(SolidPicture(1, 1, {10, 20, 31}, 0, 11));
    draw.PlaceEntry(lzw, 10, 0, 0, 2, kNoOwner, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 11, 1, 0, 4, kNoOwner, 1, PendingSettled, -1);
    // Layers up to and including GreyMode turn grey: layer 2 does, layer 4 does not. The grey
    // value 20 agrees with the mean of the channels, (10 + 20 + 31) / 3 = 20.33, rounded down.
    draw.GreyMode = 3;
    draw.RedrawScreen();
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{20, 20, 20}));
    EXPECT_EQ(ScreenAt(draw, 1, 0), (Bgr{10, 20, 31}));
    EXPECT_EQ(draw.GreyFlag, 0);  // layer 5 was tested last
    // 5 is the last of the six layers, so the flag ends at 1 even though layer 5 has no entry.
    draw.GreyMode = 5;
    draw.RedrawScreen();
    EXPECT_EQ(ScreenAt(draw, 1, 0), (Bgr{20, 20, 20}));
    EXPECT_EQ(draw.GreyFlag, 1);
    draw.GreyMode = -1;
    draw.RedrawScreen();
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{10, 20, 31}));
    EXPECT_EQ(draw.GreyFlag, 0);
}

TEST_F(LayersTest, AHugeLayerCountCostsNoWalkOverLayerNumbers) {
    // A loop over every layer number would take about two billion steps in each call below, so the
    // work has to follow the entries in the map.
    Create(2, 1, INT_MAX);
    Cache(SolidPicture(1, 1, {3, 3, 3}, 0, 10));
    draw.PlaceEntry(lzw, 10, 1, 0, 2000000000, kNoOwner, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 10, 0, 0, 0, 5, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 10, 0, 0, 1500000000, 5, 1, PendingShow, -1);  // the owner moves far up
    draw.GreyMode = INT_MAX - 1;
    draw.RedrawScreen();
    EXPECT_EQ(ScreenAt(draw, 1, 0), (Bgr{3, 3, 3}));
    EXPECT_EQ(draw.Layers.size(), 2u);
    // The last layer is INT_MAX - 1, equal to GreyMode, so the flag must be 1 without walking
    // there. The picture keeps its colour because {3, 3, 3} is already grey.
    EXPECT_EQ(draw.GreyFlag, 1);
    EXPECT_EQ(draw.MarkAllForRemoval(), 1);
    draw.RemoveAllEntries(lzw);
    EXPECT_TRUE(draw.Layers.empty());
}

TEST_F(LayersTest, EntriesKeepTheirPictureWhileTheCacheCountsUses) {
    Create(2, 1, 4);
    PicturePtr p = Cache(SolidPicture(1, 1, {8, 8, 8}, 0, 10));
    draw.PlaceEntry(lzw, 10, 1, 0, 1, kNoOwner, 1, PendingSettled, -1);
    // The count runs 1 from Cache, + 1 for the load, - 2 for the placement = 0. The next placement
    // gives 0 + 1 - 2 = -1, so a count may go below zero while entries still show the picture.
    EXPECT_EQ(p->UseCount, 0);  // one load added, an unowned placement takes two
    draw.PlaceEntry(lzw, 10, 0, 0, 2, kUnsavedOwner, 1, PendingSettled, -1);
    EXPECT_EQ(p->UseCount, -1);
    lzw.Pictures().ReleaseUses(10, 0);  // the count says unused: the cache lets it go
    EXPECT_EQ(lzw.Pictures().Find(10), nullptr);
    // Drops the test's own reference; otherwise it could keep the picture alive and the redraw
    // would prove nothing about the entries.
    p.reset();
    draw.RedrawScreen();  // the entries still hold it
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{8, 8, 8}));
    EXPECT_EQ(ScreenAt(draw, 1, 0), (Bgr{8, 8, 8}));
    EXPECT_EQ(draw.FindEntry(10, kNoOwner).Picture->Number, 10);
}

TEST_F(LayersTest, PartialRedrawsAndRemovalsTouchOnlyTheirArea) {
    Create(6, 2, 4, 0x000000);
    Cache(SolidPicture(6, 2, {1, 1, 1}, 0, 10));
    Cache(SolidPicture(2, 2, {2, 2, 2}, 0, 11));
    draw.PlaceEntry(lzw, 10, 0, 0, 0, kNoOwner, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 11, 2, 0, 1, kNoOwner, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 11, 4, 0, 2, kNoOwner, 0, PendingSettled, -1);  // not visible
    // The value 9 marks pixels that the redraw has not touched.
    FillScreen(draw, {9, 9, 9});
    // Right and bottom are exclusive: only pixels 1 and 2 of row 0 are redrawn, so (3, 0) and (2,
    // 1) keep their 9.
    draw.RedrawRect({1, 0, 3, 1});
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{9, 9, 9}));
    EXPECT_EQ(ScreenAt(draw, 1, 0), (Bgr{1, 1, 1}));
    EXPECT_EQ(ScreenAt(draw, 2, 0), (Bgr{2, 2, 2}));
    EXPECT_EQ(ScreenAt(draw, 3, 0), (Bgr{9, 9, 9}));
    EXPECT_EQ(ScreenAt(draw, 2, 1), (Bgr{9, 9, 9}));
    EXPECT_EQ(draw.RedrawInProgress, 0);

    draw.RedrawScreen();
    // A copy, so that giving it the placement's position does not alter the cached picture that
    // the entries share.
    CPicture shown = *draw.FindEntry(11, kNoOwner).Picture;
    shown.X = 2;
    shown.Rect = {2, 0, 4, 2, {0, 0, 0}};
    EXPECT_EQ(draw.RemovePicture(shown), 1);
    EXPECT_EQ(ScreenAt(draw, 2, 0), (Bgr{1, 1, 1}));  // the background picture shows again
    EXPECT_EQ(ScreenAt(draw, 4, 0), (Bgr{1, 1, 1}));
    // The background and the invisible entry of picture 11 at x 4 remain; only the entry at x 2
    // was removed. A second call finds no match and returns -1.
    EXPECT_EQ(draw.Layers.size(), 2u);
    EXPECT_EQ(draw.RemovePicture(shown), -1);
}

TEST_F(LayersTest, SetAlphaOffsetReachesEveryPlacedPicture) {
    Create(2, 2, 4);
    PicturePtr a = Cache(SolidPicture(1, 1, {1, 1, 1}, 7, 10));
    PicturePtr b = Cache(SolidPicture(1, 1, {1, 1, 1}, 7, 11));
    draw.PlaceEntry(lzw, 10, 0, 0, 0, kNoOwner, 1, PendingSettled, -1);
    // Layer 9 is beyond the count of 4 and is never drawn, but the offset reaches its picture all
    // the same.
    draw.PlaceEntry(lzw, 11, 0, 0, 9, kNoOwner, 1, PendingSettled, -1);
    draw.SetAlphaOffset(120);
    EXPECT_EQ(a->AlphaOffset, 120);
    EXPECT_EQ(b->AlphaOffset, 120);
}

TEST(LayerEntryTest, CopiesTakeTheValuesAndABufferOfTheirOwn) {
    LayerEntry e;
    e.Owner = 3;
    e.PictureNumber = 4;
    e.X = 5;
    e.Y = 6;
    e.Layer = 7;
    e.Visible = 1;
    e.Extra = 8;
    e.Pending = PendingRemove;
    e.SaveBlob();
    // Eight 32-bit values make 32 bytes, in the order owner, picture, x, y, layer, visible, extra,
    // pending. The final 1 is PendingRemove.
    ASSERT_EQ(e.Blob.size(), 32);
    int32_t values[8];
    std::memcpy(values, e.Blob.data(), sizeof values);
    EXPECT_EQ((std::vector<int32_t>(values, values + 8)), (std::vector<int32_t>{3, 4, 5, 6, 7, 1, 8, 1}));
    LayerEntry copy = e;
    // The saved bytes are not carried over: a copy starts with an empty blob while its fields keep
    // their values.
    EXPECT_EQ(copy.Blob.size(), 0);
    EXPECT_EQ(copy.Pending, PendingRemove);
    EXPECT_EQ(copy.Layer, 7);
}
