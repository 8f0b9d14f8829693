// One slot file as the save list reads it: the image's framing, the time
// stamp of its engine block, the thumbnail, title and text; then the engine
// block itself as a load would decode it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "saves/EngineBlock.h"
#include "saves/SaveImageLayout.h"
#include "saves/SlotFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const int32_t version = size >= 4 ? LoadInt(data) : 0;
    SlotSummary summary = ReadSlotFile(file, version);
    if (summary.Text.size() > size_t(kMaxSaveTextBytes) + 3 || summary.Date.size() > size_t(kMaxStampBytes))
        __builtin_trap();
    SaveImageLayout layout;
    if (!ParseSaveImageLayout(data, size, layout)) return 0;
    const ByteSpan& engine = layout.Blocks[EngineBlock];
    EngineBlockData block;
    const EngineBlockShape shape{8, [](int32_t map) { return map >= 0 && map < 4 ? map * 3 : -1; }};
    if (DecodeEngineBlock(data + engine.At, engine.Size, shape, block)) EncodeEngineBlock(block);
    return 0;
}
