// Commands that hold the script for a time or for an input, the title
// strings, the keyframe start, the close and the check stop.
#include <cstdint>

#include "executive/MainExecutive.h"

namespace {

}  // namespace

// 31: the frame step counts it down.
void MainExecutive::CmdWait() {
    WaitCountdown = NextNumber();
    TimedWaitActive = 1;
}

// Counted in 64 bits: a negative wait minus a long frame stays a number.
void MainExecutive::StepTimedWait() {
    const int64_t left = int64_t(WaitCountdown) - int64_t(FrameTime);
    if (left > 0) {
        WaitCountdown = int32_t(left);
        return;
    }
    TimedWaitActive = 0;
    WaitCountdown = 0;
}

// 143: holds the whole thread until ms have passed since the previous use.
// The time is compared unsigned, so a negative one would hold it for weeks:
// it is taken as 0.
void MainExecutive::CmdWaitSince() {
    const int32_t ms = RequireValue();
    const uint32_t wait = ms < 0 ? 0u : uint32_t(ms);
    uint32_t now;
    for (;;) {
        now = platform::GetTickCount();
        if (now - LastWaitTick > wait) break;
        platform::Sleep(1);
    }
    LastWaitTick = now;
}

void MainExecutive::BeginBranchWait() {
    if (!KeySkipActive && !TextWin.SkipReveal) HideWaitIcon();
    if (TextWin.Page.PageWait == 1) {
        TextWin.Page.PageWait = 0;
        TextWin.Page.PageWaitHeld = 1;
    }
}

// 50: a click, a right click or the wheel restarts the scene at its line.
// A branch without a time-out never keeps one from before.
void MainExecutive::CmdInputBranch() {
    BranchClickLine = NextNumber();
    BranchRightClickLine = NextNumber();
    BranchWheelTowardsLine = NextNumber();
    BranchWheelAwayLine = NextNumber();
    BranchTimeout = BranchElapsed = -1;
    BranchWaitActive = 1;
    BeginBranchWait();
}

// 100: any input restarts at the input line, the time-out at the time-out
// line. -1 would mean no time-out and leave the wheel to lines of an earlier
// branch: a negative time-out is taken as 0 (the next frame step).
void MainExecutive::CmdInputWaitTimeout() {
    BranchClickLine = NextNumber();
    BranchRightClickLine = NextNumber();
    const int32_t ms = NextNumber();
    BranchWaitActive = 1;
    BranchTimeout = ms < 0 ? 0 : ms;
    BranchElapsed = 0;
    BeginBranchWait();
}

// 59: the payload unscrambled with its length byte is appended; an empty
// operand empties the title.
void MainExecutive::CmdTitleSet() {
    RequireString();
    const std::string& stored = Operands.Strings.back();
    const uint8_t key = uint8_t(stored[0]);
    if (key == 0) {
        Title.clear();
        return;
    }
    for (size_t i = 4; i < stored.size(); ++i) Title += char(uint8_t(stored[i]) ^ key);
}

// 60: kept as stored, length byte included.
void MainExecutive::CmdString2Set() {
    RequireString();
    SecondString = Operands.Strings.back();
}

// 71: the close of the window follows, with its exit question.
void MainExecutive::CmdQuit() { platform::PostMessage(MainWindowHandle, platform::WM_CLOSE, 0, 0); }

// 75: a stop for checking a script.
void MainExecutive::Cmdsys_stop() {
    StopSkip();
    platform::MessageBox(MainWindowHandle, "sys_stop 止まります", Caption, platform::MB_OK | platform::MB_ICONINFORMATION);
}
