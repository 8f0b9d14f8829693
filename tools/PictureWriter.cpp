/*
 * Turns RGBA pixels, top row first, into picture entries, PNG files and BMP files, and reads PNG
 * files back into such pixels. A masked entry stores its bit planes, alpha list and colour bytes
 * directly, while a sized entry wraps a whole file behind its length. Rule pictures are repacked
 * first and then take the PNG path. libpng reports failure by a long jump, so the calls that can
 * fail sit in small functions, and their callers own the buffers and clean up.
 */
#include "tools/PictureWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace picturewriter {

bool RgbaImage::Opaque() const {
    // Index 3 is the first alpha byte. An image without pixels counts as opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// Lowest digit first, then one byte 233 for each full 233 in the rest, the remainder if not zero,
// and 239 as the end. Digits stay below 233, so they cannot be taken for a marker; a lowest digit
// of 0 is written as 251. 1000 gives 68, 4, 239; 120000 gives 5, 233, 233, 49, 239.
Bytes EncodeBase233(uint64_t value) {
    uint64_t low = value % 233, high = value / 233;
    uint64_t k = high / 233, middle = high % 233;
    Bytes out{uint8_t(low == 0 ? 251 : low)};
    out.insert(out.end(), size_t(k), 233);
    if (middle != 0) out.push_back(uint8_t(middle));
    out.push_back(239);
    return out;
}

namespace {

void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

// Pixel i of the planes is pixel i of the bottom-up colour plane.
const uint8_t* StoragePixel(const RgbaImage& image, size_t i) {
    size_t row = i / size_t(image.width), x = i % size_t(image.width);
    // In a 4 x 3 image, i = 0 is the left pixel of image row 2, at byte 32.
    return &image.rgba[((size_t(image.height) - 1 - row) * size_t(image.width) + x) * 4];
}

}  // namespace

Bytes MaskedEntry(const RgbaImage& image) {
    size_t n = size_t(image.width) * size_t(image.height);
    bool raw = image.Opaque();
    // One bit per pixel, rounded up to whole bytes: 10 pixels take 2. An opaque image has no
    // planes at all.
    size_t planeBytes = raw ? 0 : (n + 7) / 8;
    Bytes planeA(planeBytes, 0), planeB(planeBytes, 0), alphaList, body;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = StoragePixel(image, i);
        uint8_t bgr[3] = {p[2], p[1], p[0]};
        // Fully transparent pixels leave no colour bytes, so a reader needs the planes to tell
        // which pixel the next three bytes belong to.
        if (raw || p[3] != 0) body.insert(body.end(), bgr, bgr + 3);
        if (raw) continue;
        // The lowest bit comes first: pixel 9 is bit 1 of byte 1. Plane A marks full alpha, plane
        // B partial alpha, and a pixel in neither is transparent.
        if (p[3] == 255) planeA[i / 8] |= uint8_t(1u << (i % 8));
        if (p[3] != 0 && p[3] != 255) {
            planeB[i / 8] |= uint8_t(1u << (i % 8));
            // The alpha is repeated three times, once for each colour byte of the pixel.
            alphaList.insert(alphaList.end(), 3, p[3]);
        }
    }
    uint8_t flags = raw ? 0 : (alphaList.empty() ? 3 : 7);
    Bytes out{'a', 0};
    // The third number counts the colour bytes of all n pixels, also when the body is shorter
    // because transparent ones were left out.
    for (uint64_t v : {uint64_t(image.width), uint64_t(image.height), uint64_t(3 * n), uint64_t(planeBytes),
                       uint64_t(flags), uint64_t(alphaList.size()), uint64_t(0)})
        Append(out, EncodeBase233(v));
    Append(out, planeA);
    Append(out, planeB);
    if (flags & 4) Append(out, alphaList);
    Append(out, body);
    return out;
}

Bytes SizedEntry(char kind, const Bytes& file) {
    uint32_t n = uint32_t(file.size());
    // The length goes highest byte first: 70000 becomes 0, 1, 17, 112.
    Bytes out{uint8_t(kind), uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    Append(out, file);
    return out;
}

Bytes PngEntry(const RgbaImage& image) { return SizedEntry('c', WritePng(image, !image.Opaque())); }

Bytes RuleEntry(const RgbaImage& grey) {
    const int32_t W = grey.width, H = grey.height;
    // Each packed pixel holds three grey ones, so the height is a third, rounded up. The fill of
    // 255 leaves unused bytes white and the alpha opaque, which makes PngEntry write no alpha
    // channel.
    RgbaImage packed{W, (H + 2) / 3, {}};
    packed.rgba.assign(size_t(packed.width) * size_t(packed.height) * 4, 255);
    const size_t rowBytes = size_t(W) * 3;  // of the packed picture's colour plane
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Screen pixel (x, y) is byte p of the back buffer; byte q of a
            // colour plane is channel q % 3 (blue, green, red) of pixel
            // q / 3 of plane row q / rowBytes, counted from the bottom.
            const size_t p = size_t(H - 1 - y) * size_t(W) + size_t(x);
            // With W = 4 and H = 2, screen pixel (1, 0) is byte 5, which lands in the red channel
            // of pixel 1 in the single packed row.
            const size_t row = size_t(packed.height) - 1 - p / rowBytes, pixel = (p % rowBytes) / 3;
            const size_t channel = 2 - p % 3;  // blue is the image's third byte
            packed.rgba[(row * size_t(W) + pixel) * 4 + channel] = grey.rgba[(size_t(y) * size_t(W) + size_t(x)) * 4];
        }
    return PngEntry(packed);
}

