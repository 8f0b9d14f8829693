#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pack {

// What goes into the system file "dSy.dat". Texts are Shift-JIS bytes.
struct SystemFileSource {
    std::string caption;
    // Definitions in order: key text with its colon ("W:") and value; the
    // value -1 writes the key without value bytes.
    std::vector<std::pair<std::string, int32_t>> definitions;
    std::string breakListAH, breakListAL, waitList;  // character pairs, no key text
    std::string saveListStyle;
    std::vector<uint8_t> mapDefinition1, mapDefinition2;  // raw clickable-map blocks
};

// The definitions text: a lead byte, then each key with its value bytes
// (200s and the rest, 250 for 0) ended by 0xC9.
std::string DefinitionsText(const std::vector<std::pair<std::string, int32_t>>& definitions);

// Frames texts as records (int32 length, body); an empty text becomes one
// 0 byte, since a record of length 0 would vanish.
std::vector<uint8_t> FrameRecords(const std::vector<std::string>& records);

std::vector<uint8_t> WriteSystemFile(const SystemFileSource& source, bool literalOnly = false);

}  // namespace pack
