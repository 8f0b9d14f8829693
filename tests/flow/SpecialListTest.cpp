// The special list screen opened by command 133 in a packed game and driven
// through the game loop by mouse: listing by conditions, hover, detail,
// close by button and by right click, the conditions written back, and the
// pictures it gives back.
#include "tests/flow/FlowGame.h"

using namespace flowgame;

namespace {

// Items 0 and 2 are unlocked; after the screen the scene sets variable 1.
const char kListScene[] =
    "VarSet $11 1\nVarSet $13 1\nSpecialModeEnter\nVarSet $1 1\n@end\nLineRestart @end\n";

}  // namespace

// The scene is run until the list's mode is seen, then for one more turn, so tests that begin with
// Open read the listed items and the pixels of a screen that has had a whole turn of its own.
class SpecialListTest : public FlowGameTest {
protected:
    void Open(const std::string& scene = kListScene) {
        Start(scene);
        ASSERT_TRUE(TurnUntil([&] { return Engine().Mode == ModeSpecialList; }));
        Turns(1);
    }
    SpecialModeList& List() { return Engine().Special; }
};

// The table has a fixed layout: 29 normal pictures, 29 hover pictures, 29 detail pictures, the
// backdrop and the close button make 3 * 29 + 2 = 89 entries, and the conditions follow. Item k
// therefore has its pictures at k, 29 + k and 58 + k and its condition at 89 + k.
TEST_F(SpecialListTest, TheReadableFormWritesThe89PictureNumbersThenTheConditions) {
    Start("@end\nLineRestart @end\n");
    const std::vector<SpecialPair>& pairs = Engine().Archives.PairList;
    ASSERT_EQ(pairs.size(), 89u + 3u);
    // The first hover number equals the first normal number because the source line "item 1 1 7
    // 11" names picture 1 twice.
    const int32_t normals[3] = {1, 2, 3}, hovers[3] = {1, 5, 6}, details[3] = {7, 8, 9};
    for (int k = 0; k < 29; ++k) {
        // Items beyond the third keep their place with picture -1, so the later groups stay at
        // their fixed offsets.
        EXPECT_EQ(pairs[k], (SpecialPair{0, k < 3 ? normals[k] : -1})) << k;
        EXPECT_EQ(pairs[29 + k], (SpecialPair{0, k < 3 ? hovers[k] : -1})) << k;
        EXPECT_EQ(pairs[58 + k], (SpecialPair{0, k < 3 ? details[k] : -1})) << k;
    }
    EXPECT_EQ(pairs[87], (SpecialPair{0, 10}));
    EXPECT_EQ(pairs[88], (SpecialPair{0, 11}));
    // The first number of a pair tells its kind: 0 for a picture, 2 for a condition, whose second
    // number is the variable to look at.
    EXPECT_EQ(pairs[89], (SpecialPair{2, 11}));
    EXPECT_EQ(pairs[91], (SpecialPair{2, 13}));
}

TEST_F(SpecialListTest, ListsUnlockedItemsHoversAndShowsTheDetailOfTheClickedOneInTheNextTurn) {
    Open();
    EXPECT_EQ(Engine().EngineRunning, 0);
    EXPECT_EQ(List().Listed, (std::vector<int32_t>{0, 2}));
    // Listed slots at x 38, y 45 + 33 i, each the normal picture's size.
    EXPECT_EQ(Pixel(40, 50), kNormal[0]);
    // The far corner of the first slot: 38 + 100 - 1 = 137 and 45 + 20 - 1 = 64.
    EXPECT_EQ(Pixel(137, 64), kNormal[0]);
    EXPECT_EQ(Pixel(40, 85), kNormal[2]) << "item 2 takes the second slot";
    // A third slot would start at y 45 + 2 * 33 = 111 and cover this point.
    EXPECT_EQ(Pixel(40, 115), kListBackdrop) << "no third slot";
    EXPECT_EQ(Pixel(300, 100), kListBackdrop) << "no detail before a click";
    EXPECT_EQ(Pixel(700, 585), kListBackdrop) << "the lit close button only under the pointer";

    backend->MouseMove(50, 85);
    // Input takes two turns to show: one delivers the message and the next acts on it.
    Turns(2);
    EXPECT_EQ(Pixel(40, 85), kHover[2]);
    EXPECT_EQ(Pixel(40, 50), kNormal[0]);
    backend->MouseMove(700, 585);
    Turns(2);
    EXPECT_EQ(Pixel(40, 85), kNormal[2]);
    EXPECT_EQ(Pixel(700, 585), kCloseLit);

    // A click followed by a move in the same turn still counts.
    backend->LeftClick(50, 85);
    // The click has to keep its own position, since by the end of the turn the pointer is over
    // nothing.
    backend->MouseMove(600, 300);
    Turns(1);
    EXPECT_EQ(List().Selected, -1) << "acted upon in the turn after the one that delivered it";
    Turns(1);
    // Selected is an index into Listed, not an item number: slot 1 holds item 2, hence the third
    // detail picture below.
    EXPECT_EQ(List().Selected, 1);
    EXPECT_EQ(Pixel(260, 10), kDetail[2]);
    EXPECT_EQ(Pixel(449, 199), kDetail[2]);
    backend->LeftClick(600, 300);
    Turns(2);
    EXPECT_EQ(List().Selected, 1) << "a click on nothing keeps the selection";
    EXPECT_EQ(Pixel(260, 10), kDetail[2]);

    // The right click is made over empty backdrop, so closing this way does not depend on what
    // lies under the pointer.
    backend->RightClick(600, 300);
    Turns(2);
    EXPECT_EQ(Engine().Mode, ModeText);
    EXPECT_EQ(Engine().EngineRunning, 1);
    EXPECT_TRUE(TurnUntil([&] { return Var(1) == 1; })) << "the script goes on after the screen";
}

