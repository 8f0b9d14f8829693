#include <gtest/gtest.h>

#include <initializer_list>

#include "common/RandomGenerator.h"
#include "compositor/DisplayObject.h"

namespace {

AnimationDataFrame Cmd(int32_t type, int32_t picture, int32_t x = 0, int32_t y = 0, int32_t count = -1,
                       int32_t lower = -1, int32_t upper = -1) {
    return {type, picture, x, y, count, lower, upper, 0};
}

// An object in state 0 at `at` whose cel 1 is one animation of one layer.
struct AnimatedObject {
    AnimatedObject(std::initializer_list<AnimationDataFrame> commands, ObjectPosition at = {}) {
        data.Layers = {commands};
        data.LayerCount = 1;
        object.Animations = {&data};
        object.StatePositions[0] = at;
        object.SelectCel(1);
        object.SetState(0);
        object.StartAnimation(random);
    }
    AnimationDataFrame Step(int32_t ms) { return object.Run.Advance(ms, random, 0); }
    AnimationData data;
    DisplayObject object;
    RandomGenerator random{1234};
};

TEST(AnimationRun, ShowsEachPictureForItsTimeThenGoesOn) {
    AnimatedObject a({Cmd(1, 10, 0, 0, 100), Cmd(1, 11, 0, 0, 100)});
    EXPECT_EQ(a.Step(60).Picture, 10);
    // t = 120 ends the first; the second starts its clock at -1.
    EXPECT_EQ(a.Step(60).Picture, 11);
    EXPECT_EQ(a.object.Run.CommandIndex[0], 1);
    EXPECT_EQ(a.object.Run.Elapsed[0], -1);
    EXPECT_EQ(a.object.Run.BeginFlag[0], 1);
    EXPECT_EQ(a.Step(60).Picture, 11);
    EXPECT_EQ(a.object.Run.Elapsed[0], 59);
    // The list wraps to its first command.
    EXPECT_EQ(a.Step(60).Picture, 10);
}

TEST(AnimationRun, ShowsAreOffsetByTheStatePositionAndAnEndlessShowHolds) {
    AnimatedObject a({Cmd(1, 10, 5, 5, -9999)}, {100, 50});
    ASSERT_EQ(a.object.Run.Layers[0][0].Type, 10);
    for (int i = 0; i < 3; ++i) {
        const AnimationDataFrame r = a.Step(500);
        EXPECT_EQ(r.Picture, 10);
        EXPECT_EQ(r.X, 105);
        EXPECT_EQ(r.Y, 55);
        EXPECT_EQ(a.object.Run.Elapsed[0], -1);
    }
    EXPECT_EQ(a.object.Run.Pictures, std::vector<int32_t>{10});
}

TEST(AnimationRun, RepeatsAreUnrolledWhenTheRunStarts) {
    AnimatedObject a({Cmd(1, 10, 0, 0, 50), Cmd(1, 11, 0, 0, 50), Cmd(2, -3, 0, 0, 2)});
    const auto& list = a.object.Run.Layers[0];
    ASSERT_EQ(list.size(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(list[i].Type, i % 3 == 2 ? 2 : 1) << i;
    EXPECT_EQ(list[2].Count, 1);
    EXPECT_EQ(list[5].Count, 0);
    EXPECT_EQ(list[8].Count, 0);
    // The jump distance is no picture of the run.
    EXPECT_EQ(a.object.Run.Pictures, (std::vector<int32_t>{10, 11}));
    // At run time a repeat is passed over.
    a.Step(60);
    EXPECT_EQ(a.Step(60).Picture, 10);
    EXPECT_EQ(a.object.Run.CommandIndex[0], 3);
}

TEST(AnimationRun, WaitShowsNothingUntilItsTimeHasPassed) {
    AnimatedObject a({Cmd(6, -1, 0, 0, 200), Cmd(1, 12, 0, 0, 100)});
    for (int i = 0; i < 3; ++i) {
        const AnimationDataFrame r = a.Step(60);
        EXPECT_EQ(r.Type, -1);
        EXPECT_EQ(r.Picture, -1);
    }
    EXPECT_EQ(a.Step(60).Picture, 12);
    EXPECT_EQ(a.object.Run.LatchedPicture[0], -1);
}

TEST(AnimationRun, RandomWaitDrawsItsTimeFromTheSharedGenerator) {
    // Lower bound 300, modulus 1000.
    AnimatedObject a({Cmd(3, -1, 300, 1000), Cmd(1, 12, 0, 0, 100)});
    RandomGenerator expected(1234);
    auto draw = [&] {
        const int32_t v = int32_t(expected.NextBelow(1000));
        return v < 300 ? v + 300 : v;
    };
    EXPECT_EQ(a.object.Run.Layers[0][0].Count, draw());  // drawn at the start
    const int32_t wait = draw();                        // drawn again by the first step
    int32_t elapsed = 0;
    while (elapsed + 50 < wait) {
        EXPECT_EQ(a.Step(50).Picture, -1);
        elapsed += 50;
        EXPECT_EQ(a.object.Run.Layers[0][0].Count, wait);
        EXPECT_EQ(a.object.Run.Layers[0][0].Drawn, 1);
    }
    EXPECT_EQ(a.Step(50).Picture, 12);
    EXPECT_EQ(a.object.Run.Layers[0][0].Drawn, 0);
}

TEST(AnimationRun, RandomShowKeepsItsPictureForTheDrawnTime) {
    AnimatedObject a({Cmd(9, 13, 0, 0, -1, 100, 400), Cmd(1, 14, 0, 0, 100)});
    RandomGenerator expected(1234);
    int32_t v = int32_t(expected.NextBelow(400));
    const int32_t count = v < 100 ? v + 100 : v;
    EXPECT_EQ(a.Step(0).Picture, 13);
    EXPECT_EQ(a.object.Run.Layers[0][0].Count, count);
    EXPECT_EQ(a.object.Run.BeginFlag[0], 1);  // set when drawn
    EXPECT_EQ(a.Step(count - 1).Picture, 13);
    EXPECT_EQ(a.object.Run.BeginFlag[0], 0);  // not while it goes on
    EXPECT_EQ(a.Step(5).Picture, 14);
}

TEST(AnimationRun, JumpsAndSkipsTakeNoTime) {
    struct Case {
        std::initializer_list<AnimationDataFrame> commands;
        int32_t picture;
    };
    const Case cases[] = {
        {{Cmd(4, 2), Cmd(1, 10, 0, 0, 100), Cmd(1, 11, 0, 0, 100)}, 11},
        {{Cmd(5, -1), Cmd(1, 10, 0, 0, 100)}, 10},
        {{Cmd(7, 3), Cmd(1, 10, 0, 0, 100)}, 10},  // an unknown type is passed over
    };
    for (const Case& c : cases) {
        AnimatedObject a(c.commands);
        EXPECT_EQ(a.Step(10).Picture, c.picture);
    }
}

TEST(AnimationRun, ListsWithoutATimedCommandEndTheCall) {
    // Two jumps past the end wrap twice and stop at command 0.
    AnimatedObject ends({Cmd(4, 5), Cmd(4, 5)});
    ends.Step(10);
    EXPECT_EQ(ends.object.Run.CommandIndex[0], 0);
    // A jump onto itself and a jump before the start do not hang.
    AnimatedObject cycle({Cmd(4, 0)});
    EXPECT_EQ(cycle.Step(10).Picture, -1);
    AnimatedObject before({Cmd(4, -5), Cmd(1, 10, 0, 0, 100)});
    before.Step(10);
    // A zero modulus and a negative repeat count are taken safely.
    AnimatedObject zero({Cmd(3, -1, 0, 0), Cmd(9, 11, 0, 0, -1, 0, 0), Cmd(2, -2, 0, 0, -4)});
    EXPECT_EQ(zero.object.Run.Layers[0].size(), 3u);
    zero.Step(10);
    zero.Step(10);
}

}  // namespace