namespace {

struct PngIo {
    const Bytes* in = nullptr;
    size_t position = 0;
    Bytes* out = nullptr;
    char error[200] = {0};
};

void ReadData(png_structp png, png_bytep data, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when all n bytes are there.
    if (n > io->in->size() - io->position) png_error(png, "PNG data ends early");
    std::memcpy(data, io->in->data() + io->position, n);
    io->position += n;
}

void WriteData(png_structp png, png_bytep data, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    io->out->insert(io->out->end(), data, data + n);
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    // The array starts zeroed and its last byte is not written, so a long message is cut but still
    // ends in a zero.
    std::strncpy(io->error, message, sizeof io->error - 1);
    // libpng does not allow an error handler to return; the jump lands in the setjmp of the
    // function now running.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng's error paths jump back into these two functions, which hold no
// object with a destructor.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    // These conversions bring palette, grey, 16-bit and alpha-less files to the same four bytes
    // per pixel, and the row size check at the end confirms it.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == size_t(*w) * 4;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    // Set anew here, because the jump point from ReadHeader died when that function returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

bool WriteAll(png_structp png, png_infop info, const RgbaImage* image, bool alpha, bool interlaced, int depth,
              png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), depth,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool ReadPng(const Bytes& file, RgbaImage& out, std::string& error) {
    PngIo io;
    io.in = &file;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok) {
        png_set_read_fn(png, &io, ReadData);
        png_uint_32 w = 0, h = 0;
        ok = ReadHeader(png, info, &w, &h);
        if (ok) {
            out.width = int32_t(w);
            out.height = int32_t(h);
            out.rgba.assign(size_t(w) * h * 4, 0);
            std::vector<png_bytep> rows(h);
            // The rows point into out.rgba, which must not be resized until they are read.
            for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + size_t(y) * w * 4;
            ok = ReadRows(png, rows.data());
        }
    }
    // The general text serves failures where libpng left no message. A failure while reading rows
    // leaves the size and some pixels in out, so callers go by the result.
    if (!ok) error = io.error[0] ? io.error : "not a readable PNG";
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

Bytes WritePng(const RgbaImage& image, bool withAlpha, bool interlaced, bool sixteenBit) {
    Bytes out;
    PngIo io;
    io.out = &out;
    size_t channels = withAlpha ? 4 : 3, width = sixteenBit ? 2 : 1;
    Bytes pixels(size_t(image.width) * size_t(image.height) * channels * width);
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height); ++i)
        for (size_t c = 0; c < channels; ++c)
            for (size_t b = 0; b < width; ++b) pixels[(i * channels + c) * width + b] = image.rgba[i * 4 + c];
    std::vector<png_bytep> rows(size_t(image.height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * size_t(image.width) * channels * width;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png && info) {
        png_set_write_fn(png, &io, WriteData, Flush);
        // An empty result is the sign of failure; a half-written file is not handed out.
        if (!WriteAll(png, info, &image, withAlpha, interlaced, sixteenBit ? 16 : 8, rows.data())) out.clear();
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes WriteBmp(const RgbaImage& image) {
    // Rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16. The padding
    // keeps the zeros of the initial fill.
    uint32_t stride = (uint32_t(image.width) * 3 + 3) & ~3u;
    uint32_t pixelBytes = stride * uint32_t(image.height);
    Bytes out(54 + pixelBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(image.width));
    // A positive height tells readers that the bottom row comes first, matching the loop below.
    put32(22, uint32_t(image.height));
    out[26] = 1;
    out[28] = 24;
    put32(34, pixelBytes);
    for (int32_t row = 0; row < image.height; ++row) {  // bottom-up
        const uint8_t* s = &image.rgba[size_t(image.height - 1 - row) * size_t(image.width) * 4];
        uint8_t* d = &out[54 + size_t(row) * stride];
        for (int32_t x = 0; x < image.width; ++x, s += 4, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return out;
}

}  // namespace picturewriter
