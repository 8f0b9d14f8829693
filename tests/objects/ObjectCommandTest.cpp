/*
 * Runs object commands through the script and checks what they leave in the layer entries, the
 * objects and the screen object. Showing an object first places an entry, which a commit then
 * settles, makes visible and marks as in use; transition 9999 stops before that commit, and skip
 * mode places the object without its picture. The screen object's TransitionId tells whether the
 * whole screen was committed, so several tests preset it or expect it to stay at -1. Tests that
 * loop over cases set the fixture up afresh for each one.
 */
#include "tests/objects/ObjectFixture.h"

namespace {

// The first line uses transition 9999, so the background only waits. The second line's transition
// 1000 commits the whole screen and settles both entries, which is why object 0 comes into use
// without a commit of its own.
TEST_F(ObjectTest, PendingShowThenACommitBringsBothObjectsOn) {
    RunLines({ObjectLine({N(0), N(1), N(1), N(0), N(9999), N(1)}),
              ObjectLine({N(1), N(1), N(2), N(1), N(1000), N(1)})});
    // Both are shown by the commit of the second line with its transition.
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, 1000);
    EXPECT_EQ(m->Draw.CurrentObject, m->Draw.ScreenObjectIndex());
    EXPECT_FALSE(m->Draw.ChangesPending());
    LayerEntry background = Entry(0), character = Entry(1);
    EXPECT_EQ(background.PictureNumber, 10);
    EXPECT_EQ(background.Layer, 0);
    EXPECT_EQ(background.Visible, 1);
    EXPECT_EQ(character.PictureNumber, 21);
    EXPECT_EQ(character.Layer, 3);
    EXPECT_EQ(character.X, 100);
    EXPECT_EQ(character.Y, 40);
    EXPECT_EQ(character.Pending, -1);
    ASSERT_TRUE(character.Picture);
    EXPECT_EQ(character.Picture->Blend, 2);  // the state's blend mode
    EXPECT_EQ(Obj(0).InUse, 1);
    EXPECT_EQ(Obj(1).InUse, 1);
    EXPECT_EQ(Obj(1).TransitionId, 1000);
}

TEST_F(ObjectTest, PendingEffectLeavesTheChangeForALaterCommit) {
    RunLines({ObjectLine({N(1), N(1), N(1), N(0), N(9999), N(1)})});
    LayerEntry e = Entry(1);
    EXPECT_EQ(e.PictureNumber, 20);
    EXPECT_EQ(e.Layer, 2);
    // Pending 0 marks an entry still waiting for a commit, while a settled one has -1. The object
    // itself is not in use until then, although its entry already exists.
    EXPECT_EQ(e.Pending, 0);
    EXPECT_EQ(e.Visible, 0);
    EXPECT_TRUE(m->Draw.ChangesPending());
    EXPECT_EQ(Obj(1).InUse, 0);
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, -1);  // nothing committed
}

TEST_F(ObjectTest, ShowingWhatIsShownAgainCommitsNothing) {
    RunLines({ObjectLine({N(0), N(1), N(1), N(0), N(0), N(1)})});
    ASSERT_EQ(Obj(0).InUse, 1);
    // -5 is a marker that none of the transitions used here would write, so finding it unchanged
    // proves that no whole-screen commit took place.
    m->Draw.ScreenObject().TransitionId = -5;
    RunLines({ObjectLine({N(0), N(1), N(1), N(0), N(3), N(1)})});
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, -5);
    // A rule wipe commits the whole screen all the same.
    RunLines({ObjectLine({N(0), N(1), N(1), N(0), N(1000), N(1)})});
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, 1000);
}

TEST_F(ObjectTest, CelFromAVariableAndAnAnimatedCel) {
    // The object has three cel slots, 0 to 2, so the 3 read from variable 4 selects animation 0,
    // whose picture is 30.
    m->SetVariable(4, 3);  // cel 3: animation 0 of a three-cel object
    RunLines({ObjectLine({N(1), N(1), A(4), N(0), N(0), N(0)})});
    EXPECT_EQ(Obj(1).Animated, 1);
    EXPECT_EQ(Entry(1).PictureNumber, 30);
    EXPECT_EQ(Obj(1).InUse, 1);
}

