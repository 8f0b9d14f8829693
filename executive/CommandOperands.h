#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/ScriptRecord.h"

// The operand collector of the current script line. Operands follow one
// another, each behind a one-byte tag: 'N' a number, 'A' a variable number
// (both int32 little-endian), 'S' a string (length byte L, three bytes, then
// L payload bytes; the value kept is all L + 4 bytes from the length byte on).
// Every reader stays inside the line's Length and its 1024-byte text: an
// operand that is missing or cut short is not read.
struct CommandOperands {
    int32_t LineFinished = 1;
    std::vector<int32_t> Numbers;
    std::vector<int32_t> Variables;
    std::vector<char> Operators;
    std::vector<std::string> Strings;

    // Each returns 1 and moves past the operand, or 0 and changes nothing.
    int ReadNumber(ScriptRecord& line, int32_t& out);
    int ReadVariable(ScriptRecord& line, int32_t& out);
    int ReadString(ScriptRecord& line, std::string& out);
    // 'M' '#' and the code, 'M' '$' = 9999 (the line is used up), else -1.
    int ReadCommandCode(ScriptRecord& line);

    int PushNumber(ScriptRecord& line);
    int PushVariable(ScriptRecord& line);
    int PushString(ScriptRecord& line);
    // Reads an 'N' operand; 1 when it is one of < > = ! [ ] (kept in
    // Operators), else 0 (the operand is consumed all the same).
    int PushOperator(ScriptRecord& line);

private:
    int ReadTaggedInt(ScriptRecord& line, char tag, int32_t& out);
    void NoteEnd(const ScriptRecord& line);
};

// Reads the int32 code and block number of a stored 'M' '#' line without
// touching it (the block skipping looks ahead this way). 1 when the line is
// 'M' '#' 'N' code followed by 'N' block.
int PeekBlockLine(const ScriptRecord& line, int32_t& code, int32_t& block);
