// Sound speed as fractions of real time: mixing N playing buffers for one
// second of output, and decoding an Ogg one-shot of one second.
#include <benchmark/benchmark.h>

#include "platform/Mixer.h"
#include "sound/Sound.h"
#include "sound/SoundKey.h"
#include "tests/sound/SoundData.h"

static void MixOneSecond(benchmark::State& state) {
    auto mixer = platform::Mixer::Create(48000);
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
    for (int i = 0; i < state.range(0); ++i) {
        // Mixed rates and formats, so that every buffer is resampled.
        platform::PcmFormat f{1 + i % 2, i % 3 == 0 ? 44100 : 22050, i % 4 == 3 ? 8 : 16};
        buffers.push_back(mixer->CreateBuffer(f, uint32_t(f.BytesPerSec())));
        buffers.back()->Play(true);
    }
    std::vector<int16_t> out(512 * 2);
    for (auto _ : state) {
        for (int period = 0; period < 48000 / 512; ++period) mixer->Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MixOneSecond)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

static void DecodeOggOneSecond(benchmark::State& state) {
    auto ogg = testdata::SineOgg(2, 44100, 44100, 0.5);
    SoundKey::Scramble(ogg.data(), int64_t(ogg.size()), 0, SoundKey::Text(), SoundKey::Length);
    Sound sound;
    for (auto _ : state) {
        testdata::Fill(sound.ReadBuffer, ogg);
        benchmark::DoNotOptimize(sound.LoadOneShot(SoundEffect));
    }
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DecodeOggOneSecond)->Unit(benchmark::kMillisecond);
