// The global save "gsave00.dat": read at the demo game's start-up, its
// values applied to the engine and used for a few seconds of play (text
// reveal, music and voice volumes), then written back at the end.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (size_t(1) << 20)) return 0;
    fuzz::RunDemoGame({{"gsave00.dat", fuzz::Bytes(data, data + size)}}, 48);
    return 0;
}
