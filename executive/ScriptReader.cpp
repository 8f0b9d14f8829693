#include "common/ScriptException.h"
#include "executive/CommandTable.h"
#include "executive/MainExecutive.h"

// A missing operand names the scene and the 1-based line (the list has
// already moved past the working line).
void MainExecutive::ThrowMissingOperand(const char* message) {
    throw ScriptException("%s file %d, line %d", message, CurrentScene, Archives.Scene().LineIndex);
}

void MainExecutive::ThrowBlockError() {
    throw ScriptException("err file %d, line %d", CurrentScene, Archives.Scene().LineIndex);
}

void MainExecutive::RequireNumber(const char* message) {
    if (!Operands.PushNumber(WorkingLine)) ThrowMissingOperand(message);
}

void MainExecutive::RequireVariable(const char* message) {
    if (!Operands.PushVariable(WorkingLine)) ThrowMissingOperand(message);
}

void MainExecutive::RequireString(const char* message) {
    if (!Operands.PushString(WorkingLine)) ThrowMissingOperand(message);
}

int MainExecutive::RequireNumberOrVariable(const char* message) {
    if (Operands.PushNumber(WorkingLine)) return 0;
    if (Operands.PushVariable(WorkingLine)) return 1;
    ThrowMissingOperand(message);
}

int32_t MainExecutive::RequireValue(const char* message) {
    if (RequireNumberOrVariable(message) == 0) return Operands.Numbers.back();
    return GetVariable(Operands.Variables.back());
}

void MainExecutive::DispatchCommand(int code) {
    Operands.Numbers.clear();
    Operands.Variables.clear();
    Operands.Strings.clear();
    if (const CommandRow* row = FindCommand(code)) row->Run(*this);
}

// A line that is no command. Its text is revealed by the script step; only
// the skip modes finish it here.
void MainExecutive::TextLine() {
    // While the open choice still takes texts, the line is one of its rows.
    if (ChoiceOpen) {
        CSelectWin* window = TextWin.ChoiceWindow();
        if (window && window->Ready == 0) {
            window->AddChoiceText(WorkingLine);
            Operands.LineFinished = 1;
            return;
        }
    }
    // Two steps: with both skips on, the line is passed and still laid out,
    // so that the page keeps its text.
    if (SkipToNextChoice == 1) Operands.LineFinished = 1;
    if (SkipToUnread == 1 && !ChoiceOpen) {
        // The message window lays the line out unseen.
        if (TextWin.LayoutMessage(Draw, MainWindowHandle, WorkingLine, FrameTime) == 0) Operands.LineFinished = 1;
    }
}

int32_t MainExecutive::NextNumber(const char* message) {
    RequireNumber(message);
    return Operands.Numbers.back();
}

int32_t MainExecutive::NextVariable(const char* message) {
    RequireVariable(message);
    return Operands.Variables.back();
}
