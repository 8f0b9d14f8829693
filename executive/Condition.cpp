#include "executive/ExpressionParser.h"
#include "executive/MainExecutive.h"

namespace {
// The string operand is its length byte L, three bytes and L payload bytes
// scrambled with L; the condition is the plain payload followed by "{".
std::string ConditionText(const std::string& operand) {
    uint8_t length = operand.empty() ? 0 : uint8_t(operand[0]);
    if (length == 0) return {};
    std::string text;
    for (size_t i = 4; i < operand.size() && i < size_t(4) + length; ++i) text += char(operand[i] ^ length);
    return text + "{";
}
}  // namespace

// 139 IfExpression (S expression, N block): a result of 0 skips the block as a
// false IfCompare does; any other result (among them 1 for a condition that
// does not parse) runs it.
void MainExecutive::CmdCondition() {
    RequireString();
    RequireNumber();
    int32_t block = Operands.Numbers.back();
    std::vector<ExprToken> tokens = ExpressionLexer::TokenizeExpression(ConditionText(Operands.Strings.back()));
    for (ExprToken& token : tokens)
        if (token.Code == expr::Variable) {
            token.Value = GetVariable(ExpressionLexer::VariableNumber(token.Text));
            token.Code = expr::Number;
        }
    int32_t result = ExpressionParser(std::move(tokens)).ParseExpression();
    ++OpenBlockCount;
    if (result == 0) SkipFalseBlock(block);
}
