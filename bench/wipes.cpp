// One worst-case soft rule-wipe step (every pixel in the band), one zoom
// step and one keyframe frame of five objects at 800 x 600, beside a
// memcpy of a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "archives/LZW.h"
#include "bench/BenchScreens.h"

namespace {

constexpr int32_t kW = bench::kScreenW, kH = bench::kScreenH;

// Eight layers; the back buffer shows the outgoing screen and a transition
// runs over the whole of it.
struct Screens : bench::Screens {
    Screens() : bench::Screens(8) {
        std::memcpy(draw.Pixels, draw.OutgoingSnapshot->ColourPlane.data(), size_t(kW) * kH * 3);
        draw.TransitionActive = 1;
        draw.PrepareTransitionArea();
    }
};

void BM_WipeFrameMemcpy(benchmark::State& state) { bench::CopyPixels(state, size_t(kW) * kH * 3); }
BENCHMARK(BM_WipeFrameMemcpy);

// A black rule at the step where every pixel enters the band.
void BM_SoftRuleStep(benchmark::State& state) {
    Screens s;
    CDraw& d = s.draw;
    d.RuleImage = CPicture::New();
    d.RuleImage->ColourPlane.assign(size_t(kW) * kH, 0);
    d.TransitionSteps = 1 << 30;
    for (auto _ : state) {
        d.TransitionStep = 256;
        d.StepRuleSoft();
        benchmark::DoNotOptimize(d.Pixels);
    }
}
BENCHMARK(BM_SoftRuleStep);

void BM_ZoomStep(benchmark::State& state) {
    Screens s;
    CDraw& d = s.draw;
    d.SetUpZoom(200, 150, 600, 450, 2500);
    d.TransitionSteps = 60;
    for (auto _ : state) {
        d.TransitionStep = 15;
        d.ZoomFactor = 0.8;
        d.StepZoomTransition();
        benchmark::DoNotOptimize(d.Pixels);
    }
}
BENCHMARK(BM_ZoomStep);

// Five 240 x 400 objects, two of them half transparent in the screen mode.
void BM_KeyframeFrame(benchmark::State& state) {
    Screens s;
    CDraw& d = s.draw;
    LZW lzw;
    d.DisplayObjectCount = 5;
    for (int32_t n = 0; n < 5; ++n) {
        auto o = std::make_unique<DisplayObject>();
        o->Id = n;
        o->Cels = {-1, n};
        d.DisplayObjects.push_back(std::move(o));
        PicturePtr p = CPicture::New();
        p->Create(0, 0, 240, 400);
        p->Number = n;
        lzw.SetPicture(n, p);
    }
    KeyframeAnimation& k = d.Keyframes;
    k.Total = 1 << 30;
    k.StepCount = 1 << 27;
    auto g = std::make_unique<KeyframeGroup>();
    for (int32_t n = 0; n < 5; ++n) {
        g->Objects.push_back(n);
        g->Cels.push_back(1);
        g->Positions.push_back({n * 140, 100});
        g->Opacities.push_back(n % 2 ? 128 : 255);
        g->Modes.push_back(n % 2);
        g->AnimatedFlags.push_back(0);
    }
    k.Groups.push_back(std::move(g));
    for (auto _ : state) {
        k.Elapsed = 0;
        k.LastShownStep = -1;
        d.DrawKeyframe(0, lzw);
        benchmark::DoNotOptimize(d.Pixels);
    }
}
BENCHMARK(BM_KeyframeFrame);

}  // namespace
