#pragma once
#include <cstdint>
#include <vector>

#include "archives/CPicture.h"
#include "tools/PictureWriter.h"

namespace fixtures {

using picturewriter::Bytes;
using picturewriter::RgbaImage;

// A 3 x 2 image (rows top-down) with one pixel of each kind of alpha.
inline RgbaImage Small(bool withPartial, bool withTransparent) {
    RgbaImage image{3, 2, {}};
    image.rgba = {
        10, 20, 30, 255,  40, 50, 60, uint8_t(withPartial ? 128 : 255),  70, 80, 90, 255,
        1,  2,  3,  255,  4,  5,  6,  uint8_t(withTransparent ? 0 : 255), 7,  8,  9,  255,
    };
    return image;
}

// Colour of picture pixel (x, y), y from the top, as 0xRRGGBB.
inline uint32_t Colour(const CPicture& p, int x, int y) {
    const uint8_t* c = &p.ColourPlane[(size_t(p.Height - 1 - y) * size_t(p.Width) + size_t(x)) * 3];
    return uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
}
inline size_t Index(const CPicture& p, int x, int y) { return size_t(p.Height - 1 - y) * size_t(p.Width) + size_t(x); }

inline CPicture Decode(const Bytes& entry) {
    CPicture picture;
    picture.LoadFromMemory(entry.data(), entry.size());
    return picture;
}

}  // namespace fixtures
