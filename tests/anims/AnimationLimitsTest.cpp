// Animation definitions are game data: values at the ends of int32 and
// definitions that unroll without end must give a bounded run, never an
// overflow or a run that takes all memory.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/RandomGenerator.h"
#include "compositor/DisplayObject.h"

namespace {

AnimationDataFrame Cmd(int32_t type, int32_t picture, int32_t x = 0, int32_t y = 0, int32_t count = -1,
                       int32_t lower = -1, int32_t upper = -1) {
    return {type, picture, x, y, count, lower, upper, 0};
}

// An object in state 0 at `at` whose cel 1 plays the given layers.
struct AnimatedRun {
    AnimatedRun(std::vector<std::vector<AnimationDataFrame>> layers, ObjectPosition at = {}) {
        data.Layers = std::move(layers);
        data.LayerCount = int32_t(data.Layers.size());
        object.Animations = {&data};
        object.StatePositions[0] = at;
        object.SelectCel(1);
        object.SetState(0);
        object.StartAnimation(random);
    }
    AnimationData data;
    DisplayObject object;
    RandomGenerator random{1234};
};

}  // namespace

TEST(AnimationLimits, SumsOfDefinitionValuesStopAtTheEndsOfInt32) {
    // A show far right and down of a state position far right and down.
    AnimatedRun shows({{Cmd(1, 10, INT32_MAX - 5, INT32_MIN + 5, 100), Cmd(9, 11, INT32_MAX, INT32_MIN, -1, 1, 2)}},
              {100, -100});
    const auto& list = shows.object.Run.Layers[0];
    EXPECT_EQ(list[0].X, INT32_MAX);
    EXPECT_EQ(list[0].Y, INT32_MIN);
    EXPECT_EQ(list[1].X, INT32_MAX);
    EXPECT_EQ(list[1].Y, INT32_MIN);

    // A random wait whose lower bound is the largest int: v + lower for any
    // v from 0 to 9 is held at INT32_MAX.
    AnimatedRun wait({{Cmd(3, -1, INT32_MAX, 10), Cmd(1, 12, 0, 0, 100)}});
    EXPECT_EQ(wait.object.Run.Layers[0][0].Count, INT32_MAX);
}

TEST(AnimationLimits, RepeatAndJumpDistancesAtTheEndsOfInt32LeaveTheList) {
    // A repeat of distance INT32_MAX ends the unrolling after it.
    AnimatedRun repeat({{Cmd(1, 10, 0, 0, 100), Cmd(2, INT32_MAX, 0, 0, 5), Cmd(1, 11, 0, 0, 100)}});
    EXPECT_EQ(repeat.object.Run.Layers[0].size(), 2u);
    // A repeat of distance INT32_MIN starts again from the first command
    // (as any distance before the start does): five passes of two commands,
    // the last repeat passed with its count at 0, then the third command.
    AnimatedRun back({{Cmd(1, 10, 0, 0, 100), Cmd(2, INT32_MIN, 0, 0, 4), Cmd(1, 11, 0, 0, 100)}});
    EXPECT_EQ(back.object.Run.Layers[0].size(), 11u);

    // Jumps of INT32_MIN and INT32_MAX wrap to the list's start like any jump
    // out of it: after the show's time the show is shown again.
    for (int32_t distance : {INT32_MIN, INT32_MAX}) {
        AnimatedRun jump({{Cmd(1, 10, 0, 0, 100), Cmd(4, distance)}});
        EXPECT_EQ(jump.object.Run.Advance(50, jump.random, 0).Picture, 10);
        EXPECT_EQ(jump.object.Run.Advance(100, jump.random, 0).Picture, 10) << distance;
        EXPECT_EQ(jump.object.Run.CommandIndex[0], 0);
    }
}

TEST(AnimationLimits, AllLayersOfARunTogetherUnrollAtMost65536Commands) {
    // 400 layers, each a show repeated 1000 times (2000 commands unrolled):
    // 800 000 commands uncapped. The cap holds for the whole run.
    std::vector<std::vector<AnimationDataFrame>> layers(
        400, {Cmd(1, 10, 0, 0, 100), Cmd(2, -2, 0, 0, 999)});
    AnimatedRun run(layers);
    size_t total = 0;
    for (const auto& layer : run.object.Run.Layers) total += layer.size();
    EXPECT_EQ(total, 65536u);
    EXPECT_EQ(run.object.Run.Layers[0].size(), 2000u);  // whole layers first
    EXPECT_EQ(run.object.Run.LayerCount, int32_t(run.object.Run.Layers.size()));
    // Every layer still kept runs.
    for (int32_t i = 0; i < run.object.Run.LayerCount; ++i) run.object.Run.Advance(10, run.random, i);
}
