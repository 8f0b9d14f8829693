#pragma once
#include <cstdint>

// The scrambled sound data: "Qvex" in place of "OggS", and the 3611 bytes
// after the magic XORed with the sound key. The same key scrambles (the
// game-data writer) and unscrambles (the engine).
namespace SoundKey {

constexpr int32_t Length = 98;
constexpr int32_t ScrambledBytes = 3611;

// The build's key: Length characters and a terminating zero byte.
const char* Text();

// XORs data[first .. first + ScrambledBytes), as far as size allows, with the
// key's bytes 0, 1, ..., keyLength, then 1, 2, ..., keyLength, 1, ... (byte
// keyLength is the terminating zero, which leaves its byte unchanged).
void Apply(uint8_t* data, int64_t size, int64_t first, const char* key, int32_t keyLength);

// Unscrambles data whose magic stands at offset magicAt: "Qvex" becomes
// "OggS" and the scrambled bytes after it are restored. False (nothing
// changed) when the magic is not there.
bool Unscramble(uint8_t* data, int64_t size, int64_t magicAt, const char* key, int32_t keyLength);
// The reverse, for the writer: "OggS" data becomes scrambled.
bool Scramble(uint8_t* data, int64_t size, int64_t magicAt, const char* key, int32_t keyLength);

}  // namespace SoundKey
