#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The blend arithmetic of one channel: s the picture's value, t the back
// buffer's, both 0..255; every shift is arithmetic (floor).

enum BlendMode : int32_t {
    BlendNormal = 0,
    BlendDodge = 1,
    BlendScreen = 2,
    BlendMultiply = 3,
};

// Fills table with the 512 x 256 products d x a (d = -256..255 at row
// d + 256, a = 0..255); the blend of s over t is t + (entry(s - t, a) >> 8).
void BuildBlendTable(std::vector<int32_t>& table);

// The same blend without the table: t x 256 + (s - t) x a equals
// t x (256 - a) + s x a, which is never negative, so the floor of the shift
// is the same. Every product fits 16 bits unsigned, and a may be 256 (a copy).
inline uint8_t BlendFast(uint32_t t, uint32_t s, uint32_t a) {
    return uint8_t((t * (256 - a) + s * a) >> 8);
}

inline uint8_t Screen(uint32_t s, uint32_t t) { return uint8_t(255 - (((255 - s) * (255 - t)) >> 8)); }
// Dodge-like D of BlendDodge: below s + t = 255 the screen formula, else
// 255 - (255 - t) / s. There 255 - t <= s, so the quotient is 1 exactly
// when s + t = 255 (and s is not 0), else 0: no division is needed.
inline uint8_t Dodge(uint32_t s, uint32_t t) {
    // Written without branches so that rows of it vectorise.
    uint32_t sum = s + t, low = Screen(s, t);
    uint32_t high = 255 - (uint32_t(sum == 255) & uint32_t(s != 0));
    return uint8_t(sum < 255 ? low : high);
}
inline uint8_t Multiply(uint32_t s, uint32_t t) { return uint8_t((s * t) >> 8); }
// The keyframe animation's own dodge K (not D).
inline uint8_t KeyframeDodge(int32_t s, int32_t t) {
    if (s + t > 255) return 255;
    if (s == 0) return 0;
    return uint8_t(t / (255 - t));
}
// The grey value of a pixel: the mean of its three channels.
inline uint8_t GreyOf(const uint8_t* bgr) { return uint8_t((uint32_t(bgr[0]) + bgr[1] + bgr[2]) / 3); }