TEST_F(ObjectTest, TakingOffRemovesTheEntryAndReleasesThePictures) {
    RunLines({ObjectLine({N(1), N(1), N(2), N(1), N(0), N(1)})});
    ASSERT_EQ(Obj(1).InUse, 1);
    ASSERT_GT(Obj(1).PictureUses[21], 0);
    const int32_t usesBefore = m->Archives.GetPicture(21) ? m->Archives.GetPicture(21)->UseCount : 0;
    RunLines({ObjectLine({N(1), N(0), N(2), N(1)})});
    EXPECT_EQ(EntryCount(1), 0);
    EXPECT_EQ(Obj(1).InUse, 0);
    EXPECT_EQ(Obj(1).Cel, -1);
    EXPECT_EQ(Obj(1).State, -1);
    EXPECT_EQ(Obj(1).PictureUses[21], 0);
    // Transition 2 runs over the object's area alone.
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, -1);
    EXPECT_EQ(m->Draw.CurrentTransitionId, 2);
    PicturePtr after = m->Archives.Pictures().Find(21);
    // Either outcome shows that a use was given back: the cache dropped the picture, or it still
    // holds it with a lower count than before.
    EXPECT_TRUE(!after || after->UseCount < usesBefore);
}

TEST_F(ObjectTest, TakingOffAnObjectNotShownDoesNothing) {
    // Neither the pending form nor a real transition may place an entry or commit when the object
    // has nothing on screen.
    RunLines({ObjectLine({N(1), N(0), N(9999), N(1)}), ObjectLine({N(1), N(0), N(5), N(1)})});
    EXPECT_TRUE(m->Draw.Layers.empty());
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, -1);
}

TEST_F(ObjectTest, IndicesOutsideTheObjectsAreIgnored) {
    scene::Builder b;
    for (int32_t index : {-1, 2, 9999, INT32_MIN}) b.Raw(ObjectLine({N(index), N(1), N(1), N(0), N(0), N(1)}));
    b.Cmd(3, {A(1), N(7)});
    Load(b);
    // Five steps cover the four ignored object lines and the assignment after them, so variable 1
    // becomes 7 only if no bad index stopped the script.
    Run(5);
    EXPECT_TRUE(m->Draw.Layers.empty());
    EXPECT_EQ(m->Draw.ScreenObject().Cel, -1);
    EXPECT_EQ(Var(1), 7);  // the script went on
    EXPECT_EQ(m->EngineRunning, 1);
}

TEST_F(ObjectTest, SkipModePlacesWithoutTransition) {
    m->SkipToUnread = 1;
    m->Operands.LineFinished = 1;
    m->Draw.ScreenObject().TransitionId = -5;
    m->Archives.Scene() = scene::Builder().Raw(ObjectLine({N(1), N(1), N(2), N(1), N(1), N(1)})).Build();
    m->NextLine();
    m->ScriptStep();
    LayerEntry e = Entry(1);
    EXPECT_EQ(e.PictureNumber, 21);
    EXPECT_FALSE(e.Picture);  // placed without its picture
    EXPECT_EQ(e.Pending, 0);
    // Unlike a show left pending with 9999, skip mode puts the object in use at once, even though
    // its entry still has Pending 0 and no picture.
    EXPECT_EQ(Obj(1).InUse, 1);
    EXPECT_EQ(m->Draw.ScreenObject().TransitionId, -5);
    // The next commit brings the picture in.
    m->SkipToUnread = 0;
    m->WholeScreenCommit(0, 1);
    EXPECT_TRUE(Entry(1).Picture);
    EXPECT_EQ(Entry(1).Pending, -1);
}

TEST_F(ObjectTest, CelGetGivesTheCelOfAnObjectInUse) {
    // The same query runs before and after the show because its answer depends on the object being
    // in use: 9999 at first, then cel 2. The indices -1 and 7 name no object, and variable 4 ends
    // at 0.
    RunLines({scene::CommandBytes(115, {N(1), N(2)}), ObjectLine({N(1), N(1), N(2), N(1), N(0), N(1)}),
              scene::CommandBytes(115, {N(1), N(3)}), scene::CommandBytes(115, {N(-1), N(4)}),
              scene::CommandBytes(115, {N(7), N(4)})});
    EXPECT_EQ(Var(2), 9999);
    EXPECT_EQ(Var(3), 2);
    EXPECT_EQ(Var(4), 0);
}

}  // namespace

