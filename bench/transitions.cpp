// One step of each transition and screen effect at 800 x 600 and the save
// thumbnail, beside a memcpy of a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchScreens.h"

namespace {

constexpr int32_t kW = bench::kScreenW, kH = bench::kScreenH;

// Ten layers.
struct Screens : bench::Screens {
    Screens() : bench::Screens(10) {}
};

void BM_FrameMemcpy(benchmark::State& state) { bench::CopyPixels(state, size_t(kW) * kH * 3); }
BENCHMARK(BM_FrameMemcpy);

// Steps of the effect from the middle of its run (where its tables differ
// from the identity), restarting the run whenever it ends.
void BM_TransitionStep(benchmark::State& state) {
    auto s = std::make_unique<Screens>();
    const int id = int(state.range(0));
    const int32_t steps[] = {0, 8, 25, 8, 8, 8, 8, 8, 8, 80, 80, 60, 60, 19, 19, 19, 480, 30, 360, 360, 360, 95, 30, 30, 30};
    const int32_t middle[] = {0, 3, 12, 3, 3, 3, 3, 3, 3, 40, 40, 30, 30, 4, 4, 4, 100, 10, 100, 100, 100, 45, 10, 20, 10};
    CDraw& d = s->draw;
    auto restart = [&] {
        d.CurrentTransitionId = id;
        d.TransitionActive = 1;
        d.PrepareTransitionArea();
        d.TransitionSteps = steps[id];
        d.TransitionStep = middle[id];
        d.UsedRowOffsets.fill(0);
        d.Pace = 0;
    };
    bench::StepTransitions(state, d, restart);
}
BENCHMARK(BM_TransitionStep)->DenseRange(1, 24);

void BM_ScreenEffectStep(benchmark::State& state) {
    auto s = std::make_unique<Screens>();
    CDraw& d = s->draw;
    const int mode = int(state.range(0));
    auto restart = [&] {
        if (mode == 1) d.StartFlash();
        if (mode == 2) d.StartShake();
        if (mode == 3) d.StartColourFlash(1000, 0, 0x00FF00);
        if (mode == 4) d.StartZoomPulse(1000, 0, 1500);
    };
    restart();
    for (auto _ : state) {
        s->backend.Advance(100);
        d.StepScreenEffect(0);
        if (!d.EffectRunning) restart();
        benchmark::DoNotOptimize(d.Pixels);
    }
}
BENCHMARK(BM_ScreenEffectStep)->DenseRange(1, 4);

void BM_MakeThumbnail(benchmark::State& state) {
    auto s = std::make_unique<Screens>();
    std::memcpy(s->draw.Pixels, s->draw.IncomingSnapshot->ColourPlane.data(), size_t(kW) * kH * 3);
    for (auto _ : state) {
        s->draw.MakeThumbnail();
        benchmark::DoNotOptimize(s->draw.SaveThumbnail.data());
    }
}
BENCHMARK(BM_MakeThumbnail);

}  // namespace
