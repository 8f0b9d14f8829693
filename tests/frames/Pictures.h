#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/archives/GameFolder.h"
#include "tools/PictureWriter.h"
#include "tools/packlib/TableWriters.h"

// Picture and frame-list entries for the packed test games.
namespace frametest {

struct Rgb {
    uint8_t r, g, b;
};

// An opaque picture entry (PNG kind) of w x h in one colour, or with each
// of its 3 x 3 squares in its own colour when squares are given (row by row
// from the top).
inline std::vector<uint8_t> PictureEntry(int32_t w, int32_t h, Rgb colour, const std::vector<Rgb>& squares = {}) {
    picturewriter::RgbaImage image{w, h, {}};
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    const int32_t side = w / 3 > 0 ? w / 3 : 1;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            Rgb c = colour;
            if (!squares.empty() && x < 3 * side && y < 3 * side) c = squares[size_t(y / side * 3 + x / side)];
            uint8_t* p = &image.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return picturewriter::PngEntry(image);
}

inline std::vector<uint8_t> FrameListEntry(const std::string& source) { return pack::CompileFrameList(source, "c"); }

}  // namespace frametest
