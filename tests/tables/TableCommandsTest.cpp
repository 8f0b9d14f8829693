/*
 * Runs the array, table, number slot, interpolation, random and PNG row commands and checks what
 * they leave behind. Inputs are set directly in the engine's members, commands go through Load and
 * Run, and results are read from variables or from those same members. Within a test the engine is
 * kept between calls to Lines, so arrays, generator state and buffers carry over.
 */
#include <climits>

#include "common/RandomGenerator.h"
#include "tests/executive/ExecutiveFixture.h"

namespace {

using scene::A;
using scene::Builder;
using scene::N;

class TableCommands : public ExecutiveTest {
protected:
    // Runs the lines, one script step each.
    void Lines(const Builder& b) {
        Load(b);
        Run(b.Count());
    }
    // Indexing creates a missing key as an empty array; a check that a key already exists has to
    // use ScriptArrays.at or count instead.
    std::map<int32_t, int32_t>& Array(int32_t key) { return m->ScriptArrays[key]; }
};

TEST_F(TableCommands, ArraysStoreReadAndCopyByKeyAndIndex) {
    m->NormalVariables[1] = 5;
    m->NormalVariables[2] = -7;
    Lines(Builder()
              .Cmd(124, {N(3), N(2), N(40)})
              .Cmd(124, {N(3), A(1), A(2)})   // index and value from variables
              .Cmd(125, {N(3), N(2), A(3)})
              .Cmd(125, {N(3), A(1), A(4)})
              .Cmd(125, {N(9), N(6), A(5)})   // never set
              .Cmd(147, {N(4), N(3)}));
    ASSERT_EQ(m->EngineRunning, 1);
    EXPECT_EQ(Var(3), 40);
    EXPECT_EQ(Var(4), -7);
    EXPECT_EQ(Var(5), 0);
    EXPECT_EQ(m->ScriptArrays.at(9).count(6), 1u) << "a read makes the element";
    // Both elements came from array 3: 40 at index 2, and -7 at index 5, where index and value
    // were taken from variables 1 and 2.
    EXPECT_EQ(Array(4), (std::map<int32_t, int32_t>{{2, 40}, {5, -7}}));

    // The destination loses what it had; -1 empties it; an array copied onto
    // itself ends empty.
    Array(4)[99] = 1;
    // Index 99 exists only in the destination, so a copy that merged would leave it there.
    Lines(Builder().Cmd(147, {N(4), N(3)}));
    EXPECT_EQ(Array(4).count(99), 0u);
    Lines(Builder().Cmd(147, {N(4), N(-1)}).Cmd(147, {N(3), N(3)}));
    EXPECT_TRUE(Array(4).empty());
    EXPECT_TRUE(Array(3).empty());
}

TEST_F(TableCommands, MissingArrayOperandsNameTheirCommand) {
    struct Case {
        int32_t code;
        std::vector<scene::Operand> operands;
        const char* text;
    };
    // The number in the message counts operands from 0: with only N(3) given, operand 1 is
    // missing. The last case expects just the location, with no command name.
    const Case cases[] = {
        {124, {N(3)}, "ArraySet 第１引数読み取り不可 file 0, line 1"},
        {124, {N(3), N(1)}, "ArraySet 第2引数読み取り不可 file 0, line 1"},
        {125, {N(3)}, "ArrayGet 第１引数読み取り不可 file 0, line 1"},
        {125, {N(3), N(1)}, " file 0, line 1"},
    };
    size_t boxes = 0;
    for (const Case& c : cases) {
        m->EngineRunning = 1;  // each case runs on from the stop of the one before
        std::string line = scene::CommandBytes(c.code, {});
        // Each operand is encoded in a command of its own and the seven bytes ahead of it are cut
        // off, so operands can be appended one at a time.
        for (const scene::Operand& op : c.operands) line += scene::CommandBytes(0, {op}).substr(7);
        Lines(Builder().Raw(line));
        // The count must rise by exactly one, so a case that reports twice or not at all fails.
        ASSERT_EQ(backend->Boxes().size(), ++boxes) << c.text;
        EXPECT_EQ(backend->Boxes().back().text, c.text);
        EXPECT_EQ(m->EngineRunning, 0);
    }
}

TEST_F(TableCommands, TableGetReadsInsideTheStoredRowsOnly) {
    // K 3, M 2 as the header says, but the archive held only two values of
    // the first row.
    NumberTable cut;
    cut.K = 3;
    cut.M = 2;
    cut.Rows = {{11, 12}};
    m->Archives.NumberTables.push_back(cut);
    m->NormalVariables[8] = 1;
    // Preset to 99 so that a 0 below proves the command wrote its target rather than skipped it.
    for (int v = 1; v <= 6; ++v) m->NormalVariables[v] = 99;
    Lines(Builder()
              .Cmd(137, {N(0), N(1), N(0), A(1)})
              .Cmd(137, {N(0), A(8), N(0), N(2)})  // a number target is a variable number
              .Cmd(137, {N(0), N(2), N(0), A(3)})  // inside K, beyond the stored row
              .Cmd(137, {N(0), N(0), N(1), A(4)})  // inside M, row not stored
              .Cmd(137, {N(0), N(-1), N(0), A(5)})
              .Cmd(137, {N(1), N(0), N(0), A(6)}));  // no such table
    ASSERT_EQ(m->EngineRunning, 1);
    EXPECT_EQ(Var(1), 12);
    EXPECT_EQ(Var(2), 12);
    for (int v = 3; v <= 6; ++v) EXPECT_EQ(Var(v), 0) << v;
}

TEST_F(TableCommands, NumberSlotSetTakesSlotsZeroToNineOnly) {
    m->NormalVariables[1] = 42;
    m->NormalVariables[2] = 7;
    Lines(Builder()
              .Cmd(144, {N(3), A(1)})
              .Cmd(144, {N(9), A(2)})
              .Cmd(144, {N(10), A(1)})
              .Cmd(144, {N(-1), A(1)})
              .Cmd(144, {N(0), A(-1)}));  // variable -1: nothing
    ASSERT_EQ(m->EngineRunning, 1);
    // The zeros matter too: slots 10 and -1 must not spill into a neighbouring slot.
    const int32_t expected[10] = {0, 0, 0, 42, 0, 0, 0, 0, 0, 7};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m->NumberSlots[i], expected[i]) << i;
}

