/*
 * Owns one bitmap at a time and passes the drawing calls on to the platform layer.
 * CreateDibSection has to succeed first: before that, or after it fails, drawing does nothing and
 * View gives a default view.
 */
#include "compositor/DCDC.h"

DCDC::~DCDC() = default;

bool DCDC::CreateDibSection(int32_t width, int32_t height, int32_t bitCount) {
    Header = BitmapInfoHeader{};
    Header.width = width;
    Header.height = height;
    Header.bitCount = uint16_t(bitCount);
    // Multiplied in 64 bits before narrowing; a width or height of zero or below counts as 0 and
    // makes the size 0.
    Header.imageSize = uint32_t(uint64_t(width > 0 ? width : 0) * uint64_t(bitCount / 8) *
                                uint64_t(height > 0 ? height : 0));
    // The bitmap it replaces is not kept.
    bitmap_ = platform::CreateDibSection(width, height, bitCount);
    // Pointers got earlier from Bits or Bitmap die with the replaced bitmap, so callers must fetch
    // them again.
    bits_ = bitmap_ ? bitmap_->bits.data() : nullptr;
    DibWidth = bitmap_ ? width : 0;
    DibHeight = bitmap_ ? height : 0;
    return bitmap_ != nullptr;
}

platform::PixelView DCDC::View() const { return bitmap_ ? bitmap_->View() : platform::PixelView{}; }

void DCDC::FillSolidRect(const platform::Rect& rect, uint32_t colour) {
    if (bitmap_) platform::FillDib(*bitmap_, rect, colour);
}

void DCDC::BitBlt(int32_t dx, int32_t dy, int32_t w, int32_t h, const DCDC& source, int32_t sx, int32_t sy) {
    if (bitmap_ && source.bitmap_) platform::CopyDib(*bitmap_, dx, dy, w, h, *source.bitmap_, sx, sy);
}

void DCDC::StretchBlt(const platform::Rect& dst, const DCDC& source, const platform::Rect& src) {
    if (bitmap_ && source.bitmap_) platform::StretchDib(*bitmap_, dst, *source.bitmap_, src);
}
