// Clickable maps built from definitions written by the game-data writer:
// the fields of the definition, the hit tests by rectangle and by mask, the
// button states and the saved state.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "textwindow/ClickableMap.h"
#include "tools/packlib/TableWriters.h"

namespace {

using Ints = std::vector<int32_t>;

// The lines after a "button" line belong to that button until the next one. The first two
// rectangles share the area (40, 30)-(50, 60), which the hit tests use to check the order. The
// third button has only its head, so its other fields show the values a button has when nothing is
// given.
const char* const kThreeButtons =
    "extra 7\n"
    "idle-objects 10 11\n"
    "idle-cels 1 2\n"
    "idle-states 3 4\n"
    "button 20 5 6 50 60\n"
    "state0 100 0\n"
    "state1 101 1 102 1\n"
    "state2 103 2\n"
    "auto 104 3\n"
    "value 1\n"
    "scene 12\n"
    "save-image 1\n"
    "sound 4\n"
    "button 21 40 30 90 70   # overlaps the first\n"
    "value 2\n"
    "default 1\n"
    "choice-blocked 1\n"
    "auto-rule 2\n"
    "button 22 0 100 10 110\n"
    "objects 20 21 22\n"
    "cancel 9\n"
    "further 5 6\n";

std::vector<uint8_t> Definition(const char* text) { return pack::CompileClickableMap(text, "map"); }

// Drops the result of LoadDefinition, so it suits tests that start from a good definition. Tests
// about the loading itself call LoadDefinition and check what it returns.
void Load(GGClickableMap& map, const std::vector<uint8_t>& bytes) {
    map.LoadDefinition(bytes.data(), int32_t(bytes.size()));
}

TEST(ClickableMapDefinition, GivesEveryFieldOfTheMapAndItsButtons) {
    const std::vector<uint8_t> bytes = Definition(kThreeButtons);
    GGClickableMap map;
    EXPECT_TRUE(map.LoadDefinition(bytes.data(), int32_t(bytes.size())));

    EXPECT_EQ(map.ExtraObject, 7);
    EXPECT_EQ(map.IdleObjects, (Ints{10, 11}));
    EXPECT_EQ(map.IdleCels, (Ints{1, 2}));
    EXPECT_EQ(map.IdleStates, (Ints{3, 4}));
    EXPECT_EQ(map.ObjectList, (Ints{20, 21, 22}));
    EXPECT_EQ(map.CancelValue, 9);
    EXPECT_EQ(map.FurtherValues[0], 5);
    EXPECT_EQ(map.FurtherValues[1], 6);
    // Without a "mask" line the entry stays -1, and the map is hit by its rectangles.
    EXPECT_EQ(map.MaskPictureEntry, -1);
    EXPECT_FALSE(map.UsesMask());
    ASSERT_EQ(map.Definition.size(), int32_t(bytes.size()));
    // The map keeps the raw definition too, byte for byte, besides the fields read from it.
    EXPECT_EQ(std::vector<uint8_t>(map.Definition.data(), map.Definition.data() + bytes.size()), bytes);

    ASSERT_EQ(map.Buttons.size(), 3u);
    const BottonGG& a = *map.Buttons[0];
    EXPECT_EQ(a.Index, 0);
    EXPECT_EQ(a.ObjectIndex, 20);
    EXPECT_EQ(a.Rect, (platform::Rect{5, 6, 50, 60}));
    EXPECT_EQ(a.Cels0, (Ints{100}));
    EXPECT_EQ(a.States0, (Ints{0}));
    // The line "state1 101 1 102 1" holds (cel, state) pairs. They are split into two lists of
    // equal length, so position i in both belongs to the same pair.
    EXPECT_EQ(a.Cels1, (Ints{101, 102}));
    EXPECT_EQ(a.States1, (Ints{1, 1}));
    EXPECT_EQ(a.Cels2, (Ints{103}));
    EXPECT_EQ(a.AutoCels, (Ints{104}));
    EXPECT_EQ(a.AutoStates, (Ints{3}));
    EXPECT_EQ(a.Value, 1);
    EXPECT_EQ(a.Scene, 12);
    EXPECT_EQ(a.SaveImageFlag, 1);
    EXPECT_EQ(a.Sound, 4);
    // State 1 is where a button without the default flag starts. The next button has the flag and
    // starts in state 2.
    EXPECT_EQ(a.State, 1);
    EXPECT_EQ(a.DefaultFlag, 0);

    const BottonGG& b = *map.Buttons[1];
    EXPECT_EQ(b.Index, 1);
    EXPECT_EQ(b.DefaultFlag, 1);
    EXPECT_EQ(b.State, 2);  // a default button starts selected
    EXPECT_EQ(b.ChoiceBlocked, 1);
    EXPECT_EQ(b.AutoModeRule, 2);
    EXPECT_EQ(b.Scene, -1);
    EXPECT_EQ(b.Sound, -1);
    // The map holds the index of the button with the default flag, not its value, which is 2.
    EXPECT_EQ(map.DefaultButton, 1);

    const BottonGG& c = *map.Buttons[2];  // only its head given: reset values
    EXPECT_EQ(c.Value, -1);
    EXPECT_TRUE(c.Cels1.empty());
    EXPECT_EQ(c.SaveImageFlag, 0);

    // The rectangles are also kept in a list of their own, in button order, so an index into it is
    // a button index.
    ASSERT_EQ(map.ButtonRects.Rects().size(), 3u);
    EXPECT_EQ(map.ButtonRects.Rects()[1], (platform::Rect{40, 30, 90, 70}));
}

TEST(ClickableMapDefinition, ANegativeCountReadsNoEntries) {
    // extra 4, idle objects -3, idle cels {77}, no idle states, buttons or
    // objects, cancel 8, further -1 -1, mask 2.
    std::vector<uint8_t> bytes;
    // The -3 takes up its own integer and nothing more, and it does not make the definition
    // incomplete. If it moved the reading position in either direction, the fields after it would
    // shift, and the checks on 77, 8 and 2 would fail.
    pack::PutInts(bytes, {4, -3, 1, 77, 0, 0, 0, 8, -1, -1, 2});
    GGClickableMap map;
    EXPECT_TRUE(map.LoadDefinition(bytes.data(), int32_t(bytes.size())));
    EXPECT_TRUE(map.IdleObjects.empty());
    EXPECT_EQ(map.IdleCels, (Ints{77}));
    EXPECT_TRUE(map.Buttons.empty());
    EXPECT_EQ(map.CancelValue, 8);
    EXPECT_EQ(map.MaskPictureEntry, 2);
}

TEST(ClickableMapHit, RectanglesGoInButtonOrderFirstMatch) {
    GGClickableMap map;
    Load(map, Definition(kThreeButtons));
    // The point (45, 65) is below the first button, whose bottom is 60, so only the second holds
    // it. The point (95, 95) lies in no rectangle and gives -1.
    struct Case {
        int32_t x, y, hit;
    } cases[] = {{10, 10, 0}, {45, 50, 0} /* both hold it */, {45, 65, 1}, {80, 40, 1},
                 {50, 40, 1} /* right edge of the first is outside */, {5, 105, 2}, {95, 95, -1}};
    for (const Case& c : cases) EXPECT_EQ(map.RectHitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

// A 4 x 3 mask: screen row y samples the plane's row (3 - y) (rows bottom-up).
class MaskMap : public ::testing::Test {
protected:
    void SetUp() override {
        // In a mask map the second of a button's four numbers, where a rectangle has its top edge,
        // is its code in the mask. The codes here are 5, 7 and 7.
        Load(map, Definition("button 0 0 5 0 0\n"
                             "button 1 0 7 0 0\n"
                             "button 2 0 7 0 0   # the same code as button 1\n"
                             "mask 3\n"));
        // The "mask 3" line gives only the number of a picture entry, so the test builds the
        // picture itself and hands it to the map after loading.
        auto mask = std::make_shared<CPicture>();
        mask->Width = 4;
        mask->Height = 3;
        // One byte for each pixel, Width bytes to a row. Screen point (3, 1) reads row 3 - 1 = 2,
        // column 3, which is byte 2 * 4 + 3 = 11. Its code 5 belongs to button 0.
        mask->ColourPlane = {0, 0, 7, 7,   // row 3 from the top
                             0, 5, 5, 0,   // row 2
                             7, 0, 0, 5};  // row 1
        map.MaskPicture = mask;
    }
    GGClickableMap map;
};

TEST_F(MaskMap, TheMaskByteNamesTheFirstButtonWithItsCode) {
    EXPECT_TRUE(map.UsesMask());
    // Valid screen rows are 1 to 3. Row 0 would read plane row 3 and row 4 would read plane row
    // -1, both outside the picture, as are columns -1 and 4.
    struct Case {
        int32_t x, y, hit;
    } cases[] = {{0, 1, 1}, {3, 1, 0}, {1, 2, 0}, {0, 2, -1} /* code 0: no button */, {2, 3, 1},
                 {0, 0, -1} /* above the mask's first row */, {4, 1, -1}, {-1, 1, -1}, {0, 4, -1}};
    for (const Case& c : cases) EXPECT_EQ(map.HitTest(c.x, c.y, false), c.hit) << c.x << "," << c.y;
}

TEST_F(MaskMap, EnabledOnlySkipsButtonsNotEnabled) {
    // Point (0, 1) has code 7, which buttons 1 and 2 share. Neither is enabled after loading, so
    // nothing is hit.
    EXPECT_EQ(map.HitTest(0, 1, true), -1);
    map.Buttons[2]->Enabled = 1;
    // The enabled check is part of the search: a disabled button with the right code is passed
    // over, and the search goes on to later ones.
    EXPECT_EQ(map.HitTest(0, 1, true), 2);  // button 1 has the code but is not enabled
    map.Buttons[1]->Enabled = 1;
    EXPECT_EQ(map.HitTest(0, 1, true), 1);
}

TEST_F(MaskMap, ADamagedMaskPlaneHitsNothing) {
    // The plane should hold 4 * 3 = 12 bytes. Point (0, 1) needs byte 2 * 4 + 0 = 8, which is past
    // the five left, so the answer has to be -1 without a read there.
    map.MaskPicture->ColourPlane.resize(5);  // shorter than width x height
    EXPECT_EQ(map.HitTest(0, 1, false), -1);
    // With no picture at all a mask map also answers -1, here at a point that gave button 0 with
    // the whole mask.
    map.MaskPicture.reset();
    EXPECT_EQ(map.HitTest(1, 2, false), -1);
}

TEST(ClickableMapButtons, TheCurrentStateChoosesTheLists) {
    GGClickableMap map;
    Load(map, Definition(kThreeButtons));
    BottonGG& b = *map.Buttons[0];
    // State 5 has no lists of its own and gets those of state 1, so an unknown state still yields
    // something to draw.
    struct Case {
        int32_t state;
        Ints cels, states;
    } cases[] = {{0, {100}, {0}}, {1, {101, 102}, {1, 1}}, {2, {103}, {2}}, {5, {101, 102}, {1, 1}}};
    for (const Case& c : cases) {
        b.State = c.state;
        EXPECT_EQ(b.StateImageIds(), c.cels) << c.state;
        EXPECT_EQ(b.StatePositions(), c.states) << c.state;
    }
}

TEST(ClickableMapButtons, ResetButtonsReturnsEveryButtonToItsStartingState) {
    GGClickableMap map;
    Load(map, Definition(kThreeButtons));
    // Everything the reset should restore is first moved away from its starting value, so that a
    // field it left alone would fail a check below.
    map.MaskPicture = std::make_shared<CPicture>();
    map.PendingEffect = 12;
    map.DefaultButton = -1;
    for (auto& b : map.Buttons) b->State = 0, b->Enabled = 1;
    map.ResetButtons();
    EXPECT_EQ(map.Buttons[0]->State, 1);
    EXPECT_EQ(map.Buttons[1]->State, 2);
    EXPECT_EQ(map.Buttons[2]->State, 1);
    for (auto& b : map.Buttons) EXPECT_EQ(b->Enabled, 0);
    // The index was set to -1 above, so the reset must find it again from the button's default
    // flag.
    EXPECT_EQ(map.DefaultButton, 1);
    // The reset also lets go of the mask picture, so a mask map needs its picture set again before
    // it can be hit.
    EXPECT_EQ(map.MaskPicture, nullptr);
    EXPECT_EQ(map.PendingEffect, 0);
}

TEST(ClickableMapButtons, CopyFromCopiesAllButShown) {
    GGClickableMap map;
    Load(map, Definition(kThreeButtons));
    BottonGG& from = *map.Buttons[0];
    from.Shown = 1;
    from.Enabled = 1;
    from.Changed = 1;
    const uint8_t extra[] = {1, 2, 3};
    // The button's own byte buffer is filled as well, to show that the copy takes its contents
    // along with the plain fields and lists.
    from.Bytes.Append(extra, 3);
    BottonGG to;
    to.CopyFrom(from);
    // Shown is 1 in the source, yet the copy still has 0. Enabled and Changed, set in the same
    // way, do come across.
    EXPECT_EQ(to.Shown, 0);
    EXPECT_EQ(to.Rect, from.Rect);
    EXPECT_EQ(to.AutoCels, from.AutoCels);
    EXPECT_EQ(to.Cels1, from.Cels1);
    EXPECT_EQ(to.Scene, 12);
    EXPECT_EQ(to.Index, 0);
    EXPECT_EQ(to.Enabled, 1);
    EXPECT_EQ(to.Changed, 1);
    ASSERT_EQ(to.Bytes.size(), 3);
    EXPECT_EQ(to.Bytes.data()[2], 3);
    to.Reset();
    // A reset button belongs to no place in a map, so the index 0 it had copied becomes -1.
    EXPECT_EQ(to.Index, -1);
    EXPECT_TRUE(to.AutoCels.empty());
    EXPECT_EQ(to.Bytes.size(), 0);
}

TEST(ClickableMapState, SaveAndLoadGiveBackTheAnswerVariableAndTheSavedInt) {
    GGClickableMap saved;
    saved.AnswerVariable = 42;
    saved.SpareB = 3;
    saved.SaveState();
    // Two 32-bit integers make 8 bytes, the answer variable first and SpareB after it.
    EXPECT_EQ(saved.WriteTotal(), 8);

    GGClickableMap loaded;
    // The block has to be set before LoadState, which takes its values from it.
    loaded.SetBlock(saved.Buffer().data(), saved.WriteTotal());
    loaded.LoadState();
    EXPECT_EQ(loaded.AnswerVariable, 42);
    EXPECT_EQ(loaded.SpareB, 3);

    // A block of only four bytes restores the first int and keeps the second.
    GGClickableMap shortBlock;
    shortBlock.SpareB = 17;
    // Four bytes end right after the answer variable. SpareB therefore keeps the 17 it had, and
    // becomes neither 0 nor the saved 3.
    shortBlock.SetBlock(saved.Buffer().data(), 4);
    shortBlock.LoadState();
    EXPECT_EQ(shortBlock.AnswerVariable, 42);
    EXPECT_EQ(shortBlock.SpareB, 17);
}

}  // namespace
