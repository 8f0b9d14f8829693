// The global-save write as the user-interface thread feels it: the whole
// atomic write (file and folder reach the disk) beside handing the bytes to
// the writer thread, and a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "saves/AtomicFile.h"
#include "saves/BackgroundFileWriter.h"

namespace {

// A global save of a game with 200 scenes of 300 lines: about 60 KB.
constexpr size_t kSaveBytes = 200 * 304 + 4096;

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        char name[] = "/tmp/velamor-bench-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

void GlobalSaveMemcpy(benchmark::State& state) {
    std::vector<char> a(kSaveBytes, 1), b(kSaveBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(GlobalSaveMemcpy);

void GlobalSaveWriteOnCaller(benchmark::State& state) {
    TempFolder folder;
    const std::string bytes(kSaveBytes, 'g'), path = (folder.path / "gsave00.dat").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
BENCHMARK(GlobalSaveWriteOnCaller)->Unit(benchmark::kMicrosecond);

// Encoding is left out of both: the caller's share is the copy and the hand-over.
void GlobalSaveHandOver(benchmark::State& state) {
    TempFolder folder;
    BackgroundFileWriter writer(WriteFileAtomically);
    const std::string bytes(kSaveBytes, 'g'), path = (folder.path / "gsave00.dat").string();
    for (auto _ : state) writer.Submit(path, bytes);
    writer.Wait();
}
BENCHMARK(GlobalSaveHandOver)->Unit(benchmark::kMicrosecond);

}  // namespace
