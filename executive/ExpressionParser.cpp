/*
 * Evaluates the tokens while reading them, with one stack of values and one of pending operators
 * instead of a tree. ParseExpression resets the state and checks the opening words;
 * ParseIfStatement then takes operands and operators in turn. Each new operator first applies the
 * pending ones that bind at least as tightly. The statement's own "(" is never stacked, so a ")"
 * that meets no stacked "(" ends the evaluation, and tokens after it are not read.
 */
#include "executive/ExpressionParser.h"

#include <climits>

namespace {
// Cannot be mistaken for an operator, as the operator codes start at 259.
constexpr int32_t kParenthesis = 0;  // an open "(" on the operator stack

// Binding level of a two-operand operator (higher binds tighter); 0 none.
int Level(int32_t code) {
    // Comparisons bind tighter than arithmetic here: "1+2==3" is 1+(2==3), which gives 1.
    switch (code) {
    case expr::Plus: case expr::Minus: return 1;
    case expr::Times: case expr::Divide: case expr::Modulo: case expr::Xor: return 2;
    case expr::And: case expr::Or: return 3;
    case expr::Equal: case expr::NotEqual: case expr::Less: case expr::Greater:
    case expr::LessEqual: case expr::GreaterEqual: return 4;
    default: return 0;
    }
}

int32_t Apply(int32_t op, int32_t a, int32_t b) {
    // Sums, differences and products are formed unsigned, because signed overflow is undefined
    // while unsigned arithmetic wraps.
    uint32_t ua = uint32_t(a), ub = uint32_t(b);
    switch (op) {
    case expr::Plus: return int32_t(ua + ub);
    case expr::Minus: return int32_t(ua - ub);
    case expr::Times: return int32_t(ua * ub);
    // INT_MIN / -1 does not fit in 32 bits, so it is answered without dividing; the remainder by
    // -1 is likewise given directly as 0.
    case expr::Divide: return b == 0 ? 0 : (a == INT_MIN && b == -1) ? INT_MIN : a / b;
    case expr::Modulo: return b == 0 || b == -1 ? 0 : a % b;
    case expr::Xor: return a ^ b;
    case expr::And: return a != 0 && b != 0;
    case expr::Or: return a != 0 || b != 0;
    case expr::Equal: return a == b;
    case expr::NotEqual: return a != b;
    case expr::Less: return a < b;
    case expr::Greater: return a > b;
    case expr::LessEqual: return a <= b;
    default: return a >= b;  // GreaterEqual
    }
}
}  // namespace

int32_t ExpressionParser::NextToken() {
    while (cursor_ < tokens_.size()) {
        size_t at = cursor_++;
        if (tokens_[at].Code >= 0) {
            // Moves only when a token is returned, so reading past the end leaves TokenValue at
            // the last real token.
            last_ = at;
            return tokens_[at].Code;
        }
    }
    return 0;
}

int32_t ExpressionParser::TokenValue() const {
    return last_ < tokens_.size() ? SaturateToInt(tokens_[last_].Value) : 0;
}

bool ExpressionParser::PushOperator(Pending p) {
    if (operators_.size() >= StackLimit) return false;
    operators_.push_back(p);
    return true;
}

void ExpressionParser::Reduce(const Pending& p) {
    if (p.unary) {
        int32_t a = values_.back();
        // Replaces the operand in place. Negating through unsigned keeps INT_MIN defined; it stays
        // INT_MIN.
        values_.back() = p.op == expr::Minus ? int32_t(0u - uint32_t(a)) : int32_t(a == 0);
        return;
    }
    // The right operand was pushed last and comes off first: for 8-3 the stack holds 8, 3 and
    // Apply gets a = 8, b = 3.
    int32_t b = values_.back();
    values_.pop_back();
    values_.back() = Apply(p.op, values_.back(), b);
}

// Applies the pending operators that bind at least as tightly as `level`
// (unary ones always), down to the nearest open parenthesis.
void ExpressionParser::ReduceWhile(int level) {
    while (!operators_.empty()) {
        const Pending top = operators_.back();
        // Equal levels are applied too, which makes operators left-associative: in 8-3-2 the
        // second "-" first turns 8-3 into 5, giving 3 and not 7.
        if (!top.unary && (top.op == kParenthesis || Level(top.op) < level)) break;
        operators_.pop_back();
        Reduce(top);
    }
}

// After "if" "(": operands and operators alternate until the ")" that closes
// the statement's own parenthesis.
int32_t ExpressionParser::ParseIfStatement() {
    // The strict alternation ensures that every operator has its operands on the value stack when
    // Reduce runs.
    bool wantOperand = true;
    for (;;) {
        int32_t code = NextToken();
        if (wantOperand) {
            if (code == expr::Number) {
                if (values_.size() >= StackLimit) return StackExhausted;
                values_.push_back(TokenValue());
                wantOperand = false;
            } else if (code == expr::Minus || code == expr::Not || code == expr::Open) {
                // Prefix signs are stacked without reducing, so they can follow one another, as in
                // "!-1"; the innermost is applied first.
                if (!PushOperator({code == expr::Open ? kParenthesis : code, code != expr::Open})) return StackExhausted;
            } else {
                return SyntaxError;
            }
            continue;
        }
        if (int level = Level(code)) {
            ReduceWhile(level);
            if (!PushOperator({code, false})) return StackExhausted;
            wantOperand = true;
        } else if (code == expr::Close) {
            // Level 1 is the lowest, so everything down to the nearest "(" is applied.
            ReduceWhile(1);
            if (operators_.empty()) return values_.back();  // the statement is complete
            operators_.pop_back();                          // the matching "("
        } else {
            return SyntaxError;
        }
    }
}

int32_t ExpressionParser::ParseExpression() {
    cursor_ = 0;
    last_ = SIZE_MAX;
    values_.clear();
    operators_.clear();
    int32_t first = NextToken();
    if (first == expr::Exit) return 0;
    // A variable must already be a number token here, because the statement accepts no other
    // operand token and would end as a syntax error.
    if (first != expr::If || NextToken() != expr::Open) return SyntaxError;
    return ParseIfStatement();
}
