#include <gtest/gtest.h>

#include "tests/objects/ObjectFixture.h"

namespace {

constexpr uint32_t kBackground = 0xFFFFFF;
constexpr uint32_t kRed = 0xC80000;
constexpr uint32_t kGreen = 0x00C800;

// Object 0's red 16 x 16 picture 40 on layer 0, object 1's green 8 x 8
// picture 41 over it on layer 2, both settled and shown as their cel 1.
class EntryRemoval : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        AddPicture(40, 16, 16, 0, 0, 0xC8);
        AddPicture(41, 8, 8, 0, 0xC8, 0);
        CDraw& d = m->Draw;
        d.PlaceObjectEntry(&m->Archives, 0, 40, 0, 0, 0, 1, PendingSettled, -1);
        d.PlaceObjectEntry(&m->Archives, 1, 41, 4, 4, 2, 1, PendingSettled, extra);
        for (int32_t i : {0, 1}) {
            d.Object(i)->InUse = 1;
            d.Object(i)->Cel = 1;
            d.Object(i)->Cels = {-1, 40 + i};  // each shows its cel 1
        }
        d.RedrawScreen();
        m->DirtyRects.Clear();
    }
    int32_t extra = -1;
};

class EntryRemovalKeepingTheObject : public EntryRemoval {
protected:
    void SetUp() override {
        extra = 5;
        EntryRemoval::SetUp();
    }
};

}  // namespace

TEST_F(EntryRemoval, TakesTheOwnersEntryOffResetsTheObjectAndRedrawsTheArea) {
    CDraw& d = m->Draw;
    ASSERT_EQ(Pixel(6, 6), kGreen);
    const LayerEntry entry = d.FindEntry(41, 1);
    EXPECT_EQ(m->RemoveEntryAndRedraw(entry, 0), 2);

    EXPECT_EQ(d.FindEntry(41, 1).Picture, nullptr);
    EXPECT_NE(d.FindEntry(40, 0).Picture, nullptr) << "other owners keep their entries";
    EXPECT_EQ(d.Object(1)->InUse, 0);
    EXPECT_EQ(d.Object(1)->Cel, -1);
    for (const auto& [number, uses] : d.Object(1)->PictureUses)
        EXPECT_EQ(uses, 0) << "the object's uses of picture " << number << " are given back";
    EXPECT_EQ(d.Object(0)->Cel, 1);
    EXPECT_EQ(Pixel(6, 6), kRed) << "the picture below shows again";
    EXPECT_EQ(Pixel(11, 11), kRed);
    ASSERT_FALSE(m->DirtyRects.Empty());

    // Nothing of that picture and owner is left to take off.
    EXPECT_EQ(d.RemoveOwnerEntry(entry, m->Archives, *entry.Picture), -1);
}

TEST_F(EntryRemovalKeepingTheObject, AnEntryWithItsOwnExtraLeavesTheObjectAsItIs) {
    CDraw& d = m->Draw;
    EXPECT_EQ(m->RemoveEntryAndRedraw(d.FindEntry(41, 1), 0), 2);
    EXPECT_EQ(d.FindEntry(41, 1).Picture, nullptr);
    EXPECT_EQ(d.Object(1)->InUse, 1);
    EXPECT_EQ(d.Object(1)->Cel, 1);
    EXPECT_EQ(Pixel(6, 6), kRed);
}

TEST_F(EntryRemoval, AnEntryWithoutAPictureIsNotTouched) {
    LayerEntry entry = m->Draw.FindEntry(41, 1);
    entry.Picture.reset();
    EXPECT_EQ(m->RemoveEntryAndRedraw(entry, 1), -1);
    EXPECT_NE(m->Draw.FindEntry(41, 1).Picture, nullptr);
    EXPECT_TRUE(m->DirtyRects.Empty());
}

// The fill covers the entry's picture; the redraw over it is clipped to the
// given picture's rectangle unless command 120's flag is on.
TEST_F(EntryRemoval, TheRedrawAreaFollowsTheEntryRectFlag) {
    struct Case {
        int32_t flag;
        uint32_t outsideGiven;  // a pixel of the entry's picture outside the given one
    };
    for (const Case c : {Case{0, kBackground}, Case{1, kRed}}) {
        SCOPED_TRACE(c.flag);
        CDraw& d = m->Draw;
        d.PlaceObjectEntry(&m->Archives, 1, 41, 4, 4, 2, 1, PendingSettled, 5);
        d.RedrawScreen();
        const LayerEntry entry = d.FindEntry(41, 1);
        CPicture given = *entry.Picture;
        given.Rect = {4, 4, 8, 8, {0, 0, 0}};
        d.EntryRectRedraw = c.flag;
        EXPECT_EQ(d.RemoveOwnerEntry(entry, m->Archives, given), 2);
        EXPECT_EQ(Pixel(5, 5), kRed);
        EXPECT_EQ(Pixel(10, 10), c.outsideGiven);
        EXPECT_EQ(Pixel(14, 14), kRed) << "outside the fill nothing changes";
    }
}
