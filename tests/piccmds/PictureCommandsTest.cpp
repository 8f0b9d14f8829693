/*
 * Checks the picture and layer-animation commands by running encoded script lines on an engine
 * built by hand and looking at the layer entries, the back buffer's pixels and the queued dirty
 * rectangles. Command 12 only records a picture on a layer; command 25 moves its entry to
 * HeldEntries, and command 26 puts the held entries back and draws them. Show puts a picture on a
 * layer without a script, to give the other commands something to work on. The animation tests add
 * an animation over the same two pictures, started by command 20, moved on by the frame step and
 * released by command 27.
 */
#include <climits>

#include "tests/objects/ObjectFixture.h"

namespace {

using scene::CommandBytes;

constexpr uint32_t kWhite = 0xFFFFFF;  // the fixture's background colour

// The engine of the object tests (160 x 120, 8 layers, white background)
// with picture 40 (10 x 10 red) and 41 (10 x 10 green) in the cache.
class PictureCommands : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // AddPicture takes its colours in the order blue, green, red, so the last argument makes
        // this one red.
        AddPicture(40, 10, 10, 0, 0, 255);
        AddPicture(41, 10, 10, 0, 255, 0);
    }
    // A picture shown at once, as a committed placement leaves it.
    void Show(int32_t picture, int32_t x, int32_t y, int32_t layer) {
        // With kNoOwner the entry belongs to no display object, and only such entries are looked
        // for by the picture commands.
        m->Draw.PlaceEntry(m->Archives, picture, x, y, layer, kNoOwner, 1, PendingSettled, -1);
        m->Draw.RedrawScreen();
    }
    // Pixel (100, 100) set to 0x123456, to see whether the screen was drawn.
    void SetScreenMark() {
        CDraw& d = m->Draw;
        // Rows are stored from the bottom up with three bytes a pixel, blue first. For y 100 on a
        // screen 120 high the row is 19, so the mark is at byte (19 * 160 + 100) * 3 = 9420.
        uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - 100) * size_t(d.ScreenWidth) + 100) * 3;
        p[0] = 0x56, p[1] = 0x34, p[2] = 0x12;
    }
    // Counts entries of every owner, so those of display objects are included.
    int Entries(int32_t picture) {
        int n = 0;
        for (const auto& [layer, e] : m->Draw.Layers) n += e.PictureNumber == picture;
        return n;
    }
    // Runs the lines; a script error stops the engine.
    bool Lines(std::initializer_list<std::string> lines) {
        // Each call loads a new scene, but layers, held entries and cached pictures stay, so a
        // test can go on in stages and look at the state between them.
        RunLines(lines);
        return m->EngineRunning == 1;
    }
};

