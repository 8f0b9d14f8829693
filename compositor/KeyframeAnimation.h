#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/ByteBuffer.h"

// A keyframe animation: a timeline of display-object poses, one group a
// 10 ms step, read from one keyframe block, with the cues applied at its
// end. The drawing is CDraw::DrawKeyframe.
struct KeyframePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The poses of one 10 ms step; element i of every list is keyframe i.
struct KeyframeGroup {
    std::vector<int32_t> Objects;
    std::vector<int32_t> Cels;
    std::vector<KeyframePoint> Positions;
    std::vector<int32_t> Opacities;  // 0..255
    std::vector<int32_t> Modes;      // 0 normal, 1 screen, 2 multiply, 3 keyframe dodge
    int32_t First = 0;               // kept with the group, not drawn
    std::vector<int32_t> AnimatedFlags;
    size_t Count() const { return Objects.size(); }
};

// What happens to an object when the animation ends: action 0 or 2 shows it
// with the cel and state (its animation started when animated), 1 takes it
// away.
struct CueRecord {
    int32_t Object = -1;
    int32_t Cel = 0;
    int32_t State = 0;
    int32_t Action = 0;
    int32_t Animated = 0;
};

class KeyframeAnimation {
public:
    static constexpr int32_t kStepMs = 10;
    static constexpr int32_t kKeyframeBytes = 28;
    static constexpr int32_t kCueBytes = 20;

    // Timeline, groups and cues emptied; the buffer is left as it is.
    void Clear();
    // Reads the block in Buffer: total, groups, cues. Every count is capped
    // by the whole records the bytes left can hold; a short block ends the
    // read where its bytes end.
    void Parse();
    // Adds the elapsed time; the group of the step reached when it is a new
    // one, else null. Reaching the step count (or the last group) ends it.
    const KeyframeGroup* Advance(int32_t elapsedMs);

    int32_t Total = 0;
    int32_t Elapsed = 0;
    int32_t Step = 0;
    int32_t LastShownStep = 0;
    int32_t StepCount = 0;
    std::vector<std::unique_ptr<KeyframeGroup>> Groups;
    std::vector<CueRecord> Cues;
    ByteBuffer Buffer{ByteBuffer::StepState};
    int32_t Ended = 0;
};
