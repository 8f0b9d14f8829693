// Transition timing, the whole-screen commit, the commands that show a
// change with a transition or start a screen effect, and the frame step's
// transition and screen-effect branches.
#include <algorithm>

#include "executive/MainExecutive.h"

// Key skipping cuts effects only if SkipCutsEffects is set too; EffectsOff cuts them by itself.
bool MainExecutive::EffectsCut() const { return (KeySkipActive != 0 && SkipCutsEffects != 0) || EffectsOff != 0; }

namespace {

struct Timing {
    int32_t steps;
    int32_t pace;
};

// The built-in effects' step counts and paces (d = divisor).
bool BuiltInTiming(int effect, int32_t d, int32_t W, int32_t H, Timing& t) {
    switch (effect) {
    case 1: case 3: case 4: case 5: case 6: case 7: case 8: t = {8, 50 / d}; return true;
    case 2: t = {25, 10 / d}; return true;
    case 9: case 10: t = {(W / 20) * 2, 20 / d}; return true;
    case 11: case 12: t = {(H / 20) * 2, 20 / d}; return true;
    case 13: case 14: case 15: t = {19, 120 / d}; return true;
    case 16: t = {480, 20}; return true;
    case 17: case 24: t = {30, 40}; return true;
    case 18: case 19: t = {360, 40}; return true;
    case 20: t = {360, 20}; return true;
    case 21: t = {95, 30}; return true;
    case 22: case 23: t = {30, 20}; return true;
    default: return false;
    }
}

}  // namespace

void MainExecutive::StartTransitionTiming(int effect, int speed) {
    int32_t d = std::max(1, speed);
    // Key skipping with SkipReveal set replaces the given speed, whatever it was.
    if (KeySkipActive != 0 && TextWin.SkipReveal != 0) d = 3;
    // The rectangle is read before the copy, so it is the area the change had going in. The text
    // is drawn after the copy, which would otherwise cover it.
    auto cut = [this](bool redrawText) {
        platform::Rect rect = Draw.IncomingRect();
        Draw.CopyIncoming();
        if (redrawText) RedrawTextWindow();
        DirtyRects.Push(rect);
    };
    if (EffectsCut()) {
        cut(true);
        // With the picture already in place, the flags are dropped so that StepTransitionBranch
        // does not run the zoom or tile driver for it.
        Draw.ZoomRunning = Draw.TileFillRunning = 0;
        return;
    }
    Timing t{};
    if (BuiltInTiming(effect, d, Draw.ScreenWidth, Draw.ScreenHeight, t)) {
        Draw.TransitionSteps = t.steps;
        Draw.Pace = t.pace;
    } else if (effect == CDraw::kZoomTransition) {
        Draw.TransitionSteps = 60;
        Draw.Pace = 30;
    } else if (effect == CDraw::kTileFill) {
        // Each tile group counts for two steps, so 12 groups give 24. The list must be built
        // before the commit, as CmdTileTransition does.
        Draw.TransitionSteps = 2 * int32_t(Draw.TileGroups.size());
        Draw.Pace = 50;
    } else if ((effect >= 1000 && effect <= 1999) || (effect >= 10000 && effect <= 11999)) {
        bool soft = effect <= 1999;
        // The two ranges share one numbering of rule images: 1005 and 10005 both ask for image 4.
        // A rule image that does not load falls back to the cut.
        if (Draw.LoadRuleImage(Archives, effect - (soft ? 1001 : 10001)) == 1) {
            Draw.Pace = 10;
            // Here speed is a step count, not a divisor: 60 means 60 steps and 0 is raised to 1.
            // Only a speed of exactly 1 selects the full 290 or 255.
            Draw.TransitionSteps = speed == 1 ? (soft ? 290 : 255) : d;
        } else {
            cut(true);
        }
    } else {
        // The cut, and every id no step routine would end (the tile fill's
        // timing comes with its tile list).
        cut(effect != 0 || RedrawTextAfterCut == 1);
    }
    Draw.StartTick = Draw.LastStepTick = platform::GetTickCount();
}

CDraw::TextOverlay MainExecutive::TextOverlay() {
    // The callable keeps a pointer to this engine, so it must not outlive it. It draws on the
    // CDraw it is handed.
    return [this](CDraw& draw) { TextWin.Refresh(draw, MainWindowHandle); };
}

void MainExecutive::WholeScreenCommit(int effect, int withObjects, int speed) {
    // The ids and the active flag are set before the commit runs. The timing comes last, because a
    // cut inside it copies the incoming screen at once.
    Draw.ScreenObject().TransitionId = effect;
    Draw.CurrentTransitionId = effect;
    Draw.CurrentObject = Draw.ScreenObjectIndex();
    Draw.TransitionActive = 1;
    Draw.CommitChanges(Archives, TextOverlay(), withObjects);
    StartTransitionTiming(effect, speed);
}

void MainExecutive::CmdScreenTransition() {
    // With no change pending the command ends before it reads its effect number.
    if (!Draw.WholeScreenChangePending()) return;
    RequireNumber();
    WholeScreenCommit(Operands.Numbers.back(), 1);
}

