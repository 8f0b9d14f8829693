// 'o': a clickable map's mask picture from its text form. The map reads the
// decoded colour plane as one byte a pixel, width bytes a row, rows
// bottom-up, and screen row y (1 .. height) at plane row height - y; so the
// writer lays the codes out that way and stores them as a raw colour plane.
#include <algorithm>

#include "tools/PictureWriter.h"
#include "tools/packlib/PackError.h"
#include "tools/packlib/TableWriters.h"

namespace pack {

namespace {

constexpr int32_t kMaxSide = 4096;

void CheckCode(const TableStatement& s, int32_t code) {
    if (code < 0 || code > 255) throw PackError(s.where + ": a mask code lies in 0..255");
}

}  // namespace

std::vector<uint8_t> CompileMaskPicture(const std::string& source, const std::string& name) {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> codes;  // screen order: codes[(y - 1) * width + x]
    for (const TableStatement& s : ParseTableSource(source, name)) {
        const auto& v = s.values;
        if (s.keyword == "size") {
            Expect(s, 2);
            if (!codes.empty()) throw PackError(s.where + ": size comes once, first");
            if (v[0] < 1 || v[1] < 1 || v[0] > kMaxSide || v[1] > kMaxSide)
                throw PackError(s.where + ": a mask is 1..4096 pixels a side");
            width = v[0];
            height = v[1];
            codes.assign(size_t(width) * size_t(height), 255);
            continue;
        }
        if (codes.empty()) throw PackError(s.where + ": size comes first");
        const bool ellipse = s.keyword == "ellipse";
        if (s.keyword == "background") {
            Expect(s, 1);
            CheckCode(s, v[0]);
            std::fill(codes.begin(), codes.end(), uint8_t(v[0]));
            continue;
        }
        if (s.keyword != "rect" && !ellipse) throw PackError(s.where + ": unknown statement " + s.keyword);
        Expect(s, 5);
        CheckCode(s, v[0]);
        // Screen rows 1 .. height carry codes; row 0 never hits.
        const int32_t left = std::max(v[1], 0), top = std::max(v[2], 1);
        const int32_t right = std::min(v[3], width), bottom = std::min(v[4], height + 1);
        const double cx = (v[1] + v[3]) / 2.0, cy = (v[2] + v[4]) / 2.0;
        const double rx = (v[3] - v[1]) / 2.0, ry = (v[4] - v[2]) / 2.0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) {
                if (ellipse) {
                    const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                    if (rx <= 0 || ry <= 0 || dx * dx + dy * dy > 1.0) continue;
                }
                codes[size_t(y - 1) * size_t(width) + size_t(x)] = uint8_t(v[0]);
            }
    }
    if (codes.empty()) throw PackError(name + ": a mask needs its size");
    // Plane byte j = (height - y) * width + x; the plane holds 3 bytes a
    // pixel (blue, green, red) with rows bottom-up.
    picturewriter::RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    const int channel[3] = {2, 1, 0};
    for (int32_t y = 1; y <= height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t j = size_t(height - y) * size_t(width) + size_t(x);
            const size_t pixel = j / 3, storageRow = pixel / size_t(width), column = pixel % size_t(width);
            const size_t imageRow = size_t(height) - 1 - storageRow;
            image.rgba[(imageRow * size_t(width) + column) * 4 + size_t(channel[j % 3])] =
                codes[size_t(y - 1) * size_t(width) + size_t(x)];
        }
    return picturewriter::MaskedEntry(image);
}

}  // namespace pack
