#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archives/CPicture.h"
#include "common/ScriptException.h"

// PNG picture entries through libpng. libpng reports errors by longjmp; the
// jump lands in ReadHeader or ReadRows, which hold no object with a
// destructor, so no C++ frame is ever skipped. The error text reaches the
// caller as a ScriptException; the process never aborts.
namespace {

constexpr uint32_t kMaxSide = 8192;
constexpr uint64_t kMaxPixels = uint64_t(4096) * 4096;
constexpr png_alloc_size_t kMaxChunk = 8u << 20;

// The entry's data as libpng's input.
struct PngMemoryRead {
    const uint8_t* data;
    size_t length;
    size_t position;
    char error[200];
};

void PngMemReadFunc(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<PngMemoryRead*>(png_get_io_ptr(png));
    if (count > in->length - in->position) png_error(png, "png_mem_read_func failed");
    std::memcpy(out, in->data + in->position, count);
    in->position += count;
}

void PngError(png_structp png, png_const_charp message) {
    auto* in = static_cast<PngMemoryRead*>(png_get_error_ptr(png));
    std::snprintf(in->error, sizeof in->error, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int colourType;
    png_size_t rowBytes;
};

// Reads the header and sets the transforms: 16-bit channels to 8, blue
// before red, interlaced passes combined. False after a libpng error.
bool ReadHeader(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int depth = 0, interlace = 0;
    png_get_IHDR(png, info, &header->width, &header->height, &depth, &header->colourType, &interlace, nullptr,
                 nullptr);
    if (header->colourType == PNG_COLOR_TYPE_RGB || header->colourType == PNG_COLOR_TYPE_RGBA) {
        png_set_strip_16(png);
        png_set_bgr(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        header->rowBytes = png_get_rowbytes(png, info);
    }
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

// Owns libpng's read structure and its two info structures.
class PngReader {
public:
    explicit PngReader(PngMemoryRead& in) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, PngError, PngWarning);
        if (!png_) return;
        info_ = png_create_info_struct(png_);
        end_ = png_create_info_struct(png_);
        png_set_read_fn(png_, &in, PngMemReadFunc);
        png_set_user_limits(png_, kMaxSide, kMaxSide);
        png_set_chunk_malloc_max(png_, kMaxChunk);
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, &end_); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    bool Ok() const { return png_ && info_ && end_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    png_infop end_ = nullptr;
};

[[noreturn]] void Fail(const char* text) { throw ScriptException("%s", text); }

}  // namespace

void CPicture::DecodePngInto(const uint8_t* file, size_t length) {
    PngMemoryRead in{file, length, 0, {0}};
    PngReader reader(in);
    if (!reader.Ok()) Fail("PNG decoder unavailable");
    PngHeader header{0, 0, -1, 0};
    if (!ReadHeader(reader.png(), reader.info(), &header)) Fail(in.error);
    bool rgba = header.colourType == PNG_COLOR_TYPE_RGBA;
    if (header.colourType != PNG_COLOR_TYPE_RGB && !rgba) return;  // not decoded: the picture stays empty
    uint64_t n = uint64_t(header.width) * header.height;
    size_t channels = rgba ? 4 : 3;
    if (n == 0 || n > kMaxPixels || header.rowBytes != header.width * channels) Fail("PNG picture too large");

    std::vector<uint8_t> pixels(size_t(n) * channels);
    std::vector<png_bytep> rows(header.height);
    // The first PNG row goes into the last buffer row: rows end up bottom-up.
    for (png_uint_32 r = 0; r < header.height; ++r)
        rows[r] = pixels.data() + size_t(header.height - 1 - r) * header.rowBytes;
    if (!ReadRows(reader.png(), rows.data())) Fail(in.error);

    Width = int32_t(header.width);
    Height = int32_t(header.height);
    OpaqueMask.assign(size_t(n), 1);
    PartialMask.assign(size_t(n), 1);
    ColourBytes = int32_t(n * 3);
    MaskBytes = int32_t(n);
    if (!rgba) {
        ColourPlane = std::move(pixels);
        Flags = kTransparent | kMasks;
        return;
    }
    ColourPlane.resize(size_t(n) * 3);
    AlphaPlane.resize(size_t(n) * 3);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &pixels[i * 4];
        std::memcpy(&ColourPlane[i * 3], p, 3);
        std::memset(&AlphaPlane[i * 3], p[3], 3);
        PartialMask[i] = p[3] != 255;
        OpaqueMask[i] = p[3] != 0;
    }
    AlphaBytes = int32_t(n * 3);
    Flags = kTransparent | kMasks | kAlpha;
}
