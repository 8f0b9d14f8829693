// The keyframe block and the timeline: little-endian int32 values, total
// duration, groups of 28-byte keyframes, then 20-byte cues.
#include "compositor/KeyframeAnimation.h"

#include <algorithm>
#include <climits>

namespace {

// Reads int32 values from a byte span; a value the span does not hold
// leaves its target as it was.
class BlockReader {
public:
    BlockReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    bool Read(int32_t& value) {
        if (size_ - at_ < 4) return false;
        value = int32_t(uint32_t(data_[at_]) | uint32_t(data_[at_ + 1]) << 8 | uint32_t(data_[at_ + 2]) << 16 |
                        uint32_t(data_[at_ + 3]) << 24);
        at_ += 4;
        return true;
    }
    // A count from the block, cut to the records of recordBytes left.
    int32_t Count(int32_t recordBytes) {
        int32_t n = 0;
        if (!Read(n) || n <= 0) return 0;
        return int32_t(std::min<size_t>(size_t(n), (size_ - at_) / size_t(recordBytes)));
    }
private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

void KeyframeAnimation::Clear() {
    Total = Elapsed = Step = LastShownStep = StepCount = 0;
    Groups.clear();
    Cues.clear();
    Ended = 0;
}

void KeyframeAnimation::Parse() {
    Clear();
    BlockReader r(Buffer.data(), size_t(std::max(0, Buffer.size())));
    if (!r.Read(Total)) return;
    StepCount = Total / kStepMs;
    // A group takes at least its two values.
    const int32_t groups = r.Count(8);
    for (int32_t g = 0; g < groups; ++g) {
        auto group = std::make_unique<KeyframeGroup>();
        int32_t first = 0;
        if (!r.Read(first)) break;
        group->First = first;
        const int32_t n = r.Count(kKeyframeBytes);
        for (int32_t i = 0; i < n; ++i) {
            int32_t v[7] = {};
            for (int32_t& value : v) r.Read(value);
            group->Objects.push_back(v[0]);
            group->Cels.push_back(v[1]);
            group->Opacities.push_back(std::clamp(v[2], 0, 255));
            group->Positions.push_back({v[3], v[4]});
            group->Modes.push_back(v[5]);
            group->AnimatedFlags.push_back(v[6]);
        }
        Groups.push_back(std::move(group));
    }
    const int32_t cues = r.Count(kCueBytes);
    for (int32_t k = 0; k < cues; ++k) {
        CueRecord c;
        r.Read(c.Object);
        r.Read(c.Cel);
        r.Read(c.State);
        r.Read(c.Action);
        r.Read(c.Animated);
        Cues.push_back(c);
    }
}

const KeyframeGroup* KeyframeAnimation::Advance(int32_t elapsedMs) {
    Elapsed = int32_t(std::clamp<int64_t>(int64_t(Elapsed) + elapsedMs, 0, INT32_MAX));
    Step = Elapsed / kStepMs;
    if (Step == LastShownStep) return nullptr;
    // A block with fewer groups than steps ends at its last group.
    if (Step >= StepCount || Step >= int32_t(Groups.size())) {
        Ended = 1;
        return nullptr;
    }
    LastShownStep = Step;
    return Groups[size_t(Step)].get();
}
