// The engine's input operations: the click, the menu key, the right click,
// the wheel and page keys. They only set flags and push call frames; the
// script runs in the next steps.
#include "executive/MainExecutive.h"

namespace {

// The quick reveal: the rest of the page is drawn at once by the next steps.
void QuickReveal(MainExecutive& m) {
    CTextWin& w = m.TextWin;
    if (w.Shown && w.Page.PageWait != 1 && !m.MovieWaitActive && m.Audio.MediaFading != 1) w.MsPerChar = 0;
}

void SuspendAutoMode(MainExecutive& m) {
    CTextWin& w = m.TextWin;
    w.AutoModeSaved = w.AutoModeOn;
    w.AutoModeOn = 0;
    w.AutoModeSuspended = 1;
    w.AutoModeTimer = 0;
}

// A menu-style call of a scene from the current line, which is shown again
// after the return.
void CallMenuScene(MainExecutive& m, int32_t scene) {
    m.CallStack.push_back(m.CallFrameAt(m.Archives.Scene().LineIndex - 1));
    m.JumpToScene(scene);
}

void HoldPageForMenu(MainExecutive& m) {
    m.TextWin.SuspendPageWait();
    m.TextWin.Page.PageInProgress = 1;
}

}  // namespace

// Steps 3 to 9 of the click, shared with the menu key; -1 to go on with the
// frame map's buttons.
static int ClickBeforeButtons(MainExecutive& m) {
    if (m.Draw.TransitionRunning()) {
        m.StopSkip();
        return 0;
    }
    if (m.BranchWaitActive) m.OnBranchInput(platform::WM_LBUTTONUP, uint32_t(-1));
    if (m.LayerMoveActive && m.LayerMoveClickEnds == 1) {
        m.FinishLayerMove();
        m.StopSkip();
        return 0;
    }
    QuickReveal(m);
    m.CloseMovieOnClick();
    CTextWin& w = m.TextWin;
    if (!w.Shown || w.Page.PageWait != 1) {
        m.StopSkip();
        m.PassPage();
        return 0;
    }
    if (w.HighlightHeld) {
        m.PassPage();
        return 2;
    }
    return -1;
}

// Steps 11.5 to 11.8: the button's scene runs as a menu-style call.
// The wait mark is hidden before the set-aside, which takes the page wait
// away (hidden after it, the mark stayed drawn beside the menu's own).
static int RunButtonScene(MainExecutive& m, int button) {
    SuspendAutoMode(m);
    const int32_t scene = m.FrameButtonScene(button);
    const bool calls = scene != -1 && scene != m.CurrentScene;
    if (calls) m.HideWaitIcon();
    m.SetAsideChoice();
    if (calls) {
        CallMenuScene(m, scene);
        m.TextWin.HighlightHeld = 1;
        HoldPageForMenu(m);
    }
    return 1;
}

int MainExecutive::OnClick(int32_t x, int32_t y) {
    if (InputLocked == 1) return 0;
    if (ClickLineRequest != -1) {
        RestartAtLine(ClickLineRequest);
        ClickLineRequest = -1;
        return 0;
    }
    const int before = ClickBeforeButtons(*this);
    if (before >= 0) return before;
    const int button = HitFrameMap(x, y);
    if (button < 0) {
        PassPage();
        return 2;
    }
    CheckNextLineRead();
    NextLineReadAtMenu = NextLineRead;
    RightClickLocked = 1;
    if (FrameButtonRefused(button)) {
        RightClickLocked = 0;
        return 0;
    }
    HighlightFrameButton(button);
    if (FrameButtonWantsSaveImage(button)) {
        BuildSaveImage();
        MenuCallActive = 1;
        CmdObjectAnimationsPause();
    }
    return RunButtonScene(*this, button);
}

int MainExecutive::OpenMenu() {
    if (InputLocked == 1) return 0;
    const int before = ClickBeforeButtons(*this);
    if (before >= 0) return before;
    constexpr int kMenuButton = 2;
    if (FrameButtonRefused(kMenuButton)) return 0;
    HighlightFrameButton(0);
    if (FrameButtonWantsSaveImage(kMenuButton)) {
        BuildSaveImage();
        MenuCallActive = 1;
    }
    return RunButtonScene(*this, kMenuButton);
}

void MainExecutive::OnCancel() {
    if (ClickLineRequest != -1) {
        RestartAtLine(ClickLineRequest);
        ClickLineRequest = -1;
        return;
    }
    CutHeldVoice();
    if (InputLocked || LayerMoveActive || RightClickLocked || MovieWaitActive || SkipToNextChoice || SkipToUnread)
        return;
    if (BranchWaitActive) {
        OnBranchInput(platform::WM_RBUTTONUP, uint32_t(-1));
        return;
    }
    QuickReveal(*this);
    if (RightClickScene != -1 && RightClickScene != CurrentScene && !Draw.TransitionRunning() && !KeySkipActive) {
        HideWaitIcon();  // while the page still waits
        SetAsideChoice();
        CallMenuScene(*this, RightClickScene);
        HoldPageForMenu(*this);
        SuspendAutoMode(*this);
    }
}

void MainExecutive::OnWheel(int32_t wheelWord) {
    if (InputLocked || SkipToNextChoice || SkipToUnread || TextWin.HighlightHeld) return;
    if (BranchWaitActive) {
        OnBranchInput(platform::WM_MOUSEWHEEL, uint32_t(wheelWord));
        return;
    }
    PageState& page = TextWin.Page;
    if (wheelWord < 0) {
        QuickReveal(*this);
        if (page.PageWait == 1 && page.PageEndPending == 1) {
            if (!KeySkipActive && !TextWin.SkipReveal) HideWaitIcon();
            CmdPageNew();
            page.PageEndPending = 0;
            page.PageWait = 0;
        }
        return;
    }
    if (WheelScene != -1 && WheelScene != CurrentScene && page.PageWait == 1) {
        HideWaitIcon();  // while the page still waits
        SetAsideChoice();
        CallMenuScene(*this, WheelScene);
        HoldPageForMenu(*this);
        SuspendAutoMode(*this);
    }
}

void MainExecutive::OnWheelChoice(int direction) {
    if (InputLocked) return;
    if (ClickMapActive && !Draw.TransitionRunning()) {
        if (!ActiveClickMap) return;
        const int link = ClickMapLink(direction);
        if (link == -1) return;
        SetVariable(ActiveClickMap->AnswerVariable, link);
        EndClickMap();
        return;
    }
    if (!ChoiceOpen || direction == 0) OnWheel(direction);
}
