#include "tests/objects/ObjectFixture.h"

namespace {

// Object 1's animation 0 (base picture 30) gets a layer of two frames, 100
// ms each, at (4, 4) from the state's position.
class SteppingTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        AnimationData& data = *m->Draw.AnimationDataList[0];
        data.Layers = {{{1, 20, 4, 4, 100, -1, -1, 0}, {1, 21, 4, 4, 100, -1, -1, 0}}};
        data.LayerCount = 1;
    }
    int Step(int32_t ms) {
        return m->Draw.StepAnimations(m->Archives, m->DirtyRects, ms, {0, 0, 0, 0}, nullptr);
    }
    // The picture of the frame entry drawn over the base picture, -1 none.
    int32_t Frame() {
        for (const auto& [layer, e] : m->Draw.Layers)
            if (e.Owner == kUnsavedOwner) return e.PictureNumber;
        return -1;
    }
};

TEST_F(SteppingTest, TheObjectCommandStartsTheRunAndEachStepShowsItsFrame) {
    RunLines({ObjectLine({N(1), N(1), N(3), N(0), N(0), N(0)})});
    ASSERT_EQ(Obj(1).Animated, 1);
    EXPECT_EQ(m->ObjectAnimationsActive, 1);
    EXPECT_EQ(Obj(1).Run.Pictures, (std::vector<int32_t>{20, 21}));
    EXPECT_EQ(Step(60), 1);
    EXPECT_EQ(Frame(), 20);
    EXPECT_EQ(Entry(1).PictureNumber, 30);  // the base picture stays
    EXPECT_EQ(Step(60), 1);
    EXPECT_EQ(Frame(), 21);
    int frames = 0;
    for (const auto& [layer, e] : m->Draw.Layers) frames += e.Owner == kUnsavedOwner;
    EXPECT_EQ(frames, 1);  // the old frame went
    EXPECT_FALSE(m->DirtyRects.Empty());
    // The frame step drives it on the frame time.
    m->FrameTime = 101;  // 21 started at -1 ms
    m->Step(0, nullptr);
    EXPECT_EQ(Frame(), 20);
    EXPECT_EQ(m->ObjectAnimationsActive, 1);
}

TEST_F(SteppingTest, NoNewFrameWhileAChangeIsPendingAndNothingOnAHiddenLayer) {
    RunLines({ObjectLine({N(1), N(1), N(3), N(0), N(0), N(0)})});
    Step(60);
    ASSERT_EQ(Frame(), 20);
    m->Draw.Dirty = 1;
    Step(60);
    EXPECT_EQ(Frame(), -1);  // the old frame goes, no new one comes
    EXPECT_EQ(Obj(1).Run.CommandIndex[0], 1);
    m->Draw.Dirty = 0;
    m->Draw.SetHiddenLayers({2});
    m->Draw.Hidden.On = 1;
    const int32_t index = Obj(1).Run.CommandIndex[0], elapsed = Obj(1).Run.Elapsed[0];
    EXPECT_EQ(Step(60), 1);
    EXPECT_EQ(Obj(1).Run.CommandIndex[0], index);
    EXPECT_EQ(Obj(1).Run.Elapsed[0], elapsed);
}

TEST_F(SteppingTest, TakingTheObjectOffStopsItsAnimation) {
    RunLines({ObjectLine({N(1), N(1), N(3), N(0), N(0), N(0)})});
    Step(60);
    ASSERT_EQ(Frame(), 20);
    RunLines({ObjectLine({N(1), N(0), N(0), N(1)})});
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(Step(60), 0);  // no animated object is left on the layers
}

TEST_F(SteppingTest, OscillationsSwingTheEntry) {
    struct Case {
        int32_t type;
        std::vector<ObjectPosition> path;  // after each period
    };
    const Case cases[] = {
        {1, {{4, 0}, {0, 0}, {4, 0}}},
        {2, {{0, 4}, {0, 0}}},
        {3, {{0, 4}, {4, 0}, {0, -4}, {-4, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SetUp();
        RunLines({ObjectLine({N(0), N(1), N(1), N(0), N(0), N(1)}),
                  ObjectLine({N(0), N(4), N(c.type), N(4), N(100)})});
        ASSERT_EQ(m->MotionsActive, 1);
        for (const ObjectPosition& at : c.path) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(m->Draw.StepMotions(m->DirtyRects, 30, {0, 0, 0, 0}, nullptr), 1);
            }
            m->Draw.StepMotions(m->DirtyRects, 30, {0, 0, 0, 0}, nullptr);
            EXPECT_EQ(Entry(0).X, at.x) << c.type;
            EXPECT_EQ(Entry(0).Y, at.y) << c.type;
            ASSERT_TRUE(Entry(0).Picture);
            EXPECT_EQ(Entry(0).Picture->X, at.x);
        }
        TearDown();
    }
    SetUp();
}

}  // namespace
