// A keyframe block through the parser and the timeline to its end.
#include <cstddef>
#include <cstdint>

#include "compositor/KeyframeAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    KeyframeAnimation k;
    k.Buffer.Append(data, int32_t(size));
    k.Parse();
    // Every group, every list of it read as the drawing reads it.
    int64_t sum = 0;
    for (int turn = 0; turn < 4096 && !k.Ended; ++turn) {
        const KeyframeGroup* g = k.Advance(7 + turn % 23);
        if (!g) continue;
        for (size_t i = 0; i < g->Count(); ++i)
            sum += int64_t(g->Objects[i]) + g->Cels[i] + g->Positions[i].x + g->Opacities[i] + g->Modes[i] +
                   g->AnimatedFlags[i];
    }
    for (const CueRecord& c : k.Cues) sum += int64_t(c.Object) + c.Action;
    k.Clear();
    return sum == 42 ? 0 : 0;
}
