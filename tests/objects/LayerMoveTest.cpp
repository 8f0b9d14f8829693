#include <climits>

#include "tests/objects/ObjectFixture.h"
#include "tests/support/TextWindowFixture.h"

namespace {

// Runs one frame step with the given frame time.
class LayerMoveTest : public ObjectTest {
protected:
    void Frame(uint32_t ms) {
        m->FrameTime = ms;
        m->Step(0, nullptr);
    }
    void StartMove(int32_t kind, int32_t duration) {
        scene::Builder b;
        b.Raw(ObjectLine({N(1), N(kind), N(1), N(0), N(1), N(duration)}));
        b.Cmd(3, {A(1), N(7)});
        Load(b);
        Frame(0);
    }
};

TEST_F(LayerMoveTest, BlockingMoveReachesItsTargetOnTime) {
    StartMove(2, 100);
    ASSERT_EQ(m->LayerMoveActive, 1);
    EXPECT_EQ(m->MovingObject, 1);
    EXPECT_EQ(Entry(1).X, 0);
    EXPECT_EQ(Entry(1).Layer, 2);  // the start state's layer
    EXPECT_EQ(Entry(1).Extra, 1);
    struct Expect {
        int32_t x, y, active;
    } steps[] = {{25, 10, 1}, {50, 20, 1}, {75, 30, 1}, {100, 40, 0}};
    for (const Expect& s : steps) {
        Frame(25);
        EXPECT_EQ(Entry(1).X, s.x);
        EXPECT_EQ(Entry(1).Y, s.y);
        EXPECT_EQ(m->LayerMoveActive, s.active);
    }
    EXPECT_EQ(Entry(1).Layer, 3);
    EXPECT_EQ(Entry(1).Extra, -1);
    EXPECT_EQ(Obj(1).InUse, 1);
    EXPECT_EQ(Var(1), 0);  // the script waited
    Frame(0);
    EXPECT_EQ(Var(1), 7);
}

TEST_F(LayerMoveTest, ClickFinishesOnlyTheKindThreeMove) {
    StartMove(2, 100);
    m->FinishLayerMove();
    EXPECT_EQ(m->LayerMoveActive, 1);
    EXPECT_EQ(Entry(1).X, 0);
    Frame(100);
    ASSERT_EQ(m->LayerMoveActive, 0);

    StartMove(3, 100);
    Frame(25);
    m->FinishLayerMove();
    EXPECT_EQ(m->LayerMoveActive, 0);
    EXPECT_EQ(m->MovingObject, -1);
    EXPECT_EQ(Entry(1).X, 100);
    EXPECT_EQ(Entry(1).Y, 40);
    EXPECT_EQ(Entry(1).Extra, -1);
    EXPECT_EQ(Obj(1).InUse, 1);
}

TEST_F(LayerMoveTest, MoveWithoutDurationPlacesAtOnce) {
    for (int32_t duration : {0, -10}) {
        StartMove(2, duration);
        EXPECT_EQ(m->LayerMoveActive, 0);
        EXPECT_EQ(Entry(1).X, 100);
        EXPECT_EQ(Entry(1).Y, 40);
        Frame(0);
        EXPECT_EQ(Var(1), 7);
        m->SetVariable(1, 0);
    }
}

TEST_F(LayerMoveTest, SkipToUnreadPutsTheObjectAtItsTarget) {
    m->SkipToUnread = 1;
    m->Archives.Scene() = scene::Builder().Raw(ObjectLine({N(1), N(3), N(1), N(0), N(1), N(500)})).Build();
    m->Operands.LineFinished = 1;
    m->NextLine();
    m->ScriptStep();
    EXPECT_EQ(m->LayerMoveActive, 0);
    EXPECT_EQ(Entry(1).X, 100);
    EXPECT_EQ(Entry(1).Pending, 0);
    EXPECT_EQ(Obj(1).InUse, 1);
    EXPECT_EQ(Obj(1).TransitionId, 0);
}

TEST_F(LayerMoveTest, OscillationStartsAndStops) {
    RunLines({ObjectLine({N(1), N(4), N(1), N(4), N(100)})});
    EXPECT_EQ(Obj(1).OscillationType, 1);
    EXPECT_EQ(Obj(1).OscillationAmplitude, 4);
    EXPECT_EQ(Obj(1).OscillationPeriod, 100);
    EXPECT_EQ(m->MotionsActive, 1);
    // Type 115 reads nothing more: the next line runs as it should.
    scene::Builder b;
    b.Raw(ObjectLine({N(1), N(4), N(115)}));
    b.Cmd(3, {A(1), N(7)});
    Load(b);
    Run(2);
    EXPECT_EQ(Obj(1).OscillationType, -1);
    EXPECT_EQ(Var(1), 7);
    // Showing a cel stops a running oscillation, and so does a move.
    RunLines({ObjectLine({N(1), N(4), N(3), N(2), N(50)}), ObjectLine({N(1), N(1), N(1), N(0), N(9999), N(1)})});
    EXPECT_EQ(Obj(1).OscillationType, -1);
    RunLines({ObjectLine({N(1), N(4), N(2), N(2), N(50)})});
    StartMove(2, 100);
    EXPECT_EQ(Obj(1).OscillationType, -1);
}

// A swing's amplitude can come from a damaged save: the position saturates
// at the ends of int32 instead of overflowing.
TEST_F(LayerMoveTest, AnAmplitudeFromADamagedSaveSaturatesThePosition) {
    // Shown with the cut, then swinging sideways by 4 every 100 ms.
    RunLines({ObjectLine({N(1), N(1), N(1), N(0), N(0), N(1)}), ObjectLine({N(1), N(4), N(1), N(4), N(100)})});
    ASSERT_EQ(Obj(1).OscillationType, 1);
    ASSERT_EQ(EntryCount(1), 1);
    const int32_t x0 = Entry(1).X, y0 = Entry(1).Y;
    ASSERT_GE(x0, 0);
    ASSERT_GE(y0, 0);
    auto swing = [&](int32_t type, int32_t amplitude) {
        Obj(1).OscillationType = type;
        Obj(1).OscillationAmplitude = amplitude;
        Obj(1).OscillationPhase = 0;
        Obj(1).OscillationElapsed = 0;
    };
    swing(1, INT32_MAX);
    Frame(100);
    EXPECT_EQ(Entry(1).X, INT32_MAX);  // x0 + INT32_MAX, held
    Frame(100);
    EXPECT_EQ(Entry(1).X, 0);          // INT32_MAX - INT32_MAX
    swing(3, INT32_MIN);               // the diamond: (0, +a), then (+a, -a)
    Frame(100);
    EXPECT_EQ(Entry(1).X, 0);
    EXPECT_EQ(Entry(1).Y, y0 + INT32_MIN);
    Frame(100);
    EXPECT_EQ(Entry(1).X, INT32_MIN);
    EXPECT_EQ(Entry(1).Y, y0);         // y0 + INT32_MIN - INT32_MIN
}

}  // namespace

