#include "executive/MainExecutive.h"

void MainExecutive::CmdSceneJump() {
    RequireNumber();
    int32_t scene = Operands.Numbers.back();
    if (scene != CurrentScene) JumpToScene(scene);
}

void MainExecutive::CmdLineRestart() {
    RequireNumber();
    RestartAtLine(Operands.Numbers.back());
}

// The call writes the global save first; the callee starts with no locals.
void MainExecutive::CmdSceneCall() {
    SaveGlobal();
    RequireNumber();
    int32_t scene = Operands.Numbers.back();
    CallFrame frame;
    frame.Scene = CurrentScene;
    frame.Line = Archives.Scene().LineIndex;
    frame.RevealPos = TextWin.Page.RevealPos;
    frame.OpenBlockCount = OpenBlockCount;
    frame.Locals = LocalVariables;
    frame.LocalCount = LocalCount;
    LocalVariables.clear();
    LocalCount = 0;
    CallStack.push_back(std::move(frame));
    JumpToScene(scene);
    if (!SkipToUnread) TextWin.BeginPageWait();
}

void MainExecutive::CmdSceneLineJump() {
    RequireNumber();
    RequireNumber();
    JumpToScene(Operands.Numbers[0]);
    Archives.Scene().SeekLine(Operands.Numbers[1]);
}

void MainExecutive::CmdReturn() {
    CmdPageNew();
    ReturnFromScript();
}

void MainExecutive::CmdTitleReturnAsk() {
    int answer = platform::MessageBox(MainWindowHandle, "タイトルに戻りますか？", Caption,
                                      platform::MB_YESNO | platform::MB_ICONINFORMATION);
    if (answer == platform::IDYES) ResetToTitle();
}

void MainExecutive::CmdTitleReset() { ResetToTitle(); }

// Returns twice and leaves the message window to be set up afresh: a page
// wait that the call held is marked held and ended.
void MainExecutive::CmdReturnReset() {
    ReturnRestore();
    ReturnFromScript();
    if (TextWin.Page.PageWait) {
        TextWin.Page.PageWaitHeld = 1;
        TextWin.Page.PageWait = 0;
    }
    TextWin.Page.Reset();
    ChoiceReopenPending = 0;
    TextWin.SetUpDone = 0;
    MenuCallActive = 0;
}

void MainExecutive::CmdLocalDeclare() {
    RequireNumber();
    LocalVariables[Operands.Numbers.back()] = 0;
    if (LocalCount < INT32_MAX) ++LocalCount;
}
