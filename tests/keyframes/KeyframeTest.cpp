#include "tests/archives/GameFolder.h"
#include "tests/frames/Pictures.h"
#include "tests/objects/ObjectFixture.h"

using frametest::PictureEntry;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A 200 x 100 game: pictures 0 red and 1 green 20 x 20, 2 blue 4 x 4;
// object 0 cel 1 red, state 0 at (10, 10) layer 1; object 1 cel 1 green and
// cel 2 animation 0 (base picture 1, picture 2 held at (5, 5)), state 0 at
// (50, 50) layer 2. Keyframe animation 0 (1000 ms): step 0 object 0, steps
// 1 to 4 object 0 with object 1 over it, steps 5 to 99 object 1 animated at
// (100, 50) at opacity 300; its cues show object 0, take object 1 away and
// name a missing object 7.
class Keyframes : public ObjectTest {
protected:
    void SetUp() override {
        ExecutiveTest::SetUp();
        folder.reset();
        folder = std::make_unique<GameFolder>();
        GameFolder& game = *folder;
        game.Scene(0, "msg 0 a\n");
        game.Add('b', PictureEntry(20, 20, {255, 0, 0}));
        game.Add('b', PictureEntry(20, 20, {0, 255, 0}));
        game.Add('b', PictureEntry(4, 4, {0, 0, 255}));
        game.Add('p', pack::CompileAnimationTable("picture 1\ngroup\ncmd 1 2 5 5 -9999 0 0\nfallback -1 -1\n", "a0"));
        game.Add('f', pack::CompileDisplayObjectTable("cel 0\nstate 10 10 1 0\n", "o0"));
        game.Add('f', pack::CompileDisplayObjectTable("cel 1\nanimated 0\nstate 50 50 2 0\n", "o1"));
        game.Add('m', pack::CompileKeyframeTable("total 1000\n"
                                                 "group\nkey 0 1 255 10 10 0 0\n"
                                                 "group 7\nkey 0 1 255 10 10 0 0\nkey 1 1 255 15 15 0 0\nrepeat 3\n"
                                                 "group\nkey 1 2 300 100 50 0 1\nrepeat 94\n"
                                                 "cue 0 1 0 0 0\ncue 1 0 0 1 0\ncue 7 1 0 0 0\n",
                                                 "k0"));
        game.Write();
        m->Archives.OpenAndLoadStartScript(game.Dir());
        m->Draw.CreateBackBuffer(200, 100, 8);
        m->Draw.BackgroundColour = 0xFFFFFF;
        m->Draw.CreateDisplayObjects(m->Archives);
        RunLines({scene::CommandBytes(79, {N(0), N(1)})});
    }
    // One turn of the loop's keyframe branch after ms.
    void Turn(uint32_t ms, bool finish = false) {
        m->FrameTime = ms;
        m->StepKeyframeAnimation(finish);
    }
    std::unique_ptr<GameFolder> folder;
};

TEST_F(Keyframes, TheBlockFromTheWriterIsParsed) {
    const KeyframeAnimation& k = m->Draw.Keyframes;
    EXPECT_EQ(m->Mode, ModeKeyframe);
    EXPECT_EQ(k.Total, 1000);
    EXPECT_EQ(k.StepCount, 100);
    ASSERT_EQ(k.Groups.size(), 100u);
    EXPECT_EQ(k.Groups[1]->First, 7);
    EXPECT_EQ(k.Groups[1]->Count(), 2u);
    EXPECT_EQ(k.Groups[5]->Opacities[0], 255) << "300 is stored as 255";
    ASSERT_EQ(k.Cues.size(), 3u);
    EXPECT_EQ(k.Cues[1].Action, 1);
    EXPECT_EQ(k.Buffer.size(), 0) << "the block's bytes are cleared once parsed";
}

