// The display-object command ('M' '$'): take an object off, show a cel in a
// state, move it between two states, swing it; and command 115, which reads
// an object's cel.
#include <algorithm>

#include "executive/MainExecutive.h"

namespace {

// The transitions below this id are shown over the object's area alone.
constexpr int32_t kAreaTransitionLimit = 9;
// An effect that leaves the change pending for a later commit.
constexpr int32_t kPendingEffect = 9999;

}  // namespace

int32_t MainExecutive::ObjectAlphaSetting() const { return KeptSettings.Transparency; }

void MainExecutive::CommitObjectChange(int32_t index, int32_t x, int32_t y, int32_t pendingAction, int32_t speed) {
    Draw.TransitionActive = 0;
    DisplayObject& object = *Draw.Object(index);
    Draw.PlaceObjectEntry(&Archives, index, object.CurrentPicture(-1), x, y, object.StateLayer(object.State), 0,
                          pendingAction, -1);
    WholeScreenCommit(object.TransitionId, 1, speed);
}

namespace {

// Shows the change of kinds 0 (pendingAction 1, leaving) and 1
// (pendingAction 0, showing) by the object's transition.
void ShowObjectChange(MainExecutive& m, int32_t index, int32_t kind, int32_t pendingAction, int32_t speed) {
    DisplayObject& object = *m.Draw.Object(index);
    const int32_t t = object.TransitionId;
    const ObjectPosition pos = object.StatePosition(object.State);
    const int32_t layer = object.StateLayer(object.State);
    auto placeWithoutPicture = [&] {
        m.Draw.TransitionActive = 0;
        m.Draw.PlaceObjectEntry(nullptr, index, object.CurrentPicture(kind), pos.x, pos.y, layer, 0, pendingAction,
                                -1);
    };
    if (t != kPendingEffect && (m.Draw.ChangesPending() || t >= kAreaTransitionLimit)) {
        if (m.SkipModeRunning()) placeWithoutPicture();
        else m.CommitObjectChange(index, pos.x, pos.y, pendingAction, speed);
    } else if (t != kPendingEffect) {
        m.HideWaitIcon();
        // One placement in a skip mode: each one counts a picture use.
        if (m.SkipModeRunning()) placeWithoutPicture();
        // The area transition over the object; when an entry or picture it
        // needs is missing, the whole screen shows the change.
        else if (m.Draw.StartObjectTransition(m.Archives, m.TextOverlay())) m.StartTransitionTiming(t, speed);
        else m.CommitObjectChange(index, pos.x, pos.y, pendingAction, speed);
    } else if (m.SkipModeRunning()) {
        placeWithoutPicture();
    } else {
        m.Draw.TransitionActive = 0;
        m.Draw.PlaceObjectEntry(&m.Archives, index, object.CurrentPicture(kind), pos.x, pos.y, layer, 0,
                                pendingAction, -1);
    }
}

// Kind 0: the object leaves the screen.
void TakeObjectOff(MainExecutive& m, int32_t index) {
    DisplayObject& object = *m.Draw.Object(index);
    const int32_t t = m.RequireValue();
    m.RequireNumber();
    const int32_t speed = std::max(1, m.Operands.Numbers.back());
    object.TransitionId = t;
    object.Alpha = m.ObjectAlphaSetting();
    const ObjectPosition pos = object.StatePosition(object.State);
    object.StopOscillation();
    if (object.Animated && t != kPendingEffect) {
        m.Draw.StopObjectAnimation(m.Archives, object, &m.DirtyRects);
        object.Run.Reset();
        object.Started = 0;
    }
    if (object.InUse && !object.MoveActive) {
        m.Draw.TransitionActive = 1;
        m.Draw.CurrentObject = index;
        m.Draw.StateChangeMode = 9999;
        ShowObjectChange(m, index, 0, 1, speed);
        return;
    }
    if (t == kPendingEffect || !m.Draw.ChangesPending()) return;
    if (!m.SkipModeRunning()) {
        m.WholeScreenCommit(t, 1, 1);
        return;
    }
    m.Draw.TransitionActive = 0;
    m.Draw.PlaceObjectEntry(nullptr, index, object.CurrentPicture(1), pos.x, pos.y, object.StateLayer(object.State),
                            0, 1, -1);
}

// Kind 1: a cel in a state.
void ShowObjectCel(MainExecutive& m, int32_t index) {
    DisplayObject& object = *m.Draw.Object(index);
    const int32_t cel = m.RequireValue();
    m.RequireNumber();
    const int32_t state = m.Operands.Numbers.back();
    const int32_t t = m.RequireValue();
    m.RequireNumber();
    const int32_t speed = std::max(1, m.Operands.Numbers.back());
    object.Alpha = m.ObjectAlphaSetting();
    const int32_t picture = object.SelectCel(cel);
    const int32_t layer = object.StateLayer(state);
    const ObjectPosition pos = object.SetState(state);
    object.TransitionId = t;
    const LayerEntry found = m.Draw.FindEntry(picture, index);
    if (object.OscillationType != -1) {
        m.Draw.PlaceObjectEntry(&m.Archives, index, object.CurrentPicture(-1), pos.x, pos.y, layer, 0, 0, -1);
        object.StopOscillation();
    }
    const bool unchanged = object.InUse && !object.CelChanged && !object.StateChanged;
    if (found.Picture && found.Pending == PendingSettled && (unchanged || object.MoveActive)) {
        if (t == kPendingEffect || (t < kAreaTransitionLimit && !m.Draw.ChangesPending())) return;
        m.CommitObjectChange(index, pos.x, pos.y, 0, speed);
        return;
    }
    if (object.Animated || object.Started) {
        if (object.Started && object.Run.EndPicture == -1) m.Draw.StopObjectAnimation(m.Archives, object, nullptr);
        m.Draw.StartObjectAnimation(m.Archives, object, m.ObjectAnimationsActive);
        m.ObjectAnimationsActive = 1;
    }
    m.Draw.TransitionActive = 1;
    m.Draw.CurrentObject = index;
    m.Draw.StateChangeMode = 0;
    ShowObjectChange(m, index, 1, 0, speed);
}

}  // namespace

