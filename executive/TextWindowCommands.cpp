// The commands that show, lay out, restyle and clear the message window, the
// redraws that bring it back over changed pictures, and the page pass.
#include <algorithm>

#include "executive/MainExecutive.h"

void MainExecutive::QueueDirtyRect(const platform::Rect& rect) {
    if (!rect.IsEmpty()) DirtyRects.Push(rect);
}

void MainExecutive::SetupTextWindow() {
    // System-file records 2 to 4: the line-break lists and the wait list.
    TextWin.Setup(Archives.Definitions(), Archives.BreakListAH(), Archives.BreakListAL(), Archives.WaitList(),
                  MainWindowHandle, &Archives, &Draw);
    // The font numbers are read back after Setup, so ApplySettingsFonts finds both sides equal and
    // builds no fonts until one of them changes.
    SettingsFontIndex[0] = TextWin.FontIndex0;
    SettingsFontIndex[1] = TextWin.FontIndex1;
    SettingsFontIndex[2] = TextWin.FontIndex2;
}

// With SmoothGlyphs at 1 the frame is drawn again before the text. For a FrameKind other than 2
// that call draws no frame and only brings the fonts up to date.
void MainExecutive::RedrawTextOverPictures() {
    if (TextWin.SmoothGlyphs == 1) RefreshTextWindow(0);
    TextWin.Refresh(Draw, MainWindowHandle);
}

// A withEffect of 1 takes the effect from the running command through RequireValue, so only a
// command that carries this operand may pass 1. Redraws pass 0 and leave the operands alone.
void MainExecutive::RefreshTextWindow(int withEffect) {
    if (TextWin.FrameKind == 2) {
        if (withEffect == 1) {
            ShowFrameMap(RequireValue());
        } else {
            DrawFrameMap();
        }
        // A refresh also shows a hidden window of this kind. Callers that care whether it was
        // shown must test Shown before they call.
        TextWin.Shown = 1;
    }
    ApplySettingsFonts();
}

void MainExecutive::ApplySettingsFonts() {
    const int32_t* copy = SettingsFontIndex;
    // A first entry of -1 means there are no settings fonts to apply. Otherwise the three numbers
    // count as one set: {2, 0, 1} against {2, 0, 3} differs in the last alone and still rebuilds
    // the fonts.
    if (copy[0] != -1 &&
        (copy[0] != TextWin.FontIndex0 || copy[1] != TextWin.FontIndex1 || copy[2] != TextWin.FontIndex2)) {
        TextWin.FontIndex0 = copy[0];
        TextWin.FontIndex1 = copy[1];
        TextWin.FontIndex2 = copy[2];
        TextWin.CreateFonts(MainWindowHandle);
    }
}

void MainExecutive::RedrawTextWindow() {
    if (TextWin.AltFontSizeActive == 1) TextWin.CreateFonts(MainWindowHandle);
    const bool frameShown = (TextWin.FrameKind == 0 || TextWin.FrameKind == 1) && TextWin.Shown;
    // Both states are worked out before anything is drawn, because RefreshTextWindow sets Shown. A
    // frame map window with a pushed layout is redrawn even when not shown, and one browsing the
    // backlog is left alone.
    const bool mapShown = TextWin.FrameKind == 2 && TextWin.BacklogBrowsing == 0 &&
                          (TextWin.Shown || TextWin.Page.PushedLayout != -1);
    if (frameShown) {
        RedrawTextOverPictures();
        QueueDirtyRect(TextWin.TextRect());
    } else if (mapShown) {
        if (TextWin.SmoothGlyphs == 1) RefreshTextWindow(0);
        if (!TextWin.Page.PageText.empty()) {
            TextWin.Refresh(Draw, MainWindowHandle);
            QueueDirtyRect(TextWin.TextRect());
        }
    }
}

void MainExecutive::HideTextWindow() {
    // While the script skips, the effect operand is not read here and the frame map is not taken
    // off; only Shown changes.
    if (!ScriptSkipping() && TextWin.FrameKind == 2) {
        CmdTextFlagReset();
        HideFrameMap(RequireValue());
    }
    TextWin.Shown = 0;
}

