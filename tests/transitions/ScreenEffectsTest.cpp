/*
 * Checks the timed screen effects of CDraw, the commands that start them or a transition, the
 * pictures it builds and the save thumbnail. The effect tests set up a screen with Screens, start
 * an effect, move the backend clock by hand and call StepScreenEffect, whose result tells whether
 * a step ran. The skip and command tests go through m->Step as well, so that the flags and scene
 * data on m take part. The builder tests pass in pictures whose bytes name their own piece or
 * digit, so one sampled byte shows what landed where.
 */
#include <gtest/gtest.h>

#include "common/ScriptException.h"
#include "compositor/RectList.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/transitions/TransitionFixture.h"

using ScreenEffectTest = TransitionTest;

namespace {
// The arguments follow the byte order in Pixels, blue first, so the colour 0x0000FF is matched by
// 0, 0, 255: its low byte is the red one.
bool Uniform(const CDraw& d, uint8_t b, uint8_t g, uint8_t r) {
    for (size_t i = 0; i < size_t(d.ScreenWidth) * size_t(d.ScreenHeight); ++i)
        if (d.Pixels[i * 3] != b || d.Pixels[i * 3 + 1] != g || d.Pixels[i * 3 + 2] != r) return false;
    return true;
}
}  // namespace

TEST_F(ScreenEffectTest, FlashAlternatesWhiteAndTheScreenWithSeventyMillisecondScreenPhases) {
    Screens(20, 10);
    CDraw& d = m->Draw;
    // Without this the first wait would be measured from an older tick, and the step expected to
    // be refused at pace 0 could already be due.
    d.LastStepTick = backend->TickCount();  // a paced step has just run
    d.StartFlash();
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        // White is followed by pace 0 and the screen by pace 70, so steps 2, 4 and 6 wait 70 ms
        // and the odd ones do not.
        uint32_t pace = s == 0 ? 0 : (s % 2 ? 0 : 70);  // the pace the previous step set
        // A step is due when more time than the pace has passed, not when exactly that much has:
        // after 70 ms the call returns 0, and one more millisecond makes it 1.
        backend->Advance(pace);
        EXPECT_EQ(d.StepScreenEffect(0), 0);
        backend->Advance(1);
        ASSERT_EQ(d.StepScreenEffect(0), 1);
        if (s % 2 == 0) EXPECT_TRUE(Uniform(d, 255, 255, 255));
        else EXPECT_TRUE(IsOut(3, 4));
    }
    EXPECT_FALSE(d.ScreenEffectRunning());
    EXPECT_EQ(d.ScreenEffectMode, 0);
}

TEST_F(ScreenEffectTest, ShakeMovesTheScreenAndEndsAtOffsetZero) {
    Screens(20, 10);
    CDraw& d = m->Draw;
    d.StartShake();
    std::vector<int32_t> offsets;
    while (d.ScreenEffectRunning()) {
        // 51 ms is enough for a step and the 50 ms below is not, which pins the shake's pace from
        // both sides.
        backend->Advance(51);
        ASSERT_EQ(d.StepScreenEffect(0), 1);
        offsets.push_back(d.ShakeOffsetY);
        backend->Advance(50);
        EXPECT_EQ(d.StepScreenEffect(0), 0);
    }
    EXPECT_EQ(offsets, (std::vector<int32_t>{-10, 10, -10, 10, -10, 10, -10, 0}));
}

TEST_F(ScreenEffectTest, ColourFlashRunsTwiceItsCountAtDurationOverCount) {
    Screens(20, 10);
    CDraw& d = m->Draw;
    // 300 ms over a count of 3 gives a pace of 100. Each count is one coloured and one plain step,
    // hence six steps, each needing 101 ms to be due.
    d.StartColourFlash(3, 300, 0x0000FF);
    EXPECT_EQ(d.Pace, 100);
    int steps = 0;
    while (d.ScreenEffectRunning()) {
        backend->Advance(101);
        ASSERT_EQ(d.StepScreenEffect(0), 1);
        if (steps++ % 2 == 0) EXPECT_TRUE(Uniform(d, 0, 0, 255));
        else EXPECT_TRUE(IsOut(2, 2));
    }
    EXPECT_EQ(steps, 6);
}

