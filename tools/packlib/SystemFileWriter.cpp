/*
 * Builds the system file from a SystemFileSource. Six texts become framed records that PackedFile
 * packs as one body, and the two map definitions follow as they are, each behind its size in
 * header digits. Input that would break the definition or record format is refused with a
 * PackError.
 */
#include "tools/packlib/SystemFileWriter.h"

#include <cctype>

#include "tools/packlib/ArchiveWriter.h"
#include "tools/packlib/PackError.h"

namespace pack {

std::string DefinitionsText(const std::vector<std::pair<std::string, int32_t>>& definitions) {
    std::string text = "#";  // byte 0 is never read
    for (const auto& [key, value] : definitions) {
        // One or two capital letters and a colon.
        bool keyOk = key.size() >= 2 && key.size() <= 3 && key.back() == ':';
        for (size_t i = 0; i + 1 < key.size(); ++i) keyOk = keyOk && std::isupper(uint8_t(key[i]));
        if (!keyOk) throw PackError("not a definition key: " + key);
        if (value < -1) throw PackError("definition " + key + " cannot be negative");
        text += key;
        // The value is the sum of its bytes: 450 becomes 200, 200, 50. The loop writes nothing for
        // 0, so 0 gets the marker 250, and -1 leaves the key without value bytes.
        if (value == 0) text += char(250);
        for (int32_t left = value; left > 0; left -= 200) text += char(left > 200 ? 200 : left);
        text += char(0xC9);
    }
    return text;
}

std::vector<uint8_t> FrameRecords(const std::vector<std::string>& records) {
    std::vector<uint8_t> out;
    for (std::string body : records) {
        if (body.empty()) body.assign(1, '\0');
        if (body.size() > 1024) throw PackError("system-file record longer than 1024 bytes");
        if (body[0] == 'S') throw PackError("a system-file record cannot begin with 'S': " + body);
        uint32_t n = uint32_t(body.size());
        // The length goes out lowest byte first, whatever the host's byte order: 300 becomes 2C 01
        // 00 00.
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(n >> (8 * k)));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

std::vector<uint8_t> WriteSystemFile(const SystemFileSource& s, bool literalOnly) {
    // The caption and the save-list style carry no prefix, so only their position tells them
    // apart.
    std::vector<uint8_t> body = FrameRecords({s.caption, DefinitionsText(s.definitions), "AH:" + s.breakListAH,
                                              "AL:" + s.breakListAL, "WC:" + s.waitList, s.saveListStyle});
    std::vector<uint8_t> out = PackedFile(body, literalOnly);
    for (const std::vector<uint8_t>* block : {&s.mapDefinition1, &s.mapDefinition2}) {
        std::vector<uint8_t> size = HeaderDigits(int64_t(block->size()));
        out.insert(out.end(), size.begin(), size.end());
        out.insert(out.end(), block->begin(), block->end());
    }
    return out;
}

}  // namespace pack
