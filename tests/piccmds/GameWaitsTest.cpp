/*
 * Checks waits, input branches, quitting and drawing in a whole running game, so that each script
 * passes through the packer and the archives before the engine runs it. A test writes its sources,
 * packs them, launches the game and only then turns the loop. The scripts report how far they have
 * come by setting $1, which the tests read after some turns or poll with TurnsUntil; $9 marks a
 * line that must not run. What the player would see is read from the headless backend: pixels,
 * message boxes and the window itself.
 */
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "tests/support/GameFolderFixture.h"
#include "tools/PictureWriter.h"
#include "tools/packlib/Manifest.h"

namespace {

// One scene packed into a game folder and run headless from start-up, the
// clock moving 10 ms a turn; the input goes through the window's router.
class GameWaits : public GameFolderTest {
protected:
    // The order matters: the sources must be on disk before they are packed, and the archives must
    // be there before the game starts. The manifest asks for 20 normal variables, enough for the
    // $1 and $9 that the scenes use.
    void Start(const std::string& scene) {
        Write("scene.txt", scene);
        Write("game.txt", "caption waits\ndefine W: 320\ndefine H: 240\ndefine L: 8\ndefine NV: 20\n"
                          "scene 0 scene.txt\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        Launch();
    }
    // Turns the loop; false when it ended.
    bool Turns(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the turn, so even the first turn sees 10 ms gone by.
            backend->Advance(10);
            if (!app->LoopTurn()) return false;
        }
        return true;
    }
    int32_t Var(int32_t n) { return Engine().GetVariable(n); }
    // Turns until $1 holds value, then two turns more to present the frame.
    bool TurnsUntil(int32_t value) {
        // At most 500 turns, or 5 seconds of game time, so a script that never sets the value
        // fails the test and does not hang it. If $1 holds the value already, only the two closing
        // turns are made.
        for (int i = 0; i < 500 && Var(1) != value; ++i)
            if (!Turns(1)) return false;
        return Var(1) == value && Turns(2);
    }
};

// Each branch line sets $1 to its own value, then the scene idles.
constexpr char kBranchScene[] = R"(InputBranch @left @right @towards @away
VarSet $9 1
@left
VarSet $1 1
LineRestart @end
@right
VarSet $1 2
LineRestart @end
@towards
VarSet $1 3
LineRestart @end
@away
VarSet $1 4
@end
LineRestart @end
)";

// The line right after the wait sets $9, so $9 stays 0 only if the script goes on at one of the
// two labels. Each branch ends in a jump to @end, which keeps the click branch from running on
// into the time-out branch.
constexpr char kTimeoutScene[] = R"(InputWaitTimeout @input @timeout 300
VarSet $9 1
@input
VarSet $1 1
LineRestart @end
@timeout
VarSet $1 2
@end
LineRestart @end
)";

TEST_F(GameWaits, InputBranchRestartsAtTheLineOfTheInput) {
    const struct {
        const char* name;
        std::function<void(platform::HeadlessBackend&)> input;
        int32_t value;
    } cases[] = {
        {"click", [](platform::HeadlessBackend& b) { b.LeftClick(10, 10); }, 1},
        {"right click", [](platform::HeadlessBackend& b) { b.RightClick(10, 10); }, 2},
        {"wheel towards", [](platform::HeadlessBackend& b) { b.Wheel(-1); }, 3},
        {"wheel away", [](platform::HeadlessBackend& b) { b.Wheel(1); }, 4},
    };
    for (const auto& c : cases) {
        // Each case needs a freshly started game, so the loop makes its own SetUp and TearDown
        // pairs.
        SetUp();
        Start(kBranchScene);
        ASSERT_TRUE(Turns(100));  // a second: no input, no time-out
        EXPECT_EQ(Engine().BranchWaitActive, 1) << c.name;
        EXPECT_EQ(Var(1), 0);
        c.input(*backend);
        ASSERT_TRUE(Turns(10));
        EXPECT_EQ(Var(1), c.value) << c.name;
        EXPECT_EQ(Var(9), 0) << "the line after the branch never runs";
        EXPECT_EQ(Engine().BranchWaitActive, 0);
        TearDown();
    }
    // The last case has torn everything down, and the test framework will call TearDown once more,
    // so the fixture is set up again for it.
    SetUp();
}

