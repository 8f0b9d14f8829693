/*
 * Places layer entries in various pending states and checks what CommitChanges and
 * ApplyPendingRemovals make of them. A commit leaves the old scene in OutgoingSnapshot and in the
 * back buffer, and the new scene with its overlay in IncomingSnapshot. CopyIncoming then puts the
 * new scene on screen, so it has to follow a commit.
 */
#include <gtest/gtest.h>

#include "tests/layers/Fixtures.h"

// The commit with its two snapshots, and the cut.

namespace {

// Going through IndexOf lets the tests use screen coordinates whatever the row order of the plane.
Bgr SnapshotAt(const CPicture& s, int x, int y) {
    size_t i = IndexOf(s, x, y) * 3;
    return {s.ColourPlane[i], s.ColourPlane[i + 1], s.ColourPlane[i + 2]};
}

}  // namespace

TEST_F(LayersTest, CommitWithoutAPendingChangeDoesNothing) {
    Create(2, 2, 4);
    Cache(SolidPicture(2, 2, {1, 1, 1}, 0, 10));
    // The entry is settled and not visible, so there is no change to commit; the overlay must not
    // run either.
    draw.PlaceEntry(lzw, 10, 0, 0, 0, kNoOwner, 0, PendingSettled, -1);
    int overlays = 0;
    EXPECT_EQ(draw.CommitChanges(lzw, [&](CDraw&) { ++overlays; }, 1), 0);
    EXPECT_EQ(overlays, 0);
    EXPECT_EQ(draw.IncomingSnapshot->Number, -1);  // nothing captured
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{0, 0, 0}));
}

TEST_F(LayersTest, CommitCapturesTheOldAndTheNewScreenAndTheCutShowsTheNewOne) {
    Create(3, 2, 4, 0x000000);
    Cache(SolidPicture(3, 2, {1, 1, 1}, 0, 10));
    Cache(SolidPicture(1, 1, {2, 2, 2}, 0, 11));
    Cache(SolidPicture(1, 1, {3, 3, 3}, 0, 12));
    draw.PlaceEntry(lzw, 10, 0, 0, 0, kNoOwner, 1, PendingSettled, -1);
    draw.PlaceEntry(lzw, 11, 0, 0, 1, kNoOwner, 1, PendingSettled, -1);
    // Drawn while both entries are still settled, so this is the scene the outgoing snapshot must
    // show.
    draw.RedrawScreen();  // the old screen: 10 with 11 in the corner
    // A second entry on layer 1 for the same picture: a layer number can hold several entries, and
    // the commit has to remove both.
    draw.PlaceEntry(lzw, 11, 0, 0, 1, kUnsavedOwner, 1, PendingRemove, -1);
    draw.PlaceEntry(lzw, 12, 2, 1, 2, kNoOwner, 0, PendingShow, -1);
    draw.Layers.find(1)->second.Pending = PendingRemove;  // 11 goes
    ASSERT_EQ(draw.Dirty, 1);

    int overlays = 0;
    auto text = [&](CDraw& d) {
        ++overlays;
        SetScreen(d, 1, 0, {7, 7, 7});  // the message window over the new scene
    };
    EXPECT_EQ(draw.CommitChanges(lzw, text, 1), 1);
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(draw.Dirty, 0);
    const CPicture& out = *draw.OutgoingSnapshot;
    const CPicture& in = *draw.IncomingSnapshot;
    EXPECT_EQ(out.Number, 9999);
    EXPECT_EQ(in.Width, 3);
    EXPECT_EQ(SnapshotAt(out, 0, 0), (Bgr{2, 2, 2}));
    EXPECT_EQ(SnapshotAt(out, 2, 1), (Bgr{1, 1, 1}));
    EXPECT_EQ(SnapshotAt(in, 0, 0), (Bgr{1, 1, 1}));
    EXPECT_EQ(SnapshotAt(in, 1, 0), (Bgr{7, 7, 7}));
    EXPECT_EQ(SnapshotAt(in, 2, 1), (Bgr{3, 3, 3}));
    // The back buffer shows the old screen again, ready for the transition.
    EXPECT_EQ(ScreenAt(draw, 0, 0), (Bgr{2, 2, 2}));
    EXPECT_EQ(ScreenAt(draw, 2, 1), (Bgr{1, 1, 1}));
    // The clip spans the whole 3 x 2 screen although the changes touch only single pixels.
    EXPECT_EQ(draw.Clip.Columns(), 3);
    EXPECT_EQ(draw.Clip.Rows(), 2);
    EXPECT_EQ(draw.TransitionStep, 0);
    // The entries are settled: 11's both entries are gone, 12 is shown.
    EXPECT_EQ(draw.Layers.count(1), 0u);
    const LayerEntry& shown = draw.Layers.find(2)->second;
    EXPECT_EQ(shown.Visible, 1);
    EXPECT_EQ(shown.Pending, PendingSettled);

    // Set by hand, so that the check below can see CopyIncoming end the transition.
    draw.TransitionActive = 1;
    draw.CopyIncoming();
    EXPECT_EQ(draw.TransitionActive, 0);
    EXPECT_TRUE(draw.Clip.Empty());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(ScreenAt(draw, x, y), SnapshotAt(in, x, y)) << x << "," << y;
}

TEST_F(LayersTest, SnapshotsKeepTheirStorageFromCommitToCommit) {
    Create(4, 4, 2);
    Cache(SolidPicture(4, 4, {1, 1, 1}, 0, 10));
    draw.PlaceEntry(lzw, 10, 0, 0, 0, kNoOwner, 0, PendingShow, -1);
    ASSERT_EQ(draw.CommitChanges(lzw, nullptr, 0), 1);
    // The addresses are compared after a second commit; a plane that had been reallocated would
    // normally have moved.
    const uint8_t* in = draw.IncomingSnapshot->ColourPlane.data();
    const uint8_t* out = draw.OutgoingSnapshot->ColourPlane.data();
    // Brings the first scene into the back buffer, which is why the second outgoing snapshot holds
    // {1, 1, 1}. With all entries removed, the second incoming one is plain black.
    draw.CopyIncoming();
    EXPECT_EQ(draw.MarkAllForRemoval(), 1);
    ASSERT_EQ(draw.CommitChanges(lzw, nullptr, 0), 1);
    EXPECT_EQ(draw.IncomingSnapshot->ColourPlane.data(), in);
    EXPECT_EQ(draw.OutgoingSnapshot->ColourPlane.data(), out);
    EXPECT_TRUE(draw.Layers.empty());
    EXPECT_EQ(SnapshotAt(*draw.OutgoingSnapshot, 3, 3), (Bgr{1, 1, 1}));
    EXPECT_EQ(SnapshotAt(*draw.IncomingSnapshot, 3, 3), (Bgr{0, 0, 0}));
}

TEST_F(LayersTest, PendingRemovalsApplyWithoutACommit) {
    Create(2, 2, 4);
    Cache(SolidPicture(1, 1, {1, 1, 1}, 0, 10));
    draw.PlaceEntry(lzw, 10, 0, 0, 0, kNoOwner, 1, PendingRemove, -1);
    // This entry starts without its picture. ApplyPendingRemovals must drop the other entry and
    // also load the picture for this one.
    draw.PlaceEntryWithoutPicture(10, 1, 1, 1, kNoOwner, 1, PendingShow, -1);
    draw.ApplyPendingRemovals(lzw);
    ASSERT_EQ(draw.Layers.size(), 1u);
    EXPECT_NE(draw.Layers.begin()->second.Picture, nullptr);  // loaded now
}
