// A whole system file: records, definitions text and the two raw blocks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archives/SystemDefinitions.h"
#include "archives/SystemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The ring is static, so it is not built anew for each input.
    static LzssRing ring;
    ScriptLineList records;
    ByteBuffer map1(ByteBuffer::StepGlobal), map2(ByteBuffer::StepGlobal);
    systemfile::Parse(data, size, ring, records, map1, map2);
    std::string text = systemfile::RecordText(records, systemfile::Definitions);
    SystemDefinitions defs;
    defs.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The raw input goes into the same object as a second text, so the definitions parser sees
    // arbitrary bytes even when Parse found no records.
    defs.Parse(data, size);
    return 0;
}
