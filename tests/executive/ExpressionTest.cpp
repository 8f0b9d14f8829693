/*
 * Condition text is cut into coded tokens, parsed to a 32-bit result, and finally used by a
 * running scene to choose a branch. Text that does not parse gives 1, so its block runs, "exit"
 * gives 0, and an expression nested too deeply gives 2. The parser tests go through Evaluate,
 * while the scene test uses the engine fixture and sets its variables before each run.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <string>

#include "executive/ExpressionParser.h"
#include "tests/executive/ExecutiveFixture.h"

using namespace scene;

namespace {
// The added "{" cuts off the last piece; without it, text after the last cut would be lost.
int32_t Evaluate(const std::string& text) {
    return ExpressionParser(ExpressionLexer::TokenizeExpression(text + "{")).ParseExpression();
}
}  // namespace

TEST(ExpressionLexer, CutsAtTheLongestTextAndClassifiesPieces) {
    std::vector<ExprToken> t = ExpressionLexer::TokenizeExpression("if (V10>=0x1F&&!2.5) {");
    std::vector<int32_t> codes;
    for (const ExprToken& token : t) codes.push_back(token.Code);
    // The -1 entries are the two blanks. ">=" and "&&" come out as one piece each, the longest
    // match.
    EXPECT_EQ(codes, (std::vector<int32_t>{298, -1, 283, 9999, 261, 327, 263, 279, 327, 284, -1, 285}));
    EXPECT_EQ(t[5].Value, 31);
    EXPECT_EQ(t[8].Value, 2.5);
    // The digits are octal, so V10 is variable 8; a number too large is held at INT32_MAX.
    EXPECT_EQ(ExpressionLexer::VariableNumber("V10"), 8);
    EXPECT_EQ(ExpressionLexer::VariableNumber("V19"), 1);  // stops at the first non-octal digit
    EXPECT_EQ(ExpressionLexer::VariableNumber("V"), 0);
    EXPECT_EQ(ExpressionLexer::VariableNumber("V77777777777777"), INT32_MAX);
    // Text after the last cut yields no piece.
    EXPECT_EQ(ExpressionLexer::TokenizeExpression("1+2").size(), 2u);
    // "^" takes the first of its two rows.
    EXPECT_EQ(ExpressionLexer::TokenizeExpression("^").at(0).Code, 275);
}

TEST(ExpressionParser, PrecedenceAndResults) {
    // Comparisons bind tighter than && and ||, and these tighter than arithmetic, the reverse of C
    // for + and *. Equal operators group from the left: 5 - 3 - 1 is 1. Division truncates toward
    // zero, and dividing by zero gives 0.
    struct Case {
        const char* text;
        int32_t result;
    } cases[] = {
        {"if (0x10 == 16)", 1},
        {"if (1 + 2 == 3)", 1},         // 1 + (2 == 3)
        {"if ((1 + 2) == 3)", 1},
        {"if (2 * 3 == 6)", 0},         // 2 * (3 == 6)
        {"if (2 > 1 && 0)", 0},
        {"if (1 == 1 && 2 == 2)", 1},
        {"if (0 || 3 > 2)", 1},
        {"if (2 && 3 * 4)", 4},         // (2 && 3) * 4
        {"if (5 - 3 - 1)", 1},
        {"if (8 / 2 / 2)", 2},
        {"if (3 ~ 5)", 6},
        {"if (-3 % 2)", -1},
        {"if (-7 / 2)", -3},
        {"if (!0)", 1},
        {"if (!5 == 0)", 1},
        {"if (- - 4)", 4},
        {"if (7 / 0)", 0},
        {"if (7 % 0)", 0},
        {"if ((0 - 2147483647 - 1) / -1)", INT_MIN},
        {"if ((0 - 2147483647 - 1) % -1)", 0},
        {"if (2147483647 + 1)", INT_MIN},
        {"if (1e10 == 2147483647)", 1},  // saturated
        {"if (2.9)", 2},
        {"if (2.5e1)", 25},
        {"exit", 0},
        {"exit junk", 0},
        {"if (3) else", 3},             // the parse ends with the statement
        {"", 1},
        {"if (1 ++ 2)", 1},
        {"if (1 & 2)", 1},
        {"if (1 ^ 2)", 1},
        {"if 1", 1},
        {"if (1", 1},
        {"if ()", 1},
        {"if (1 2)", 1},
        {"(1)", 1},
        {"if (7 == 7 if)", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Evaluate(c.text), c.result) << c.text;
    EXPECT_EQ(ExpressionParser({}).ParseExpression(), 1);  // an empty operand gives no tokens
}

TEST(ExpressionParser, StackLimitGivesTwo) {
    EXPECT_EQ(Evaluate("if (" + std::string(9000, '(') + "1" + std::string(9000, ')') + ")"), 1);
    EXPECT_EQ(Evaluate("if (" + std::string(12000, '(') + "1" + std::string(12000, ')') + ")"), 2);
    std::string negations;
    // An even number of negations of 0 would give 0, so the 2 can only come from the limit.
    for (int i = 0; i < 12000; ++i) negations += "!";
    EXPECT_EQ(Evaluate("if (" + negations + "0)"), 2);
    std::string sum = "if (1";
    // Each round adds 1 to the leading 1, hence 12001.
    for (int i = 0; i < 12000; ++i) sum += " + 1 * 1";
    EXPECT_EQ(Evaluate(sum + ")"), 12001);  // a long flat expression keeps the stacks short
}

TEST(ExpressionLexer, NumbersIgnoreTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string that previous points to.
    std::string saved = previous ? previous : "C";
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // A reader that followed the locale would stop at the point and give 2. A failed EXPECT goes
    // on, so the locale is still restored.
    EXPECT_EQ(Evaluate("if (2.5e1)"), 25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(ExecutiveTest, IfExpressionReadsOctalVariablesAndSkipsOnZero) {
    struct Case {
        const char* condition;
        int32_t v1, v8;
        int32_t branch;  // variable 2: 1 then-branch, 2 else-branch
    } cases[] = {
        {"if (V1 == 3)", 3, 0, 1},
        {"if (V1 == 3)", 4, 0, 2},
        {"if (V10 == 5)", 0, 5, 1},
        {"if (!V1)", 0, 0, 1},
        {"if (!V1)", 2, 0, 2},
        {"if (2 > 1 && 0)", 0, 0, 2},
        {"exit", 0, 0, 2},
        {"if (V1 +)", 0, 0, 1},  // does not parse: runs the block
        {"", 0, 0, 1},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so no variable or open block carries over.
        SetUp();
        m->SetVariable(1, c.v1);
        m->SetVariable(8, c.v8);
        Builder head;
        head.Cmd(139, {S(c.condition), N(1)});
        Builder b;
        b = head;
        // Variable 3 is set after both branches, which shows that the scene goes on past the block
        // whichever one ran.
        b.Cmd(3, {A(2), N(1)}).Cmd(9, {N(1)}).Cmd(3, {A(2), N(2)}).Cmd(10, {N(1)}).Cmd(3, {A(3), N(1)});
        Load(b);
        // One step per command is enough, as skipped lines only shorten the run.
        Run(b.Count());
        EXPECT_EQ(Var(2), c.branch) << c.condition << " v1=" << c.v1;
        EXPECT_EQ(Var(3), 1) << c.condition;
        EXPECT_EQ(m->OpenBlockCount, 0) << c.condition;
        TearDown();
    }
    // The framework calls TearDown once more after the body, so the fixture is set up again for
    // it.
    SetUp();
}

// A decimal piece is read after its leading white space.
TEST(ExpressionLexer, DecimalPiecesSkipLeadingWhiteSpace) {
    // These characters stay at the front of the number's piece, unlike the blank, which is a piece
    // of its own.
    for (auto [text, value] : {std::pair{"if (\t25)", 25}, {"if (\r\n7)", 7}, {"if (\n2.5e1)", 25}, {"if (\v\f3)", 3}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Evaluate(text), value);
    }
}
