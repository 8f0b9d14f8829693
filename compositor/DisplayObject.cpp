/*
 * Tracks which cel and state an object shows now and which it showed before, so that a commit can
 * ask for both looks. SelectCel and SetState record the change flags and previous values, and the
 * Old... methods read them back. Cel numbers run through the plain cels and on into the
 * animations, but while Animated is set, Cel holds the index in the animation list alone.
 * TakeTable fills an object that has been reset, and SetupMove selects a cel and a state before
 * StepMove paces the position.
 */
#include "compositor/DisplayObject.h"

void AnimationData::Take(const AnimationTable& table) {
    First = table.First;
    BasePicture = table.Picture;
    Layers = table.Groups;
    StartPicture = table.Fallback[0];
    EndPicture = table.Fallback[1];
    LayerCount = int32_t(Layers.size());
}

void AnimationRun::Reset() {
    // The copies must come before the clears. A second reset in a row copies lists that are
    // already empty, so the previous run's frames are lost.
    PreviousLayers = Layers;
    // Kept so that the previous run's frames can still be found on the
    // layers once the run has been reset.
    SavedCommandIndex = CommandIndex;
    SavedPositions = LatchedPositions;
    Layers.clear();
    Pictures.clear();
    CommandIndex.clear();
    Elapsed.clear();
    LatchedPicture.clear();
    BeginFlag.clear();
    PreviousEndPicture = EndPicture;
    LatchedPositions.clear();
}

void DisplayObject::Reset() {
    Id = -1;
    // Slot 0 is the cel without a picture; the table's cels are appended after it and so count
    // from 1.
    Cels.assign(1, -1);
    StatePositions.clear();
    StateLayers.clear();
    StateBlends.clear();
    Cel = PreviousCel = State = PreviousState = TransitionId = -1;
    CelChanged = StateChanged = InUse = Animated = Started = 0;
    VelocityX = MoveX = VelocityY = MoveY = 0.0f;
    MovePicture = MoveMode = -1;
    MoveActive = MoveDuration = MoveElapsed = 0;
    AnimationIndices.clear();
    Animations.clear();
    Run.Reset();
    StopOscillation();
}

// Keeps the table data, the animations and the run. With Cel and State back at -1, the next
// selection counts as a first one and raises no change flag.
void DisplayObject::ResetState() {
    Cel = PreviousCel = State = PreviousState = -1;
    CelChanged = StateChanged = Animated = 0;
    StopOscillation();
}

void DisplayObject::TakeTable(const DisplayObjectTable& table) {
    Id = table.Id;
    // Appends, so the object must be freshly reset: table cels 40 and 41 give the list -1, 40, 41,
    // and cel 1 shows picture 40.
    Cels.insert(Cels.end(), table.Cels.begin(), table.Cels.end());
    AnimationIndices = table.AnimatedCels;
    for (const auto& [state, p] : table.StatePositions) StatePositions[state] = {p.x, p.y};
    StateLayers = table.StateLayers;
    StateBlends = table.StateBlends;
}

// With 3 cel slots and 2 animations, n = 3 and 4 select animations 0 and 1, while 5 falls back to
// cel 1. An object that has only slot 0 falls back to that slot, which shows nothing.
int32_t DisplayObject::SelectCel(int32_t n) {
    const int32_t length = CelCount();
    if (n < 1) n = 1;
    // A cel past the animations names nothing: the first cel stands in.
    if (n - length >= int32_t(Animations.size())) n = length > 1 ? 1 : 0;
    // The old cel is put back into the common numbering so that it compares with n: animation 1
    // after 3 slots is 4.
    const int32_t old = Cel == -1 ? -1 : (Animated ? Cel + length : Cel);
    // Has to be read before Animated is overwritten below; it tells which list PreviousCel
    // indexes.
    Started = Animated;
    if (n == old || old == -1) {
        CelChanged = 0;
        PreviousCel = -1;
    } else {
        CelChanged = 1;
        // Stored as an index into its own list again, as OldAnimation and OldCelPicture expect.
        PreviousCel = Animated ? old - length : old;
    }
    if (n < length) {
        Cel = n;
        Animated = 0;
        return Cels[size_t(n)];
    }
    Animated = 1;
    Cel = n - length;
    const AnimationData& data = *Animations[size_t(Cel)];
    return data.BasePicture != -1 ? data.BasePicture : data.StartPicture;
}

ObjectPosition DisplayObject::SetState(int32_t s) {
    // The first state ever set is no change, since there is no old position to leave.
    if (s == State || State == -1) {
        StateChanged = 0;
        PreviousState = -1;
    } else {
        StateChanged = 1;
        PreviousState = State;
    }
    State = s;
    // The map's index operator adds a (0, 0) entry for an unknown state, which is why this method
    // cannot be const.
    return StatePositions[s];
}

