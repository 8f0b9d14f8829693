#include <gtest/gtest.h>

#include "compositor/TransitionMasks.h"
#include "tests/transitions/TransitionFixture.h"

namespace {

struct EffectRun {
    int effect;
    int dueSteps;     // due steps until the transition ends on 160 x 120
    bool endsAtIncoming;
};

// 9/10: N = (160 / 20) x 2, 11/12: (120 / 20) x 2 (only a full-size screen
// is covered by the line wipes); the wave and the
// ripples take one more step to end than they draw; the swaps end on their
// N-th step; the rotation draws 0, 5, ..., 90 degrees.
const EffectRun kRuns[] = {
    {1, 8, true},    {2, 25, false},  {3, 8, true},    {4, 8, true},    {5, 8, true},   {6, 8, true},
    {7, 8, true},    {8, 8, true},    {9, 16, false},  {10, 16, false},  {11, 12, false}, {12, 12, false},
    {13, 19, true},  {14, 19, true},  {15, 19, true},  {16, 481, true}, {17, 30, true}, {18, 361, true},
    {19, 361, true}, {20, 361, true}, {21, 19, true},  {22, 30, true},  {23, 30, true}, {24, 30, true},
};

}  // namespace

TEST_F(TransitionTest, EveryEffectEndsAfterItsStepCount) {
    for (const EffectRun& run : kRuns) {
        SCOPED_TRACE(run.effect);
        Screens(160, 120);
        Start(run.effect);
        ASSERT_TRUE(m->Draw.TransitionRunning());
        EXPECT_EQ(RunToEnd(), run.dueSteps);
        EXPECT_FALSE(m->Draw.TransitionRunning());
        if (run.endsAtIncoming) {
            EXPECT_TRUE(ScreenIsIncoming());
        }
        EXPECT_EQ(m->Draw.UsedRowOffsets, (std::array<uint8_t, 8>{}));
    }
}

TEST_F(TransitionTest, CutAndIdsWithoutAStepRoutineShowTheIncomingScreenAtOnce) {
    for (int id : {0, 25, 999, 2002, 5000, 9998, 12000, -1, 1000, 10000}) {
        SCOPED_TRACE(id);
        Screens(40, 20);
        m->DirtyRects.Clear();
        Start(id);
        EXPECT_FALSE(m->Draw.TransitionRunning());
        EXPECT_TRUE(ScreenIsIncoming());
        platform::Rect r;
        ASSERT_TRUE(m->DirtyRects.Pop(r));
        EXPECT_EQ(r.right, 40);
        EXPECT_EQ(r.bottom, 20);
    }
}

// The zoom and the tile fill take their timing; without their own command
// (no driver running) the first step is the cut.
TEST_F(TransitionTest, ZoomAndTileFillWithoutTheirCommandEndAtTheFirstStep) {
    for (int id : {2000, 2001}) {
        SCOPED_TRACE(id);
        Screens(40, 20);
        Start(id);
        EXPECT_EQ(m->Draw.Pace, id == 2000 ? 30 : 50);
        DueStep();
        EXPECT_FALSE(m->Draw.TransitionRunning());
        EXPECT_TRUE(ScreenIsIncoming());
    }
}

TEST_F(TransitionTest, StepCountsAndPacesFollowTheDivisor) {
    struct Case {
        int effect, speed, keySkip, steps, pace;
    };
    const Case cases[] = {
        {1, 1, 0, 8, 50},  {1, 2, 0, 8, 25},    {1, 0, 0, 8, 50},   {1, -4, 0, 8, 50}, {1, 1, 1, 8, 16},
        {2, 1, 1, 25, 3},  {9, 1, 0, 80, 20},   {11, 1, 0, 60, 20}, {13, 1, 1, 19, 40},
        {16, 1, 1, 480, 20}, {21, 1, 0, 95, 30}, {22, 1, 0, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect << " speed " << c.speed << " skip " << c.keySkip);
        Screens(800, 600);
        m->KeySkipActive = c.keySkip;
        m->TextWin.SkipReveal = c.keySkip;
        Start(c.effect, c.speed);
        EXPECT_EQ(m->Draw.TransitionSteps, c.steps);
        EXPECT_EQ(m->Draw.Pace, c.pace);
        EXPECT_EQ(m->Draw.LastStepTick, backend->TickCount());
    }
}

