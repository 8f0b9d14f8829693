#include "executive/MainExecutive.h"

namespace {
const char kFileEnd[] = "<File End>";
}

// A scene that cannot be loaded leaves the script where it is.
bool MainExecutive::JumpToScene(int32_t scene) {
    if (!Archives.LoadScript(scene)) return false;
    PreviousScene = CurrentScene;
    CurrentScene = scene;
    Operands.LineFinished = 1;
    TextWin.Page.RevealPos = 0;
    return true;
}

// The next fetch runs line `line` (0-based) of the current scene, forward or
// backward from where the script was.
void MainExecutive::RestartAtLine(int32_t line) {
    ScriptLineList& list = Archives.Scene();
    list.SetCurrent(ScriptRecord::FromText(kFileEnd));
    list.SeekLine(line);
    FetchedLine = list.CurrentRecord();
}

void MainExecutive::ReturnFromScript() {
    if (CallStack.empty()) {
        JumpToScene(0);
        return;
    }
    CallFrame frame = CallStack.back();
    CallStack.pop_back();
    if (!JumpToScene(frame.Scene)) return;
    ScriptLineList& list = Archives.Scene();
    list.SeekLine(frame.Line);
    FetchedLine = list.CurrentRecord();
    TextWin.Page.RevealPos = frame.RevealPos;
    OpenBlockCount = frame.OpenBlockCount;
    LocalVariables = frame.Locals;
    LocalCount = frame.LocalCount;
}

// The return from a menu-style call keeps the callee's locals. The steps of
// the held page wait, the frame map and the highlight come with the message
// window.
void MainExecutive::ReturnRestore() {
    RestoreSuspendedAutoMode();
    if (!CallStack.empty()) {
        CallFrame frame = CallStack.back();
        CallStack.pop_back();
        if (JumpToScene(frame.Scene)) {
            ScriptLineList& list = Archives.Scene();
            list.SeekLine(frame.Line);
            FetchedLine = list.CurrentRecord();
            TextWin.Page.RevealPos = frame.RevealPos;
            OpenBlockCount = frame.OpenBlockCount;
        }
    } else {
        JumpToScene(0);
    }
    if (TextWin.Shown && !KeySkipActive) RefreshFrameMap();
    ChoiceReopenPending = 1;
    InputLocked = 0;
    RightClickLocked = 0;
    if (MenuCallActive == 1) CmdObjectAnimationsResume();
    if (SkipToNextChoice == 1 || SkipToUnread == 1) {
        if (!KeySkipActive && !TextWin.SkipReveal) HideWaitIcon();
        CmdPageNew();
    }
}

// Back to the start of the game. The steps of the compositor, the message
// window, the choice windows, the clickable maps and the picture cache come
// with those parts.
void MainExecutive::ResetToTitle() {
    OpenBlockCount = 0;
    CallStack.clear();
    for (int64_t i = 0; i <= NV; ++i) NormalVariables[int32_t(i)] = 0;
    Audio.VoicePending = 0;
    Audio.BgmFileStop();
    if (MenuCallActive == 1) {
        RestoreSuspendedAutoMode();
        TextWin.AutoModeTimer = 0;
    }
    ResetScriptArrays();
    MenuCallActive = 0;
    for (const auto& map : ClickMapList) map->ResetButtons();
    LocalVariables.clear();
    LocalCount = 0;
    ObjectAnimationsActive = 0;
    ObjectAnimationsKept = 0;
    CurrentLineRead = 0;
    KeySkipActive = 0;
    TextWin.SkipReveal = 0;
    RightClickLocked = 0;
    JumpToScene(0);
    Operands.LineFinished = 1;
    SkipToNextChoice = 0;
    SkipToUnread = 0;
    NoFurtherChoice = 0;
}

void MainExecutive::OnBranchInput(uint32_t message, uint32_t wheelWord) {
    int32_t target;
    if (BranchTimeout != -1) {
        target = BranchClickLine;
        BranchTimeout = BranchElapsed = -1;
    } else if (message == platform::WM_LBUTTONUP) {
        target = BranchClickLine;
    } else if (message == platform::WM_RBUTTONUP) {
        target = BranchRightClickLine;
    } else {
        target = (wheelWord & 0x8000) ? BranchWheelTowardsLine : BranchWheelAwayLine;
    }
    BranchWaitActive = 0;
    RestartAtLine(target);
}

void MainExecutive::StepBranchTimeout(uint32_t elapsed) {
    int64_t sum = int64_t(BranchElapsed) + elapsed;
    BranchElapsed = sum > BranchTimeout ? BranchTimeout : int32_t(sum);
    if (BranchElapsed < BranchTimeout) return;
    BranchTimeout = BranchElapsed = -1;
    BranchWaitActive = 0;
    RestartAtLine(BranchRightClickLine);
}