TEST_F(SpecialListTest, CloseButtonEndsTheScreenWritesTheConditionsBackAndDropsOnlyPicturesNoOneElseShows) {
    // Picture 1, item 0's normal and hover picture, is also shown on a layer.
    Open("VarSet $11 1\nPicturePlace 1 0 0 3\nSpecialModeEnter\nVarSet $1 1\n@end\nLineRestart @end\n");
    PictureCache& cache = Engine().Archives.Pictures();
    // The pointer is kept so that the check after closing can tell the same cached picture from
    // one loaded again.
    const PicturePtr shown = cache.Find(1);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(cache.Find(7) && cache.Find(10) && cache.Find(11));
    // The variable is changed while the screen is open. Closing writes back the 1 read at the
    // opening, so this 5 must not survive.
    Engine().NormalVariables[11] = 5;

    backend->LeftClick(700, 585);
    Turns(2);
    EXPECT_EQ(Engine().Mode, ModeText);
    ASSERT_TRUE(TurnUntil([&] { return Var(1) == 1; }));
    EXPECT_EQ(Var(11), 1) << "the value read at the opening";
    EXPECT_EQ(cache.Find(1), shown) << "still shown on its layer, so it stays cached";
    // Pictures 7, 10 and 11 were used by the list alone, so closing it takes them out of the
    // cache.
    EXPECT_FALSE(cache.Find(7));
    EXPECT_FALSE(cache.Find(10));
    EXPECT_FALSE(cache.Find(11));
}

// An item is listed only when it has both a normal picture and a condition that holds. In the
// third case variable 11 is the condition of item 1, which has no picture, so item 0 alone is
// listed, through variable 12.
TEST_F(SpecialListTest, ShortPairListsListOnlyWhatTheyName) {
    const struct {
        const char* name;
        std::vector<SpecialPair> pairs;
        std::vector<int32_t> listed;
    } cases[] = {
        {"no pairs", {}, {}},
        {"one normal picture, one condition", {{0, 1}, {2, 11}}, {0}},
        {"a condition for an item without pictures", {{0, 1}, {2, 12}, {2, 11}}, {0}},
        {"pictures but fewer conditions", {{0, 1}, {0, 2}, {0, 3}, {2, 11}}, {0}},
    };
    // All three condition variables are 1, so only the shortness of a list can keep an item out.
    Start("VarSet $11 1\nVarSet $12 1\nVarSet $13 1\n@end\nLineRestart @end\n");
    Turns(5);
    for (const auto& c : cases) {
        Engine().Archives.PairList = c.pairs;
        Engine().CmdSpecialModeEnter();
        Turns(2);
        ASSERT_EQ(Engine().Mode, ModeSpecialList) << c.name;
        EXPECT_EQ(List().Listed, c.listed) << c.name;
        // Slot 0 is pointed at and clicked although these lists name no hover or detail picture,
        // and the first has no slot at all. Turns asserts that the loop keeps running.
        backend->MouseMove(50, 50);
        backend->LeftClick(50, 50);
        Turns(3);
        // Each case must close its screen, because the next one opens the list again from text
        // mode.
        backend->RightClick(0, 0);
        Turns(2);
        EXPECT_EQ(Engine().Mode, ModeText) << c.name;
    }
}

TEST_F(SpecialListTest, ThePointerIsInGameCoordinatesInSoftwareFullScreen) {
    Open();
    app->FullScreen = app->SoftwareScaling = 1;
    app->ScaleX = app->ScaleY = 2.0;
    Engine().Draw.OutputX = Engine().Draw.OutputY = 0;
    const platform::WindowHandle h = app->MainWindow().Handle();
    // The message goes straight to the window procedure with screen coordinates, so the result can
    // be read before a turn runs: (100, 170) at scale 2 is (50, 85), a point in the second slot.
    app->DispatchWindowMessage(h, platform::WM_LBUTTONUP, 0, platform::MakeLParam(100, 170));
    EXPECT_EQ(List().PointerX, 50);
    EXPECT_EQ(List().PointerY, 85);
    EXPECT_EQ(List().ClickState, SpecialModeList::kLeftClick);
    // The stored click is already in game coordinates, so leaving full screen before the turn does
    // not move it.
    app->FullScreen = 0;
    Turns(1);
    EXPECT_EQ(List().Selected, 1);
}