TEST_F(ScreenEffectTest, ZoomPulseAtScaleOneKeepsTheScreenAndBadOperandsAreNoEffect) {
    Screens(20, 10);
    CDraw& d = m->Draw;
    // The last operand is the scale in thousandths, so 1000 draws each pixel from its own place.
    d.StartZoomPulse(2, 100, 1000);
    while (d.ScreenEffectRunning()) {
        backend->Advance(51);
        ASSERT_EQ(d.StepScreenEffect(0), 1);
        for (int32_t r = 0; r < 10; ++r)
            for (int32_t k = 0; k < 20; ++k) ASSERT_TRUE(IsOut(r, k));
    }
    // A scale of 0 or a count of 0 must start nothing. The pulse above has ended, so any effect
    // running after these calls would be theirs.
    d.StartZoomPulse(2, 100, 0);
    d.StartZoomPulse(0, 100, 1000);
    d.StartColourFlash(0, 100, 0);
    EXPECT_FALSE(d.ScreenEffectRunning());

    d.StartZoomPulse(1, 10, 2000);  // twice the size about the centre
    backend->Advance(11);
    d.StepScreenEffect(0);
    // Row 4 reads from 4 / 2 + 2 = 4 and column 10 from 10 / 2 + 5 = 10: the pixel beside the
    // centre keeps its place while the others spread away from it.
    EXPECT_EQ(Px(4, 10)[0], OutByte(4 / 2 + 2, 10 / 2 + 5, 0));
}

TEST_F(ScreenEffectTest, SkipCancelPutsTheCaptureBackAndTheOffsetToZero) {
    Screens(20, 10);
    CDraw& d = m->Draw;
    // The flag takes effect in m->Step; the direct StepScreenEffect calls below still move the
    // shake through -10, 10, -10.
    m->SkipToNextChoice = 1;
    d.StartShake();
    for (int i = 0; i < 3; ++i) {
        backend->Advance(51);
        d.StepScreenEffect(0);
    }
    ASSERT_EQ(d.ShakeOffsetY, -10);
    m->Step(0, nullptr);
    EXPECT_FALSE(d.ScreenEffectRunning());
    EXPECT_EQ(d.ShakeOffsetY, 0);
    EXPECT_EQ(d.ScreenEffectMode, 0);

    d.StartFlash();
    backend->Advance(1);
    d.StepScreenEffect(0);  // white
    m->Step(0, nullptr);
    EXPECT_TRUE(IsOut(5, 5));
}

TEST_F(ScreenEffectTest, CommandsStartEffectsUnlessCutAndAlwaysReadTheirOperands) {
    Screens(20, 10);
    m->Archives.Scene() =
        scene::Builder().Cmd(110, {scene::N(2), scene::N(100), scene::N(255)}).Cmd(67).Build();
    m->Operands.LineFinished = 1;
    m->KeySkipActive = 1;
    m->CtrlSkipHeld = 1;  // skipping goes on over unread lines
    m->SkipCutsEffects = 1;
    m->Step(0, nullptr);
    EXPECT_FALSE(m->Draw.ScreenEffectRunning());
    EXPECT_EQ(m->Operands.Numbers.size(), 3u);
    // SkipCutsEffects stays 1 here: it cuts an effect only while skipping is active, so the next
    // command now starts its own.
    m->KeySkipActive = m->CtrlSkipHeld = 0;
    m->Step(0, nullptr);
    EXPECT_TRUE(m->Draw.ScreenEffectRunning());
    EXPECT_EQ(m->Draw.ScreenEffectMode, 2);
}

TEST_F(ScreenEffectTest, CommitCommandsNeedAPendingChangeAndKeep9999Pending) {
    Screens(40, 20);
    m->Archives.Scene() = scene::Builder()
                              .Cmd(32, {scene::N(2)})
                              .Cmd(47, {scene::N(9999)})
                              .Cmd(32, {scene::N(2)})
                              .Build();
    m->Operands.LineFinished = 1;
    m->Step(0, nullptr);
    EXPECT_FALSE(m->Draw.TransitionRunning());
    // Nothing was pending, so the command ends before its operand is read, and the next step still
    // goes on to the following command.
    EXPECT_TRUE(m->Operands.Numbers.empty());  // the operand stays unread
    m->Draw.SetWholeScreenChange(1);
    m->Step(0, nullptr);
    EXPECT_EQ(m->Draw.Hidden.On, 1);
    EXPECT_TRUE(m->Draw.WholeScreenChangePending());
    // The change left pending by 9999 is what lets this last command start its transition.
    m->Step(0, nullptr);
    EXPECT_TRUE(m->Draw.TransitionRunning());
    EXPECT_EQ(m->Draw.CurrentTransitionId, 2);
    EXPECT_EQ(m->Draw.TransitionSteps, 25);
    EXPECT_EQ(m->Draw.Pace, 10);
}

