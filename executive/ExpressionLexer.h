#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Token codes of the condition expressions.
namespace expr {
constexpr int32_t Equal = 259, LessEqual = 260, GreaterEqual = 261, NotEqual = 262;
constexpr int32_t And = 263, Or = 264, Modulo = 276, Greater = 277, Less = 278, Not = 279, Xor = 280;
constexpr int32_t Open = 283, Close = 284, Plus = 292, Minus = 293, Times = 294, Divide = 295;
constexpr int32_t If = 298, Exit = 321, Number = 327, Variable = 9999;
}  // namespace expr

struct ExprToken {
    std::string Text;
    int32_t Code = -1;
    double Value = 0;
};

// Cuts a condition text into tokens. The cut texts and the operator rows are
// this system's own tables; numbers are read without regard to the locale.
class ExpressionLexer {
public:
    static std::vector<ExprToken> TokenizeExpression(const std::string& text);
    // The octal number after a variable token's "V".
    static int32_t VariableNumber(const std::string& text);
};

// A double truncated toward zero and held inside int32 (NaN gives 0).
int32_t SaturateToInt(double value);
