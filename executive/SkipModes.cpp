// The script skip modes' end, the automatic mode (its caption, its toggle
// and the test whether a waiting page is due), and the read mark of the line
// after the one shown.
#include <cstdio>
#include <cstring>

#include "executive/MainExecutive.h"

// Both script skip modes end: what they left unshown is shown now, with a
// cut, and the message window comes back as it stands.
int MainExecutive::EndSkipModes() {
    Audio.ResumeMediaBgmAfterSkip();
    if (Draw.WholeScreenChangePending()) {
        Draw.ApplyPendingRemovals(Archives);
        WholeScreenCommit(0, 0);
    }
    if (TextWin.Shown == 1) {
        SetupTextWindow();
        TextWin.Shown = 1;
        RefreshTextWindow(0);
        RedrawTextWindow();
        TextWin.BeginPageWait();
    } else {
        HideTextWindow();
    }
    SkipToNextChoice = 2;
    SkipToUnread = 2;
    InputLocked = 0;
    return 2;
}

void MainExecutive::UpdateCaption() {
    CTextWin& w = TextWin;
    char text[1100];
    if (w.AutoModeOn) {
        w.AutoModeOn = 1;
        w.AutoModeSaved = 1;
        StopSkip();
        std::snprintf(text, sizeof text, "%s（Auto Mode）", Caption.c_str());
    } else {
        w.AutoModeSaved = 0;
        std::snprintf(text, sizeof text, "%s", Caption.c_str());
    }
    AutoMode = w.AutoModeOn;
    w.AutoModeSuspended = 0;
    platform::SetCaption(MainWindowHandle, text);
    w.AutoModeTimer = 0;
}

void MainExecutive::ToggleAutoMode() {
    TextWin.AutoModeOn = TextWin.AutoModeOn ? 0 : 1;
    UpdateCaption();
}

void MainExecutive::RestoreSuspendedAutoMode() {
    CTextWin& w = TextWin;
    if (w.AutoModeSuspended != 1) return;
    w.AutoModeOn = w.AutoModeSaved;
    AutoMode = w.AutoModeOn;
    w.AutoModeSuspended = 0;
}

// The page waits characters x delay ms, counted from the page's start or the
// last automatic pass, and only while no voice is pending. The frame time is
// the time elapsed since the previous step.
int MainExecutive::AutoPageDue() {
    CTextWin& w = TextWin;
    if (w.AutoModeOn != 1) return 0;
    w.AutoModeTimer += int32_t(FrameTime);
    const PageState& page = w.Page;
    const size_t length = page.PageText.size();
    const size_t start = size_t(page.AutoCountStart) <= length ? size_t(page.AutoCountStart) : length;
    const int64_t characters = int64_t((length - start) / 2);
    if (Audio.VoicePending != 0 || characters * w.AutoModeDelay >= w.AutoModeTimer) return 0;
    HideWaitIcon();
    w.AutoModeTimer = 0;
    if (page.PageWait == 1 && page.PageEndPending == 0) w.Page.AutoCountStart = int32_t(length);
    return 1;
}

// Looked at when a message-window button opens its scene: is the line after
// the one shown read? At the scene's end that is the caller's next line.
void MainExecutive::CheckNextLineRead() {
    const ScriptRecord record = Archives.Scene().CurrentRecord();
    const bool atEnd = record.Length == 10 && std::memcmp(record.text, "<File End>", 10) == 0;
    if (!atEnd) {
        NextLineRead = ReadMarks[CurrentScene][MessageLine + 1];
        return;
    }
    if (CallStack.empty()) return;
    const CallFrame& top = CallStack.back();
    NextLineRead = ReadMarks[top.Scene][top.Line + 1];
}
