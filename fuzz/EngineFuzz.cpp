// End to end: the demo game with a fuzzed scene archive (the scene index
// file and the scene data file, between a separator) run headless for a
// bounded number of turns with clicks. Nothing is packed per input.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (size_t(1) << 20)) return 0;
    std::vector<fuzz::Bytes> parts = fuzz::Split(data, size, 2);
    fuzz::RunDemoGame({{"dSch.dat", std::move(parts[0])}, {"dSc.dat", std::move(parts[1])}}, 64);
    return 0;
}
