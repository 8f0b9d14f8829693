/*
 * Steps the zoom and the tile fill one tick at a time and compares the back buffer with the
 * outgoing and incoming screens. A zoom test goes through StartZoom and then Tick; a tile test
 * stores a picture with Tile and lays out the grid with BuildTileFill before anything is started.
 * Tests that loop over cases set the fixture up and tear it down in each pass, and their last
 * SetUp leaves a live fixture for the framework's own TearDown.
 */
#include "tests/objects/ObjectFixture.h"
#include "tests/transitions/TransitionFixture.h"

namespace {

class ZoomTransition : public TransitionTest {
protected:
    // The zoom over W x H screens, started as its command does after the
    // commit.
    void StartZoom(int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scale) {
        Screens(w, h);
        m->Draw.SetUpZoom(x1, y1, x2, y2, scale);
        m->Draw.ZoomRunning = 1;
        Start(CDraw::kZoomTransition);
    }
    void Tick() {
        // One more than the pace of 30, so that each call finds a step due.
        backend->Advance(31);
        m->Draw.TickZoomTransition(0);
    }
};

TEST_F(ZoomTransition, ScaleOneShowsTheOldScreenThenTheNewOne) {
    StartZoom(8, 6, 0, 0, 0, 0, 1000);
    ASSERT_EQ(m->Draw.TransitionSteps, 60);
    ASSERT_EQ(m->Draw.Pace, 30);
    // Scale 1000 is a factor of 1, so nothing moves and only the switch at half time shows. The
    // probes are opposite corners of the 8 x 6 screen, row before column.
    for (int step = 0; step < 60; ++step) {
        Tick();
        if (step < 30) EXPECT_TRUE(IsOut(0, 0) && IsOut(5, 7)) << step;
        else EXPECT_TRUE(ScreenIsIncoming()) << step;
    }
    EXPECT_FALSE(m->Draw.TransitionRunning());
    EXPECT_EQ(m->Draw.ZoomRunning, 0);
}

TEST_F(ZoomTransition, EnlargesAboutTheFixedPointAndEndsExactlyOnTheNewScreen) {
    // Point (0, H): e = W, d = H, so the offsets are 0 and buffer pixel
    // (r, k) shows the old screen's (trunc(f r), trunc(f k)); after the
    // first step f = 1 - (1 - 1 / 2) / 30.
    for (int32_t side : {8, 1000}) {  // wider than the old fixed layout too
        SCOPED_TRACE(side);
        SetUp();
        StartZoom(side, 6, 0, 6, 0, 6, 2000);
        Tick();
        const double f = 1.0 - 0.5 / 30;
        for (int32_t r = 0; r < 6; ++r)
            for (int32_t k : {0, 1, 7, side - 1}) {
                const uint8_t* p = Px(r, k);
                // Truncation picks the source pixel: with f = 0.98333, column 7 reads 6 (from
                // 6.88) and column 999 of the wide screen reads 982 (from 982.35).
                const int32_t sr = int32_t(f * r), sk = int32_t(f * k);
                EXPECT_EQ(p[0], OutByte(sr, sk, 0)) << r << "," << k;
                EXPECT_EQ(p[2], OutByte(sr, sk, 2)) << r << "," << k;
            }
        // With the tick above this makes 59 of the 60 steps, so the run must still be on.
        for (int step = 1; step < 59; ++step) Tick();
        EXPECT_TRUE(m->Draw.TransitionRunning());
        Tick();
        EXPECT_TRUE(ScreenIsIncoming()) << "the last step shows the new screen exactly";
        EXPECT_FALSE(m->Draw.TransitionRunning());
        TearDown();
    }
    SetUp();
}

TEST_F(ZoomTransition, TheCommandClampsItsPointsAndItsScale) {
    struct Case {
        int32_t x1, y1, scale;
        int32_t e1, d1;
        double reciprocal;
    };
    // A point is kept as its distance from the right edge and from the top, after clamping to 800
    // x 600: x = 900 becomes 800 and gives 0, x = -5 becomes 0 and gives 800. The reciprocal is
    // 1000 / scale, so 2000 gives 0.5; zero and negative scales count as 1000.
    const Case cases[] = {
        {900, 700, 2000, 0, 600, 0.5}, {-5, -5, 1000, 800, 0, 1.0}, {400, 300, 0, 400, 300, 1.0},
        {400, 300, -7, 400, 300, 1.0}, {0, 0, 1, 800, 0, 1000.0},
    };
    for (const Case& c : cases) {
        SetUp();
        m->Draw.CreateBackBuffer(800, 600, 4);
        m->Draw.ScreenObject();
        m->Archives.Scene() = scene::Builder().Cmd(112, {scene::N(c.x1), scene::N(c.y1), scene::N(10), scene::N(20),
                                                         scene::N(c.scale)}).Build();
        m->Operands.LineFinished = 1;
        m->Step(0, nullptr);
        EXPECT_EQ(m->Draw.ZoomFixed[0][0], c.e1) << c.x1;
        EXPECT_EQ(m->Draw.ZoomFixed[0][1], c.d1) << c.y1;
        EXPECT_EQ(m->Draw.ZoomFixed[1][0], 790);
        EXPECT_EQ(m->Draw.ZoomFixed[1][1], 20);
        EXPECT_DOUBLE_EQ(m->Draw.ZoomReciprocal, c.reciprocal) << c.scale;
        EXPECT_EQ(m->Draw.ZoomRunning, 1);
        EXPECT_EQ(m->Draw.ScreenObject().TransitionId, CDraw::kZoomTransition);
        EXPECT_EQ(m->Draw.TransitionSteps, 60);
        TearDown();
    }
    SetUp();
}

class TileFill : public TransitionTest {
protected:
    void Tile(int32_t n, int32_t w, int32_t h) {
        auto picture = CPicture::New();
        picture->Create(0, 0, w, h);
        picture->Number = n;
        std::fill(picture->ColourPlane.begin(), picture->ColourPlane.end(), uint8_t(7));
        m->Archives.SetPicture(n, picture);
    }
};

TEST_F(TileFill, LayoutOfTheGrid) {
    struct Case {
        int32_t w, h, overlap;
        int32_t tiles, stepX, stepY;
        ObjectPosition first;
    };
    // The first tile sits at 800 minus its width. In the last case the overlap cuts the horizontal
    // step to 100 - 20 = 80, giving 800 / 80 = 10 columns; 600 is no multiple of 80, so the
    // vertical step grows to 85, and 10 x 7 makes 70 tiles.
    const Case cases[] = {
        {100, 100, 0, 48, 100, 100, {700, 0}},  // cols 8, rows 6
        {150, 100, 0, 36, 160, 100, {650, 0}},  // 800 % 150 = 50: dx 10, cols 6
        {100, 100, 20, 70, 80, 85, {700, 0}},   // cols 10, rows 7
    };
    for (const Case& c : cases) {
        SetUp();
        Screens(800, 600);
        Tile(3, c.w, c.h);
        const int32_t groups = m->Draw.BuildTileFill(m->Archives, 3, c.overlap);
        EXPECT_GT(groups, 0);
        EXPECT_EQ(m->Draw.TileCount, c.tiles) << c.w;
        EXPECT_EQ(m->Draw.TileStepX, c.stepX);
        EXPECT_EQ(m->Draw.TileStepY, c.stepY);
        ASSERT_FALSE(m->Draw.TilePositions.empty());
        EXPECT_EQ(m->Draw.TilePositions[0], c.first);
        EXPECT_EQ(m->Draw.TileGroups[0], 1) << "the top-right tile alone";
        // The group sizes must add up to the positions, or some tile would belong to no group.
        int32_t placed = 0;
        for (int32_t g : m->Draw.TileGroups) placed += g;
        EXPECT_EQ(size_t(placed), m->Draw.TilePositions.size());
        TearDown();
    }
    SetUp();
}

TEST_F(TileFill, TilesThatCannotCoverTheScreenAreRefused) {
    struct Case {
        int32_t n, w, h, overlap;
    };
    // An overlap of 100 leaves a step of 0, 60 on a height of 50 makes it negative, and 801 and
    // 601 are one pixel larger than the screen.
    const Case cases[] = {
        {3, 100, 100, 100}, {3, 100, 50, 60}, {3, 801, 100, 0}, {3, 100, 601, 0}, {9, 100, 100, 0},  // 9: missing
        {-1, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Screens(800, 600);
        Tile(3, c.w, c.h);
        EXPECT_EQ(m->Draw.BuildTileFill(m->Archives, c.n, c.overlap), 0) << c.w << "x" << c.h << " " << c.overlap;
        TearDown();
    }
    SetUp();
}

TEST_F(TileFill, RunsTwiceTheGroupsAndHoldsTheCoveredScreen) {
    Screens(8, 6);
    Tile(3, 4, 3);  // a 2 x 2 grid
    const int32_t groups = m->Draw.BuildTileFill(m->Archives, 3, 0);
    ASSERT_GT(groups, 0);
    m->Draw.TileFillRunning = 1;
    Start(CDraw::kTileFill);
    ASSERT_EQ(m->Draw.TransitionSteps, 2 * groups);
    ASSERT_EQ(m->Draw.Pace, 50);
    int steps = 0;
    // The cap of 100 turns a run that never ends into a failed count instead of a hang.
    while (m->Draw.TransitionRunning() && steps < 100) {
        // Longer than the hold of 500 as well as the usual 50, so every pass makes a step, even
        // the one after the hold.
        backend->Advance(501);
        m->Draw.TickTileFill(m->Archives);
        ++steps;
        if (steps == groups) {
            EXPECT_EQ(m->Draw.Pace, 500) << "the covered screen stays";
            for (int32_t r = 0; r < 6; ++r)
                for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(Px(r, k)[1], 7) << "covered at " << r << "," << k;
        }
        if (steps == groups + 1) {
            EXPECT_EQ(m->Draw.Pace, 50);
        }
    }
    EXPECT_EQ(steps, 2 * groups);
    EXPECT_TRUE(ScreenIsIncoming());
    EXPECT_EQ(m->Draw.TileFillRunning, 0);
    EXPECT_EQ(m->Archives.Pictures().Find(3), nullptr) << "the tile is released";
}

}  // namespace
