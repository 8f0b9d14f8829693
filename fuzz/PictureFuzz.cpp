// Picture entries as the cache decodes them: kind 'a' (masked format), 'b'
// (through the platform's loader) and 'c' (PNG) by the first byte. A damaged
// entry ends in a ScriptException.
#include "archives/CPicture.h"
#include "common/ScriptException.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseHeadlessPlatform();
    CPicture picture;
    try {
        picture.LoadFromMemory(data, size);
    } catch (const ScriptException&) {
    }
    return 0;
}
