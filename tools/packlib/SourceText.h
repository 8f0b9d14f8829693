#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Helpers for the readable sources: text conversion, escapes and lines.
namespace pack {

// UTF-8 to Shift-JIS (code page 932); throws PackError on a character that
// has no Shift-JIS form.
std::string Utf8ToCp932(const std::string& utf8);

// Converts UTF-8 text with the escapes \xHH (a raw byte, kept as it is) and
// \\ (a backslash) to Shift-JIS bytes. In quoted text \" stands for a quote.
std::string EscapedToCp932(const std::string& utf8);

// One meaningful source line: its number and its text without the end.
struct SourceLine {
    int number;
    std::string text;
};
// The lines that are neither blank nor comments ('#' after optional blanks).
std::vector<SourceLine> MeaningfulLines(const std::string& source);

// Splits a line into words at blanks; a word in double quotes (with its
// escapes) or single quotes stays one word, quotes included.
std::vector<std::string> SplitWords(const std::string& line, const std::string& where);

// A decimal int32 (optionally negative); throws PackError when it is not.
int32_t ParseInt(const std::string& word, const std::string& where);

std::string ReadTextFile(const std::string& path);
std::vector<uint8_t> ReadBinaryFile(const std::string& path);

}  // namespace pack
