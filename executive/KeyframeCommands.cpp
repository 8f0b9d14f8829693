// Command 79 (AnimationPlay) and the game loop's keyframe step: the
// timeline drawn over the whole screen, its cues applied at the end, then
// back to the text mode.
#include "executive/MainExecutive.h"

void MainExecutive::CmdAnimationPlay() {
    const int32_t number = NextNumber();
    KeyframeClickEnds = NextNumber();
    KeyframeAnimation& k = Draw.Keyframes;
    k.Clear();
    k.Buffer.Clear();
    if (Archives.LoadKeyframeAnimation(number, k.Buffer)) k.Parse();
    // The block's bytes live in the parsed lists from now on.
    k.Buffer.Clear();
    KeyframeRunning = 1;
    Mode = ModeKeyframe;
    HideWaitIcon();
}

void MainExecutive::StepKeyframeAnimation(bool finish) {
    PollMediaMusicEnd();
    KeyframeAnimation& k = Draw.Keyframes;
    const int32_t elapsed = SkipToUnread == 1 || finish ? k.Total : int32_t(FrameTime);
    Draw.DrawKeyframe(elapsed, Archives);
    if (!k.Ended) return;
    KeyframeRunning = 0;
    ApplyKeyframeCues();
    k.Clear();
    Mode = ModeText;
    Draw.SetWholeScreenChange(1);
}

void MainExecutive::ApplyKeyframeCues() {
    for (const CueRecord& cue : Draw.Keyframes.Cues) {
        // A cue naming an object the game lacks is skipped.
        if (cue.Object < 0 || cue.Object >= Draw.DisplayObjectCount) continue;
        DisplayObject& o = *Draw.Object(cue.Object);
        if (cue.Action == 1) {
            if (cue.Animated == 1) {
                Draw.StopObjectAnimation(Archives, o, &DirtyRects);
                o.Run.Reset();
                o.Animated = 0;
                o.ResetState();
            }
            // Taken away: its entries go with it and its pictures go back.
            for (auto it = Draw.Layers.begin(); it != Draw.Layers.end();)
                it = it->second.Owner == cue.Object ? Draw.Layers.erase(it) : std::next(it);
            Draw.ResetEntryObject(cue.Object, &Archives);
            continue;
        }
        if (cue.Action != 0 && cue.Action != 2) continue;
        if (cue.Animated == 0) {
            o.ResetState();
            o.Started = 0;
            o.SelectCel(cue.Cel);
            o.SetState(cue.State);
        } else {
            o.SelectCel(cue.Cel);
            o.SetState(cue.State);
            if (!o.InUse) Draw.StopObjectAnimation(Archives, o, nullptr);
            Draw.StartObjectAnimation(Archives, o, ObjectAnimationsActive);
            ObjectAnimationsActive = 1;
        }
        o.InUse = 1;
        o.CelChanged = o.StateChanged = 0;
        const ObjectPosition at = o.StatePosition(o.State);
        Draw.PlaceObjectEntry(&Archives, cue.Object, o.CurrentPicture(0), at.x, at.y, o.StateLayer(o.State), 1,
                              PendingSettled, -1);
    }
}
