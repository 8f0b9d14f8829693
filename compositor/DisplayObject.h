#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "archives/TableRecords.h"
#include "common/ByteBuffer.h"

class RandomGenerator;

// A screen position of an object's top-left corner.
struct ObjectPosition {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ObjectPosition&) const = default;
};

// One animation definition: per-layer command lists, the base picture that
// stands for the animated cel, and the pictures shown while the object comes
// onto the screen (start) and when it leaves (end).
struct AnimationData {
    virtual ~AnimationData() = default;
    virtual void CopyFrom(const AnimationData& other) { *this = other; }
    // Takes over a definition as the table loader reads it.
    void Take(const AnimationTable& table);

    int32_t First = -1;
    int32_t BasePicture = -1;
    std::vector<std::vector<AnimationDataFrame>> Layers;
    int32_t StartPicture = -1;
    int32_t EndPicture = -1;
    int32_t LayerCount = 0;
};

// The running copy of an object's current animation. The stepping of the
// runs comes with the animation runs; the object code only starts, resets
// and reads their pictures.
struct AnimationRun {
    // Keeps the layer lists, the end picture, the command indices and the
    // latched positions as the previous run's and empties the rest.
    void Reset();
    // Advances layer i by elapsedMs; the command whose picture is to be
    // shown (a default command when the layer shows nothing now).
    // (compositor/AnimationRuns.cpp)
    AnimationDataFrame Advance(int32_t elapsedMs, RandomGenerator& random, int32_t layer);
    // The keyframe stepping of layer i: as Advance; the command's position is
    // its offset from the keyframe's position, as the definition gives it.
    AnimationDataFrame StepLayer(int32_t elapsedMs, RandomGenerator& random, int32_t layer);
    // The ms Advance of layer i must add before its command moves on: 0 when
    // it may now, INT32_MAX for a held frame (compositor/PacedSteps.cpp).
    int32_t MsUntilAdvance(int32_t layer) const;

    std::vector<std::vector<AnimationDataFrame>> Layers;
    std::vector<std::vector<AnimationDataFrame>> PreviousLayers;
    std::vector<int32_t> Pictures;
    std::vector<int32_t> CommandIndex;
    std::vector<int32_t> Elapsed;
    std::vector<int32_t> LatchedPicture;
    std::vector<int32_t> BeginFlag;
    int32_t StartPicture = -1;
    int32_t EndPicture = -1;
    int32_t PendingSwitch = 0;
    int32_t PreviousEndPicture = -1;
    int32_t PendingState = -1;
    int32_t PendingCel = -1;
    std::vector<ObjectPosition> LatchedPositions;
    std::vector<ObjectPosition> SavedPositions;
    std::vector<int32_t> SavedCommandIndex;
    int32_t BasePicture = -1;
    int32_t LayerCount = 0;
};

// An animated part of the scene defined by one display-object table: cels
// (slot 0 shows no picture; cel numbers at or beyond the cel list select the
// object's animations), states (position, layer, blend mode), the change
// flags of the next commit, a linear move and an oscillation.
class DisplayObject {
public:
    static constexpr int32_t kScreenObjectId = 9999;

    DisplayObject() { Reset(); }
    virtual ~DisplayObject() = default;

    void Reset();
    // Cel, state and their previous values -1, change flags and animated 0,
    // oscillation off.
    void ResetState();
    // Takes over the cels, animation indices and states of a loaded table
    // (after the reset's "none" cel).
    void TakeTable(const DisplayObjectTable& table);

    // Makes cel n current (below 1 taken as 1); the picture number of the
    // new cel. A cel beyond the cels and the animations is taken as cel 1.
    int32_t SelectCel(int32_t n);
    // Makes state s current; its position ((0, 0) for a state the table
    // lacks).
    ObjectPosition SetState(int32_t s);
    // The picture shown for the current cel; kind 1 prefers an animation's
    // end picture to its start picture when it has no base picture.
    int32_t CurrentPicture(int32_t kind) const;
    void CountPictureUse(int32_t pictureNumber) { ++PictureUses[pictureNumber]; }

