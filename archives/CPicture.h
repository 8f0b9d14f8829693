#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"

// The placement rectangle of a picture with three further values, copied as
// one record.
struct PictureRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t extra[3] = {0, 0, 0};
};

// One decoded picture: colour in blue, green, red bytes with rows bottom-up
// (every row exactly width x 3 bytes), an opaque mask and a partial-alpha
// mask of a byte a pixel, and three alpha bytes a pixel. Pictures are shared
// (std::shared_ptr) between the cache and whatever shows them.
class CPicture {
public:
    // Flag bits.
    static constexpr uint8_t kTransparent = 1;
    static constexpr uint8_t kMasks = 2;
    static constexpr uint8_t kAlpha = 4;

    CPicture() = default;
    CPicture(const CPicture&) = default;
    CPicture& operator=(const CPicture&) = default;
    virtual ~CPicture() = default;

    // A new picture with its masked-format marker bytes set.
    static std::shared_ptr<CPicture> New();

    // Copies every field and plane of other, then adds one use; this picture.
    virtual CPicture* Assign(const CPicture& other);
    // The same, then a copy of this picture.
    virtual std::shared_ptr<CPicture> AssignCopy(const CPicture& other);

    // Decodes one picture entry (kinds 'a', 'b', 'c' by its first byte).
    // Returns the offset of plane A for 'a', 5 for 'b' and 'c', 0 for any
    // other first byte. A damaged entry throws a ScriptException.
    int LoadFromMemory(const uint8_t* data, size_t size);

    // Builds the planes of a masked picture from its bit planes and lists;
    // 0 when the flags ask for a raw colour plane. Throws when a list is
    // shorter than the masks consume.
    int DecodeMaskedBody(const uint8_t* body, size_t bodySize, const uint8_t* planeB, const uint8_t* planeA,
                         const uint8_t* alphaList, size_t alphaSize);

    static void SetPlane(std::vector<uint8_t>& plane, const uint8_t* bytes, size_t count);
    void CopyFields(const CPicture& other);
    // Rectangle copies between pictures (rows in storage order); both need
    // all four planes.
    void CopyRectFrom(const CPicture& source, const platform::Rect& rect);
    void CopyRectTo(CPicture& target, const platform::Rect& rect) const;

    // Geometry of the compositor.
    void Create(int32_t x, int32_t y, int32_t w, int32_t h);
    void CopyGeometry(const CPicture& other);
    void CropToScreen(const CPicture& other, int32_t width, int32_t height);
    void ResizePlanes(const CPicture& other, int32_t w, int32_t h);

    int32_t PixelCount() const { return Width * Height; }

    int32_t Height = 0;
    int32_t Width = 0;
    int32_t ColourBytes = 0;
    int32_t AlphaBytes = 0;
    int32_t MaskBytes = 0;
    PictureRect Rect;
    int32_t Drawn = 0;
    platform::Rect DrawRect;
    std::vector<uint8_t> OpaqueMask;
    std::vector<uint8_t> PartialMask;
    std::vector<uint8_t> AlphaPlane;
    std::vector<uint8_t> ColourPlane;
    std::string Name;
    int32_t Number = -1;  // -1 none, 9999 a screen capture
    int32_t X = 0;
    int32_t Y = 0;
    int32_t UseCount = 0;
    int32_t PixelsOnly = 0;
    uint8_t Flags = 0;
    uint8_t Spare = 0;
    int32_t Blend = 0;  // BlendMode
    uint8_t CountByte = 233;
    uint8_t EndByte = 239;
    uint8_t ZeroByte = 251;
    int32_t PositionLock = 0;
    int32_t AlphaOffset = 0;

private:
    int LoadMasked(const uint8_t* data, size_t size);
    int LoadPlatformPicture(const uint8_t* data, size_t size);
    int LoadPng(const uint8_t* data, size_t size);
    void DecodePngInto(const uint8_t* file, size_t length);
    void CopyRect(const CPicture& from, CPicture& to, const platform::Rect& rect, bool intoRect) const;
};

using PicturePtr = std::shared_ptr<CPicture>;
