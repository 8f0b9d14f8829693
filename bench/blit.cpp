/*
 * Times the compositor drawing opaque and alpha pictures in four blend modes, redrawing part of a
 * layered scene, committing that scene and stepping a mosaic. MakePicture() builds synthetic
 * pictures whose masks decide how many pixels are empty, partial or opaque, and Screen or
 * bench::Screens supplies the back buffer. Pictures and layers are set up before the timed loop,
 * and the back buffer is not reset between passes, so blends run over the previous pass's result.
 * Throughput is counted in 24-bit pixels of the area worked on. The registrations at the end
 * choose the mode, mask mix and size.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "archives/LZW.h"
#include "bench/BenchScreens.h"
#include "compositor/CDraw.h"

// The compositor's hot loops on an 800 x 600 back buffer, each beside a
// memcpy of the same number of bytes.

namespace {

constexpr int W = 800, H = 600;

// A picture of w x h: flags 0 opaque; 7 alpha where every pixel is partial
// (mix 0) or, row by row, 10% empty, 10% partial edges and 80% opaque
// (mix 1).
PicturePtr MakePicture(int w, int h, uint8_t flags, int mix, int number = 1) {
    PicturePtr p = CPicture::New();
    p->Create(0, 0, w, h);
    p->Flags = flags;
    p->Number = number;
    // 7 and 13 are odd, so both planes run through all 256 byte values before they repeat; the
    // alpha values therefore include 0 and 255 as well as those between.
    for (size_t i = 0; i < p->ColourPlane.size(); ++i) p->ColourPlane[i] = uint8_t(i * 7 + 3);
    for (size_t i = 0; i < p->AlphaPlane.size(); ++i) p->AlphaPlane[i] = uint8_t(i * 13 + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            // At a width of 400 each band is 20 pixels: 0-19 and 380-399 stay empty, 20-39 and
            // 360-379 are partial, and 40-359 are opaque.
            int band = x * 20 / w;  // 20 bands across a row
            if (mix == 0) {
                // Written whatever the flags are, so the masks need w x h entries even for a
                // picture with flags 0.
                p->PartialMask[i] = 1;
            } else if (band == 0 || band == 19) {
                // empty
            } else if (band == 1 || band == 18) {
                p->PartialMask[i] = 1;
            } else {
                p->OpaqueMask[i] = 1;
            }
        }
    return p;
}

// Has ten layers, enough for the layers 0 to 4 of PlaceFiveLayers(). Unlike bench::Screens it
// installs no platform backend and fills no snapshots.
struct Screen {
    Screen() {
        draw.BackgroundColour = 0x808080;
        draw.CreateBackBuffer(W, H, 10);
    }
    CDraw draw;
};

// Filling both buffers first touches their memory before timing starts, and ClobberMemory() keeps
// the compiler from dropping the copies.
void Memcpy(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void FullScreenOpaque(benchmark::State& state, int32_t mode) {
    Screen s;
    PicturePtr p = MakePicture(W, H, 0, 0);
    p->Blend = mode;
    for (auto _ : state) {
        s.draw.DrawPicture(*p);
        benchmark::DoNotOptimize(s.draw.Pixels);
    }
    // The cast comes first, so the whole product is computed in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 3);
}

void Sprite(benchmark::State& state, int mix, int32_t mode) {
    Screen s;
    PicturePtr p = MakePicture(400, 600, 7, mix);
    // Centres the 400-pixel sprite on the 800-pixel screen, in columns 200 to 599.
    p->X = 200;
    p->Blend = mode;
    for (auto _ : state) {
        s.draw.DrawPicture(*p);
        benchmark::DoNotOptimize(s.draw.Pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 400 * 600 * 3);
}

// Every pixel partial, over rows as wide as the screen; rows = 40 keeps
// the picture and the back buffer in the core's cache (the arithmetic
// alone).
void FullScreenAlpha(benchmark::State& state, int32_t mode, uint8_t alphaOffset = 0, int rows = H) {
    Screen s;
    PicturePtr p = MakePicture(W, rows, 7, 0);
    p->Blend = mode;
    p->AlphaOffset = alphaOffset;
    for (auto _ : state) {
        s.draw.DrawPicture(*p);
        benchmark::DoNotOptimize(s.draw.Pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * rows * 3);
}

// Five layers: a background, three alpha characters and an opaque frame.
void PlaceFiveLayers(CDraw& draw, LZW& lzw) {
    // The characters start at x = 0, 200 and 400 and are 400 wide, so neighbours overlap by 200
    // columns. The frame covers rows 450 to 599.
    const struct {
        int w, h, flags, mix, x, y;
    } parts[] = {{W, H, 0, 0, 0, 0}, {400, 600, 7, 1, 0, 0}, {400, 600, 7, 1, 200, 0},
                 {400, 600, 7, 1, 400, 0}, {800, 150, 0, 0, 0, 450}};
    for (int i = 0; i < 5; ++i) {
        PicturePtr p = MakePicture(parts[i].w, parts[i].h, uint8_t(parts[i].flags), parts[i].mix, 10 + i);
        p->UseCount = 1;
        // The picture goes into lzw under the same number that PlaceEntry() is then given together
        // with lzw.
        lzw.SetPicture(10 + i, p);
        draw.PlaceEntry(lzw, 10 + i, parts[i].x, parts[i].y, i, kNoOwner, 1, PendingSettled, -1);
    }
}

void RedrawArea(benchmark::State& state) {
    Screen s;
    LZW lzw;
    PlaceFiveLayers(s.draw, lzw);
    PicturePtr area = CPicture::New();
    // Columns 300-499 and rows 200-499 touch all five layers: the outer characters meet at column
    // 400, and the frame begins at row 450.
    area->Create(300, 200, 200, 300);
    for (auto _ : state) {
        s.draw.RedrawPictureArea(*area);
        benchmark::DoNotOptimize(s.draw.Pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 200 * 300 * 3);
}

void Commit(benchmark::State& state) {
    Screen s;
    LZW lzw;
    PlaceFiveLayers(s.draw, lzw);
    for (auto _ : state) {
        // Set on every pass, so each commit starts with the flag raised.
        s.draw.Dirty = 1;
        s.draw.CommitChanges(lzw, nullptr, 0);
        s.draw.CopyIncoming();
        benchmark::DoNotOptimize(s.draw.Pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 3);
}

// One mosaic step (its block size from the step, argument 0-18) through
// white, without ending the run.
void MosaicStep(benchmark::State& state) {
    bench::Screens s(10);
    for (auto _ : state) {
        // Both fields are set on every pass, so a change made to them by StepMosaic() can't carry
        // over. Steps 0 to 18 stay far below 100.
        s.draw.TransitionStep = int32_t(state.range(0));
        s.draw.TransitionSteps = 100;
        s.draw.StepMosaic(255);
        benchmark::DoNotOptimize(s.draw.Pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 3);
}

}  // namespace

BENCHMARK_CAPTURE(Memcpy, full_screen, size_t(W) * H * 3);
BENCHMARK_CAPTURE(FullScreenOpaque, normal, BlendNormal);
BENCHMARK_CAPTURE(FullScreenOpaque, dodge, BlendDodge);
BENCHMARK_CAPTURE(FullScreenOpaque, screen, BlendScreen);
BENCHMARK_CAPTURE(FullScreenOpaque, multiply, BlendMultiply);
// The capture calls the function directly, so the default arguments hold: no alpha offset and all
// 600 rows.
BENCHMARK_CAPTURE(FullScreenAlpha, normal, BlendNormal);
BENCHMARK_CAPTURE(FullScreenAlpha, dodge, BlendDodge);
BENCHMARK_CAPTURE(FullScreenAlpha, screen, BlendScreen);
BENCHMARK_CAPTURE(FullScreenAlpha, multiply, BlendMultiply);
BENCHMARK_CAPTURE(FullScreenAlpha, alpha_offset, BlendNormal, uint8_t(100));
// These 96,000 bytes are the yardstick for the two cached runs that follow.
BENCHMARK_CAPTURE(Memcpy, rows_800x40, size_t(W) * 40 * 3);
BENCHMARK_CAPTURE(FullScreenAlpha, cached_normal, BlendNormal, uint8_t(0), 40);
BENCHMARK_CAPTURE(FullScreenAlpha, cached_dodge, BlendDodge, uint8_t(0), 40);
BENCHMARK_CAPTURE(Memcpy, sprite_400x600, size_t(400) * 600 * 3);
BENCHMARK_CAPTURE(Sprite, all_partial, 0, BlendNormal);
BENCHMARK_CAPTURE(Sprite, realistic_mix, 1, BlendNormal);
BENCHMARK_CAPTURE(Sprite, realistic_mix_multiply, 1, BlendMultiply);
BENCHMARK_CAPTURE(Memcpy, area_200x300, size_t(200) * 300 * 3);
BENCHMARK(RedrawArea);
BENCHMARK(Commit);
// DenseRange includes both ends, which makes 19 runs.
BENCHMARK(MosaicStep)->DenseRange(0, 18);