const AnimationData* DisplayObject::CurrentAnimation() const {
    if (!Animated || Cel < 0 || Cel >= int32_t(Animations.size())) return nullptr;
    return Animations[size_t(Cel)];
}

int32_t DisplayObject::PlainCelPicture(int32_t n) const {
    return n >= 0 && n < CelCount() ? Cels[size_t(n)] : -1;
}

const AnimationData* DisplayObject::AnimationAt(int32_t n) const {
    return n >= 0 && n < int32_t(Animations.size()) ? Animations[size_t(n)] : nullptr;
}

ObjectPosition DisplayObject::OldPosition() const { return StatePosition(StateChanged == 1 ? PreviousState : State); }

const AnimationData* DisplayObject::OldAnimation() const {
    // The started flag tells that the previous cel was animated, so its
    // index belongs to the animation list even when the cel is plain now.
    if (CelChanged == 1) return Started == 1 ? AnimationAt(PreviousCel) : nullptr;
    return Animated ? AnimationAt(Cel) : nullptr;
}

int32_t DisplayObject::OldCelPicture() const {
    if (CelChanged != 1) return CurrentPicture(0);
    if (Started != 1) return PlainCelPicture(PreviousCel);
    const AnimationData* data = AnimationAt(PreviousCel);
    if (!data) return -1;
    // An animation being left shows its end picture, where SelectCel uses the start picture for
    // one being entered.
    return data->BasePicture != -1 ? data->BasePicture : data->EndPicture;
}

int32_t DisplayObject::StandInPicture(const AnimationData* data) {
    if (!data) return -1;
    if (data->BasePicture != -1) return data->BasePicture;
    return data->StartPicture != -1 ? data->StartPicture : data->EndPicture;
}

int32_t DisplayObject::CurrentPicture(int32_t kind) const {
    if (!Animated) return PlainCelPicture(Cel);
    const AnimationData* data = CurrentAnimation();
    if (!data) return -1;
    if (data->BasePicture != -1) return data->BasePicture;
    // The kind only sets the order of preference: with start 12 and end -1, both kinds give 12.
    int32_t first = kind == 1 ? data->EndPicture : data->StartPicture;
    int32_t second = kind == 1 ? data->StartPicture : data->EndPicture;
    return first != -1 ? first : second;
}

ObjectPosition DisplayObject::StatePosition(int32_t s) const {
    auto it = StatePositions.find(s);
    return it == StatePositions.end() ? ObjectPosition{} : it->second;
}

int32_t DisplayObject::StateLayer(int32_t s) const {
    auto it = StateLayers.find(s);
    return it == StateLayers.end() ? 0 : it->second;
}

int32_t DisplayObject::StateBlend(int32_t s) const {
    auto it = StateBlends.find(s);
    return it == StateBlends.end() ? 0 : it->second;
}

void DisplayObject::SetupMove(int32_t cel, int32_t from, int32_t to, int32_t duration) {
    // Selecting the cel and state first raises the change flags, and the target state is current
    // from here on, before the object has moved.
    MovePicture = SelectCel(cel);
    SetState(to);
    MoveStart = StatePosition(from);
    MoveTarget = StatePosition(to);
    MoveDuration = duration;
    if (duration > 0) {
        // Pixels per millisecond: from x 100 to 300 in 400 ms is 0.5, so a 16 ms step adds 8
        // pixels.
        VelocityX = float(MoveTarget.x - MoveStart.x) / float(duration);
        VelocityY = float(MoveTarget.y - MoveStart.y) / float(duration);
        MoveX = float(MoveStart.x);
        MoveY = float(MoveStart.y);
    } else {
        // Nothing to pace: the move stands at its target.
        VelocityX = VelocityY = 0.0f;
        MoveX = float(MoveTarget.x);
        MoveY = float(MoveTarget.y);
    }
    MoveActive = 1;
    MoveElapsed = 0;
}

int DisplayObject::StepMove(int32_t elapsedMs) {
    MoveElapsed += elapsedMs;
    MoveX += VelocityX * float(elapsedMs);
    MoveY += VelocityY * float(elapsedMs);
    // A duration of 0 or below passes this test on the first step, even with no time elapsed.
    if (MoveElapsed < MoveDuration) return 0;
    MoveActive = 0;
    // Set outright, because the summed float steps may miss the target or run past it.
    MoveX = float(MoveTarget.x);
    MoveY = float(MoveTarget.y);
    return 1;
}

void DisplayObject::StopOscillation() {
    OscillationType = -1;
    OscillationAmplitude = OscillationPeriod = OscillationPhase = OscillationElapsed = 0;
}
