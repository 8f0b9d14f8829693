#include "tests/archives/GameFolder.h"
#include "tests/frames/Pictures.h"
#include "tests/objects/ObjectFixture.h"

using frametest::PictureEntry;

namespace {

constexpr uint32_t kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00, kCyan = 0x00FFFF,
                   kMagenta = 0xFF00FF;

// A 200 x 100 game written by the game-data writer:
//   pictures 0 blue 200 x 100, 1 red and 2 green 100 x 40, 3 yellow, 4 cyan
//     and 5 magenta 20 x 20, 6 a 10 x 10 frame;
//   animation 0: base 3, start 4, end 5, one layer showing 6;
//   animation 1: base 3 and nothing else;
//   object 0, the background: cel 1 picture 0, state 0 at (0, 0) layer 0;
//   object 1, a character: cels 1 (red) and 2 (green), cel 3 animation 0,
//     states 0 at (10, 10), 1 at (40, 10), 2 at (150, 70), all on layer 2;
//   object 2, a prop: cels 1 and 2 animations 0 and 1, states 0 at
//     (150, 60) and 1 at (120, 60) on layer 3.
class AreaTransition : public ObjectTest {
protected:
    void SetUp() override {
        ExecutiveTest::SetUp();
        folder.reset();  // a fresh game for every SetUp (the old one removes its folder)
        folder = std::make_unique<GameFolder>();
        GameFolder& game = *folder;
        game.Scene(0, "msg 0 a\n");
        game.Add('b', PictureEntry(200, 100, {0, 0, 255}));
        game.Add('b', PictureEntry(100, 40, {255, 0, 0}));
        game.Add('b', PictureEntry(100, 40, {0, 255, 0}));
        game.Add('b', PictureEntry(20, 20, {255, 255, 0}));
        game.Add('b', PictureEntry(20, 20, {0, 255, 255}));
        game.Add('b', PictureEntry(20, 20, {255, 0, 255}));
        game.Add('b', PictureEntry(10, 10, {255, 255, 255}));
        game.Add('p', pack::CompileAnimationTable("picture 3\ngroup\ncmd 1 6 2 2 100 0 0\nfallback 4 5\n", "a0"));
        game.Add('p', pack::CompileAnimationTable("picture 3\nfallback -1 -1\n", "a1"));
        game.Add('f', pack::CompileDisplayObjectTable("cel 0\nstate 0 0 0 0\n", "o0"));
        game.Add('f', pack::CompileDisplayObjectTable(
                          "cel 1 2\nanimated 0\nstate 10 10 2 0\nstate 40 10 2 0\nstate 150 70 2 0\n", "o1"));
        game.Add('f', pack::CompileDisplayObjectTable("animated 0 1\nstate 150 60 3 0\nstate 120 60 3 0\n", "o2"));
        game.Write();
        m->Archives.OpenAndLoadStartScript(game.Dir());
        m->Draw.CreateBackBuffer(200, 100, 8);
        m->Draw.CreateDisplayObjects(m->Archives);
        // The background, committed with the cut.
        RunLines({ObjectLine({N(0), N(1), N(1), N(0), N(0), N(1)})});
        ASSERT_EQ(Pixel(0, 0), kBlue);
    }
    // Kind 1 (cel, state) or kind 0 of an object with transition t; the
    // command's step only, the transition is left running.
    void Show(int32_t object, int32_t cel, int32_t state, int32_t t = 2) {
        RunLines({ObjectLine({N(object), N(1), N(cel), N(state), N(t), N(1)})});
    }
    void TakeOff(int32_t object, int32_t t = 2) { RunLines({ObjectLine({N(object), N(0), N(t), N(1)})}); }
    // Ends the running transition at once.
    void EndTransition() { m->Draw.CopyIncoming(); }

