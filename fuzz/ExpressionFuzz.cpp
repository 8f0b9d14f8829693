// The condition expressions: cut into tokens, variables given values as the
// condition command gives them, then parsed and evaluated.
#include <string>

#include "executive/ExpressionParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    // The condition command hands over the payload followed by "{".
    const std::string text = std::string(reinterpret_cast<const char*>(data), size) + "{";
    std::vector<ExprToken> tokens = ExpressionLexer::TokenizeExpression(text);
    for (ExprToken& token : tokens)
        if (token.Code == expr::Variable) {
            token.Value = double(ExpressionLexer::VariableNumber(token.Text)) * 3 - 7;
            token.Code = expr::Number;
        }
    ExpressionParser(std::move(tokens)).ParseExpression();
    return 0;
}
