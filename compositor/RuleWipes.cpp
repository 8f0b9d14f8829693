// Rule-picture wipes: a grey rule picture, one byte a screen pixel in
// buffer order, decides when each pixel turns from the outgoing to the
// incoming screen; a soft wipe lets each pixel converge over a band of
// steps, a hard one switches it at once.
#include <algorithm>

#include "archives/LZW.h"
#include "compositor/CDraw.h"

namespace {

// Soft wipes: the band of rule + step values in which a pixel converges,
// 46/256 of the way a step.
constexpr int32_t kBandStart = 255;
constexpr int32_t kBandEnd = 330;
constexpr int32_t kKeep = 210;  // of 256
constexpr int32_t kSoftStride = 4;
constexpr int32_t kHardStride = 3;
constexpr int32_t kThresholdCap = 256;

}  // namespace

int CDraw::LoadRuleImage(LZW& lzw, int32_t index) {
    const ArchiveMap* entry = lzw.Entry('n', index);
    if (!entry) return 0;
    const int32_t got = lzw.ReadEntry(*entry, LZW::PictureData, true);
    if (got < 0) {
        lzw.FreeWorkBuffers();
        return 0;
    }
    PicturePtr rule = CPicture::New();
    try {
        rule->LoadFromMemory(lzw.Output(), size_t(got));
    } catch (...) {
        lzw.FreeWorkBuffers();
        throw;  // a damaged picture is reported like every other
    }
    lzw.FreeWorkBuffers();
    // A rule without a byte for every pixel would be read past its end.
    if (rule->ColourPlane.size() < size_t(ScreenWidth) * size_t(ScreenHeight)) return 0;
    RuleImage = std::move(rule);
    return 1;
}

// Both wipes read the rule, the incoming screen and the back buffer at the
// same buffer offsets; anything else is shown as the cut.
namespace {

template <typename Pixel>
void RuleStep(uint8_t* back, const uint8_t* in, const uint8_t* rule, size_t pixels, int32_t threshold, Pixel pixel) {
    for (size_t p = 0; p < pixels; ++p) {
        const int32_t v = int32_t(rule[p]) + threshold;
        if (v < kBandStart) continue;
        pixel(back + p * 3, in + p * 3, v);
    }
}

}  // namespace

void CDraw::StepRuleSoft() {
    if (!RuleImage || !WholeScreenSnapshots()) return CopyIncoming();
    const size_t pixels = size_t(ScreenWidth) * size_t(ScreenHeight);
    RuleStep(Pixels, IncomingSnapshot->ColourPlane.data(), RuleImage->ColourPlane.data(), pixels,
             std::min(TransitionStep, kThresholdCap), [](uint8_t* b, const uint8_t* in, int32_t v) {
                 if (v > kBandEnd) {
                     b[0] = in[0], b[1] = in[1], b[2] = in[2];
                     return;
                 }
                 for (int c = 0; c < 3; ++c) b[c] = uint8_t(in[c] + (((int32_t(b[c]) - in[c]) * kKeep) >> 8));
             });
    TransitionStep += kSoftStride;
    if (TransitionStep > TransitionSteps) {
        CopyIncoming();
        RuleImage.reset();
    }
}

void CDraw::StepRuleHard() {
    if (!RuleImage || !WholeScreenSnapshots()) return CopyIncoming();
    const size_t pixels = size_t(ScreenWidth) * size_t(ScreenHeight);
    RuleStep(Pixels, IncomingSnapshot->ColourPlane.data(), RuleImage->ColourPlane.data(), pixels,
             std::min(TransitionStep, kThresholdCap),
             [](uint8_t* b, const uint8_t* in, int32_t) { b[0] = in[0], b[1] = in[1], b[2] = in[2]; });
    TransitionStep += kHardStride;
    if (TransitionStep > TransitionSteps) {
        CopyIncoming();
        RuleImage.reset();
    }
}