// ---- builders ----

namespace {
PicturePtr Solid(int32_t w, int32_t h, uint8_t value) {
    PicturePtr p = CPicture::New();
    p->Create(0, 0, w, h);
    std::fill(p->ColourPlane.begin(), p->ColourPlane.end(), value);
    std::fill(p->OpaqueMask.begin(), p->OpaqueMask.end(), 1);
    return p;
}
// Reads the first byte of the pixel, which is enough because the pictures tested carry their value
// there.
uint8_t At(const CPicture& p, int32_t row, int32_t column) {
    return p.ColourPlane[(size_t(row) * size_t(p.Width) + size_t(column)) * 3];
}
}  // namespace

TEST_F(ScreenEffectTest, FramedBoxPlacesCornersEdgesAndMiddle) {
    std::vector<PicturePtr> pieces;
    for (uint8_t i = 0; i < 9; ++i) pieces.push_back(Solid(32, 32, uint8_t(i + 1)));
    // The same 100 gives three columns but four rows: the width comes down to 3 x 32 = 96 and the
    // height goes up to 4 x 32 = 128. The extra row repeats the middle pieces 4, 5, 6.
    PicturePtr box = m->Draw.BuildFramedBox(100, 100, 32, pieces);
    ASSERT_EQ(box->Width, 96);
    ASSERT_EQ(box->Height, 128);
    EXPECT_EQ(box->Flags, 0);
    const int expected[4][3] = {{1, 2, 3}, {4, 5, 6}, {4, 5, 6}, {7, 8, 9}};  // piece + 1 by cell row
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(At(*box, e * 32 + 5, i * 32 + 7), expected[e][i]) << e << "," << i;
    EXPECT_EQ(box->OpaqueMask[0], 1);

    // Caught by hand rather than with EXPECT_THROW, because the message text is checked too.
    try {
        m->Draw.BuildFramedBox(100, 100, 0, pieces);
        FAIL();
    } catch (const ScriptException& e) {
        EXPECT_STREQ(e.Text(), "Create Sepalate Pict Cude=0\n");
    }
    // A piece 16 wide does not fit the 32-pixel cell, and the box is refused.
    pieces[4] = Solid(16, 32, 5);
    EXPECT_THROW(m->Draw.BuildFramedBox(100, 100, 32, pieces), ScriptException);
}

TEST_F(ScreenEffectTest, ListStripPutsTheMarkedSlotCountedFromTheTop) {
    PicturePtr marked = Solid(8, 4, 1), other = Solid(8, 4, 2);
    RectList rects;
    // Three slots share 30 rows, 10 each, and a 4-row image sits at the high end of its band: rows
    // 6 to 9, then 16 to 19, then 26 to 29. The rectangles run from row 0 upward while the marked
    // slot counts from the top, so slot 0 is the last rectangle.
    PicturePtr strip = m->Draw.BuildListStrip(10, 30, 3, 0, *marked, *other, rects);
    ASSERT_EQ(rects.Rects().size(), 3u);
    EXPECT_EQ(rects.Rects()[0].top, 6);
    EXPECT_EQ(rects.Rects()[2].bottom, 30);
    EXPECT_EQ(At(*strip, 27, 0), 1);  // top band: the marked image
    EXPECT_EQ(At(*strip, 7, 0), 2);
    EXPECT_EQ(At(*strip, 2, 0), 0);   // below an image: set, black
    EXPECT_EQ(At(*strip, 27, 9), 0);  // beside it
    EXPECT_EQ(strip->OpaqueMask[size_t(2 * 10)], 0);

    RectList none;
    PicturePtr empty = m->Draw.BuildListStrip(10, 30, 0, 0, *marked, *other, none);
    EXPECT_TRUE(none.Rects().empty());
    // Images taller than their band are cut at the strip's edge.
    PicturePtr tall = Solid(8, 40, 3);
    RectList clipped;
    m->Draw.BuildListStrip(10, 30, 1, -1, *tall, *tall, clipped);
    // The rectangle keeps the image's full height, 30 - 40 = -10, although the drawing is cut.
    EXPECT_EQ(clipped.Rects()[0].top, -10);
}

