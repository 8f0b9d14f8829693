/*
 * Picks a decoder from the first byte of a picture entry and implements the two kinds whose
 * payload is a length-prefixed file. SizedData checks the prefix and returns the payload's start;
 * platform::DecodePicture or DecodePngInto then works on that range. A null or empty entry and an
 * unknown kind give 0, while a damaged entry leaves by ScriptException.
 */
#include <cstdio>
#include <string>

#include "archives/CPicture.h"
#include "common/ScriptException.h"
#include "platform/Platform.h"

namespace {

// Kinds 'b' and 'c': bytes 1..4 the length L (big-endian), then L bytes.
const uint8_t* SizedData(const uint8_t* data, size_t size, size_t& length, int number) {
    if (size < 5) throw ScriptException("Picture %d: damaged picture entry (%s)", number, "no length");
    length = size_t(uint32_t(data[1]) << 24 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 8 | data[4]);
    // The size test above keeps the subtraction from wrapping. A 10-byte entry may state a length
    // of at most 5; a smaller length is accepted and the bytes after it are ignored.
    if (uint64_t(length) > uint64_t(size) - 5)
        throw ScriptException("Picture %d: damaged picture entry (%s)", number, "length passes the entry's end");
    return data + 5;
}

}  // namespace

int CPicture::LoadFromMemory(const uint8_t* data, size_t size) {
    if (!data || size == 0) return 0;
    switch (data[0]) {
        case 'a': return LoadMasked(data, size);
        case 'b': return LoadPlatformPicture(data, size);
        case 'c': return LoadPng(data, size);
        default: return 0;
    }
}

int CPicture::LoadPlatformPicture(const uint8_t* data, size_t size) {
    size_t length = 0;
    const uint8_t* file = SizedData(data, size, length, Number);
    platform::DecodedPicture decoded;
    int stage = platform::DecodePicture(file, length, decoded);
    if (stage != 0) {
        char text[64];
        // A stage outside 1..3 is shown as 2, so stage 7 prints "[2]".
        std::snprintf(text, sizeof text, "COM, Picture load errer.[%d]", stage < 1 || stage > 3 ? 2 : stage);
        platform::MessageBox(0, text, platform::ApplicationTitle(), platform::MB_OK);
        throw ScriptException("%s", text);
    }
    Width = decoded.width;
    Height = decoded.height;
    ColourPlane = std::move(decoded.bgr);
    // Taken from ColourPlane, because decoded.bgr has just been moved from.
    ColourBytes = int32_t(ColourPlane.size());
    Flags = 0;
    return 5;
}

int CPicture::LoadPng(const uint8_t* data, size_t size) {
    size_t length = 0;
    const uint8_t* file = SizedData(data, size, length, Number);
    DecodePngInto(file, length);
    return 5;
}
