/*
 * Advances the engine by one pass each time Step is called. A pass first serves a choice to be
 * reopened, object animations, sound and movie, some of which can end it early. Then at most one
 * running move, wait, effect or transition is stepped, and the script gets its turn only if none
 * of these holds it. There NextLine fetches a line once the last is finished, and ScriptStep
 * reveals text, serves a page wait or runs one command. A ScriptException ends the engine's run.
 */
#include <cstring>

#include "common/ScriptException.h"
#include "executive/MainExecutive.h"

namespace {

// The display objects' animations and oscillations advance unless a
// transition, an uncommitted change, a choice, a screen effect or the skip
// to unread text holds the screen.
void StepDisplayObjects(MainExecutive& m) {
    if (m.Draw.TransitionRunning() || m.Draw.WholeScreenChangePending() || m.ChoiceOpen ||
        m.Draw.ScreenEffectRunning() || m.SkipToUnread)
        return;
    const platform::Rect textRect = m.TextWin.TextRect();
    auto refresh = [&m] { m.TextWin.Refresh(m.Draw, m.MainWindowHandle); };
    const int32_t frameTime = int32_t(m.FrameTime);
    if (m.ObjectAnimationsActive) {
        // The step's result becomes the new flag, so stepping stops by itself once StepAnimations
        // returns 0; motions work the same way.
        m.ObjectAnimationsActive = m.Draw.StepAnimations(m.Archives, m.DirtyRects, frameTime, textRect, refresh);
        m.ObjectAnimationsKept = m.ObjectAnimationsActive;
    }
    if (m.MotionsActive) m.MotionsActive = m.Draw.StepMotions(m.DirtyRects, frameTime, textRect, refresh);
}

}  // namespace

void MainExecutive::Step(platform::WindowHandle window, platform::Message* message) {
    MainWindowHandle = window;
    LastMessageRecord = message;
    // Window and message are stored even when the engine no longer runs.
    if (!EngineRunning) return;
    try {
        if (IdleWaitAllowed())
            WaitWhileIdle();
        else if (TextWin.PageWaitOn() || ClickMapActive || TimedWaitActive || BranchWaitActive)
            platform::Sleep(1);
        // Reopening uses up the whole pass; the script goes on in the next one at the earliest.
        if (ChoiceReopenPending) {
            ReopenSetAsideChoice();
            ChoiceReopenPending = 0;
            return;
        }
        WriteBackSpecialConditions();
        StepDisplayObjects(*this);
        if (Audio.Update() == 1 && Audio.VoicePending) {
            TextWin.BeginPageWait();
            Audio.VoicePending = Audio.VoiceSuppressed = Audio.VoiceLinked = 0;
        }
        if (Audio.LoopSoundActive == 1) Audio.KeepLoopSoundPlaying();
        // A media fade holds everything below, script included, until MediaFading is no longer 1.
        if (Audio.MediaFading == 1) {
            Audio.StepMediaBgmFadeOut(FrameTime);
            return;
        }
        if (MovieWaitActive) {
            // A poll of 0 keeps the wait and ends the pass; any other answer clears the wait and
            // lets this same pass go on.
            if (Movie.Poll() == 0) return;
            MovieWaitActive = 0;
        }

        // The order is a priority: a layer move holds back a timed wait, which holds back a screen
        // effect, then a transition. If none runs and VoiceHold is 1, nothing is stepped.
        if (LayerMoveActive) {
            StepLayerMove();
        } else if (TimedWaitActive) {
            StepTimedWait();
        } else if (Draw.ScreenEffectRunning()) {
            StepScreenEffectBranch();
        } else if (Draw.TransitionRunning()) {
            StepTransitionBranch();
        } else if (Audio.VoiceHold != 1) {
            if (LayerAnimationsActive) StepLayerAnimations();
            if (BranchWaitActive == 1) {
                // A timeout of -1 sets no time limit, so the branch wait is then not counted down
                // here.
                if (BranchTimeout != -1) StepBranchTimeout(FrameTime);
            } else if (!ClickMapActive) {
                // The next line must be fetched before ScriptStep, which works on the current
                // line.
                if (Operands.LineFinished) NextLine();
                // A skip state of 2 ends here, before ScriptStep, which would otherwise still
                // leave out the text reveal.
                if (SkipToNextChoice == 2) SkipToNextChoice = 0;
                if (SkipToUnread == 2) SkipToUnread = 0;
                ScriptStep();
            }
        }
    } catch (const ScriptException& e) {
        platform::MessageBox(MainWindowHandle, e.Text(), "エラー", platform::MB_OK | platform::MB_ICONERROR);
        // Later calls return at the top of Step, so the message box appears once.
        EngineRunning = 0;
    }
}

