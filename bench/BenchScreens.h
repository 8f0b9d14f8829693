#pragma once
// Pieces the compositor benchmarks share: the headless platform with an
// 800 x 600 compositor whose two snapshots hold different patterns, and the
// memcpy of the same bytes that each measurement is read beside.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compositor/CDraw.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"

namespace bench {

constexpr int32_t kScreenW = 800, kScreenH = 600;

struct Screens {
    platform::HeadlessBackend backend;
    CDraw draw;
    explicit Screens(int32_t layers) {
        platform::Install(&backend);
        draw.CreateBackBuffer(kScreenW, kScreenH, layers);
        draw.OutgoingSnapshot->Create(0, 0, kScreenW, kScreenH);
        draw.IncomingSnapshot->Create(0, 0, kScreenW, kScreenH);
        for (size_t i = 0; i < draw.OutgoingSnapshot->ColourPlane.size(); ++i) {
            draw.OutgoingSnapshot->ColourPlane[i] = uint8_t(i * 7);
            draw.IncomingSnapshot->ColourPlane[i] = uint8_t(i * 13 + 5);
        }
    }
    ~Screens() { platform::Install(nullptr); }
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;
};

// Copies bytes of 24-bit pixels from one buffer to another, once a loop.
inline void CopyPixels(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

// Steps the transition once a loop from the run that restart() sets up,
// set up again (untimed) whenever it ends.
template <typename Restart>
inline void StepTransitions(benchmark::State& state, CDraw& d, Restart restart) {
    restart();
    for (auto _ : state) {
        d.StepTransition(0);
        if (!d.TransitionActive) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(d.Pixels);
    }
}

}  // namespace bench