void MainExecutive::CmdObjectCommand() {
    RequireNumber();
    const int32_t index = Operands.Numbers.back();
    RequireNumber();
    const int32_t kind = Operands.Numbers.back();
    // Only the archive-defined objects can be addressed, never the screen
    // object; a negative index is ignored like one too large.
    if (index < 0 || index >= Draw.DisplayObjectCount) return;
    switch (kind) {
        case 0: TakeObjectOff(*this, index); break;
        case 1: ShowObjectCel(*this, index); break;
        case 2:
        case 3: StartLayerMove(index, kind); break;
        case 4: SetObjectOscillation(index); break;
        default: break;
    }
}

void MainExecutive::SetObjectOscillation(int32_t index) {
    DisplayObject& object = *Draw.Object(index);
    RequireNumber();
    const int32_t type = Operands.Numbers.back();
    if (type == 115) {
        object.StopOscillation();
        return;
    }
    RequireNumber();
    const int32_t amplitude = Operands.Numbers.back();
    RequireNumber();
    const int32_t period = Operands.Numbers.back();
    object.OscillationType = type;
    object.OscillationAmplitude = amplitude;
    object.OscillationPeriod = period;
    MotionsActive = 1;
}

void MainExecutive::CmdObjectCelGet() {
    RequireNumber();
    const int32_t index = Operands.Numbers.back();
    RequireNumber();
    const int32_t variable = Operands.Numbers.back();
    DisplayObject* object = index >= 0 && index < Draw.DisplayObjectCount ? Draw.Object(index) : nullptr;
    if (!object) return;
    SetVariable(variable, object->InUse ? object->Cel : 9999);
}
