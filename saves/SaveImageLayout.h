#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The framing of a save image: version, thumbnail, title and message text,
// then the nine state blocks (engine, sound, message window, the in-window
// choice, the pop-up and its extra block, the slot list and its extra
// block, the drawing state). Every integer is a little-endian int32.
inline constexpr int kStateBlockCount = 9;
inline constexpr int32_t kMaxTitleBytes = 1023;
inline constexpr int32_t kMaxSaveTextBytes = 1024;
inline constexpr int32_t kMaxStampBytes = 1023;

enum StateBlockIndex : int {
    EngineBlock = 0,
    SoundBlock,
    TextWindowBlock,
    SelectWinBlock,
    PopupBlock,
    PopupExtraBlock,
    SelectpopBlock,
    SelectpopExtraBlock,
    DrawingBlock,
};

struct ByteSpan {
    size_t At = 0;
    size_t Size = 0;
};

struct SaveImageLayout {
    int32_t Version = 0;
    ByteSpan Thumbnail, Title, Text;
    std::array<ByteSpan, kStateBlockCount> Blocks{};
};

// Reads the framing of the whole image: false when a length is negative,
// beyond its limit (title 1023, text 1024 bytes) or beyond the bytes left,
// that is for a cut or damaged image.
bool ParseSaveImageLayout(const uint8_t* bytes, size_t size, SaveImageLayout& out);

// Little-endian int32 at offset (the caller checked that four bytes remain).
int32_t LoadInt(const uint8_t* bytes);

// A stored text up to its first zero byte.
std::string TextUpToZero(const uint8_t* bytes, size_t size);
