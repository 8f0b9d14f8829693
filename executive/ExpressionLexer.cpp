/*
 * Turns a condition text into tokens in two passes: the text is first cut at operators, brackets
 * and spaces, then each non-empty piece is classed as operator, number or variable. A piece needs
 * a cut text after it to be kept, so the caller ends the condition with "{". Variable tokens keep
 * their text; the caller finds their number with VariableNumber and makes them number tokens
 * before parsing. SaturateToInt later brings the double values into the parser's 32-bit range.
 */
#include "executive/ExpressionLexer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {
// The texts at which the lexer cuts; at one position a later row wins.
const char* const kSplitTable[] = {" ", "=", "==", "!", "!=", "-", "--", "&", "&&", "|", "||", "+", "++", "*",
                                   "/", ">", ">=", "<", "<=", "%", "~", "?", "(", ")", "{", "}", "^"};

struct OperatorRow {
    int32_t code;
    const char* text;
};
// Classify takes the first matching row, so "^", which stands here twice, gives 275.
const OperatorRow kOperatorTable[] = {
    {259, "=="}, {260, "<="},  {261, ">="},     {262, "!="},   {326, "->"}, {263, "&&"}, {264, "||"},
    {265, "++"}, {266, "--"},  {273, "&"},      {274, "|"},    {275, "^"},  {276, "%"},  {277, ">"},
    {278, "<"},  {279, "!"},   {280, "~"},      {281, "?"},    {283, "("},  {284, ")"},  {285, "{"},
    {286, "}"},  {289, "["},   {290, "]"},      {292, "+"},    {293, "-"},  {294, "*"},  {295, "/"},
    {323, "^"},  {298, "if"},  {331, "elseif"}, {299, "else"}, {321, "exit"},
};

// The cut text matching at position at, the latest row winning; nullptr when none.
const char* SplitAt(const std::string& text, size_t at) {
    // The loop runs through the whole table without stopping, so a longer text must stand after
    // its own prefix: at ">=5" the row ">" matches first and ">=" then replaces it.
    const char* found = nullptr;
    for (const char* cut : kSplitTable)
        if (text.compare(at, std::strlen(cut), cut) == 0) found = cut;
    return found;
}

double HexValue(const std::string& piece) {
    double value = 0;
    for (size_t i = 2; i < piece.size(); ++i) {
        char c = piece[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        // Reading ends at the first character that is no hex digit: "0x1Fz" gives 1 * 16 + 15 =
        // 31, and "0x" alone gives 0.
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value;
}

// The decimal reading of the piece's longest numeric prefix after any
// leading white space (tab, line feed, carriage return and the like); 0 when
// none.
double DecimalValue(const std::string& piece) {
    const char* from = piece.data();
    const char* end = from + piece.size();
    while (from < end && (*from == ' ' || (*from >= '\t' && *from <= '\r'))) ++from;
    // Stays 0 if from_chars finds no number or one out of range, as it then leaves the value
    // untouched.
    double value = 0;
    std::from_chars(from, end, value, std::chars_format::general);
    return value;
}

// The piece must not be empty, since its first character is read. A piece that fits no class, a
// space among them, keeps code -1, which the parser passes over.
ExprToken Classify(const std::string& piece) {
    ExprToken token;
    token.Text = piece;
    for (const OperatorRow& row : kOperatorTable)
        if (piece == row.text) {
            token.Code = row.code;
            return token;
        }
    if (piece.size() >= 2 && piece[0] == '0' && (piece[1] == 'x' || piece[1] == 'X')) {
        token.Code = expr::Number;
        token.Value = HexValue(piece);
    } else if (double value = DecimalValue(piece); value != 0 || piece[0] == '0') {
        // A reading of 0 could also mean that nothing was read, so it counts as a number only if
        // the piece starts with "0": "0" is a number, "abc" is not.
        token.Code = expr::Number;
        token.Value = value;
    } else if (piece[0] == 'V') {
        token.Code = expr::Variable;
    }
    return token;
}
}  // namespace

std::vector<ExprToken> ExpressionLexer::TokenizeExpression(const std::string& text) {
    std::vector<std::string> pieces;
    size_t i = 0;
    while (i < text.size()) {
        size_t at = i;
        const char* cut = nullptr;
        while (at < text.size() && !(cut = SplitAt(text, at))) ++at;
        if (!cut) break;  // the rest holds no cut text and yields no piece
        // "V10>=5{" yields "V10", ">=", "5" and "{". Where two cut texts adjoin, the piece between
        // them is empty and is dropped below.
        pieces.push_back(text.substr(i, at - i));
        pieces.push_back(cut);
        i = at + std::strlen(cut);
    }
    std::vector<ExprToken> tokens;
    for (const std::string& piece : pieces)
        if (!piece.empty()) tokens.push_back(Classify(piece));
    return tokens;
}

int32_t ExpressionLexer::VariableNumber(const std::string& text) {
    int64_t n = 0;
    // Starts after the "V" and stops at the first character that is no octal digit: "V17" gives
    // 15, "V18" gives 1 and a bare "V" gives 0.
    for (size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '7'; ++i) {
        n = n * 8 + (text[i] - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the text is.
        if (n > INT32_MAX) return INT32_MAX;
    }
    return int32_t(n);
}

int32_t SaturateToInt(double value) {
    // The limits are tested before the cast because converting NaN or an out-of-range double to
    // int32_t is undefined.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return int32_t(value);
}