void MainExecutive::PassPage() {
    // A click that ends a layer move is used up by it: the page, the voice and the auto mode timer
    // stay as they are.
    if (LayerMoveActive && LayerMoveClickEnds == 1) {
        FinishLayerMove();
        return;
    }
    TextWin.AutoModeTimer = 0;
    if (Mode != ModeText) return;
    CutVoiceOnClick();
    CloseMovieOnClick();
    PageState& page = TextWin.Page;
    // The page passes only when its text has ended and it is waiting. The mark must go before
    // PageWait is cleared, since HideWaitIcon does nothing unless PageWait is 1.
    if (page.PageEndPending == 1 && page.PageWait == 1) {
        if (!KeySkipActive && !TextWin.SkipReveal) HideWaitIcon();
        CmdPageNew();
        page.PageEndPending = 0;
        page.PageWait = 0;
    }
}

// 13
void MainExecutive::CmdTextWindowShow() {
    SetupTextWindow();
    // Shown is set even while skipping, so the window counts as open for later commands although
    // nothing is drawn and no effect is read here.
    TextWin.Shown = 1;
    if (!ScriptSkipping()) RefreshTextWindow(1);
}

// 14
void MainExecutive::CmdScreenRedraw() {
    RefreshTextWindow(0);
    ApplyPendingActions();
    RedrawTextOverPictures();
    QueueDirtyRect({0, 0, Draw.ScreenWidth, Draw.ScreenHeight});
}

// 24
void MainExecutive::CmdPageNew() {
    // The page state advances even when the window is hidden or the script skips; only the drawing
    // below depends on those.
    TextWin.NewPage();
    TextWin.CommitPage();
    Audio.VoiceLinked = 0;
    if (TextWin.Shown && !ScriptSkipping()) {
        RefreshTextWindow(0);
        // The passed page's text goes: the pictures under the text area are
        // drawn again, so the new page does not type over the old one.
        // Ruby sits above the first line, outlines and shadows beyond the
        // cells: the area takes them in, clamped to the screen.
        platform::Rect text = TextWin.TextRect();
        int32_t margin = TextWin.EdgeWidth + 2;
        // With EdgeWidth 2 and LineHeight 30 the margin is 4, so a text area starting at left 20,
        // top 10 gives left 16 and top max(0, 10 - 15 - 4) = 0.
        platform::Rect area{std::max(0, text.left - margin), std::max(0, text.top - TextWin.LineHeight / 2 - margin),
                            std::min(Draw.ScreenWidth, text.right + margin),
                            std::min(Draw.ScreenHeight, text.bottom + margin)};
        Draw.RedrawRect(area);
        QueueDirtyRect(area);
    }
}

// 29
void MainExecutive::CmdTextWindowHide() {
    // A window that is already hidden returns before HideTextWindow, so no effect value is taken
    // and no ended page is reset.
    if (!TextWin.Shown) return;
    TextWin.Shown = 0;
    HideTextWindow();
}

// 69
void MainExecutive::CmdTextWindowHideLayers() {
    // The layers are hidden even when the window already is, a case in which the call below
    // returns at once.
    Draw.Hidden.On = 1;
    CmdTextWindowHide();
}

// 30
void MainExecutive::CmdTextFlagReset() {
    // A page whose text has not ended keeps its state. HideTextWindow relies on this when it calls
    // here for each frame map it takes off.
    if (TextWin.Page.PageEndPending != 1) return;
    TextWin.NewPage();
    TextWin.Page.PageEndPending = 0;
    TextWin.CommitPage();
}

void MainExecutive::CmdWaitIconOff() { TextWin.Page.WaitIconEnabled = 0; }  // 51
void MainExecutive::CmdWaitIconOn() { TextWin.Page.WaitIconEnabled = 1; }   // 52

// 53
void MainExecutive::CmdBacklogShowNext() {
    // Browsing starts only when the step reports 1. From then on RedrawTextWindow leaves a frame
    // map window alone.
    if (TextWin.BacklogNext() == 1) TextWin.BacklogBrowsing = 1;
}

// 95
void MainExecutive::CmdBacklogShowPrev() {
    if (TextWin.BacklogPrev() == 1) TextWin.BacklogBrowsing = 1;
}

// 55
void MainExecutive::CmdTextRelayout() {
    // The larger or smaller size is switched off before the page state is saved. AltFontSizeSaved
    // is raised only if it was on, so CmdTextStyleRestore does not switch on a size that was not
    // in use.
    if (TextWin.AltFontSizeActive == 1) {
        TextWin.AltFontSizeActive = 0;
        TextWin.CreateFonts(MainWindowHandle);
        TextWin.AltFontSizeSaved = 1;
    }
    TextWin.SavePageState();
}

void MainExecutive::CmdTextRedraw() { RedrawTextWindow(); }  // 56

