// The LZSS decoder on game-like bytes (script records and picture planes),
// beside zlib's and libdeflate's inflate of the same bytes and a memcpy, at
// 1, 4, 16 and 64 MB.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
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
    // Each pass adds three lines of source. A message has 2 to 9 words (rng() % 8 + 2), and the
    // modulus 9 has to match the number of entries in words.
    std::string source;
    // The fixed seed gives every benchmark run of this program the same text, so times and ratios
    // can be compared.
    std::mt19937 rng(1);
    const char* words[] = {"こんにちは", "今日は", "いい天気", "ですね", "。", "、", "彼女は", "静かに", "笑った"};
    // n limits the source text, not the compiled bytes, so the result's size is only loosely tied
    // to n; Sample() trims it and fills the rest with pictures.
    while (source.size() < n) {
        source += "msg " + std::to_string(rng() % 256) + " ";
        for (int w = rng() % 8 + 2; w > 0; --w) source += words[rng() % 9];
        source += "\nVarSet $" + std::to_string(rng() % 100) + " " + std::to_string(rng() % 1000) + "\n";
        source += "PicturePlace " + std::to_string(rng() % 300) + " 0 0\n";
    }
    return pack::CompileScene(source, "bench");
}

// Picture planes: gradients with flat areas and a little noise, bottom-up BGR.
Bytes PictureBytes(int width, int height, uint32_t seed) {
    Bytes b;
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Cells of 64 x 48 pixels, a third of them flat along diagonals: x = 130, y = 50 gives
            // 2 + 1 = 3, so flat. Flat cells give the packers long repeats.
            bool flat = (x / 64 + y / 48) % 3 == 0;
            // One pixel in four draws a noise value of 0 to 2, so about one in six really changes.
            uint8_t noise = uint8_t(rng() % 4 == 0 ? rng() % 3 : 0);
            // At 800 x 600 the largest values are 199 + 2, 199 and 233 + 2, so no gradient wraps
            // around a byte.
            b.push_back(flat ? 40 : uint8_t(x / 4 + noise));
            b.push_back(flat ? 80 : uint8_t(y / 3));
            b.push_back(flat ? 120 : uint8_t((x + y) / 6 + noise));
        }
    return b;
}

// A game's data of the given size in megabytes: a quarter compiled scenes,
// the rest pictures of a few sizes.
const Bytes& Sample(int megabytes) {
    // Samples are built on first use and kept, so the decoders at one size share the same bytes.
    // References into a std::map stay valid when later sizes are inserted, which makes returning
    // one sound.
    static std::map<int, Bytes> samples;
    Bytes& s = samples[megabytes];
    if (!s.empty()) return s;
    const size_t size = size_t(megabytes) << 20;
    s = ScriptBytes(size / 4);
    // The min only ever shortens: a script result below a quarter stays as it is instead of being
    // padded with zeros, and the pictures make up the difference.
    s.resize(std::min(s.size(), size / 4));
    // Odd seeds add 1,440,000 bytes and even ones 921,600. For 1 MB with a full script quarter of
    // 262,144 bytes, the picture of seed 2 already passes 1,048,576, and the resize below cuts its
    // end off.
    for (uint32_t seed = 2; s.size() < size; ++seed) {
        Bytes p = seed % 2 ? PictureBytes(800, 600, seed) : PictureBytes(640, 480, seed);
        s.insert(s.end(), p.begin(), p.end());
    }
    s.resize(size);
    return s;
}

// The sizes every decoder runs at.
void Sizes(benchmark::internal::Benchmark* b) {
    // The argument is the size in megabytes that each benchmark reads back through state.range(0).
    for (int mb : {1, 4, 16, 64}) b->Arg(mb);
    b->Unit(benchmark::kMillisecond);
}

// Packing happens once before the loop, so only decoding is timed. Throughput counts unpacked
// bytes, which puts all the decoders on one scale whatever their ratio.
void BM_LzssDecode(benchmark::State& state) {
    const Bytes& plain = Sample(int(state.range(0)));
    Bytes packed = pack::PackLzss(plain);
    Bytes out(plain.size() + 1);
    LzssRing ring;
    for (auto _ : state) {
        size_t n = DecodeLzss(ring, packed.data(), packed.size(), out.data(), plain.size());
        benchmark::DoNotOptimize(n);
    }
    // out is one byte longer than plain, so the vectors can't be compared with != as in the other
    // decoders; only the first plain.size() bytes count.
    if (std::memcmp(out.data(), plain.data(), plain.size()) != 0) state.SkipWithError("output differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    state.counters["ratio"] = double(packed.size()) / double(plain.size());
}
BENCHMARK(BM_LzssDecode)->Apply(Sizes);

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes& plain = Sample(int(state.range(0)));
    // size goes in as the buffer's capacity and comes back as the packed length; the resize below
    // then makes the ratio and the input length exact.
    uLongf size = compressBound(uLong(plain.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, plain.data(), uLong(plain.size()), 6);
    packed.resize(size);
    Bytes out(plain.size());
    for (auto _ : state) {
        // uncompress() overwrites n with the length it produced, so the capacity is set again for
        // each pass.
        uLongf n = uLongf(out.size());
        uncompress(out.data(), &n, packed.data(), uLong(packed.size()));
        benchmark::DoNotOptimize(n);
    }
    if (out != plain) state.SkipWithError("output differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    state.counters["ratio"] = double(packed.size()) / double(plain.size());
}
BENCHMARK(BM_ZlibInflate)->Apply(Sizes);

#ifdef VELAMOR_HAVE_LIBDEFLATE
// Uses raw deflate at level 6, the level of the zlib run. The zlib stream also carries a header
// and an Adler-32 checksum, which inflating it has to verify.
void BM_LibdeflateInflate(benchmark::State& state) {
    const Bytes& plain = Sample(int(state.range(0)));
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    Bytes packed(libdeflate_deflate_compress_bound(c, plain.size()));
    packed.resize(libdeflate_deflate_compress(c, plain.data(), plain.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(c);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    Bytes out(plain.size());
    for (auto _ : state) {
        size_t n = 0;
        // Passing &n lets the call report the actual length; with a null pointer, libdeflate would
        // accept only output that fills the buffer exactly.
        libdeflate_deflate_decompress(d, packed.data(), packed.size(), out.data(), out.size(), &n);
        benchmark::DoNotOptimize(n);
    }
    libdeflate_free_decompressor(d);
    if (out != plain) state.SkipWithError("output differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    state.counters["ratio"] = double(packed.size()) / double(plain.size());
}
BENCHMARK(BM_LibdeflateInflate)->Apply(Sizes);
#endif

void BM_Memcpy(benchmark::State& state) {
    const Bytes& plain = Sample(int(state.range(0)));
    Bytes out(plain.size());
    for (auto _ : state) {
        std::memcpy(out.data(), plain.data(), plain.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}
BENCHMARK(BM_Memcpy)->Apply(Sizes);
}  // namespace

BENCHMARK_MAIN();
