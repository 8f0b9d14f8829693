#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "archives/Lzss.h"
#include "common/ByteBuffer.h"
#include "common/ScriptRecord.h"

// The system file "dSy.dat": a header, the packed records (caption,
// definitions text, the "AH:" "AL:" "WC:" lists, the save-list style), then
// the two raw built-in clickable-map definitions, each after its size as
// 8 digit bytes.
namespace systemfile {

constexpr int64_t MaxUnpacked = 16 << 20;  // far beyond any real system file

enum Record : int32_t { Caption = 0, Definitions = 1, BreakListAH = 2, BreakListAL = 3, WaitList = 4,
                        SaveListStyle = 5, RecordCount = 6 };

// Parses a whole system file. False when the header, the packed body or a
// definition block does not fit the bytes (the file is damaged); a file that
// ends right after the body has two empty blocks.
bool Parse(const uint8_t* data, size_t size, LzssRing& ring, ScriptLineList& records, ByteBuffer& map1,
           ByteBuffer& map2);

// The text of record i up to its first 0 byte; empty when there is no such
// record.
std::string RecordText(const ScriptLineList& records, int32_t i);

}  // namespace systemfile
