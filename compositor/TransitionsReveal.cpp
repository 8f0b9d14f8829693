// Phase reveals (dissolve, stripes, pattern wipes) and the cross-fade: the
// transitions that also serve an object's area.
#include <algorithm>
#include <cstring>

#include "compositor/CDraw.h"
#include "compositor/TransitionMasks.h"

using transition_masks::Mask;

// Copies the incoming pixels the mask selects over the area. The column
// phase runs on across rows unless restartColumnPhase; the row phase starts
// at 0 on the area's bottom row.
void CDraw::RevealByMask(const Mask& mask, bool restartColumnPhase) {
    if (Area.Empty() || !Pixels) return;
    const uint8_t* in = IncomingSnapshot->ColourPlane.data();
    for (int32_t j = 0; j < Area.Height; ++j) {
        uint8_t bits = mask[size_t(j & 7)];
        if (!bits) continue;
        int32_t phase0 = restartColumnPhase ? 0 : int32_t((int64_t(Area.Width) * j) & 7);
        const uint8_t* from =
            in + (size_t(Area.SourceRow + j) * size_t(Area.SourceWidth) + size_t(Area.SourceColumn)) * 3;
        uint8_t* to = Pixels + (size_t(Area.Row + j) * size_t(ScreenWidth) + size_t(Area.Column)) * 3;
        for (int32_t c = 0; c < 8; ++c) {
            if (!((bits >> (7 - c)) & 1)) continue;
            for (int32_t k = (c - phase0) & 7; k < Area.Width; k += 8)
                std::memcpy(to + size_t(k) * 3, from + size_t(k) * 3, 3);
        }
    }
}

namespace {
// to := to + ((from - to) x a >> 8) per byte (the two never overlap),
// written as (to x (256 - a) + from x a) >> 8: the same value for a in
// 0 .. 255, and it never leaves 16 bits, so the loop vectorises.
void BlendRow(uint8_t* __restrict to, const uint8_t* __restrict from, size_t bytes, int32_t a) {
    const uint16_t keep = uint16_t(256 - a), take = uint16_t(a);
    for (size_t b = 0; b < bytes; ++b) to[b] = uint8_t(uint16_t(to[b] * keep + from[b] * take) >> 8);
}
// After each phase step: the effect ends, without a final copy, at its last step.
bool Advance(int32_t& s, int32_t n) { return ++s >= n; }
}  // namespace

void CDraw::StepDissolve() {
    if (std::all_of(UsedRowOffsets.begin(), UsedRowOffsets.end(), [](uint8_t u) { return u != 0; }))
        UsedRowOffsets.fill(0);
    uint32_t i;
    do i = Random.Next() & 7; while (UsedRowOffsets[i]);
    UsedRowOffsets[i] = 1;
    RevealByMask(transition_masks::Rotated(transition_masks::kDissolve, int(i)), false);
    if (Advance(TransitionStep, TransitionSteps)) EndWithoutCopy();
}

void CDraw::StepStripes() {
    Mask mask{};
    mask.fill(uint8_t(0x80u >> (TransitionStep & 7)));
    RevealByMask(mask, true);
    if (Advance(TransitionStep, TransitionSteps)) EndWithoutCopy();
}

void CDraw::StepPatternWipe(int pattern) {
    int i = 0;
    for (int k = 1; k <= 8; ++k)
        if (!UsedRowOffsets[size_t(k & 7)]) {
            i = k & 7;
            break;
        }
    UsedRowOffsets[size_t(i)] = 1;
    RevealByMask(transition_masks::Rotated(transition_masks::kPatterns[size_t(pattern - 1)], i), false);
    if (Advance(TransitionStep, TransitionSteps)) EndWithoutCopy();
}

// Every channel of the area moves toward the incoming picture by
// a = (s + 1) x (255 / N) (mod 256): 10, 20, ..., 250 for 25 steps.
void CDraw::StepCrossFade() {
    int32_t n = TransitionSteps > 0 ? TransitionSteps : 1;
    int32_t a = ((TransitionStep + 1) * (255 / n)) & 255;
    if (!Area.Empty() && Pixels) {
        const uint8_t* in = IncomingSnapshot->ColourPlane.data();
        size_t bytes = size_t(Area.Width) * 3;
        for (int32_t j = 0; j < Area.Height; ++j) {
            const uint8_t* from =
                in + (size_t(Area.SourceRow + j) * size_t(Area.SourceWidth) + size_t(Area.SourceColumn)) * 3;
            uint8_t* to = Pixels + (size_t(Area.Row + j) * size_t(ScreenWidth) + size_t(Area.Column)) * 3;
            BlendRow(to, from, bytes, a);
        }
    }
    if (Advance(TransitionStep, TransitionSteps)) EndWithoutCopy();
}
