/*
 * Copies a font record whole, then shortens the face name at a character boundary.
 */
#include "settings/CopyLogFont.h"

#include <cstddef>

namespace {
constexpr size_t kFaceBytes = 31;

bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
}  // namespace

void CopyLogFont(platform::LogFont& target, const platform::LogFont& source) {
    target = source;
    const std::string& face = source.faceName;
    size_t end = 0;
    while (end < face.size()) {
        const size_t step = LeadByte(static_cast<unsigned char>(face[end])) && end + 1 < face.size() ? 2 : 1;
        // After 30 single bytes a two-byte character would end at 32, so the name stops at 30.
        if (end + step > kFaceBytes) break;
        end += step;
    }
    target.faceName.resize(end);
}
