// When the display objects' stepping next changes the screen: the engine's
// idle wait sleeps until then instead of stepping every millisecond.
#include <algorithm>

#include "compositor/CDraw.h"

namespace {

// The timed commands of a run's layer list (as AnimationRun::Advance reads
// them): a shown picture, a random wait, a wait, a random show, a hold.
enum TimedCommand : int32_t { Show = 1, RandomWait = 3, Wait = 6, RandomShow = 9, Hold = 10 };

}  // namespace

int32_t AnimationRun::MsUntilAdvance(int32_t layer) const {
    const size_t i = size_t(layer);
    if (layer < 0 || i >= Layers.size() || i >= CommandIndex.size() || i >= Elapsed.size()) return 0;
    const auto& list = Layers[i];
    const int32_t b = CommandIndex[i];
    if (b < 0 || b >= int32_t(list.size())) return 0;
    // A run not stepped since its start has its first frame to place.
    if (i < BeginFlag.size() && i < LatchedPicture.size() && BeginFlag[i] == 1 && LatchedPicture[i] == -1) return 0;
    const AnimationDataFrame& r = list[size_t(b)];
    switch (r.Type) {
        case Hold: return INT32_MAX;
        case RandomWait:
        case RandomShow:
            if (!r.Drawn) return 0;
            [[fallthrough]];
        case Show:
        case Wait: return int32_t(std::clamp<int64_t>(int64_t(r.Count) - Elapsed[i], 0, INT32_MAX));
        default: return 0;  // a command that takes no time: the next step moves on
    }
}

int32_t CDraw::MsUntilObjectStep(bool animations, bool motions) {
    int32_t due = INT32_MAX;
    for (auto it = Layers.lower_bound(0); it != Layers.end() && it->first < LayerCount; ++it) {
        const LayerEntry& entry = it->second;
        DisplayObject* object = entry.Owner >= 0 ? Object(entry.Owner) : nullptr;
        if (!object || IsLayerHidden(it->first)) continue;
        if (animations && object->Animated && object->CurrentAnimation())
            due = std::min(due, object->Run.PendingSwitch == 1 ? 0 : object->Run.MsUntilAdvance(0));
        if (motions && object->OscillationType != -1)
            due = std::min(due, std::max(0, object->OscillationPeriod - object->OscillationElapsed));
    }
    return due;
}