TEST_F(TableCommands, InterpolateTruncatesTowardZeroAndSurvivesAZeroRange) {
    struct Case {
        int32_t a, b, d, t, result;
    };
    // The result is a + (b - a) * t / d, cut toward zero only after the sum: 100 - 33.33 gives 66,
    // not 67, and INT_MIN + 2147483647.5 = -0.5 gives 0. A zero d returns a. The extreme cases
    // overflow 32 bits on the way, so they need wider arithmetic.
    const Case cases[] = {
        {0, 100, 3, 1, 33},   {100, 0, 3, 1, 66},       {0, -100, 3, 1, -33},
        {0, 100, -4, 1, -25}, {5, 100, 0, 7, 5},        {10, 10, 0, 0, 10},
        {0, INT_MAX, 1, INT_MAX, INT_MAX},              {0, INT_MIN, 1, INT_MAX, INT_MIN},
        {INT_MIN, INT_MAX, 2, 1, 0},
    };
    for (const Case& c : cases) {
        Lines(Builder().Cmd(145, {A(1), N(c.a), N(c.b), N(c.d), N(c.t)}));
        EXPECT_EQ(Var(1), c.result) << c.a << " " << c.b << " " << c.d << " " << c.t;
    }
    m->NormalVariables[2] = 50;
    // The end value comes from variable 2: 50 * 4 / 10 = 20.
    Lines(Builder().Cmd(145, {A(1), N(0), A(2), N(10), N(4)}));
    EXPECT_EQ(Var(1), 20);
    EXPECT_EQ(m->EngineRunning, 1);
}