namespace {

TEST_F(ObjectTest, CommittedSceneShowsTheBackgroundAndTheCharacter) {
    // The colour arguments go blue, green, red, while Pixel gives 0xRRGGBB, so 0xFF in first place
    // reads back as 0x0000FF.
    AddPicture(10, 160, 120, 0xFF, 0, 0);  // a blue background
    AddPicture(21, 8, 8, 0, 0, 0xFF);      // a red character
    RunLines({ObjectLine({N(0), N(1), N(1), N(0), N(9999), N(1)}),
              ObjectLine({N(1), N(1), N(2), N(1), N(0), N(1)})});
    EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
    // The 8 x 8 character at (100, 40) covers x 100 to 107 and y 40 to 47. The pixels at x 99 and
    // x 108 lie just outside and must stay pure background.
    EXPECT_EQ(Pixel(99, 40), 0x0000FFu);
    // State 1 draws with the screen blend: red over blue gives both.
    EXPECT_EQ(Pixel(100, 40) & 0xFF00FFu, 0xFF00FFu);
    EXPECT_EQ(Pixel(107, 47) & 0xFF00FFu, 0xFF00FFu);
    EXPECT_EQ(Pixel(108, 47), 0x0000FFu);
    // Moving the character away shows the background where it stood.
    RunLines({ObjectLine({N(1), N(1), N(2), N(0), N(0), N(1)})});
    EXPECT_EQ(Pixel(100, 40), 0x0000FFu);
    // State 0 stands at the origin and does not blend, so the character's red replaces the blue
    // there. The single entry shows that the object was moved and not placed twice.
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(EntryCount(1), 1);
}

}  // namespace

namespace {

// Removing every entry, or the removals applied before an immediate commit,
// takes the objects off the screen with their entries.
TEST_F(ObjectTest, RemovalsOutsideACommitResetTheOwners) {
    for (int removal = 0; removal < 2; ++removal) {
        SCOPED_TRACE(removal == 0 ? "RemoveAllEntries" : "ApplyPendingRemovals");
        // The test framework has already called SetUp once; calling it again gives each round a
        // fresh state, so the second removal does not start from what the first one left.
        SetUp();
        RunLines({ObjectLine({N(1), N(1), N(2), N(1), N(0), N(1)})});
        ASSERT_EQ(Obj(1).InUse, 1);
        if (removal == 0) {
            m->Draw.RemoveAllEntries(m->Archives);
        } else {
            // Marking only flags the entries. Applying the removals is what takes them out and
            // resets their owners, so it has to come second.
            m->Draw.MarkAllForRemoval();
            m->Draw.ApplyPendingRemovals(m->Archives);
            m->Draw.SetWholeScreenChange(0);  // the immediate commit that follows
        }
        EXPECT_EQ(EntryCount(1), 0);
        EXPECT_EQ(Obj(1).InUse, 0);
        EXPECT_EQ(Obj(1).Cel, -1);
        EXPECT_EQ(Obj(1).State, -1);
        // Taking it off now has nothing to show.
        m->Draw.TransitionActive = 0;
        RunLines({ObjectLine({N(1), N(0), N(2), N(1)})});
        // The flag was cleared just before the command, so a nonzero value here could only come
        // from taking off an object that is no longer shown.
        EXPECT_EQ(m->Draw.TransitionActive, 0);
        TearDown();
    }
    // The last round ended with TearDown, so the fixture is set up once more for the framework's
    // own TearDown to work on.
    SetUp();
}

// The screen object carries the transition of every whole-screen commit.
TEST_F(ObjectTest, WholeScreenCommitsWriteTheScreenObjectsTransition) {
    struct Case {
        int32_t command;
        int32_t effect;
    };
    for (const Case& c : {Case{32, 3}, Case{35, 5}}) {
        SetUp();
        // The 9999 line leaves a change waiting without a commit, so the transition found
        // afterwards comes from the command under test, 32 with effect 3 or 35 with effect 5.
        RunLines({ObjectLine({N(0), N(1), N(1), N(0), N(9999), N(1)}), scene::CommandBytes(c.command, {N(c.effect)})});
        EXPECT_EQ(m->Draw.ScreenObject().TransitionId, c.effect) << c.command;
        EXPECT_EQ(m->Draw.CurrentObject, m->Draw.ScreenObjectIndex());
        TearDown();
    }
    SetUp();
}

}  // namespace