TEST_F(GameWaits, InputWaitTimeoutTakesAnyInputBeforeItsTimeAndTheTimeOutLineAfter) {
    const struct {
        const char* name;
        std::function<void(platform::HeadlessBackend&)> input;
        int32_t value;
    } cases[] = {
        {"none", [](platform::HeadlessBackend&) {}, 2},
        {"click", [](platform::HeadlessBackend& b) { b.LeftClick(10, 10); }, 1},
        {"right click", [](platform::HeadlessBackend& b) { b.RightClick(10, 10); }, 1},
        {"wheel", [](platform::HeadlessBackend& b) { b.Wheel(1); }, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        Start(kTimeoutScene);
        // 10 turns are 100 ms, well before the time-out at 300 ms, so the wait must still be on
        // when the input comes.
        ASSERT_TRUE(Turns(10));
        EXPECT_EQ(Engine().BranchWaitActive, 1) << c.name;
        c.input(*backend);
        ASSERT_TRUE(Turns(10));  // about 200 ms in
        // Only an input can have ended the wait by now; in the case without one $1 is still 0.
        EXPECT_EQ(Var(1), c.value == 1 ? 1 : 0) << c.name;
        ASSERT_TRUE(Turns(20));  // past 300 ms
        // By now 400 ms have passed. Without input $1 has become 2; with input it must still be 1,
        // so the time-out no longer counts once the wait has ended.
        EXPECT_EQ(Var(1), c.value) << c.name;
        EXPECT_EQ(Var(9), 0);
        TearDown();
    }
    SetUp();
}

TEST_F(GameWaits, ANegativeTimeOutEndsOnTheNextFrameStep) {
    // A negative time is not taken as waiting for ever: with no input at all, the script reaches
    // the time-out line within the 10 turns.
    Start("InputWaitTimeout @input @timeout -1\n@input\nVarSet $1 1\nLineRestart @end\n"
          "@timeout\nVarSet $1 2\n@end\nLineRestart @end\n");
    ASSERT_TRUE(Turns(10));
    EXPECT_EQ(Var(1), 2);
}

TEST_F(GameWaits, QuitClosesThroughTheExitQuestion) {
    // Setting $1 to 2 after the first Quit shows that the script went on after the answer No. The
    // wait of a second keeps the two questions apart.
    Start("VarSet $1 1\nQuit\nVarSet $1 2\nWait 1000\nQuit\n@end\nLineRestart @end\n");
    // The answer is queued before the box appears, as the box is answered within the turn that
    // opens it.
    backend->AnswerNext(platform::IDNO);
    ASSERT_TRUE(Turns(10)) << "No keeps the game open";
    ASSERT_EQ(backend->Boxes().size(), 1u);
    // The box text is Shift-JIS, so it is spelled out in bytes.
    EXPECT_EQ(backend->Boxes()[0].text, "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48");  // 終了しますか？
    EXPECT_EQ(backend->Boxes()[0].title, "waits");
    EXPECT_EQ(Var(1), 2);
    // The second Quit is answered Yes: the window goes and the loop ends.
    int turns = 0;
    while (turns < 150 && Turns(1)) ++turns;
    // The wait of 1000 ms takes 100 turns. At most 10 of them went by in the block above, so about
    // 90 are left, and the loop must end between the two bounds.
    EXPECT_GT(turns, 80) << "after the wait";
    EXPECT_LT(turns, 150);
    EXPECT_FALSE(platform::IsWindow(backend->MainWindow()));
    EXPECT_EQ(backend->Boxes().size(), 2u);
}

}  // namespace

namespace {

// A placed picture reaches the window only by being taken off and put back;
// a fill then covers the whole window.
TEST_F(GameWaits, PlacedPictureAndFillReachTheWindow) {
    // The vector starts out as zeros, four bytes to a pixel, so only red and alpha need to be set
    // below.
    picturewriter::RgbaImage image{20, 10, std::vector<uint8_t>(20 * 10 * 4)};
    for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = 255, image.rgba[i + 3] = 255;  // red
    auto bytes = picturewriter::WritePng(image, false);
    std::ofstream(folder / "src" / "red.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // $1 is set after each stage, and the waits of 200 ms hold the picture on the screen long
    // enough for the two extra turns of TurnsUntil and the pixel checks.
    Write("scene.txt", "PictureKeep 0\nScreenFill 1\nPicturePlace 0 40 30 2\nVarSet $1 1\nWait 200\n"
                       "PictureListRemove 0\nPictureListAdd\nVarSet $1 2\nWait 200\nScreenFill 4\n"
                       "VarSet $1 3\n@end\nLineRestart @end\n");
    Write("game.txt", "caption waits\ndefine W: 320\ndefine H: 240\ndefine L: 8\ndefine NV: 20\n"
                      "scene 0 scene.txt\npicture c red.png\n");
    pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
    Launch();
    ASSERT_TRUE(TurnsUntil(1));
    EXPECT_EQ(backend->PixelAt(45, 35), 0x000000u) << "placing draws nothing";
    ASSERT_TRUE(TurnsUntil(2));
    // The picture is 20 x 10 at (40, 30), so it covers x 40 to 59 and y 30 to 39. The first two
    // points are its opposite corners and the third lies just outside.
    EXPECT_EQ(backend->PixelAt(40, 30), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(59, 39), 0xFF0000u);
    EXPECT_EQ(backend->PixelAt(60, 40), 0x000000u);
    ASSERT_TRUE(TurnsUntil(3));
    for (auto [x, y] : {std::pair{0, 0}, {45, 35}, {319, 239}}) EXPECT_EQ(backend->PixelAt(x, y), 0x0000FFu);
    // The fill also takes the picture off its layer, so a later redraw cannot bring it back.
    EXPECT_TRUE(Engine().Draw.Layers.empty());
    EXPECT_TRUE(backend->Boxes().empty());
}

}  // namespace
