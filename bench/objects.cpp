// One area transition of a 300 x 400 character: the change set up over its
// area (captures, redraws, snapshots) and one cross-fade step over it,
// beside a memcpy of the same area.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "archives/LZW.h"
#include "bench/BenchScreens.h"

namespace {

constexpr int32_t kW = 300, kH = 400;

PicturePtr Opaque(int32_t n, int32_t w, int32_t h, uint8_t seed) {
    PicturePtr p = CPicture::New();
    p->Create(0, 0, w, h);
    p->Number = n;
    for (size_t i = 0; i < p->ColourPlane.size(); ++i) p->ColourPlane[i] = uint8_t(i * seed);
    return p;
}

// An 800 x 600 screen with a background and a character of two cels in
// one state, shown.
struct Scene {
    platform::HeadlessBackend backend;
    LZW lzw;
    CDraw draw;
    Scene() {
        platform::Install(&backend);
        draw.CreateBackBuffer(800, 600, 8);
        draw.DisplayObjectCount = 1;
        auto character = std::make_unique<DisplayObject>();
        character->Id = 0;
        character->Cels = {-1, 1, 2};
        character->StatePositions[0] = {250, 100};
        character->StateLayers[0] = 2;
        draw.DisplayObjects.push_back(std::move(character));
        draw.ScreenObject();
        lzw.SetPicture(0, Opaque(0, 800, 600, 3));
        draw.PlaceEntry(lzw, 0, 0, 0, 0, -1, 1, PendingSettled, -1);
        Show(1);
    }
    ~Scene() { platform::Install(nullptr); }
    // The character shows cel n, settled, with both cel pictures cached.
    void Show(int32_t cel) {
        lzw.SetPicture(1, Opaque(1, kW, kH, 7));
        lzw.SetPicture(2, Opaque(2, kW, kH, 11));
        DisplayObject& o = *draw.Object(0);
        o.SelectCel(cel);
        o.SetState(0);
        o.InUse = 1;
        o.CelChanged = o.StateChanged = 0;
        draw.PlaceObjectEntry(&lzw, 0, cel, 250, 100, 2, 1, PendingSettled, -1);
        draw.RedrawScreen();
    }
    int Change(int32_t cel) {
        draw.Object(0)->SelectCel(cel);
        draw.CurrentObject = 0;
        draw.StateChangeMode = 0;
        return draw.StartObjectTransition(lzw, nullptr);
    }
};

void BM_AreaMemcpy(benchmark::State& state) { bench::CopyPixels(state, size_t(kW) * kH * 3); }
BENCHMARK(BM_AreaMemcpy);

void BM_AreaTransitionSetUp(benchmark::State& state) {
    Scene s;
    int32_t cel = 1;
    for (auto _ : state) {
        cel = 3 - cel;
        if (!s.Change(cel)) state.SkipWithError("the change fell back to the whole screen");
        state.PauseTiming();
        s.Show(cel);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AreaTransitionSetUp);

void BM_AreaTransitionStep(benchmark::State& state) {
    Scene s;
    if (!s.Change(2)) state.SkipWithError("the change fell back to the whole screen");
    CDraw& d = s.draw;
    auto restart = [&] {
        d.CurrentTransitionId = 2;
        d.TransitionActive = 1;
        d.PrepareTransitionArea();
        d.TransitionSteps = 25;
        d.TransitionStep = 12;
        d.Pace = 0;
    };
    bench::StepTransitions(state, d, restart);
}
BENCHMARK(BM_AreaTransitionStep);

}  // namespace
