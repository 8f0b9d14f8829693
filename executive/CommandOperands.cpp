/*
 * Decodes the tagged operands of a script line, moving the line's ReadPos forward as it goes.
 * Number, variable and string readers check tag and length before they move, so a caller can try
 * one type after another. The Push methods add the decoded value to the collector's lists, where
 * the commands pick it up. PeekBlockLine decodes the same layout without moving the position.
 */
#include "executive/CommandOperands.h"

#include <cstring>

namespace {
constexpr int32_t kTextSize = int32_t(sizeof(ScriptRecord::text));

// The end of the readable bytes: the line's length, never past its text.
int32_t Limit(const ScriptRecord& line) {
    if (line.Length < 0) return 0;
    return line.Length < kTextSize ? line.Length : kTextSize;
}

bool HasBytes(const ScriptRecord& line, int32_t from, int32_t count) {
    // Added in 64 bits, so a position near the int32 limit can't wrap round and pass the test.
    return from >= 0 && count >= 0 && int64_t(from) + count <= Limit(line);
}

int32_t Int32At(const char* p) {
    // Read as unsigned bytes, since a negative char would spread its sign over the higher bytes.
    // The bytes 44, 1, 0, 0 give 300.
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}
}  // namespace

void CommandOperands::NoteEnd(const ScriptRecord& line) {
    if (line.ReadPos == line.Length) LineFinished = 1;
}

int CommandOperands::ReadTaggedInt(ScriptRecord& line, char tag, int32_t& out) {
    if (!HasBytes(line, line.ReadPos, 5) || line.text[line.ReadPos] != tag) return 0;
    out = Int32At(line.text + line.ReadPos + 1);
    line.ReadPos += 5;
    NoteEnd(line);
    return 1;
}

int CommandOperands::ReadNumber(ScriptRecord& line, int32_t& out) { return ReadTaggedInt(line, 'N', out); }
int CommandOperands::ReadVariable(ScriptRecord& line, int32_t& out) { return ReadTaggedInt(line, 'A', out); }

int CommandOperands::ReadString(ScriptRecord& line, std::string& out) {
    if (!HasBytes(line, line.ReadPos, 2) || line.text[line.ReadPos] != 'S') return 0;
    int32_t from = line.ReadPos + 1;
    // The size covers the length byte, three more bytes and the payload: a length of 5 gives 9, or
    // 10 bytes with the tag.
    int32_t size = int32_t(uint8_t(line.text[from])) + 4;
    if (!HasBytes(line, from, size)) return 0;
    out.append(line.text + from, size_t(size));
    line.ReadPos = from + size;
    NoteEnd(line);
    return 1;
}

int CommandOperands::ReadCommandCode(ScriptRecord& line) {
    if (!HasBytes(line, line.ReadPos, 2) || line.text[line.ReadPos] != 'M') return -1;
    char kind = line.text[line.ReadPos + 1];
    // Moves on before the kind is judged, so an unknown kind is used up although -1 is returned.
    line.ReadPos += 2;
    if (kind == '$') {
        LineFinished = 1;
        return 9999;
    }
    if (kind != '#') return -1;
    int32_t code = 0;
    // If no number follows, the code stays 0 and 0 is returned, not -1.
    ReadNumber(line, code);
    return code;
}

int CommandOperands::PushNumber(ScriptRecord& line) {
    int32_t value = 0;
    if (!ReadNumber(line, value)) return 0;
    Numbers.push_back(value);
    return 1;
}

int CommandOperands::PushVariable(ScriptRecord& line) {
    int32_t value = 0;
    if (!ReadVariable(line, value)) return 0;
    Variables.push_back(value);
    return 1;
}

int CommandOperands::PushString(ScriptRecord& line) {
    std::string value;
    if (!ReadString(line, value)) return 0;
    Strings.push_back(std::move(value));
    return 1;
}

int CommandOperands::PushOperator(ScriptRecord& line) {
    int32_t value = 0;
    if (!ReadNumber(line, value)) return 0;
    // The operator is stored as its character code, so '<' arrives as the number 60.
    if (value != '<' && value != '>' && value != '=' && value != '!' && value != '[' && value != ']') return 0;
    Operators.push_back(char(value));
    return 1;
}

int PeekBlockLine(const ScriptRecord& line, int32_t& code, int32_t& block) {
    int32_t at = line.ReadPos;
    // Twelve bytes are two for 'M' '#' and five for each number, which puts the tags at offsets 2
    // and 7 and the values at 3 and 8.
    if (!HasBytes(line, at, 12) || line.text[at] != 'M' || line.text[at + 1] != '#') return 0;
    if (line.text[at + 2] != 'N' || line.text[at + 7] != 'N') return 0;
    code = Int32At(line.text + at + 3);
    block = Int32At(line.text + at + 8);
    return 1;
}
