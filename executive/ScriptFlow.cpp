#include <algorithm>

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

// The return from a menu-style call keeps the callee's locals.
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
        if (TextWin.Page.PageWaitHeld) {
            TextWin.Page.PageWait = 1;
            TextWin.Page.PageWaitHeld = 0;
        }
    } else {
        JumpToScene(0);
    }
    if (TextWin.Shown && !KeySkipActive && TextWin.ClickMapState == 2) {
        RefreshFrameMap();
        // The map's frame picture was drawn again over the page: its text too.
        RedrawTextWindow();
    }
    TextWin.MsPerChar = TextWin.MsPerCharSetting;
    TextWin.HighlightHeld = 0;
    ChoiceReopenPending = 1;
    InputLocked = 0;
    RightClickLocked = 0;
    if (MenuCallActive == 1) CmdObjectAnimationsResume();
    if (SkipToNextChoice == 1 || SkipToUnread == 1) {
        if (!KeySkipActive && !TextWin.SkipReveal) HideWaitIcon();
        CmdPageNew();
        TextWin.Page.PageWait = 0;
        TextWin.Page.PageEndPending = 0;
    }
}

namespace {

// Every display object leaves the screen: no position, cel, animation or
// motion, not in use; the layers go and both screen captures turn black.
void ResetScreen(CDraw& draw) {
    for (auto& object : draw.DisplayObjects) {
        if (!object) continue;
        object->ResetState();
        object->InUse = object->Started = 0;
        object->Run.Reset();
        object->MoveActive = object->MoveElapsed = 0;
        object->MoveX = object->MoveY = 0.0f;
    }
    draw.Layers.clear();
    for (const PicturePtr& snapshot : {draw.IncomingSnapshot, draw.OutgoingSnapshot})
        if (snapshot) std::fill(snapshot->ColourPlane.begin(), snapshot->ColourPlane.end(), uint8_t(0));
}

// The live and the set-aside choice windows are emptied and no choice is
// open any more.
void ResetChoices(MainExecutive& m) {
    CTextWin& w = m.TextWin;
    for (CSelectWin* window : {static_cast<CSelectWin*>(&w.SelectWin), static_cast<CSelectWin*>(&w.Popup),
                               static_cast<CSelectWin*>(&w.Selectpop), static_cast<CSelectWin*>(&m.SetAsideSelectWin),
                               static_cast<CSelectWin*>(&m.SetAsidePopup),
                               static_cast<CSelectWin*>(&m.SetAsideSelectpop)})
        window->Reset();
    w.Page.ChoiceKind = 0;
    w.SavedPage.ChoiceKind = 0;
    w.HighlightedRow = w.SetAsideRow = -1;
    w.ChoiceRects.Reset();
    m.SetAsideFramePieces.clear();
    m.ChoiceBoxEntry = LayerEntry();
    m.ChoiceOpen = m.ChoiceSetAside = m.SetAsideKind = m.ChoiceReopenPending = 0;
    // The router would otherwise keep handing clicks to a choice that is gone.
    if (m.Mode == ModeChoice) m.Mode = ModeText;
}

}  // namespace

// Back to the start of the game. The media-graph music's stop comes with the
// media part.
void MainExecutive::ResetToTitle() {
    OpenBlockCount = 0;
    TextWin.Shown = 0;
    CallStack.clear();
    ResetScreen(Draw);
    for (int64_t i = 0; i <= NV; ++i) NormalVariables[int32_t(i)] = 0;
    TextWin.CommitPage();
    TextWin.Log.Clear();
    TextWin.Page.Reset();
    TextWin.SavedPage.Reset();
    TextWin.SetUpDone = 0;
    TextWin.HighlightHeld = 0;
    Audio.VoicePending = 0;
    Audio.StopVoice();
    Audio.StopSoundEffect();
    Audio.BgmFileStop();
    ResetChoices(*this);
    ResetScriptArrays();
    if (MenuCallActive == 1) {
        RestoreSuspendedAutoMode();
        TextWin.AutoModeTimer = 0;
    }
    MenuCallActive = 0;
    for (const auto& map : ClickMapList) map->ResetButtons();
    LocalVariables.clear();
    LocalCount = 0;
    // Every holder of a picture keeps its own share, so the layers' and the
    // gauges' pictures and the kept background stay valid.
    Archives.Pictures().Clear();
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
