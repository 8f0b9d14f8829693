#pragma once
#include <cstddef>
#include <cstdint>

#include "common/ScriptRecord.h"

// The encoding of message text: scrambled two-byte characters of a message
// line, ruby groups, and the line ends of page and choice texts.

constexpr uint8_t kRubyMarker = 0xFF;     // 0xFF 0xFF opens a ruby group
constexpr uint8_t kPageLineEnd = 0xFE;    // 0xFE 0xFE ends a line of the page text
constexpr uint8_t kChoiceLineEnd = 0xFE;  // a single 0xFE ends a line of a choice text
constexpr int kMaxRubyCount = 127;

// The message bytes of an 'S' record, unscrambled on access.
struct MessageText {
    const uint8_t* bytes = nullptr;  // the stored (scrambled) bytes
    int32_t n = 0;                   // message byte count
    uint8_t key = 0;

    static MessageText Of(const ScriptRecord& record);
    uint8_t At(int32_t i) const { return i >= 0 && i < n ? uint8_t(bytes[i] ^ key) : 0; }
    // The character code of the pair at offset p (first byte x 256 + second).
    uint32_t PairAt(int32_t p) const { return uint32_t(At(p)) << 8 | At(p + 1); }
    // Whether the pair at offset p is the last character of the line.
    bool IsLastPair(int32_t p) const { return p + 3 >= n; }
};

// A ruby group found at a message offset: r ruby pairs from rubyOffset, b base
// pairs from baseOffset; the next character starts at end.
struct RubyGroup {
    int32_t r = 0;
    int32_t b = 0;
    int32_t rubyOffset = 0;
    int32_t baseOffset = 0;
    int32_t end = 0;
};

// Reads the ruby group at offset p. A group is taken only when it opens with
// 0xFF 0xFF, has 1..127 ruby and 0..127 base pairs and fits the line whole;
// otherwise the pair at p is an ordinary character (false).
bool ReadRubyGroup(const MessageText& text, int32_t p, RubyGroup& group);

// Any pair with 0xFE in either byte ends a line of the page text on redraw.
inline bool EndsPageLine(uint8_t first, uint8_t second) {
    return first == kPageLineEnd || second == kPageLineEnd;
}