TEST_F(TableCommands, RandomStaysInItsRangeAndFollowsTheSeededGenerator) {
    m->Draw.Random.Seed(2024);
    // A second generator with the same seed, advanced in step with the engine's, predicts each
    // value.
    RandomGenerator copy(2024);
    Builder b;
    for (int i = 0; i < 200; ++i) b.Cmd(146, {A(1), N(1), N(7)});
    Load(b);
    int seen[8] = {};
    for (int i = 0; i < 200; ++i) {
        Run(1);
        // The upper bound is exclusive: 1 and 7 span six values, 1 to 6.
        ASSERT_EQ(Var(1), int32_t(1 + copy.NextBelow(6)));
        ASSERT_GE(Var(1), 1);
        ASSERT_LE(Var(1), 6);
        ++seen[Var(1)];
    }
    for (int v = 1; v <= 6; ++v) EXPECT_GT(seen[v], 0) << v;

    // The whole int32 range, an empty and an inverted one; each draws once.
    m->NormalVariables[3] = -5;
    Lines(Builder()
              .Cmd(146, {A(1), N(INT_MIN), N(INT_MAX)})
              .Cmd(146, {A(2), N(4), N(4)})
              .Cmd(146, {A(4), N(9), A(3)}));
    // The span INT_MAX - INT_MIN is 0xFFFFFFFF; the sum is made in 64 bits because the offset can
    // exceed INT_MAX.
    EXPECT_EQ(Var(1), int32_t(int64_t(INT_MIN) + copy.NextBelow(0xFFFFFFFFu)));
    EXPECT_EQ(Var(2), 4);
    EXPECT_EQ(Var(4), 9);
    // Stands for the draws of the empty and inverted ranges, which return their lower bound but
    // still advance the generator; without both calls the last comparison would fail.
    copy.Next();
    copy.Next();
    EXPECT_EQ(m->Draw.Random.Next(), copy.Next());
}

TEST_F(TableCommands, PngRowsAllocateScreenRowsBottomUpOnceAndFreeThem) {
    Lines(Builder().Cmd(149, {N(0)}));
    ASSERT_EQ(m->PngRowPointers.size(), 600u);
    // 800 pixels of three bytes make a 2400-byte row.
    ASSERT_EQ(m->PngRowBuffer.size(), size_t(2400 * 600));
    const uint8_t* rows = m->PngRowBuffer.data();
    // The last screen row points at the start of the buffer and row 0 at its final 2400 bytes.
    EXPECT_EQ(m->PngRowPointers[599], rows);
    EXPECT_EQ(m->PngRowPointers[0], rows + 599 * 2400);

    m->NormalVariables[1] = 0;
    Lines(Builder().Cmd(149, {A(1)}).Cmd(149, {N(7)}));
    EXPECT_EQ(m->PngRowBuffer.data(), rows) << "allocated once";
    Lines(Builder().Cmd(149, {N(1)}));
    EXPECT_TRUE(m->PngRowPointers.empty());
    EXPECT_TRUE(m->PngRowBuffer.empty());
    // A capacity of 0 shows the memory was given back, not merely cleared.
    EXPECT_EQ(m->PngRowBuffer.capacity(), 0u);

    // A screen size outside 1..4096 is held to it.
    m->Draw.ScreenWidth = -5;
    m->Draw.ScreenHeight = 3;
    Lines(Builder().Cmd(149, {N(0)}));
    EXPECT_EQ(m->PngRowPointers.size(), 3u);
    // The width -5 becomes 1, so three rows of three bytes, with no padding between rows.
    EXPECT_EQ(m->PngRowBuffer.size(), 9u);
    EXPECT_EQ(m->EngineRunning, 1);
}

}  // namespace