TEST_F(TransitionTest, EffectsCutWhileSkippingOrSwitchedOff) {
    Screens(40, 20);
    m->KeySkipActive = 1;
    m->SkipCutsEffects = 1;
    Start(2);
    EXPECT_FALSE(m->Draw.TransitionRunning());
    EXPECT_TRUE(ScreenIsIncoming());

    Screens(40, 20);
    m->KeySkipActive = 0;
    m->EffectsOff = 1;
    Start(16);
    EXPECT_TRUE(ScreenIsIncoming());
    m->Draw.StartShake();
    EXPECT_TRUE(m->Draw.ScreenEffectRunning());  // the commands test the cut, not the compositor
}

TEST_F(TransitionTest, AStepBeforeItsPaceSleepsOneMillisecondAndChangesNothing) {
    Screens(40, 20);
    Start(2);
    uint32_t before = backend->TickCount();
    backend->Advance(9);
    m->Draw.StepTransition(0);
    EXPECT_EQ(backend->TickCount(), before + 10);
    EXPECT_EQ(m->Draw.TransitionStep, 0);
    EXPECT_TRUE(IsOut(0, 0));
    m->Draw.StepTransition(0);  // 10 ms have passed now
    EXPECT_EQ(m->Draw.TransitionStep, 1);
}

TEST_F(TransitionTest, CancelBySkipShowsTheIncomingScreenAndLetsGoOfTheTransition) {
    Screens(40, 20);
    Start(4);
    DueStep();
    DueStep();
    m->Draw.SetWholeScreenChange(1);
    m->SkipToUnread = 1;
    m->DirtyRects.Clear();
    m->Step(0, nullptr);
    EXPECT_FALSE(m->Draw.TransitionRunning());
    EXPECT_FALSE(m->Draw.WholeScreenChangePending());
    EXPECT_TRUE(ScreenIsIncoming());
    EXPECT_EQ(m->Draw.UsedRowOffsets, (std::array<uint8_t, 8>{}));
    EXPECT_FALSE(m->DirtyRects.Empty());
}

// ---- exact pixels ----

TEST_F(TransitionTest, DissolveUsesTheBaseMaskRotatedByADrawnOffset) {
    Screens(16, 16);
    m->Draw.Random.Seed(1234);
    RandomGenerator copy(1234);
    uint32_t i = copy.Next() & 7;
    Start(1);
    DueStep();
    auto mask = transition_masks::Rotated(transition_masks::kDissolve, int(i));
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t k = 0; k < 16; ++k)
            EXPECT_EQ(IsIn(r, k), transition_masks::Bit(mask, r & 7, k & 7)) << r << "," << k;
}

TEST_F(TransitionTest, PhaseRunsOnAcrossRowsExceptForTheStripes) {
    // 12 columns: the column phase of row 1 starts at 12 mod 8 = 4.
    Screens(12, 4);
    Start(4);  // pattern 1, first offset 1: row phase 0 uses base row 1 (00000001)
    DueStep();
    EXPECT_TRUE(IsIn(0, 7));
    EXPECT_FALSE(IsIn(0, 0));
    EXPECT_TRUE(IsIn(1, 5));  // row 1 uses base row 2 (01000000); its phase starts at 4
    EXPECT_FALSE(IsIn(1, 1));

    Screens(12, 4);
    Start(3);
    DueStep();  // column 0 of every row
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t k = 0; k < 12; ++k) EXPECT_EQ(IsIn(r, k), k % 8 == 0) << r << "," << k;
    DueStep();
    EXPECT_TRUE(IsIn(2, 9));
}

TEST_F(TransitionTest, CrossFadeBlendsByStepAndEndsAtAlpha250) {
    Screens(4, 2);
    auto& in = m->Draw.IncomingSnapshot->ColourPlane;
    std::fill(in.begin(), in.end(), 200);
    std::fill(m->Draw.Pixels, m->Draw.Pixels + 24, 0);
    Start(2);
    DueStep();
    EXPECT_EQ(m->Draw.Pixels[0], 200 * 10 >> 8);
    int v = 200 * 10 >> 8;
    for (int s = 1; s < 25; ++s) {
        DueStep();
        int a = (s + 1) * 10;
        v = v + (((200 - v) * a) >> 8);
    }
    EXPECT_FALSE(m->Draw.TransitionRunning());
    EXPECT_EQ(m->Draw.Pixels[5], v);
    EXPECT_NE(v, 200);
}

