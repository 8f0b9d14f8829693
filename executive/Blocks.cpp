#include "executive/MainExecutive.h"

namespace {
bool Holds(char op, int32_t a, int32_t b) {
    switch (op) {
    case '=': return a == b;
    case '!': return a != b;
    case '<': return a < b;
    case '>': return a > b;
    case '[': return a <= b;
    default: return a >= b;  // ']'
    }
}

// Whether a stored line is the end line ('M' '#' code 10) of the block.
bool IsBlockEnd(const ScriptRecord& line, int32_t block) {
    int32_t code = 0, number = 0;
    return PeekBlockLine(line, code, number) && code == 10 && number == block;
}
}  // namespace

// Passes over the following lines up to and including the block's else or
// end line; leaving at its end line closes the block again. Without such a
// line the list stays at its end.
void MainExecutive::SkipFalseBlock(int32_t block) {
    ScriptLineList& list = Archives.Scene();
    while (list.LineIndex < list.RecordCount()) {
        ScriptRecord line = list.CurrentRecord();
        list.NextRecord();
        int32_t code = 0, number = 0;
        if (PeekBlockLine(line, code, number) && number == block && (code == 9 || code == 10)) {
            if (code == 10) --OpenBlockCount;
            return;
        }
    }
}

void MainExecutive::CmdIfCompare() {
    Operands.Operators.clear();
    int32_t a = RequireValue();
    if (!Operands.PushOperator(WorkingLine)) ThrowBlockError();
    int32_t b = RequireValue();
    RequireNumber();
    int32_t block = Operands.Numbers.back();
    ++OpenBlockCount;
    if (!Holds(Operands.Operators.back(), a, b)) SkipFalseBlock(block);
}

// Reached at the end of a true branch: the else branch is passed over and the
// block's end line runs next.
void MainExecutive::CmdBlockElse() {
    RequireNumber();
    int32_t block = Operands.Numbers.back();
    if (OpenBlockCount == 0) ThrowBlockError();
    ScriptLineList& list = Archives.Scene();
    while (list.LineIndex < list.RecordCount() && !IsBlockEnd(list.CurrentRecord(), block))
        list.NextRecord();
}

void MainExecutive::CmdBlockEnd() { --OpenBlockCount; }