// 57
void MainExecutive::CmdTextStyleRestore() {
    // The fonts come back first, so that the restored page is redrawn with the size it had when
    // CmdTextRelayout saved it.
    if (TextWin.AltFontSizeSaved == 1) {
        TextWin.AltFontSizeActive = 1;
        TextWin.CreateFonts(MainWindowHandle);
        TextWin.AltFontSizeSaved = 0;
        RefreshTextWindow(0);
    }
    TextWin.RestorePageState();
    RedrawTextWindow();
}

// 61: the window's line list and redraw text are its page text here.
void MainExecutive::CmdPageErase() {
    TextWin.NewPage();
    TextWin.Page.PageEndPending = 0;
    // Without this, RedrawTextWindow would still find text to draw in a frame map window. Unlike
    // CmdPageNew, the page is not committed.
    TextWin.Page.PageText.clear();
    RefreshTextWindow(0);
}

// 68
void MainExecutive::CmdTextRefreshAuto() {
    Draw.Hidden.On = 0;
    TextWin.AutoModeSaved = 1;
    const int32_t autoMode = TextWin.AutoModeOn;
    // AutoModeOn is 1 only for the length of the refresh; the value from before is put back right
    // after it.
    TextWin.AutoModeOn = TextWin.AutoModeSaved;
    RefreshTextWindow(1);
    TextWin.AutoModeOn = autoMode;
    if (Draw.WholeScreenChangePending()) {
        HideWaitIcon();
        CommitWithoutTransition();
    }
}

// 70: the script's explicit page wait.
void MainExecutive::CmdTextClearOrRefresh() {
    if (SkipToUnread) {
        // A SkipToUnread of 1 stops at a line not yet read, unless a menu call is active. Other
        // nonzero values pass the page whether the line was read or not. Neither way begins a page
        // wait here.
        if (SkipToUnread == 1 && NextLineRead != 1 && MenuCallActive != 1)
            EndSkipModes();
        else
            CmdPageNew();
        return;
    }
    TextWin.BeginPageWait();
}

// 80 and 81
static void SwitchLayout(MainExecutive& m, int32_t layout) {
    CTextWin& w = m.TextWin;
    // A shown window is taken off while it still has its old layout; a hidden one is set up first.
    // Only then may the mode change, and the effect operand is read last, for the new frame.
    if (w.Shown) {
        m.HideFrameMap(9999);
    } else {
        m.SetupTextWindow();
    }
    // Fonts chosen in the settings since the window was set up.
    m.ApplySettingsFonts();
    if (layout == 1)
        w.SetNovelMode();
    else
        w.SetWindowMode();
    m.MessageWindowLayoutAtStart = layout;
    const int32_t effect = m.RequireValue();
    m.ShowFrameMap(effect);
    w.Shown = 1;
}

void MainExecutive::CmdTextModeFull() { SwitchLayout(*this, 1); }
void MainExecutive::CmdTextModeWindow() { SwitchLayout(*this, 0); }

// 82 and 83
void MainExecutive::CmdTextModePush1() {
    // There is one place to push to: a second push before a pop replaces the stored layout with
    // the current one. A value other than -1 also makes RedrawTextWindow treat a frame map window
    // as shown.
    TextWin.Page.PushedLayout = TextWin.Page.TextLayout;
    TextWin.SetNovelMode();
    MessageWindowLayoutAtStart = 1;
}

void MainExecutive::CmdTextModePush0() {
    TextWin.Page.PushedLayout = TextWin.Page.TextLayout;
    TextWin.SetWindowMode();
    MessageWindowLayoutAtStart = 0;
}

// 84
void MainExecutive::CmdTextModePop() {
    const int32_t pushed = TextWin.Page.PushedLayout;
    if (pushed == -1) return;
    if (pushed == 0) {
        TextWin.SetWindowMode();
        MessageWindowLayoutAtStart = 0;
    } else if (pushed == 1) {
        TextWin.SetNovelMode();
        MessageWindowLayoutAtStart = 1;
    } else {
        // A layout other than 0 or 1 has no mode setter, so the number alone is put back and
        // MessageWindowLayoutAtStart keeps its value.
        TextWin.Page.TextLayout = pushed;
    }
    TextWin.Page.PushedLayout = -1;
}

// 87
void MainExecutive::CmdTextRefreshFlag() {
    // A page still at line index 0 gets no wait, and its typing speed stays as it is.
    if (TextWin.Page.PageLineIndex == 0) return;
    TextWin.Page.PageWait = 1;
    TextWin.MsPerChar = TextWin.MsPerCharSetting;
}