void MainExecutive::CmdScreenTransitionHideText() {
    RequireNumber();
    int32_t effect = Operands.Numbers.back();
    if (TextWin.Shown == 1) {
        if (TextWin.FrameKind == 2) HideFrameMap(9999);
        TextWin.Shown = 0;
    }
    // MarkAllForRemoval stands first so that it runs in every case. With effect 9999 or during
    // SkipToUnread the objects are still marked, but no transition starts here.
    if (Draw.MarkAllForRemoval() == 1 && effect != 9999 && SkipToUnread == 0) {
        Draw.ScreenObject().TransitionId = effect;
        Draw.CurrentTransitionId = effect;
        Draw.TransitionActive = 1;
        Draw.SetWholeScreenChange(1);
        Draw.CurrentObject = Draw.ScreenObjectIndex();
        Draw.CommitChanges(Archives, TextOverlay(), 1);
        Draw.StateChangeMode = 9999;
        StartTransitionTiming(effect, 1);
    }
    // Motions and object animations stop whether or not a transition was started.
    MotionsActive = 0;
    ObjectAnimationsActive = 0;
}

void MainExecutive::CmdHiddenLayersOn() {
    Draw.Hidden.On = 1;
    RequireNumber();
    // 9999 changes the flag alone and commits nothing, so a later redraw or commit has to show it.
    if (Operands.Numbers.back() != 9999) WholeScreenCommit(Operands.Numbers.back(), 0);
}

void MainExecutive::CmdHiddenLayersOff() {
    Draw.Hidden.On = 0;
    RequireNumber();
    if (Operands.Numbers.back() != 9999) WholeScreenCommit(Operands.Numbers.back(), 0);
}

void MainExecutive::CmdHiddenLayersReset() { Draw.Hidden.On = 0; }

void MainExecutive::CmdGreyLayerSet() {
    RequireNumber();
    Draw.GreyMode = Operands.Numbers.back();
    RequireNumber();
    int32_t effect = Operands.Numbers.back();
    // 9999 leaves the change pending instead of showing it, which lets a following
    // CmdScreenTransition get past its check and show it with its own effect.
    if (effect == 9999) Draw.SetWholeScreenChange(1);
    else WholeScreenCommit(effect, 1);
}

void MainExecutive::CmdGreyLayerClear() {
    // -1 switches the grey off; the effect operand is then handled as in CmdGreyLayerSet.
    Draw.GreyMode = -1;
    RequireNumber();
    int32_t effect = Operands.Numbers.back();
    if (effect == 9999) Draw.SetWholeScreenChange(1);
    else WholeScreenCommit(effect, 1);
}

void MainExecutive::CmdScreenFlash() {
    if (!EffectsCut()) Draw.StartFlash();
}

void MainExecutive::CmdScreenShake() {
    if (!EffectsCut()) Draw.StartShake();
}

void MainExecutive::CmdScreenColourFlash() {
    // Each operand is read in a statement of its own, which fixes their order. All three are read
    // even when effects are cut, so the script position does not depend on the settings.
    int32_t n = (RequireNumber(), Operands.Numbers.back());
    int32_t duration = (RequireNumber(), Operands.Numbers.back());
    int32_t colour = (RequireNumber(), Operands.Numbers.back());
    if (!EffectsCut()) Draw.StartColourFlash(n, duration, uint32_t(colour));
}

void MainExecutive::CmdScreenZoomPulse() {
    int32_t n = (RequireNumber(), Operands.Numbers.back());
    int32_t duration = (RequireNumber(), Operands.Numbers.back());
    int32_t scale = (RequireNumber(), Operands.Numbers.back());
    if (!EffectsCut()) Draw.StartZoomPulse(n, duration, scale);
}

// A skip mode cancels the effect and puts the screen back.
void MainExecutive::StepScreenEffectBranch() {
    if (SkipToNextChoice || SkipToUnread) {
        Draw.CancelScreenEffect();
        DirtyRects.Push({0, 0, Draw.ScreenWidth, Draw.ScreenHeight});
        return;
    }
    // A frame in which the effect does not report 1 queues no repaint.
    if (Draw.StepScreenEffect(FrameTime) == 1) DirtyRects.Push({0, 0, Draw.ScreenWidth, Draw.ScreenHeight});
}

// A skip mode cancels the transition and shows the incoming screen at once.
void MainExecutive::StepTransitionBranch() {
    // The area is taken before the step or the cancel, either of which may end the transition.
    platform::Rect rect = Draw.IncomingRect();
    if (SkipToNextChoice || SkipToUnread) {
        Draw.CancelTransition();
    } else {
        // The zoom and the tile fill run on paced drivers of their own.
        if (Draw.ZoomRunning && Draw.CurrentTransitionId == CDraw::kZoomTransition)
            Draw.TickZoomTransition(FrameTime);
        else if (Draw.TileFillRunning && Draw.CurrentTransitionId == CDraw::kTileFill)
            Draw.TickTileFill(Archives);
        else
            Draw.StepTransition(FrameTime);
    }
    DirtyRects.Push(rect);
}
