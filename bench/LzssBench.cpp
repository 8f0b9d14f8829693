// The LZSS decoder on game-like bytes (script records and picture planes),
// beside zlib's and libdeflate's inflate of the same bytes and a memcpy.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archives/Lzss.h"
#include "tools/packlib/LzssPacker.h"
#include "tools/packlib/SceneCompiler.h"
#ifdef VELAMOR_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {
using Bytes = std::vector<uint8_t>;

// Compiled scenes: message lines and commands with their operands.
Bytes ScriptBytes(size_t n) {
    std::string source;
    std::mt19937 rng(1);
    const char* words[] = {"こんにちは", "今日は", "いい天気", "ですね", "。", "、", "彼女は", "静かに", "笑った"};
    while (source.size() < n) {
        source += "msg " + std::to_string(rng() % 256) + " ";
        for (int w = rng() % 8 + 2; w > 0; --w) source += words[rng() % 9];
        source += "\nVarSet $" + std::to_string(rng() % 100) + " " + std::to_string(rng() % 1000) + "\n";
        source += "PicturePlace " + std::to_string(rng() % 300) + " 0 0\n";
    }
    return pack::CompileScene(source, "bench");
}

// Picture planes: gradients with flat areas and a little noise, bottom-up BGR.
Bytes PictureBytes(int width, int height) {
    Bytes b;
    std::mt19937 rng(2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool flat = (x / 64 + y / 48) % 3 == 0;
            uint8_t noise = uint8_t(rng() % 4 == 0 ? rng() % 3 : 0);
            b.push_back(flat ? 40 : uint8_t(x / 4 + noise));
            b.push_back(flat ? 80 : uint8_t(y / 3));
            b.push_back(flat ? 120 : uint8_t((x + y) / 6 + noise));
        }
    return b;
}

const Bytes& Sample() {
    static const Bytes sample = [] {
        Bytes s = ScriptBytes(1 << 20);
        for (int i = 0; i < 3; ++i) {
            Bytes p = PictureBytes(800, 600);
            s.insert(s.end(), p.begin(), p.end());
        }
        return s;
    }();
    return sample;
}

void BM_LzssDecode(benchmark::State& state) {
    const Bytes& plain = Sample();
    Bytes packed = pack::PackLzss(plain);
    Bytes out(plain.size() + 1);
    LzssRing ring;
    for (auto _ : state) {
        size_t n = DecodeLzss(ring, packed.data(), packed.size(), out.data(), plain.size());
        benchmark::DoNotOptimize(n);
    }
    if (std::memcmp(out.data(), plain.data(), plain.size()) != 0) state.SkipWithError("output differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    state.counters["ratio"] = double(packed.size()) / double(plain.size());
}
BENCHMARK(BM_LzssDecode);

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes& plain = Sample();
    uLongf size = compressBound(uLong(plain.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, plain.data(), uLong(plain.size()), 6);
    packed.resize(size);
    Bytes out(plain.size());
    for (auto _ : state) {
        uLongf n = uLongf(out.size());
        uncompress(out.data(), &n, packed.data(), uLong(packed.size()));
        benchmark::DoNotOptimize(n);
    }
    if (out != plain) state.SkipWithError("output differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    state.counters["ratio"] = double(packed.size()) / double(plain.size());
}
BENCHMARK(BM_ZlibInflate);

#ifdef VELAMOR_HAVE_LIBDEFLATE
void BM_LibdeflateInflate(benchmark::State& state) {
    const Bytes& plain = Sample();
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    Bytes packed(libdeflate_deflate_compress_bound(c, plain.size()));
    packed.resize(libdeflate_deflate_compress(c, plain.data(), plain.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(c);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    Bytes out(plain.size());
    for (auto _ : state) {
        size_t n = 0;
        libdeflate_deflate_decompress(d, packed.data(), packed.size(), out.data(), out.size(), &n);
        benchmark::DoNotOptimize(n);
    }
    libdeflate_free_decompressor(d);
    if (out != plain) state.SkipWithError("output differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    state.counters["ratio"] = double(packed.size()) / double(plain.size());
}
BENCHMARK(BM_LibdeflateInflate);
#endif

void BM_Memcpy(benchmark::State& state) {
    const Bytes& plain = Sample();
    Bytes out(plain.size());
    for (auto _ : state) {
        std::memcpy(out.data(), plain.data(), plain.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}
BENCHMARK(BM_Memcpy);
}  // namespace

BENCHMARK_MAIN();