TEST_F(ScreenEffectTest, NumberPicturesDrawTheDigitsMostSignificantFirst) {
    PicturePtr strip = CPicture::New();
    strip->Create(0, 0, 30, 2);
    // Ten digits of three columns each, every pixel holding its digit, so 305 must give 3 in
    // columns 0 to 2, 0 in 3 to 5 and 5 in 6 to 8.
    for (int32_t k = 0; k < 30; ++k)
        for (int32_t r = 0; r < 2; ++r) strip->ColourPlane[(size_t(r) * 30 + size_t(k)) * 3] = uint8_t(k / 3);
    PicturePtr n = m->Draw.BuildNumberPicture(*strip, 305);
    ASSERT_EQ(n->Width, 9);
    EXPECT_EQ(n->Flags, 7);
    EXPECT_EQ(At(*n, 1, 0), 3);
    EXPECT_EQ(At(*n, 0, 4), 0);
    EXPECT_EQ(At(*n, 1, 8), 5);
    // Zero and negative values still give a picture one digit wide.
    for (int32_t v : {0, -7}) EXPECT_EQ(m->Draw.BuildNumberPicture(*strip, v)->Width, 3);
    PicturePtr narrow = CPicture::New();
    narrow->Create(0, 0, 9, 2);
    // Nine columns shared by ten digits leave a digit width of 0, so the result is empty.
    EXPECT_EQ(m->Draw.BuildNumberPicture(*narrow, 12)->Width, 0);
}

// ---- thumbnail ----

TEST_F(ScreenEffectTest, ThumbnailOfUniformScreens) {
    Screens(800, 600);
    CDraw& d = m->Draw;
    std::fill(d.Pixels, d.Pixels + 800 * 600 * 3, 128);
    d.MakeThumbnail();
    // One thumbnail pixel stands for a block of 5 x 5 screen pixels: 800 / 5 = 160 and 600 / 5 =
    // 120.
    ASSERT_EQ(d.SaveThumbnail.size(), size_t(160 * 120 * 3));
    EXPECT_TRUE(std::all_of(d.SaveThumbnail.begin(), d.SaveThumbnail.end(), [](uint8_t v) { return v == 128; }));

    for (size_t i = 0; i < 800 * 600; ++i) {
        d.Pixels[i * 3] = 200;
        d.Pixels[i * 3 + 1] = d.Pixels[i * 3 + 2] = 0;
    }
    d.MakeThumbnail();
    // The seed weighs in the average and pulls 200 down to 193. The grey screen above cannot show
    // this, as its seed is 128 too.
    EXPECT_EQ(d.SaveThumbnail[0], 193);  // blue, seeded with a green byte of 0
    EXPECT_EQ(d.SaveThumbnail[1], 0);
}

TEST_F(ScreenEffectTest, ThumbnailOfAPatternAveragesEachBlockAndStaysInsideOddSizes) {
    Screens(40, 20);
    CDraw& d = m->Draw;
    // Vertical stripes of 5 columns: 0, 250, 0, ...
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t k = 0; k < 40; ++k) std::fill(d.Pixels + (r * 40 + k) * 3, d.Pixels + (r * 40 + k) * 3 + 3, (k / 5) % 2 ? 250 : 0);
    d.MakeThumbnail();
    ASSERT_EQ(d.SaveThumbnail.size(), size_t(8 * 4 * 3));
    // A block of the second row seeded from its neighbour's first pixel.
    EXPECT_LT(d.SaveThumbnail[(1 * 8 + 0) * 3], 20);
    // The stripes are exactly one block wide, so the limits 20 and 230 leave room for the seed and
    // not for a block read one stripe off.
    EXPECT_GT(d.SaveThumbnail[(1 * 8 + 1) * 3], 230);

    // Columns and rows beyond the last whole block are dropped: 43 x 22 gives 8 x 4, 7 x 9 gives a
    // single pixel, and 4 x 4 gives an empty thumbnail.
    for (auto [w, h] : {std::pair{43, 22}, std::pair{7, 9}, std::pair{4, 4}}) {
        Screens(w, h);
        d.MakeThumbnail();
        EXPECT_EQ(d.SaveThumbnail.size(), size_t(w / 5) * size_t(h / 5) * 3);
    }
}