TEST_F(Keyframes, StepsAreDrawnAtTheirTimesAndSkippedOnesNever) {
    Turn(5);
    EXPECT_EQ(m->Draw.Keyframes.LastShownStep, 0) << "step 0 is never drawn";
    Turn(7);  // 12 ms: step 1
    EXPECT_EQ(Pixel(12, 12), kRed);
    EXPECT_EQ(Pixel(20, 20), kGreen) << "the later keyframe over the earlier one";
    EXPECT_EQ(Pixel(32, 32), kGreen);
    EXPECT_EQ(Pixel(40, 40), kWhite);
    m->Draw.Pixels[0] = 9;
    Turn(3);  // 15 ms: still step 1
    EXPECT_EQ(m->Draw.Pixels[0], 9) << "an unchanged step is not redrawn";
    Turn(30);  // 45 ms: step 4, steps 2 and 3 skipped
    EXPECT_EQ(m->Draw.Keyframes.LastShownStep, 4);
    Turn(10);  // step 5: object 1 animated at (100, 50), its frame at offset (5, 5)
    EXPECT_EQ(Pixel(12, 12), kWhite);
    EXPECT_EQ(Pixel(104, 54), kGreen);
    EXPECT_EQ(Pixel(105, 55), kBlue);
    EXPECT_EQ(Pixel(109, 55), kGreen);
    EXPECT_EQ(Obj(1).Started, 1);
    EXPECT_EQ(m->Mode, ModeKeyframe);
}

TEST_F(Keyframes, TheEndAppliesTheCuesAndReturnsToTheText) {
    struct Case {
        bool finish;
        uint32_t ms;
    };
    for (const Case& c : {Case{false, 1000}, Case{true, 1}}) {
        SCOPED_TRACE(c.finish ? "finished by a click" : "run to its end");
        SetUp();
        Turn(12);
        Turn(c.ms, c.finish);
        EXPECT_EQ(m->Mode, ModeText);
        EXPECT_EQ(m->KeyframeRunning, 0);
        EXPECT_TRUE(m->Draw.Keyframes.Groups.empty());
        EXPECT_TRUE(m->Draw.WholeScreenChangePending());
        EXPECT_EQ(Obj(0).InUse, 1);
        EXPECT_EQ(Entry(0).PictureNumber, 0);
        EXPECT_EQ(Entry(0).Layer, 1);
        EXPECT_EQ(Obj(1).InUse, 0);
        EXPECT_EQ(EntryCount(1), 0);
        TearDown();
    }
    SetUp();
}

TEST_F(Keyframes, DamagedBlocksAreReadWithinTheirBytes) {
    KeyframeAnimation& k = m->Draw.Keyframes;
    const std::vector<uint8_t> block = pack::CompileKeyframeTable(
        "total 40\ngroup\nkey 0 1 255 0 0 0 0\ngroup\nkey 0 1 255 0 0 0 0\ncue 0 1 0 0 0\n", "short");
    for (size_t cut = 0; cut <= block.size(); ++cut) {
        k.Buffer.Clear();
        k.Buffer.Append(block.data(), int32_t(cut));
        k.Parse();
        EXPECT_LE(k.Groups.size(), 2u) << cut;
        for (const auto& g : k.Groups) EXPECT_LE(g->Count(), 1u) << cut;
        EXPECT_LE(k.Cues.size(), cut == block.size() ? 1u : 0u) << cut;
    }
    // Huge counts: capped by the bytes left.
    std::vector<uint8_t> huge = {100, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    k.Buffer.Clear();
    k.Buffer.Append(huge.data(), int32_t(huge.size()));
    k.Parse();
    EXPECT_EQ(k.Groups.size(), 1u);
    EXPECT_EQ(k.Groups[0]->Count(), 0u);
    // Fewer groups than steps: the timeline ends after its last group
    // (here group 0, which no step draws) instead of reading past them.
    EXPECT_EQ(k.StepCount, 10);
    EXPECT_EQ(k.Advance(10), nullptr);
    EXPECT_EQ(k.Ended, 1);
}

}  // namespace
