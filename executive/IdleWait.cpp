// The idle wait: while the engine only waits for a click (a page wait or a
// clickable map) and nothing runs that steps every frame, the loop sleeps in
// the platform layer until input arrives or the next paced moment is due
// (an animation frame, an object's swing, a timer such as the fader's).
#include <algorithm>

#include "executive/MainExecutive.h"

namespace {

// The longest wait: one refresh of a 60 Hz display.
constexpr int64_t kIdleWaitCapMs = 16;

}  // namespace

bool MainExecutive::IdleWaitAllowed() {
    if (!TextWin.PageWaitOn() && !ClickMapActive) return false;
    // Timed waits and time-outs keep their 1 ms steps; skips, the automatic
    // mode, voices, movies and fades are watched every step as before.
    if (TimedWaitActive || BranchWaitActive || LayerMoveActive || MovieWaitActive || ChoiceReopenPending) return false;
    if (Draw.TransitionRunning() || Draw.ScreenEffectRunning() || Draw.WholeScreenChangePending()) return false;
    if (KeySkipActive || SkipToNextChoice || SkipToUnread || TextWin.SkipReveal || TextWin.AutoModeOn == 1)
        return false;
    return Audio.VoicePending != 1 && Audio.VoiceDeferred != 1 && Audio.MediaFading != 1 &&
           Audio.LoopSoundActive != 1 && Audio.HandOverPending != 1;
}

int64_t MainExecutive::MsUntilPaced() {
    int64_t due = INT32_MAX;
    if (ObjectAnimationsActive || MotionsActive)
        due = Draw.MsUntilObjectStep(ObjectAnimationsActive != 0, MotionsActive != 0);
    if (LayerAnimationsActive) {
        for (auto it = Draw.AnimationLayers.lower_bound(0);
             it != Draw.AnimationLayers.end() && it->first < Draw.LayerCount; ++it) {
            if (Draw.IsLayerHidden(it->first)) continue;
            if (const CAnimation* animation = Archives.FindAnimation(it->second))
                due = std::min<int64_t>(due, animation->MsUntilNextFrame());
        }
    }
    if (TextWin.PageWaitOn() && TextWin.Page.WaitIconEnabled == 1 && TextWin.WaitMarkAnimation)
        due = std::min<int64_t>(due, TextWin.WaitMarkAnimation->MsUntilNextFrame());
    // The state was stepped one frame time ago.
    return due - int64_t(FrameTime);
}

void MainExecutive::WaitWhileIdle() {
    const int64_t ms = std::clamp<int64_t>(MsUntilPaced(), 1, kIdleWaitCapMs);
    platform::WaitMessage(uint32_t(ms));
}