    struct Area {
        int32_t x, y, w, h;
        bool operator==(const Area&) const = default;
    };
    static Area AreaOf(const CPicture& s) { return {s.X, s.Y, s.Width, s.Height}; }
    // The snapshot's pixel at screen (x, y) as 0xRRGGBB.
    static uint32_t At(const CPicture& s, int x, int y) {
        const uint8_t* p = &s.ColourPlane[(size_t(s.Height - 1 - (y - s.Y)) * size_t(s.Width) + size_t(x - s.X)) * 3];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    const CPicture& Out() { return *m->Draw.OutgoingSnapshot; }
    const CPicture& In() { return *m->Draw.IncomingSnapshot; }
    int32_t CacheUses(int32_t n) {
        PicturePtr p = m->Archives.Pictures().Find(n);
        return p ? p->UseCount : 0;
    }
    // What the object holds of picture n equals what the cache counts.
    void ExpectUsesMatch(int32_t object, int32_t n) {
        EXPECT_EQ(Obj(object).PictureUses[n], CacheUses(n)) << "picture " << n;
    }

    std::unique_ptr<GameFolder> folder;
};

TEST_F(AreaTransition, PlainObjectInEveryMode) {
    struct Case {
        const char* what;
        int32_t cel, state;  // the change after cel 1 in state 0 (cel -1: take off)
        int32_t mode;
        Area area;
        uint32_t outLeft, outRight, inLeft, inRight;  // at x = 12 and x = 135, y = 12
    };
    const Case cases[] = {
        {"a move by (30, 0)", 1, 1, 2, {10, 10, 130, 40}, kRed, kBlue, kBlue, kRed},
        {"a cel change", 2, 0, 1, {10, 10, 100, 40}, kRed, kRed, kGreen, kGreen},
        {"a cel and a state change", 2, 1, 3, {10, 10, 130, 40}, kRed, kBlue, kBlue, kGreen},
        {"leaving", -1, 0, -1, {10, 10, 100, 40}, kRed, kRed, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // First appearance: the picture's own area, without it then with it.
        Show(1, 1, 0);
        EXPECT_EQ(m->Draw.StateChangeMode, 0);
        EXPECT_EQ(AreaOf(Out()), (Area{10, 10, 100, 40}));
        EXPECT_EQ(AreaOf(In()), (Area{10, 10, 100, 40}));
        EXPECT_EQ(At(Out(), 10, 10), kBlue);
        EXPECT_EQ(At(In(), 109, 49), kRed);
        EXPECT_EQ(Pixel(10, 10), kBlue) << "the transition starts from the old look";
        EXPECT_EQ(m->Draw.ScreenObject().TransitionId, -1) << "no whole-screen commit";
        EXPECT_EQ(Obj(1).InUse, 1);
        ExpectUsesMatch(1, 1);
        EndTransition();
        EXPECT_EQ(Pixel(10, 10), kRed);

        if (c.cel == -1) TakeOff(1);
        else Show(1, c.cel, c.state);
        EXPECT_EQ(m->Draw.StateChangeMode, c.mode);
        EXPECT_EQ(AreaOf(Out()), c.area);
        EXPECT_EQ(AreaOf(In()), c.area);
        const int32_t right = c.area.w > 100 ? 135 : 105;
        EXPECT_EQ(At(Out(), 12, 12), c.outLeft);
        EXPECT_EQ(At(Out(), right, 12), c.outRight);
        EXPECT_EQ(At(In(), 12, 12), c.inLeft);
        EXPECT_EQ(At(In(), right, 12), c.inRight);
        EXPECT_EQ(Pixel(12, 12), c.outLeft);
        EXPECT_EQ(m->Draw.CurrentTransitionId, 2);
        EXPECT_EQ(m->Draw.ScreenObject().TransitionId, -1);
        EndTransition();
        EXPECT_EQ(Pixel(12, 12), c.inLeft);
        EXPECT_EQ(Pixel(right, 12), c.inRight);
        if (c.cel == -1) {
            EXPECT_EQ(EntryCount(1), 0);
            EXPECT_EQ(Obj(1).InUse, 0);
            EXPECT_EQ(Obj(1).Cel, -1);
            EXPECT_EQ(Obj(1).State, -1);
            EXPECT_EQ(m->Archives.Pictures().Find(1), nullptr) << "its last use given back";
        } else {
            EXPECT_EQ(EntryCount(1), 1);
            EXPECT_EQ(Obj(1).InUse, 1);
            EXPECT_EQ(Obj(1).State, c.state);
            EXPECT_EQ(Obj(1).CelChanged + Obj(1).StateChanged, 0);
            ExpectUsesMatch(1, Obj(1).Cels[size_t(c.cel)]);
            if (c.cel == 2) {
            EXPECT_EQ(Obj(1).PictureUses[1], 0) << "the other cel's uses are given back";
        }
        }
        TearDown();
    }
    SetUp();
}

TEST_F(AreaTransition, FirstAppearanceIsCroppedToTheScreen) {
    Show(1, 1, 2);  // 100 x 40 at (150, 70)
    EXPECT_EQ(AreaOf(Out()), (Area{150, 70, 50, 30}));
    EXPECT_EQ(At(Out(), 199, 99), kBlue);
    EXPECT_EQ(At(In(), 199, 99), kRed);
}

TEST_F(AreaTransition, StartPictureFirstThenTheBasePictureAtTheNextStep) {
    Show(2, 1, 0);
    EXPECT_EQ(AreaOf(Out()), (Area{150, 60, 20, 20}));
    EXPECT_EQ(At(Out(), 150, 60), kBlue);
    EXPECT_EQ(At(In(), 150, 60), kCyan) << "the start picture comes on";
    EXPECT_EQ(Obj(2).Run.PendingSwitch, 1);
    EndTransition();
    EXPECT_EQ(Pixel(160, 70), kCyan);
    m->Draw.StepAnimations(m->Archives, m->DirtyRects, 10, {0, 0, 0, 0}, nullptr);
    EXPECT_EQ(Obj(2).Run.PendingSwitch, 0);
    EXPECT_EQ(Entry(2).PictureNumber, 3);
    EXPECT_EQ(Pixel(150, 60), kYellow) << "the base picture stands in";
    EXPECT_EQ(Obj(2).State, 0);
    EXPECT_EQ(Obj(2).Cel, 0);
    ExpectUsesMatch(2, 3);
}

TEST_F(AreaTransition, LeavingAnimatedObjectShowsItsEndPictureAndReleasesIt) {
    Show(2, 1, 0);
    EndTransition();
    m->Draw.StepAnimations(m->Archives, m->DirtyRects, 10, {0, 0, 0, 0}, nullptr);
    TakeOff(2);
    EXPECT_EQ(m->Draw.StateChangeMode, -1);
    EXPECT_EQ(AreaOf(Out()), (Area{150, 60, 20, 20}));
    EXPECT_EQ(At(Out(), 150, 60), kMagenta);
    EXPECT_EQ(At(In(), 150, 60), kBlue);
    EndTransition();
    EXPECT_EQ(EntryCount(2), 0);
    EXPECT_EQ(Obj(2).InUse, 0);
    for (int32_t n : {3, 4, 5, 6}) EXPECT_EQ(m->Archives.Pictures().Find(n), nullptr) << n;
}

TEST_F(AreaTransition, AnimatedStateChangeKeepsItsState) {
    // Animation 1 has no start and no end picture.
    Show(2, 2, 0);
    EndTransition();
    Show(2, 2, 1);
    EXPECT_EQ(m->Draw.StateChangeMode, 2);
    EXPECT_EQ(AreaOf(Out()), (Area{120, 60, 50, 20}));
    EXPECT_EQ(At(Out(), 165, 60), kYellow);
    EXPECT_EQ(At(Out(), 125, 60), kBlue);
    EXPECT_EQ(At(In(), 125, 60), kYellow);
    EXPECT_EQ(At(In(), 165, 60), kBlue);
    EXPECT_EQ(Obj(2).State, 1);
    EXPECT_EQ(Obj(2).Cel, 1);
    EXPECT_EQ(Obj(2).Animated, 1);
    EXPECT_EQ(Obj(2).InUse, 1);
}

TEST_F(AreaTransition, WholeScreenCommitShowsTheOldLookInTheOutgoingSnapshot) {
    Show(1, 1, 0);
    EndTransition();
    Show(2, 1, 0);
    EndTransition();
    m->Draw.StepAnimations(m->Archives, m->DirtyRects, 10, {0, 0, 0, 0}, nullptr);
    // Cel 2 in state 1, left pending; the prop leaves by a line wipe, which
    // commits the whole screen with both changes.
    Show(1, 2, 1, 9999);
    TakeOff(2, 9);
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, 9);
    EXPECT_EQ(AreaOf(Out()), (Area{0, 0, 200, 100}));
    EXPECT_EQ(At(Out(), 12, 12), kRed) << "the previous cel at the previous position";
    EXPECT_EQ(At(Out(), 135, 12), kBlue);
    EXPECT_EQ(At(Out(), 150, 60), kMagenta) << "the end picture of the prop that leaves";
    EXPECT_EQ(At(In(), 12, 12), kBlue);
    EXPECT_EQ(At(In(), 135, 12), kGreen);
    EXPECT_EQ(At(In(), 150, 60), kBlue);
    EXPECT_EQ(m->Archives.Pictures().Find(5), nullptr) << "the end picture is released afterwards";
    EXPECT_EQ(Obj(2).InUse, 0);
    EXPECT_EQ(Obj(1).PictureUses[1], 0);
    ExpectUsesMatch(1, 2);
}

TEST_F(AreaTransition, AnimatedToPlainCommitShowsThePreviousEndPicture) {
    Show(1, 3, 0, 0);  // animation 0 at (10, 10)
    m->Draw.StepAnimations(m->Archives, m->DirtyRects, 10, {0, 0, 0, 0}, nullptr);
    ASSERT_EQ(Pixel(25, 25), kYellow);
    Show(1, 1, 0, 9);
    EXPECT_EQ(At(Out(), 25, 25), kMagenta) << "the animation's end picture is its old look";
    EXPECT_EQ(At(In(), 25, 25), kRed);
    EXPECT_EQ(Obj(1).Run.PreviousEndPicture, -1);
}

TEST_F(AreaTransition, MissingEntryPictureFallsBackToTheWholeScreen) {
    // Placed in a skip mode: an entry without its picture.
    m->SkipToUnread = 1;
    Show(1, 1, 0);
    m->SkipToUnread = 0;
    ASSERT_EQ(Obj(1).InUse, 1);
    ASSERT_FALSE(Entry(1).Picture);
    Show(1, 2, 0);
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, 2) << "shown by a whole-screen commit";
    EXPECT_EQ(AreaOf(In()), (Area{0, 0, 200, 100}));
    EXPECT_EQ(At(In(), 12, 12), kGreen);
    EndTransition();
    EXPECT_EQ(Pixel(12, 12), kGreen);
}

// The releases by the cel list: nothing while the object is in use but the
// other cels' uses; the first cel and the current one are spared.
TEST_F(AreaTransition, PictureReleasesFollowTheCelListAndTheInUseFlag) {
    DisplayObject& o = Obj(1);
    for (int32_t n : {1, 2, 4, 5}) m->Archives.LoadPicture(n, 0, 0);
    o.PictureUses = {{1, 1}, {2, 1}};
    o.Cel = 2;
    o.InUse = 1;
    o.Run.StartPicture = 4;
    o.Run.EndPicture = 5;
    m->Draw.ReleaseDisplayObjectPictures(m->Archives, o);
    for (int32_t n : {1, 2, 4, 5}) EXPECT_EQ(CacheUses(n), 1) << "in use: " << n << " stays";
    m->Draw.ReleaseOtherCelPictures(m->Archives, o);
    EXPECT_EQ(m->Archives.Pictures().Find(1), nullptr) << "the other cel's only use went back";
    EXPECT_EQ(CacheUses(2), 1) << "the current cel is spared";
    EXPECT_EQ(CacheUses(4), 1) << "in use: the start picture stays";
    o.InUse = 0;
    m->Draw.ReleaseOtherCelPictures(m->Archives, o);
    EXPECT_EQ(CacheUses(2), 1);
    EXPECT_EQ(m->Archives.Pictures().Find(4), nullptr);
    EXPECT_EQ(m->Archives.Pictures().Find(5), nullptr);
    m->Draw.ReleaseDisplayObjectPictures(m->Archives, o);
    EXPECT_EQ(m->Archives.Pictures().Find(2), nullptr);
    EXPECT_EQ(o.PictureUses[2], 0);
    EXPECT_EQ(CacheUses(0), 2) << "the background's picture is not the character's";
}

// Placing an object over its own entry of the same picture (a map drawn once
// more) holds the use counted then; every other placement counts one.
TEST_F(AreaTransition, PlacingAnObjectAgainOnItsOwnPictureCountsNoSecondUse) {
    ASSERT_EQ(CacheUses(1), 0);
    auto place = [&](int32_t picture) {
        m->Draw.PlaceObjectEntry(&m->Archives, 1, picture, 10, 10, 2, 1, PendingSettled, -1);
    };
    for (int i = 0; i < 3; ++i) place(1);
    EXPECT_EQ(Obj(1).PictureUses[1], 1);
    EXPECT_EQ(CacheUses(1), 1);
    place(2);  // replaces the entry of picture 1
    EXPECT_EQ(Obj(1).PictureUses[2], 1);
    EXPECT_EQ(CacheUses(2), 1);
    place(1);  // picture 1 had no entry any more: a new use
    EXPECT_EQ(Obj(1).PictureUses[1], 2);
    EXPECT_EQ(CacheUses(1), 2);
    ExpectUsesMatch(1, 1);
    ExpectUsesMatch(1, 2);
}

}  // namespace