    // The position, layer and blend mode of state s; (0, 0), layer 0 and
    // blend 0 for a state the table lacks.
    ObjectPosition StatePosition(int32_t s) const;
    int32_t StateLayer(int32_t s) const;
    int32_t StateBlend(int32_t s) const;
    // The animation of the current cel; null for a plain cel.
    const AnimationData* CurrentAnimation() const;
    int32_t CelCount() const { return int32_t(Cels.size()); }
    // The picture of plain cel slot n; -1 outside the cel list.
    int32_t PlainCelPicture(int32_t n) const;
    // Animation n of the object's list; null outside it.
    const AnimationData* AnimationAt(int32_t n) const;
    // Where the object was shown before its change: its previous state's
    // position when the state changed, else its current state's.
    ObjectPosition OldPosition() const;
    // The animation of the old look: the previous cel's when the cel
    // changed from an animated one, else the current animated cel's; null
    // when the old look is a plain cel.
    const AnimationData* OldAnimation() const;
    // The picture of the old look: the previous cel's when the cel changed
    // (an animation's base picture, or its end picture without one), else
    // the current cel's; -1 none.
    int32_t OldCelPicture() const;
    // The picture that stands for an animation on the layers: its base
    // picture, else its start picture, else its end picture; -1 none.
    static int32_t StandInPicture(const AnimationData* data);

    // ---- animation runs (compositor/AnimationRuns.cpp) ----
    // Fills the run from the current cel's animation at the current
    // state's position: repeats unrolled, random waits drawn.
    void StartAnimation(RandomGenerator& random);
    // The run inside a keyframe animation: as StartAnimation, but the
    // frames keep the definition's offsets and the end picture it had
    // becomes the previous end picture.
    void StartAnimationForKeyframes(RandomGenerator& random);
    // Fills the run with the frames offset by at.
    void StartRun(RandomGenerator& random, ObjectPosition at);
    // The run's picture list: every picture the run's commands show, once.
    void CollectAnimationPictures();

    // A linear move to state `to`; a duration of 0 or below puts the object
    // at its target (the next step ends the move).
    void SetupMove(int32_t cel, int32_t from, int32_t to, int32_t duration);
    // 1 when the move ended (the position is then exactly the target).
    int StepMove(int32_t elapsedMs);
    void StopOscillation();
    // The move's current position in whole pixels (truncated toward zero).
    ObjectPosition MovePosition() const { return {int32_t(MoveX), int32_t(MoveY)}; }

    // ---- saved state (compositor/DrawingState.cpp) ----
    // Writes the run-time state into SavedState (cleared first).
    void SaveBlob();
    // Reads the state back from the start of SavedState; a short blob leaves
    // what it lacks as it was.
    void LoadBlob();

    int32_t Id = -1;
    std::vector<int32_t> Cels;
    std::map<int32_t, int32_t> PictureUses;  // picture number -> cache uses held
    std::map<int32_t, ObjectPosition> StatePositions;
    std::map<int32_t, int32_t> StateLayers;
    std::map<int32_t, int32_t> StateBlends;
    int32_t Cel = -1;
    int32_t PreviousCel = -1;
    int32_t State = -1;
    int32_t PreviousState = -1;
    int32_t TransitionId = -1;
    int32_t CelChanged = 0;
    int32_t StateChanged = 0;
    int32_t InUse = 0;
    std::vector<int32_t> AnimationIndices;
    int32_t Animated = 0;
    AnimationRun Run;
    int32_t Started = 0;
    int32_t Alpha = 0;  // the alpha offset of the pictures it places

    // ---- linear move ----
    ObjectPosition MoveStart;
    ObjectPosition MoveTarget;
    float VelocityX = 0.0f;
    float MoveX = 0.0f;
    float VelocityY = 0.0f;
    float MoveY = 0.0f;
    int32_t MoveDuration = 0;
    int32_t MovePicture = -1;
    int32_t MoveActive = 0;
    int32_t MoveMode = -1;  // 1 a click finishes it, 2 it runs to its end
    int32_t MoveElapsed = 0;

    ByteBuffer SavedState{ByteBuffer::StepSmall};
    std::vector<const AnimationData*> Animations;

    // ---- oscillation: -1 off, 1 horizontal, 2 vertical, 3 diamond ----
    int32_t OscillationType = -1;
    int32_t OscillationAmplitude = 0;
    int32_t OscillationPeriod = 0;
    int32_t OscillationPhase = 0;
    int32_t OscillationElapsed = 0;
};
