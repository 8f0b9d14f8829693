/*
 * Follows a command line from its bytes to its handler. CommandOperands reads the code and then
 * one tagged operand after another, moving ReadPos and setting LineFinished when the line is used
 * up; FindCommand gives the row for a code. The tests named after CommandOperands and CommandTable
 * need no engine, while the others load scenes and check that a missing operand stops the run with
 * a message naming scene and line.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/CommandNames.h"
#include "common/ScriptException.h"
#include "executive/CommandTable.h"
#include "tests/executive/ExecutiveFixture.h"

using namespace scene;

namespace {
// Gives one operand without the command head: a tag byte and four value bytes, lowest first. That
// is why a successful read from position 0 ends at 5.
std::string Tagged(char tag, int32_t v) {
    std::string s(1, tag);
    PutInt(s, v);
    return s;
}
}  // namespace

TEST(CommandOperands, ReadersTakeTheirTagAndStayInsideTheLine) {
    enum Reader { Number, Variable, String, Operator };
    // A failed read leaves ReadPos at 0, so another reader could still try the same operand. The
    // exception is a number that is no operator, such as 65: it is consumed, and the result is 0
    // all the same. A string takes its tag, four length bytes and the payload, so two characters
    // end at 7, while a length of 5 would need 10 bytes.
    struct Case {
        const char* what;
        std::string bytes;
        int32_t length;  // -1: the bytes' size
        Reader reader;
        int result;
        int32_t readPos;
        int finished;
    } cases[] = {
        {"number", Tagged('N', 7), -1, Number, 1, 5, 1},
        {"number before more", Tagged('N', 7) + Tagged('N', 8), -1, Number, 1, 5, 0},
        {"variable", Tagged('A', -3), -1, Variable, 1, 5, 1},
        {"wrong tag", Tagged('A', 1), -1, Number, 0, 0, 0},
        {"number cut short", Tagged('N', 7).substr(0, 3), -1, Number, 0, 0, 0},
        {"number past the length", Tagged('N', 7), 4, Number, 0, 0, 0},
        {"string", std::string("S\x02\0\0\0ab", 7), -1, String, 1, 7, 1},
        {"string cut short", std::string("S\x05\0\0\0ab", 7), -1, String, 0, 0, 0},
        {"operator", Tagged('N', '<'), -1, Operator, 1, 5, 1},
        {"no operator, consumed", Tagged('N', 65), -1, Operator, 0, 5, 1},
        {"operator, wrong tag", Tagged('A', '<'), -1, Operator, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptRecord line = Line(c.bytes);
        // The bytes stay in the text and only Length shrinks, so the reader has to go by Length
        // and not by what happens to lie behind it.
        if (c.length >= 0) line.Length = c.length;
        CommandOperands ops;
        // Cleared first, so that a 1 afterwards can only come from the reader.
        ops.LineFinished = 0;
        int r = c.reader == Number     ? ops.PushNumber(line)
                : c.reader == Variable ? ops.PushVariable(line)
                : c.reader == String   ? ops.PushString(line)
                                       : ops.PushOperator(line);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(line.ReadPos, c.readPos) << c.what;
        EXPECT_EQ(ops.LineFinished, c.finished) << c.what;
    }
}

TEST(CommandOperands, OperandValuesAreKept) {
    ScriptRecord line = Line(Tagged('N', -5) + Tagged('A', 9) + std::string("S\x02\0\0\0xy", 7) + Tagged('N', '!'));
    CommandOperands ops;
    ASSERT_EQ(ops.PushNumber(line), 1);
    ASSERT_EQ(ops.PushVariable(line), 1);
    ASSERT_EQ(ops.PushString(line), 1);
    ASSERT_EQ(ops.PushOperator(line), 1);
    // The '!' has the tag of a number but goes to Operators alone, so Numbers still holds a single
    // value.
    EXPECT_EQ(ops.Numbers, std::vector<int32_t>{-5});
    EXPECT_EQ(ops.Variables, std::vector<int32_t>{9});
    // The kept string includes its four length bytes, and the payload is not unscrambled. The size
    // 6 is given because the zero bytes would otherwise end the literal early.
    EXPECT_EQ(ops.Strings, std::vector<std::string>{std::string("\x02\0\0\0xy", 6)});
    EXPECT_EQ(ops.Operators, std::vector<char>{'!'});
}

TEST(CommandOperands, ReadCommandCode) {
    // A code ends at 7: 'M', '#', the tag and four bytes. "M#" alone gives code 0 with the line
    // not marked finished, whereas "M$" gives 9999 and finishes the line although two bytes
    // follow. Lines that are no commands give -1 and leave ReadPos untouched.
    struct Case {
        const char* what;
        std::string bytes;
        int code;
        int32_t readPos;
        int finished;
    } cases[] = {
        {"command", CommandBytes(3, {A(5), N(7)}), 3, 7, 0},
        {"only a code", CommandBytes(38, {}), 38, 7, 1},
        {"no code operand", "M#", 0, 2, 0},
        {"object command", "M$\x01\x02", 9999, 2, 1},
        {"message line", "S\x10\0\0", -1, 0, 0},
        {"other byte", "X#", -1, 0, 0},
        {"M alone", "M", -1, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptRecord line = Line(c.bytes);
        CommandOperands ops;
        ops.LineFinished = 0;
        EXPECT_EQ(ops.ReadCommandCode(line), c.code) << c.what;
        EXPECT_EQ(line.ReadPos, c.readPos) << c.what;
        EXPECT_EQ(ops.LineFinished, c.finished) << c.what;
    }
}

TEST(CommandOperands, AnOversizedLengthNeverReadsPastTheText) {
    ScriptRecord line;
    line.Length = 5000;
    // A number here would take the bytes 1020 to 1024 and a string of 200 far more. Length claims
    // 5000, so the readers must also respect the size of the text itself.
    line.ReadPos = 1020;
    line.text[1020] = 'N';
    CommandOperands ops;
    EXPECT_EQ(ops.PushNumber(line), 0);
    line.text[1020] = 'S';
    line.text[1021] = char(200);
    EXPECT_EQ(ops.PushString(line), 0);
    EXPECT_EQ(line.ReadPos, 1020);
}

TEST(CommandTable, EveryCodeHasTheHandlerOfItsName) {
    int rows = 0;
    for (int code = -5; code <= 200; ++code) {
        const CommandRow* row = FindCommand(code);
        const char* name = commands::NameOf(code);
        // A code above 149 may have a name and still must have no row; the same goes for a code
        // without a name.
        if (!name || code > 149) {
            EXPECT_EQ(row, nullptr) << code;
            continue;
        }
        // An assertion that ends the test, since the row is dereferenced next.
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(row->Code, code);
        EXPECT_STREQ(row->Name, name);
        ++rows;
    }
    // The 4 taken off are the gaps in the numbering, checked one by one at the end.
    EXPECT_EQ(rows, 151 - 4);
    ASSERT_NE(FindCommand(9999), nullptr);
    EXPECT_STREQ(FindCommand(9999)->Name, "ObjectCommand");
    for (int code : {38, 78, 88, 89}) EXPECT_EQ(FindCommand(code), nullptr);
}

TEST_F(ExecutiveTest, DispatchRunsTheCommandAndFinishesTheLineAtItsLastOperand) {
    Load(Builder().Cmd(3, {A(5), N(7)}).Cmd(150, {}).Cmd(38, {}).Cmd(3, {A(6), N(1)}));
    Run(1);
    EXPECT_EQ(Var(5), 7);
    // The operands of a command stay readable after its turn, which lets the test look at them
    // here.
    EXPECT_EQ(m->Operands.Variables, std::vector<int32_t>{5});
    EXPECT_EQ(m->Operands.Numbers, std::vector<int32_t>{7});
    EXPECT_EQ(m->Operands.LineFinished, 1);
    Run(3);  // codes 150 and 38 do nothing; the next line runs
    EXPECT_EQ(Var(6), 1);
    EXPECT_EQ(m->Archives.Scene().LineIndex, 4);
}

TEST_F(ExecutiveTest, MissingOperandStopsTheEngineWithSceneAndLine) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"VarSet without its value", CommandBytes(3, {A(1)}), " file 4, line 2"},
        {"VarSet with a number for the target", CommandBytes(3, {N(1), N(2)}), " file 4, line 2"},
        {"M# without a code: SceneJump without a scene", "M#", " file 4, line 2"},
        {"value cut short", CommandBytes(3, {A(1)}) + "N\x01\x02", " file 4, line 2"},
        {"IfCompare without an operator", CommandBytes(8, {N(1), N(65), N(1), N(1)}), "err file 4, line 2"},
        {"IfCompare operator of another tag", CommandBytes(8, {N(1), A('='), N(1), N(1)}), "err file 4, line 2"},
    };
    for (const Case& c : cases) {
        SetUp();
        Load(Builder().Cmd(3, {A(2), N(1)}).Raw(c.bytes).Cmd(3, {A(3), N(1)}), 4);
        // More turns than the scene has lines: a single box and an unset variable 3 show that the
        // engine ran nothing after the error.
        Run(5);
        EXPECT_EQ(m->EngineRunning, 0) << c.what;
        ASSERT_EQ(backend->Boxes().size(), 1u) << c.what;
        EXPECT_EQ(backend->Boxes()[0].text, c.text) << c.what;
        EXPECT_EQ(backend->Boxes()[0].title, "エラー");
        EXPECT_EQ(Var(3), 0) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, RequireCarriesTheCallersMessage) {
    m->CurrentScene = 2;
    m->Archives.Scene() = Builder().Cmd(0, {}).Build();
    m->Archives.Scene().NextRecord();
    try {
        // Called outside a turn, so the exception arrives here instead of ending in a message box.
        // The place is added to the text the caller passes in.
        m->RequireNumber("ArraySet 第１引数読み取り不可");
        FAIL();
    } catch (const ScriptException& e) {
        EXPECT_STREQ(e.Text(), "ArraySet 第１引数読み取り不可 file 2, line 1");
    }
}