TEST_F(TransitionTest, LineWipesCopyTheLinesOfTheirStep) {
    Screens(60, 40);
    Start(9);
    DueStep();  // s 0: column 0
    DueStep();  // s 1: column 1
    DueStep();  // s 2: columns 2 and 22
    for (int32_t k = 0; k < 60; ++k) EXPECT_EQ(IsIn(5, k), k == 0 || k == 1 || k == 2 || k == 22) << k;

    Screens(60, 40);
    Start(12);
    DueStep();
    DueStep();  // s 1: screen row 38 = buffer row 1
    for (int32_t r = 0; r < 40; ++r) EXPECT_EQ(IsIn(r, 7), r == 0 || r == 1) << r;
}

TEST_F(TransitionTest, MosaicFillsBlocksWithTheirMeanPulledTowardItsTarget) {
    for (int effect : {13, 14, 15}) {
        SCOPED_TRACE(effect);
        Screens(40, 20);
        Start(effect);
        DueStep();  // block size 2 from the outgoing screen
        for (int c = 0; c < 3; ++c) {
            int sum = OutByte(0, 0, c) + OutByte(0, 1, c) + OutByte(1, 0, c) + OutByte(1, 1, c);
            int mean = sum / 4;
            if (effect == 14) mean += ((255 - mean) * 2) >> 8;
            if (effect == 15) mean += ((0 - mean) * 2) >> 8;
            EXPECT_EQ(Px(1, 1)[c], mean);
            EXPECT_EQ(Px(0, 0)[c], mean);
        }
    }
}

TEST_F(TransitionTest, MosaicAtOtherWidthsClipsItsEdgeBlocks) {
    Screens(50, 10);
    Start(13);
    for (int i = 0; i < 5; ++i) DueStep();  // block size 20 at step 4 (the 640 table)
    // The block of columns 40..49 and rows 0..9 averages its 100 pixels.
    int sum = 0;
    for (int32_t r = 0; r < 10; ++r)
        for (int32_t k = 40; k < 50; ++k) sum += OutByte(r, k, 0);
    EXPECT_EQ(Px(9, 49)[0], sum / 100);
    EXPECT_EQ(Px(0, 40)[0], sum / 100);
}

TEST_F(TransitionTest, WaveAtPeriodZeroLeavesTheScreen) {
    Screens(40, 20);
    Start(16);
    m->Draw.TransitionStep = 300;
    DueStep();
    EXPECT_EQ(m->Draw.TransitionStep, 301);
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t k = 0; k < 40; ++k) ASSERT_TRUE(IsOut(r, k));
}

TEST_F(TransitionTest, RotationAtZeroDegreesTakesTheRowAboveWithinEachQuadrant) {
    Screens(40, 20);
    Start(21);
    DueStep();
    EXPECT_EQ(m->Draw.TransitionStep, 5);
    for (int32_t k = 0; k < 40; ++k) {
        EXPECT_TRUE(IsIn(9, k));   // its source row 10 lies in the upper half
        EXPECT_TRUE(IsIn(19, k));  // row 20 is off the screen
        EXPECT_EQ(Px(0, k)[0], OutByte(1, k, 0));
        EXPECT_EQ(Px(10, k)[2], OutByte(11, k, 2));
    }
}

TEST_F(TransitionTest, SwapsFillUncoveredPixelsTowardTheBackground) {
    Screens(40, 20);
    m->Draw.BackgroundColour = 0x0000FF;  // red
    Start(17);
    DueStep();  // z = 1: a copy of the old screen
    EXPECT_TRUE(IsOut(3, 3));
    DueStep();  // z = 2: the corners are uncovered
    const uint8_t* p = Px(0, 0);
    EXPECT_EQ(p[0], uint8_t(0 + (((OutByte(0, 0, 0) - 0) * 200) >> 8)));  // blue toward 0
    EXPECT_EQ(p[2], uint8_t(255 + (((OutByte(0, 0, 2) - 255) * 200) >> 8)));
    // The centre pixel shows its own source.
    EXPECT_TRUE(IsOut(10, 20));
}

TEST_F(TransitionTest, ASmallBackgroundPictureIsReadOnlyInsideItself) {
    Screens(40, 20);
    m->Draw.BackgroundPictureNumber = 7;
    m->Draw.BackgroundPicture = CPicture::New();
    m->Draw.BackgroundPicture->Create(0, 0, 4, 4);
    std::fill(m->Draw.BackgroundPicture->ColourPlane.begin(), m->Draw.BackgroundPicture->ColourPlane.end(), 9);
    Start(22);
    EXPECT_EQ(RunToEnd(), 30);
    EXPECT_TRUE(ScreenIsIncoming());
}
