#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "executive/ExpressionLexer.h"

// Evaluates a condition statement: "if" "(" sum ")" gives the sum's value,
// "exit" gives 0. From the loosest binding: "+" "-"; then "*" "/" "%" "~"
// (exclusive or); then "&&" "||"; then the comparisons; then the unary "-"
// and "!". All two-operand operators are left-associative; arithmetic wraps
// at 32 bits and a division or remainder by 0 gives 0.
class ExpressionParser {
public:
    static constexpr int32_t SyntaxError = 1;
    static constexpr int32_t StackExhausted = 2;
    static constexpr size_t StackLimit = 10000;

    explicit ExpressionParser(std::vector<ExprToken> tokens) : tokens_(std::move(tokens)) {}

    // The statement's value, 1 on a syntax error (no recovery), 2 when the
    // parse stacks would pass StackLimit entries.
    int32_t ParseExpression();

    // The code of the token at the cursor (0 past the end), passing over
    // tokens whose code is negative.
    int32_t NextToken();
    // The value of the token read last, truncated toward zero.
    int32_t TokenValue() const;

private:
    struct Pending {
        int32_t op;
        bool unary;
    };
    void Reduce(const Pending& p);
    void ReduceWhile(int level);
    bool PushOperator(Pending p);
    int32_t ParseIfStatement();

    std::vector<ExprToken> tokens_;
    size_t cursor_ = 0;
    size_t last_ = SIZE_MAX;
    std::vector<int32_t> values_;
    std::vector<Pending> operators_;
};