// A click that ends a kind-3 move draws the message window's text again
// over the object where it lands.
TEST_F(LayerMoveTest, FinishedMoveKeepsTheTextOverTheObject) {
    // The moving cel in red.
    CPicture& cel = *m->Archives.GetPicture(20);
    for (size_t i = 0; i + 2 < cel.ColourPlane.size(); i += 3) cel.ColourPlane[i + 2] = 255;
    std::fill(cel.OpaqueMask.begin(), cel.OpaqueMask.end(), uint8_t(1));
    cel.Flags = CPicture::kTransparent | CPicture::kMasks;
    m->Draw.BackgroundColour = 0;  // state 1's screen blend shows red over black
    m->Draw.FillBackground();
    SystemDefinitions defs = textfixture::Definitions();
    for (auto [key, value] : {std::pair{"W:", 160}, {"H:", 120}, {"AL:", 100}, {"AT:", 40}, {"AR:", 160}, {"AB:", 120}})
        defs.Set(key, value);
    textfixture::SetUpWindow(m->TextWin, defs);
    ScriptRecord line = textfixture::Message(textfixture::Chars("a"));
    ASSERT_EQ(m->TextWin.RevealMessage(m->Draw, 0, line, 16), 0);
    auto redPixels = [this] {
        int n = 0;
        for (int y = 40; y < 48; ++y)
            for (int x = 100; x < 108; ++x) {
                const uint32_t p = Pixel(x, y);
                n += p >> 16 == 0xFF && p != 0xFFFFFF;  // the red cel, not the white ink over it
            }
        return n;
    };
    StartMove(3, 100);
    Frame(25);
    m->FinishLayerMove();
    ASSERT_EQ(Entry(1).X, 100);
    EXPECT_GT(redPixels(), 0) << "the object stands there";
    EXPECT_LT(redPixels(), 64) << "with the text's ink over it";
}