TEST_F(PictureCommands, PlacedPicturesAreRecordedUndrawnUntilTakenOffAndPutBack) {
    ASSERT_TRUE(Lines({CommandBytes(12, {N(40), N(30), N(20), N(2)})}));
    LayerEntry e = m->Draw.FindEntry(40, kNoOwner);
    ASSERT_TRUE(e.Picture);
    EXPECT_EQ(e.Layer, 2);
    EXPECT_EQ(e.Visible, 0);
    EXPECT_EQ(e.Pending, PendingSettled);
    EXPECT_EQ(Pixel(35, 25), kWhite) << "placing draws nothing";

    ASSERT_TRUE(Lines({CommandBytes(25, {N(40)})}));
    EXPECT_EQ(Entries(40), 0);
    ASSERT_EQ(m->HeldEntries.size(), 1u);

    // Emptied here so that the check at the end sees only what putting the picture back has
    // queued.
    m->DirtyRects.Clear();
    ASSERT_TRUE(Lines({CommandBytes(26, {})}));
    e = m->Draw.FindEntry(40, kNoOwner);
    ASSERT_TRUE(e.Picture);
    EXPECT_EQ(e.Visible, 1);
    EXPECT_EQ(e.Layer, 2);
    // At (30, 20) the 10 x 10 picture ends at (39, 29), and (40, 30) is the first point past its
    // corner.
    EXPECT_EQ(Pixel(30, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(39, 29), 0xFF0000u);
    EXPECT_EQ(Pixel(40, 30), kWhite);
    EXPECT_TRUE(m->HeldEntries.empty());
    EXPECT_FALSE(m->DirtyRects.Empty()) << "the picture's area is queued";
}

TEST_F(PictureCommands, ListRemoveTakesAShownPictureOffAndAddPutsItBackWhereItWas) {
    Show(40, 30, 20, 2);
    // The pictures share x 35 to 39 and y 25 to 29. So (32, 22) belongs to picture 40 alone, and
    // (38, 28) lies in both and shows which one is on top.
    Show(41, 35, 25, 1);  // partly under picture 40
    ASSERT_TRUE(Lines({CommandBytes(25, {N(40)})}));
    EXPECT_EQ(Pixel(32, 22), kWhite);
    EXPECT_EQ(Pixel(38, 28), 0x00FF00u) << "the picture underneath is drawn again";
    // The picture moves elsewhere meanwhile; the held entry keeps its place.
    ASSERT_EQ(m->HeldEntries.size(), 1u);
    const PicturePtr held = m->HeldEntries[0].Picture;
    // The picture object is shared, so its position can change while it is off the screen. Putting
    // it back must use the position in the held entry and write that into the picture again, as
    // the last check shows.
    held->X = 100;
    ASSERT_TRUE(Lines({CommandBytes(26, {})}));
    EXPECT_EQ(Pixel(32, 22), 0xFF0000u);
    EXPECT_EQ(Pixel(38, 28), 0xFF0000u) << "layer 2 over layer 1";
    EXPECT_EQ(held->X, 30);
}

TEST_F(PictureCommands, RemoveAndEraseOfAPictureNotOnALayerDoNothing) {
    Show(41, 0, 0, 1);
    // A redraw of the screen would paint the background over this pixel, so the mark survives only
    // if neither command draws.
    SetScreenMark();
    ASSERT_TRUE(Lines({CommandBytes(25, {N(40)}), CommandBytes(15, {N(40)})}));
    EXPECT_TRUE(m->HeldEntries.empty());
    EXPECT_EQ(Pixel(100, 100), 0x123456u) << "nothing was redrawn";
    // An entry of a display object with that picture is not one of these.
    m->Draw.PlaceEntry(m->Archives, 40, 50, 50, 3, 1, 1, PendingSettled, -1);
    ASSERT_TRUE(Lines({CommandBytes(25, {N(40)})}));
    EXPECT_TRUE(m->HeldEntries.empty());
    // The entry owned by object 1 is still on its layer, although it shows the same picture
    // number.
    EXPECT_EQ(Entries(40), 1);
}

TEST_F(PictureCommands, EraseTakesThePictureOffAndRedrawsTheWholeScreen) {
    Show(40, 30, 20, 2);
    // This picture ends at (109, 89), so the mark at (100, 100) lies outside both pictures and
    // only a fill of the whole screen can wipe it out.
    Show(41, 100, 80, 1);
    SetScreenMark();
    m->DirtyRects.Clear();
    ASSERT_TRUE(Lines({CommandBytes(15, {N(40)})}));
    EXPECT_EQ(Entries(40), 0);
    EXPECT_EQ(Pixel(35, 25), kWhite);
    EXPECT_EQ(Pixel(105, 85), 0x00FF00u);
    EXPECT_EQ(Pixel(100, 100), kWhite) << "the whole screen was filled and drawn again";
    // Other areas may be queued as well, so the queue is emptied and one rectangle covering all
    // 160 x 120 is enough.
    platform::Rect r;
    bool whole = false;
    while (m->DirtyRects.Pop(r)) whole |= r.left == 0 && r.top == 0 && r.right == 160 && r.bottom == 120;
    EXPECT_TRUE(whole);
}

TEST_F(PictureCommands, ScreenFillRemovesEveryEntryThenFillsWithTheColourCode) {
    const struct {
        int32_t code;
        uint32_t rgb;
    } cases[] = {{0, 0xFFFFFF}, {1, 0x000000}, {2, 0xFF0000}, {3, 0x00FF00}, {4, 0x0000FF}, {7, 0x404040}};
    for (const auto& c : cases) {
        Show(40, 30, 20, 2);
        // A colour unlike the fixed ones, so that code 7 can be seen to fall back on the
        // background colour.
        m->Draw.BackgroundColour = 0x404040;
        m->DirtyRects.Clear();
        ASSERT_TRUE(Lines({CommandBytes(16, {N(c.code)})}));
        EXPECT_TRUE(m->Draw.Layers.empty());
        for (int xy : {0, 35, 119}) EXPECT_EQ(Pixel(xy, xy), c.rgb) << c.code;
        EXPECT_EQ(m->DirtyRects.Size(), 1u);
    }
    // Without its operand the entries are gone all the same.
    Show(40, 30, 20, 2);
    // The entries are removed before the operand is read, so the missing operand stops the engine
    // only after the layers are empty.
    EXPECT_FALSE(Lines({CommandBytes(16, {})}));
    EXPECT_TRUE(m->Draw.Layers.empty());
}

TEST_F(PictureCommands, PlacesOnLayersOutsideTheLayerCountAreRefused) {
    // With 8 layers the valid numbers are 0 to 7, so these are one below, one above and the
    // largest int. A refused layer is no script error, and the engine keeps running.
    for (int32_t layer : {-1, 8, INT_MAX}) {
        ASSERT_TRUE(Lines({CommandBytes(12, {N(40), N(0), N(0), N(layer)}),
                           CommandBytes(20, {N(7), N(0), N(0), N(layer)})}));
        EXPECT_TRUE(m->Draw.Layers.empty()) << layer;
        EXPECT_TRUE(m->Draw.AnimationLayers.empty()) << layer;
        EXPECT_EQ(m->LayerAnimationsActive, 0);
    }
    EXPECT_FALSE(Lines({CommandBytes(12, {N(40), N(0), N(0)})})) << "a missing operand is an error";
}

TEST_F(PictureCommands, PictureKeepSwitchesBetweenBackgroundPictureAndColour) {
    CDraw& d = m->Draw;
    // A negative operand names a picture by its number without the sign, so -40 keeps picture 40;
    // the positive one further down is a colour.
    ASSERT_TRUE(Lines({CommandBytes(39, {N(-40)})}));
    EXPECT_EQ(d.BackgroundPictureNumber, 40);
    ASSERT_TRUE(d.BackgroundPicture);
    EXPECT_EQ(d.BackgroundPicture, m->Archives.GetPicture(40));

    // The kept picture again: loaded once more, not released first.
    const int32_t uses = m->Archives.GetPicture(40)->UseCount;
    ASSERT_TRUE(Lines({CommandBytes(39, {N(-40)})}));
    // Releasing first could drop the picture from the cache, as happens to picture 40 below when
    // 41 replaces it. The use count going up by one shows that it was loaded again without that.
    EXPECT_EQ(m->Archives.GetPicture(40)->UseCount, uses + 1);

    // Another picture releases the first.
    ASSERT_TRUE(Lines({CommandBytes(39, {N(-41)})}));
    EXPECT_EQ(d.BackgroundPictureNumber, 41);
    EXPECT_FALSE(m->Archives.Pictures().Find(40));

    ASSERT_TRUE(Lines({CommandBytes(39, {N(0x123456)})}));
    EXPECT_EQ(d.BackgroundColour, 0x123456u);
    // Choosing a colour also lets go of the kept picture, and -1 stands for having none.
    EXPECT_EQ(d.BackgroundPictureNumber, -1);
    EXPECT_FALSE(d.BackgroundPicture);
    EXPECT_FALSE(m->Archives.Pictures().Find(41));

    // The lowest int names no picture.
    ASSERT_TRUE(Lines({CommandBytes(39, {N(INT_MIN)})}));
    EXPECT_EQ(d.BackgroundColour, 0x123456u);
    EXPECT_EQ(d.BackgroundPictureNumber, -1);
}

// Animation 7: pictures 40 and 41, 100 ms each.
class LayerAnimationCommands : public PictureCommands {
protected:
    void SetUp() override {
        PictureCommands::SetUp();
        auto a = CAnimation::New(7);
        a->Frames = {{100, 40}, {100, 41}};
        a->Start();
        // The pointer is taken before the move, since a gives up the animation when it goes into
        // the store.
        animation = a.get();
        m->Archives.Animations().Store(7, std::move(a));
    }
    // Not owned here. It must not be used once command 27 has released the animation.
    CAnimation* animation = nullptr;
};

TEST_F(LayerAnimationCommands, ShownAnimationsAreSteppedByTheFrameStepUntilReleased) {
    // One animation may be on several layers, but it has a single position, shared by all of them.
    ASSERT_TRUE(Lines({CommandBytes(20, {N(7), N(20), N(30), N(3)}), CommandBytes(20, {N(7), N(20), N(30), N(5)})}));
    EXPECT_EQ(m->Draw.AnimationLayers.count(3), 1u);
    EXPECT_EQ(m->Draw.AnimationLayers.count(5), 1u);
    EXPECT_EQ(animation->X, 20);
    EXPECT_EQ(animation->Y, 30);
    EXPECT_EQ(m->LayerAnimationsActive, 1);

    // The message window's wait mark is the same animation.
    m->TextWin.WaitMarkAnimation = animation;
    // One frame lasts 100 ms, so a step of this length is enough to reach the next picture.
    m->FrameTime = 100;
    Run(1);  // the end of the scene; the frame step stepped both layers
    EXPECT_EQ(animation->Shown, 1);
    // Either frame's picture will do here; the test only asks that the animation is on the screen.
    EXPECT_GE(Entries(40) + Entries(41), 1);

    // Released from both layers; the animation is gone and nothing points at it.
    ASSERT_TRUE(Lines({CommandBytes(27, {N(7)})}));
    EXPECT_TRUE(m->Draw.AnimationLayers.empty());
    EXPECT_EQ(m->Archives.FindAnimation(7), nullptr);
    // The wait mark pointed at the same object, so it has to be cleared with the release or it
    // would point at freed memory.
    EXPECT_EQ(m->TextWin.WaitMarkAnimation, nullptr);
    // More frame steps after the release show that the stepping copes with the empty list and
    // switches itself off.
    Run(2);
    EXPECT_EQ(m->LayerAnimationsActive, 0);
    EXPECT_EQ(m->EngineRunning, 1);
}

TEST_F(LayerAnimationCommands, ReleaseTakesTheShownPictureOffAndLeavesOtherAnimations) {
    // The map leads from layer to animation number, so layer 4 shows animation 8. This entry must
    // outlive the release of 7.
    m->Draw.AnimationLayers.insert({4, 8});
    ASSERT_TRUE(Lines({CommandBytes(20, {N(7), N(20), N(30), N(3)})}));
    m->FrameTime = 100;
    m->StepLayerAnimations();
    ASSERT_EQ(animation->Shown, 1);
    // One step of 100 ms takes the animation from picture 40 to 41, which is why the pixel below
    // is green.
    ASSERT_EQ(Entries(41), 1);
    EXPECT_EQ(Pixel(25, 35), 0x00FF00u);

    // Animation 9 does not exist, and releasing it is no error.
    ASSERT_TRUE(Lines({CommandBytes(27, {N(7)}), CommandBytes(27, {N(9)})}));
    EXPECT_EQ(Entries(41), 0);
    EXPECT_EQ(Pixel(25, 35), kWhite);
    ASSERT_EQ(m->Draw.AnimationLayers.size(), 1u);
    EXPECT_EQ(m->Draw.AnimationLayers.begin()->second, 8);
}

}  // namespace
