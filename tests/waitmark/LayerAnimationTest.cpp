/*
 * Checks how a cached animation puts its current frame's picture on a layer as time passes. The
 * first two tests step one animation directly with a layer number, while the last registers layer
 * and animation number pairs and lets the frame step find the animations. Both routes read the
 * elapsed milliseconds from FrameTime, so each test sets it before stepping.
 */
#include <gtest/gtest.h>

#include "tests/objects/ObjectFixture.h"

namespace {

// Animation 7: pictures 10 and 11, 100 ms each, at (20, 10); picture 12 of
// its third frame is not in the cache.
class LayerAnimation : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        auto a = CAnimation::New(7);
        a->Frames = {{100, 10}, {100, 11}};
        a->X = 20;
        a->Y = 10;
        a->Start();
        // Taken before the move below empties a; the pointer is good only while the store keeps
        // animation 7.
        animation = a.get();
        m->Archives.Animations().Store(7, std::move(a));
    }
    // Counts over all layers, so a picture left behind or placed twice shows up.
    int Entries(int32_t picture) {
        int n = 0;
        for (const auto& [layer, e] : m->Draw.Layers) n += e.PictureNumber == picture;
        return n;
    }
    CAnimation* animation = nullptr;
};

}  // namespace

TEST_F(LayerAnimation, OnlyAFrameChangePlacesAndTheNewPictureReplacesTheOld) {
    m->FrameTime = 60;
    m->StepAnimationOnLayer(*animation, 5);
    EXPECT_EQ(animation->Shown, 0);
    EXPECT_TRUE(m->Draw.Layers.empty());

    m->StepAnimationOnLayer(*animation, 5);  // 120 ms: frame 1
    ASSERT_EQ(animation->Shown, 1);
    const LayerEntry e = m->Draw.FindEntry(11, kNoOwner);
    ASSERT_NE(e.Picture, nullptr);
    EXPECT_EQ(e.Layer, 5);
    EXPECT_EQ(e.X, 20);
    EXPECT_EQ(e.Picture->Rect.right, 28);
    EXPECT_EQ(e.Picture->Rect.bottom, 18);

    // A full frame's time wraps from the last frame to the first.
    m->FrameTime = 100;
    m->StepAnimationOnLayer(*animation, 5);  // back to frame 0
    EXPECT_EQ(Entries(10), 1);
    EXPECT_EQ(Entries(11), 0);

    m->RemoveAnimationPicture(*animation);
    EXPECT_EQ(animation->Shown, 0);
    EXPECT_TRUE(m->Draw.Layers.empty());
    EXPECT_EQ(animation->Elapsed, 0);
    m->RemoveAnimationPicture(*animation);  // not shown: nothing
}

TEST_F(LayerAnimation, AFrameWithoutItsPictureShowsNothing) {
    animation->Frames = {{100, 10}, {100, 12}};
    animation->Start();
    m->FrameTime = 100;
    m->StepAnimationOnLayer(*animation, 5);
    EXPECT_EQ(animation->Shown, 0);
    EXPECT_TRUE(m->Draw.Layers.empty());
}

TEST_F(LayerAnimation, TheFrameStepStepsEveryEntryOfTheShownLayers) {
    CDraw& d = m->Draw;
    d.AnimationLayers.insert({3, 7});
    d.AnimationLayers.insert({3, 7});  // shown twice: stepped twice a turn
    d.AnimationLayers.insert({4, 99});  // released: counted, nothing stepped
    m->LayerAnimationsActive = 1;
    m->FrameTime = 100;
    // The two entries for animation 7 take it from frame 0 to 1 and back to 0; PreviousPicture 11
    // tells this from no step at all.
    m->StepLayerAnimations();
    EXPECT_EQ(animation->FrameIndex, 0);
    EXPECT_EQ(animation->PreviousPicture, 11);
    EXPECT_EQ(m->LayerAnimationsActive, 1);

    // With both registered layers hidden none is counted, so the active flag drops to 0.
    d.SetHiddenLayers({3, 4});
    d.Hidden.On = 1;
    m->StepLayerAnimations();
    EXPECT_EQ(animation->PreviousPicture, 11) << "hidden layers are not stepped";
    EXPECT_EQ(m->LayerAnimationsActive, 0);
}
