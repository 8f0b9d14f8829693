/*
 * Unpacks a system file into its records and two raw map blocks, and extracts record texts. Parse
 * validates the header's sizes, decodes the body through the caller's ring and splits it;
 * ReadBlock then takes the two blocks in turn, moving a shared position forward. The records are
 * replaced before the blocks are checked, so a false result can leave the outputs partly filled.
 */
#include "archives/SystemFile.h"

#include <cstring>
#include <vector>

#include "archives/ArchiveHeader.h"

namespace systemfile {

namespace {
// Reads one size-prefixed raw block at pos into buffer (emptied, grown by
// its steps). A file that ends where the size would be gives an empty block.
bool ReadBlock(const uint8_t* data, size_t size, size_t& pos, ByteBuffer& buffer) {
    buffer.set_size(0);
    if (size - pos < 8) {
        // A tail of 1 to 7 bytes is dropped as well. Moving pos to the end makes a following block
        // empty too.
        pos = size;
        return true;
    }
    int64_t n = HeaderNumber(data + pos);
    pos += 8;
    if (n < 0 || uint64_t(n) > size - pos) return false;
    buffer.Reserve(int32_t(n));
    buffer.Append(data + pos, int32_t(n));
    pos += size_t(n);
    return true;
}
}  // namespace

bool Parse(const uint8_t* data, size_t size, LzssRing& ring, ScriptLineList& records, ByteBuffer& map1,
           ByteBuffer& map2) {
    ArchiveHeader header;
    if (!ArchiveHeader::Parse(data, size, header)) return false;
    size_t left = size - ArchiveHeader::Size;
    if (header.Packed < 0 || uint64_t(header.Packed) > left) return false;
    if (header.Unpacked < 0 || header.Unpacked > MaxUnpacked) return false;

    std::vector<uint8_t> body(size_t(header.Unpacked) + 1);
    size_t got = DecodeLzss(ring, data + ArchiveHeader::Size, size_t(header.Packed), body.data(),
                            size_t(header.Unpacked));
    // Only the bytes really decoded are split; got may be less than the header's Unpacked.
    records.SplitRecords(body.data(), int32_t(got));

    // The blocks are located by the header's Packed size, not by how far the decoder read.
    size_t pos = ArchiveHeader::Size + size_t(header.Packed);
    return ReadBlock(data, size, pos, map1) && ReadBlock(data, size, pos, map2);
}

std::string RecordText(const ScriptLineList& records, int32_t i) {
    if (i < 0 || i >= records.RecordCount()) return {};
    const ScriptRecord& r = records.RecordAt(i);
    // A negative Length counts as an empty text.
    size_t n = r.Length > 0 ? size_t(r.Length) : 0;
    const void* zero = std::memchr(r.text, 0, n);
    if (zero) n = size_t(static_cast<const char*>(zero) - r.text);
    return std::string(r.text, n);
}

}  // namespace systemfile
