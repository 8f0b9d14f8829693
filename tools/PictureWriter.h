#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Picture entries of the three kinds, written from images: 'a' the masked
// format with its bit planes, 'b' a picture file the platform's loader reads
// (BMP, JPEG...), 'c' a PNG of 8-bit RGB or RGBA.
namespace picturewriter {

// 8-bit red, green, blue, alpha; rows top-down.
struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    bool Opaque() const;
};

using Bytes = std::vector<uint8_t>;

Bytes EncodeBase233(uint64_t value);

// 'a': flags 0 (a raw colour plane) when every pixel is opaque, else 3 (the
// two masks) or 7 (masks and alpha) when some pixel is partly transparent.
Bytes MaskedEntry(const RgbaImage& image);
// 'b' and 'c': the kind byte, the big-endian length, the file.
Bytes SizedEntry(char kind, const Bytes& file);
// 'c' from an image: RGB when it is opaque, else RGBA.
Bytes PngEntry(const RgbaImage& image);

// A rule picture (category 'n') from a grey W x H image (its red channel
// read as the rule value, rows top-down): a 'c' entry whose decoded colour
// plane holds the values one byte a screen pixel in the back buffer's
// order (rows bottom-up), as a picture W wide and H / 3 (rounded up) high.
Bytes RuleEntry(const RgbaImage& grey);

// Any PNG (every colour type and bit depth) as 8-bit RGBA; false with a
// message when it cannot be read.
bool ReadPng(const Bytes& file, RgbaImage& out, std::string& error);
// A PNG, RGB or RGBA, of 8 bits a channel (16 when asked, each value
// doubled into both bytes); interlaced (Adam7) when asked.
Bytes WritePng(const RgbaImage& image, bool withAlpha, bool interlaced = false, bool sixteenBit = false);
// An uncompressed 24-bit BMP.
Bytes WriteBmp(const RgbaImage& image);

}  // namespace picturewriter
