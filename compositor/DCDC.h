#pragma once
#include <cstdint>
#include <memory>

#include "platform/DeviceContext.h"

// The header that describes a device-independent bitmap (40 bytes).
struct BitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;  // positive: rows stored bottom-up
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPixelsPerMetre = 0;
    int32_t yPixelsPerMetre = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// A memory device context that owns one bitmap, a DIB section of a given
// size and bit count. The drawing calls are clipped to the bitmap.
class DCDC {
public:
    DCDC() = default;
    virtual ~DCDC();
    DCDC(const DCDC&) = delete;
    DCDC& operator=(const DCDC&) = delete;

    // Creates and selects the bitmap; false (and no bitmap) when the system
    // cannot give it.
    bool CreateDibSection(int32_t width, int32_t height, int32_t bitCount);

    bool HasBitmap() const { return bitmap_ != nullptr; }
    uint8_t* Bits() const { return bits_; }
    platform::DibSection* Bitmap() const { return bitmap_.get(); }
    platform::PixelView View() const;

    // colour 0x00BBGGRR.
    void FillSolidRect(const platform::Rect& rect, uint32_t colour);
    void BitBlt(int32_t dx, int32_t dy, int32_t w, int32_t h, const DCDC& source, int32_t sx, int32_t sy);
    void StretchBlt(const platform::Rect& dst, const DCDC& source, const platform::Rect& src);

    BitmapInfoHeader Header;
    int32_t DibWidth = 0;
    int32_t DibHeight = 0;

private:
    std::unique_ptr<platform::DibSection> bitmap_;
    uint8_t* bits_ = nullptr;
};
