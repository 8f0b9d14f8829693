// A whole index file: header, LZSS body and the 27-byte records.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archives/ArchiveHeader.h"
#include "archives/ArchiveIndex.h"
#include "archives/Lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ArchiveHeader header;
    if (!ArchiveHeader::Parse(data, size, header)) return 0;
    size_t packed = size - ArchiveHeader::Size;
    if (header.Packed >= 0 && uint64_t(header.Packed) < packed) packed = size_t(header.Packed);
    static LzssRing ring;
    std::vector<uint8_t> out(packed * 9 + 19);
    size_t n = DecodeLzss(ring, data + ArchiveHeader::Size, packed, out.data(), out.size() - 1);
    ArchiveCategories categories;
    categories.ParseIndex(out.data(), n);
    categories.ParseIndex(data, size);  // the raw bytes as records too
    return 0;
}
