/*
 * Exercises a display object by itself, with hand-set cels, animations and state positions and no
 * script or archive. Selecting a cel or state yields a picture number or position and records what
 * it replaced, which later calls compare against, so the order of calls within a test matters.
 * Timed moves and the cropping of pictures that miss the screen are checked here too.
 */
#include <gtest/gtest.h>

#include "archives/CPicture.h"
#include "compositor/DisplayObject.h"

namespace {

// The object holds pointers to a0 and a1 of the same fixture, so a copied Fixture would still
// point into the first one. Build a new one in place for each case.
struct Fixture {
    Fixture() {
        object.Cels = {-1, 100, 101};
        a0.BasePicture = 50;
        a1.StartPicture = 60;
        a1.EndPicture = 61;
        object.Animations = {&a0, &a1};
        object.StatePositions[0] = {0, 0};
        object.StatePositions[1] = {50, 20};
        object.StateLayers[1] = 4;
    }
    AnimationData a0, a1;
    DisplayObject object;
};

TEST(DisplayObject, SelectCelNumbersPlainCelsThenAnimations) {
    struct Case {
        int32_t cel, picture, current, animated;
    } cases[] = {
        {0, 100, 1, 0},   // cel 0 shows nothing: cel 1 instead
        {2, 101, 2, 0},
        {3, 50, 0, 1},    // animation 0 by its base picture
        {4, 60, 1, 1},    // animation 1 has none: its start picture
        {5, 100, 1, 0},   // no animation 2: cel 1 stands in
        {-7, 100, 1, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(f.object.SelectCel(c.cel), c.picture) << c.cel;
        EXPECT_EQ(f.object.Cel, c.current) << c.cel;
        EXPECT_EQ(f.object.Animated, c.animated) << c.cel;
    }
}

TEST(DisplayObject, ChangeFlagsRecordOnlyRealChanges) {
    Fixture f;
    DisplayObject& o = f.object;
    o.SelectCel(1);
    EXPECT_EQ(o.CelChanged, 0);  // first selection
    o.SelectCel(1);
    EXPECT_EQ(o.CelChanged, 0);
    EXPECT_EQ(o.PreviousCel, -1);
    // Cel 4 is animation 1 (4 minus the three plain cels), so Cel is 1 before and after. The
    // change shows only because Animated differs as well.
    o.SelectCel(4);
    EXPECT_EQ(o.CelChanged, 1);
    EXPECT_EQ(o.PreviousCel, 1);
    EXPECT_EQ(o.Started, 0);
    o.SelectCel(2);
    EXPECT_EQ(o.PreviousCel, 1);  // animation 1, in its own numbering
    EXPECT_EQ(o.Started, 1);      // the previous cel was animated

    o.SetState(1);
    EXPECT_EQ(o.StateChanged, 0);
    o.SetState(0);
    EXPECT_EQ(o.StateChanged, 1);
    EXPECT_EQ(o.PreviousState, 1);
}

TEST(DisplayObject, CurrentPictureOfAnAnimationWithoutBasePicture) {
    Fixture f;
    f.object.SelectCel(4);
    EXPECT_EQ(f.object.CurrentPicture(0), 60);
    EXPECT_EQ(f.object.CurrentPicture(1), 61);
    // Without a base or a start picture, even the start request falls back to the end picture, 61.
    f.a1.StartPicture = -1;
    EXPECT_EQ(f.object.CurrentPicture(0), 61);
}

TEST(DisplayObject, MissingStateIsAtTheOriginOnLayerZero) {
    Fixture f;
    EXPECT_EQ(f.object.SetState(7), (ObjectPosition{0, 0}));
    EXPECT_EQ(f.object.StateLayer(7), 0);
    EXPECT_EQ(f.object.StateBlend(7), 0);
    EXPECT_EQ(f.object.StateLayer(1), 4);
}

TEST(DisplayObject, ResetKeepsPictureUses) {
    Fixture f;
    f.object.CountPictureUse(100);
    f.object.CountPictureUse(100);
    f.object.SelectCel(2);
    // Reset empties the cel and animation lists but must keep the use counts.
    f.object.Reset();
    EXPECT_EQ(f.object.Cels, std::vector<int32_t>{-1});
    EXPECT_EQ(f.object.Cel, -1);
    EXPECT_TRUE(f.object.Animations.empty());
    EXPECT_EQ(f.object.PictureUses[100], 2);
}

TEST(DisplayObject, LinearMoveReachesItsTargetExactly) {
    Fixture f;
    DisplayObject& o = f.object;
    o.SetupMove(1, 0, 1, 100);
    EXPECT_EQ(o.MovePicture, 100);
    EXPECT_EQ(o.State, 1);
    EXPECT_EQ(o.StepMove(30), 0);
    EXPECT_EQ(o.StepMove(30), 0);
    EXPECT_EQ(o.StepMove(30), 0);
    EXPECT_NEAR(o.MoveX, 45.0f, 1e-3f);
    EXPECT_NEAR(o.MoveY, 18.0f, 1e-3f);
    // Three steps give 90 of 100 ms, so 0.9 of (50, 20) is (45, 18). The fourth makes 120 ms, and
    // the move stops on the target instead of overshooting to (60, 24).
    EXPECT_EQ(o.StepMove(30), 1);
    EXPECT_EQ(o.MoveX, 50.0f);
    EXPECT_EQ(o.MoveY, 20.0f);
    EXPECT_EQ(o.MoveActive, 0);
}

TEST(DisplayObject, MoveWithoutDurationStandsAtItsTarget) {
    for (int32_t duration : {0, -5}) {
        Fixture f;
        f.object.SetupMove(1, 0, 1, duration);
        EXPECT_EQ(f.object.MovePosition(), (ObjectPosition{50, 20}));
        EXPECT_EQ(f.object.StepMove(0), 1);
        EXPECT_EQ(f.object.MovePosition(), (ObjectPosition{50, 20}));
    }
}

TEST(DisplayObject, CropOfAPictureWhollyOffTheScreenIsEmpty) {
    CPicture picture;
    picture.Create(0, 0, 10, 10);
    for (auto [x, y] : {std::pair{900, 0}, {-20, 0}, {0, 700}, {0, -30}}) {
        picture.X = x;
        picture.Y = y;
        CPicture crop;
        crop.CropToScreen(picture, 800, 600);
        // A product of 0 could hide a negative width beside a zero height, so both sides are
        // checked separately.
        EXPECT_EQ(crop.Width * crop.Height, 0) << x << "," << y;
        EXPECT_GE(crop.Width, 0);
        EXPECT_GE(crop.Height, 0);
        EXPECT_TRUE(crop.ColourPlane.empty());
    }
}

}  // namespace
