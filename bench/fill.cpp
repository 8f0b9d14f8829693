// The background fill beside a memcpy of the same area, full screen and a
// window-sized area.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/DeviceContext.h"

namespace {

void FillMemcpy(benchmark::State& state) {
    // Three bytes per pixel: 1,440,000 bytes for the full screen and 180,000 for the small area.
    const size_t n = size_t(state.range(0)) * size_t(state.range(1)) * 3;
    std::vector<uint8_t> a(n, 1), b(n);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillMemcpy)->Args({800, 600})->Args({200, 300});

void FillDibArea(benchmark::State& state) {
    auto dib = platform::CreateDibSection(800, 600, 24);
    // The small area starts at (10, 10) and ends at (210, 310), away from the bitmap's edges. The
    // full-size one must start at 0, since an offset would push it past the 800 x 600 bitmap.
    const int32_t at = state.range(0) < 800 ? 10 : 0;
    const platform::Rect rect{at, at, at + int32_t(state.range(0)), at + int32_t(state.range(1))};
    for (auto _ : state) {
        platform::FillDib(*dib, rect, 0x204080);
        benchmark::DoNotOptimize(dib->bits.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillDibArea)->Args({800, 600})->Args({200, 300});

}  // namespace
