/*
 * Converts sound data in place between its scrambled form and plain Ogg. Both directions check the
 * magic, XOR the bytes behind it and then swap the magic, so a repeated call finds the wrong magic
 * and changes nothing.
 */
#include "sound/SoundKey.h"

#include <cstring>

#include "SoundKeyValue.h"

namespace SoundKey {

namespace {
const char kKey[] = {VELAMOR_SOUND_KEY_BYTES 0};
static_assert(sizeof kKey == Length + 1, "the sound key has 98 characters");

bool HasMagic(const uint8_t* data, int64_t size, int64_t at, const char* magic) {
    return data && at >= 0 && size >= at + 4 && std::memcmp(data + at, magic, 4) == 0;
}
}  // namespace

const char* Text() { return kKey; }

void Apply(uint8_t* data, int64_t size, int64_t first, const char* key, int32_t keyLength) {
    int32_t n = 0;
    for (int64_t i = first; i < first + ScrambledBytes && i < size; ++i) {
        data[i] ^= uint8_t(key[n]);
        // Key byte 0 serves only the first byte: with keyLength 98, index 98 is followed by 1. The
        // key therefore needs keyLength + 1 readable bytes.
        n = n == keyLength ? 1 : n + 1;
    }
}

bool Unscramble(uint8_t* data, int64_t size, int64_t magicAt, const char* key, int32_t keyLength) {
    if (!HasMagic(data, size, magicAt, "Qvex")) return false;
    Apply(data, size, magicAt + 4, key, keyLength);
    std::memcpy(data + magicAt, "OggS", 4);
    return true;
}

bool Scramble(uint8_t* data, int64_t size, int64_t magicAt, const char* key, int32_t keyLength) {
    if (!HasMagic(data, size, magicAt, "OggS")) return false;
    Apply(data, size, magicAt + 4, key, keyLength);
    std::memcpy(data + magicAt, "Qvex", 4);
    return true;
}

}  // namespace SoundKey
