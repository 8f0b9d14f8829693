#pragma once
#include <cstddef>
#include <cstdint>

// The game's constants from record 1 of the system file: one int per key of
// one or two capital letters and a colon, each named after its key.
struct SystemDefinitions {
    int32_t W = 0, H = 0, T = 0, C = 0, F = 0, N = 0, X = 0, Y = 0;
    int32_t AT = 0, AL = 0, AB = 0, AR = 0, M = 0;
    int32_t FR = 0, FG = 0, FB = 0, BR = 0, BG = 0, BB = 0;
    int32_t L = 0, P = 0, GV = 0, NV = 0, BV = 0, RC = 0;
    int32_t NT = 0, NL = 0, NB = 0, NR = 0, NM = 0, GM = 0;
    int32_t TC = 0, TX = 0, TY = 0, NC = 0, NX = 0, NY = 0;
    int32_t VR = 0, WH = 0, QS = 0, BS = 0, RE = 0, AV = 0, S = 0, US = 0;

    struct Key {
        const char* text;  // with its colon, e.g. "NV:"
        int32_t SystemDefinitions::*value;
    };
    // The keys in table order: an item takes the first key it begins with.
    static const Key Keys[45];

    // The int of a key text such as "W:"; 0 for a text that is no key.
    int32_t Get(const char* key) const;
    // Sets the int of a key text; a text that is no key changes nothing.
    void Set(const char* key, int32_t value);

    // Parses a definitions text: byte 0 is skipped, then items each ended
    // by 0xC9. Value bytes up to 200 add, 250 sets 0, others are ignored; an
    // item without value bytes sets -1. Bytes after the last 0xC9 are lost.
    void Parse(const uint8_t* text, size_t length);
};
