/*
 * Measures how long picture entries take to decode and how long a full frame takes to reach the
 * window. Frame() draws one synthetic image, the picture writer packs it as a masked, bitmap or
 * PNG entry, and Decode() loads that entry over and over. Present() builds a whole application on
 * the headless backend and pushes a full dirty rectangle on each pass. The backend is a local
 * object registered by pointer, so it is uninstalled before it goes out of scope.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "app/VelamorApp.h"
#include "archives/CPicture.h"
#include "platform/MessageQueue.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/PictureWriter.h"

// Decoding an 800 x 600 picture of each entry kind, and presenting a full
// frame, each beside a memcpy of the same bytes for scale.
namespace {

constexpr int kW = 800, kH = 600;

picturewriter::RgbaImage Frame(bool withAlpha) {
    picturewriter::RgbaImage image{kW, kH, {}};
    image.rgba.resize(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * kW + size_t(x)) * 4];
            p[0] = uint8_t(x);
            // The casts wrap at 256, so the gradients repeat across the frame.
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            // With alpha, columns 0-199 are transparent, 200-399 half transparent and 400-799
            // opaque, so a decoder meets all three cases in each row.
            p[3] = !withAlpha ? 255 : uint8_t(x < 200 ? 0 : x < 400 ? 128 : 255);
        }
    return image;
}

// The entry is built once by the caller, outside the timing. A fresh CPicture on each pass means
// its construction and destruction are timed too.
void Decode(benchmark::State& state, const picturewriter::Bytes& entry) {
    for (auto _ : state) {
        CPicture picture;
        picture.LoadFromMemory(entry.data(), entry.size());
        benchmark::DoNotOptimize(picture.ColourPlane.data());
    }
    // Counts decoded 24-bit pixels rather than the entry's size, so the entry kinds compare
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 3);
}

void BM_DecodeMaskedRaw(benchmark::State& s) { Decode(s, picturewriter::MaskedEntry(Frame(false))); }
void BM_DecodeMaskedAlpha(benchmark::State& s) { Decode(s, picturewriter::MaskedEntry(Frame(true))); }
void BM_DecodePlatformBmp(benchmark::State& s) {
    platform::HeadlessBackend backend;
    platform::Install(&backend);
    Decode(s, picturewriter::SizedEntry('b', picturewriter::WriteBmp(Frame(false))));
    platform::Install(nullptr);
}
void BM_DecodePngRgb(benchmark::State& s) { Decode(s, picturewriter::PngEntry(Frame(false))); }
void BM_DecodePngRgba(benchmark::State& s) { Decode(s, picturewriter::PngEntry(Frame(true))); }

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> from(size_t(kW) * kH * 3, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}

// A whole-screen dirty rectangle copied into the headless window; with
// software full screen, the stretch of the whole picture onto 1920 x 1080.
void Present(benchmark::State& state, bool software) {
    // The thread's queue is emptied before and after, so messages left by one run don't reach the
    // next.
    platform::ThreadQueue().Reset();
    platform::HeadlessBackend backend;
    platform::Install(&backend);
    {
        // The inner block destroys the application while the backend is still installed.
        auto app = std::make_unique<CVelamorApp>();
        app->MainWindow().Create("bench");
        platform::SetClientSize(app->MainWindow().Handle(), kW, kH);
        app->Engine().Draw.CreateBackBuffer(kW, kH, 1);
        if (software) {
            // Set before the toggle, so the switch to full screen already finds software scaling
            // chosen.
            app->SoftwareScaling = 1;
            app->ToggleFullScreen();
        }
        for (auto _ : state) {
            app->Engine().DirtyRects.Push({0, 0, kW, kH});
            app->PresentDirtyRects();
        }
    }
    platform::Install(nullptr);
    platform::ThreadQueue().Reset();
    // Counts the 800 x 600 source in both cases, although the software stretch writes 1920 x 1080,
    // about 4.3 times as many pixels.
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 3);
}
void BM_PresentFullFrame(benchmark::State& s) { Present(s, false); }
void BM_PresentSoftwareFullScreen(benchmark::State& s) { Present(s, true); }

}  // namespace

BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_DecodeMaskedRaw);
BENCHMARK(BM_DecodeMaskedAlpha);
BENCHMARK(BM_DecodePlatformBmp);
BENCHMARK(BM_DecodePngRgb);
BENCHMARK(BM_DecodePngRgba);
BENCHMARK(BM_PresentFullFrame);
BENCHMARK(BM_PresentSoftwareFullScreen);
