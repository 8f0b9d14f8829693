/*
 * Checks how a variable number selects its store and how the arithmetic commands behave at the
 * limits of int32. From 0 upwards the numbers run through the normal variables, the globals and
 * the declared locals; negative ones select flags. Some tests call SetVariable directly, others
 * run commands that end in the same stores.
 */
#include <gtest/gtest.h>

#include <climits>

#include "tests/executive/ExecutiveFixture.h"

using namespace scene;

TEST_F(ExecutiveTest, VariableNumbersSelectTheirStore) {
    enum Store { Normal, Global, Local, Flag, None };
    // Here 0 to 10 are normal, 11 to 15 are globals with keys 1 to 5, and locals begin at 16 with
    // key 1. A flag's key is the negated number, which INT_MIN does not have, so it selects no
    // store.
    struct Case {
        int32_t number;
        int locals;  // LocalDeclare count before the write
        Store store;
        int32_t key;
    } cases[] = {
        {0, 0, Normal, 0},     {10, 0, Normal, 10},  {11, 0, Global, 1},      {15, 0, Global, 5},
        {16, 0, None, 0},      {16, 1, Local, 1},    {17, 1, None, 0},        {17, 2, Local, 2},
        {-3, 0, Flag, 3},      {INT_MIN, 0, None, 0}, {INT_MAX, 2, None, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // Opens the locals by hand; key and LocalCount must advance together, because the count
        // decides whether 16 or 17 exists.
        for (int i = 1; i <= c.locals; ++i) {
            m->LocalVariables[i] = 0;
            m->LocalCount = i;
        }
        m->SetVariable(c.number, 42);
        // The order must match the enum Store, whose value serves as the index; None has no entry
        // and is handled first.
        std::map<int32_t, int32_t>* stores[] = {&m->NormalVariables, &m->GlobalVariables, &m->LocalVariables,
                                                &m->Archives.FlagVariables};
        if (c.store == None) {
            EXPECT_EQ(Var(c.number), 0) << c.number;
            for (auto* s : stores)
                for (auto& [k, v] : *s) EXPECT_NE(v, 42) << c.number;
        } else {
            EXPECT_EQ(Var(c.number), 42) << c.number;
            EXPECT_EQ((*stores[c.store])[c.key], 42) << c.number;
        }
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, VariableBoundsDoNotOverflowWithLargeCounts) {
    m->NV = INT_MAX - 2;
    m->GV = 5;
    // NV + GV would overflow here, and a wrapped negative sum could make INT_MAX look like a
    // number beyond the globals. INT_MAX - NV is 2, which is the key expected.
    m->LocalCount = 3;
    m->SetVariable(INT_MAX, 9);  // within the globals, key 2
    EXPECT_EQ(m->GlobalVariables[2], 9);
    EXPECT_TRUE(m->LocalVariables.empty());
}

TEST_F(ExecutiveTest, AFlagReadsTheSeenPictureAndAnAbsentKeyComesIntoBeing) {
    m->Archives.FlagVariables[3] = 1;
    EXPECT_EQ(Var(-3), 1);
    // The read itself adds flag 4 with the value 0.
    EXPECT_EQ(Var(-4), 0);
    EXPECT_EQ(m->Archives.FlagVariables.count(4), 1u);
    EXPECT_EQ(Var(15), 0);  // global key GV is created by its first read
    EXPECT_EQ(m->GlobalVariables.count(5), 1u);
}

TEST_F(ExecutiveTest, ArithmeticWrapsAndDivisionNeverTraps) {
    // 65536 * 65536 is 2 to the 32nd, whose low 32 bits are 0. Division rounds towards zero, so -7
    // / 2 gives -3. Dividing by 0 and INT_MIN / -1 are undefined in plain C++ and need results of
    // their own: 0 and INT_MIN.
    struct Case {
        int code;
        int32_t a, b, result;
    } cases[] = {
        {4, 2, 3, 5},
        {4, INT_MAX, 1, INT_MIN},
        {5, INT_MIN, 1, INT_MAX},
        {5, 3, 5, -2},
        {6, 65536, 65536, 0},
        {6, -4, 5, -20},
        {7, 7, 2, 3},
        {7, -7, 2, -3},
        {7, 0, 5, 0},
        {7, 5, 0, 0},
        {7, INT_MIN, -1, INT_MIN},
    };
    for (const Case& c : cases) {
        SetUp();
        // Once with numbers, once with the operands in variables 1 and 2.
        Load(Builder()
                 .Cmd(c.code, {A(3), N(c.a), N(c.b)})
                 .Cmd(3, {A(1), N(c.a)})
                 .Cmd(3, {A(2), N(c.b)})
                 .Cmd(c.code, {A(4), A(1), A(2)}));
        Run(4);
        EXPECT_EQ(Var(3), c.result) << c.code << ": " << c.a << ", " << c.b;
        EXPECT_EQ(Var(4), c.result) << c.code << ": " << c.a << ", " << c.b;
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, VarSetCopiesAVariableAndLocalDeclareOpensALocal) {
    // The declaration has to come before the write to 16; with no local open that number has no
    // store and the 4 would be lost.
    Load(Builder().Cmd(3, {A(11), N(-8)}).Cmd(3, {A(2), A(11)}).Cmd(77, {N(1)}).Cmd(3, {A(16), N(4)}));
    Run(4);
    EXPECT_EQ(Var(2), -8);
    EXPECT_EQ(m->LocalCount, 1);
    EXPECT_EQ(m->LocalVariables[1], 4);
}