void MainExecutive::ScriptStep() {
    PrepareMessageLine();
    // With the skip key active, a waiting page is passed before any text is revealed, and no
    // command is read in this pass.
    if (KeySkipActive && TextWin.PageWaitOn()) {
        PassPage();
        return;
    }
    if (!ChoiceOpen && !SkipToNextChoice && !SkipToUnread) {
        int r = TextWin.RevealMessage(Draw, MainWindowHandle, WorkingLine, FrameTime);
        // Result 0 marks the line finished, so the next script turn calls NextLine. This pass
        // still goes on to the page wait or a command.
        if (r == 0) {
            Operands.LineFinished = 1;
            QueueDirtyRect(TextWin.DirtyRect);
        } else {
            if (TextWin.Page.PageInProgress == 0) TextWin.BeginPageWait();
            if (TextWin.Page.TextDrawn == 1) {
                QueueDirtyRect(TextWin.DirtyRect);
                // Cleared once the area is queued, so the same drawing is not queued again. The
                // auto mode timer grows only in passes that find this flag set, with no voice
                // pending and no branch wait.
                TextWin.Page.TextDrawn = 0;
                if (TextWin.AutoModeOn == 1 && Audio.VoicePending == 0 && BranchWaitActive == 0)
                    TextWin.AutoModeTimer += int32_t(FrameTime);
            }
        }
    }
    if (TextWin.PageWaitOn()) {
        if (TextWin.SkipReveal) return;
        // A deferred voice has to start before the automatic page turn is considered; if it does
        // not, the pass ends and the next one tries again.
        if (Audio.VoiceDeferred == 1 && !PlayDeferredVoice()) return;
        if (AutoPageDue() == 1) {
            // In choice mode the page stays although its time is up, and its wait remains set.
            if (Mode == ModeChoice) return;
            TextWin.Page.PageWait = 0;
            // The new page is begun while the pending mark is still set; the mark is cleared
            // afterwards in either case.
            if (TextWin.Page.PageEndPending == 1) CmdPageNew();
            TextWin.Page.PageEndPending = 0;
            return;
        }
        if (!Audio.VoiceLinked) ShowWaitIcon();
        RefreshFrameMap();
        return;
    }
    // Reached only without a page wait. One command is read and run per pass, so its effects can
    // hold the script before the next.
    int code = Operands.ReadCommandCode(WorkingLine);
    DispatchCommand(code);
}

// At "<File End>" a sub-script returns to its caller (with the caller's
// locals) and the top scene starts over at its first line (with no locals);
// either way the line to run next is taken before the list moves on.
void MainExecutive::NextLine() {
    FetchedLine = Archives.Scene().CurrentRecord();
    // Comparing 11 bytes includes the terminating zero, so the marker has to be the whole line.
    if (FetchedLine.Length == 10 && std::memcmp(FetchedLine.text, "<File End>", 11) == 0) {
        if (!CallStack.empty()) {
            ReturnFromScript();
        } else {
            JumpToScene(0);
            LocalVariables.clear();
            LocalCount = 0;
            // Fetched again because FetchedLine still holds the end marker of the scene just left.
            FetchedLine = Archives.Scene().CurrentRecord();
        }
    }
    WorkingLine.Zero();
    // Moves on last, so FetchedLine holds the line to run while the list already stands behind it.
    Archives.Scene().NextRecord();
}
