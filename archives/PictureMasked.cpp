/*
 * Decodes the masked picture kind, in which colours are stored only for the pixels that need them.
 * LoadMasked reads the numbers at the front, checks the sizes, sets the picture's fields and
 * locates the planes and lists. With kMasks set, DecodeMaskedBody then spreads the packed colours
 * and alpha values over full-size planes, relying on the Width, Height and Flags set just before;
 * otherwise the body is copied as a finished colour plane.
 */
#include "archives/PictureMasked.h"

#include <algorithm>
#include <cstring>

#include "archives/CPicture.h"
#include "common/ScriptException.h"

bool ReadBase233Number(const uint8_t* data, size_t size, size_t& pos, const Base233Markers& mk, uint64_t& value) {
    if (pos >= size) return false;
    // The first byte is always the low digit and is not compared with the end marker, so the
    // shortest number takes two bytes: 5, 239 is 5 with the default markers.
    uint64_t low = data[pos] == mk.zero ? 0 : data[pos];
    ++pos;
    uint64_t k = 0, middle = 0;
    for (;;) {
        if (pos >= size) return false;
        uint8_t b = data[pos++];
        if (b == mk.end) break;
        // Count bytes add up wherever they stand, while a later middle digit replaces an earlier
        // one.
        if (b == mk.count)
            ++k;
        else
            middle = b == mk.zero ? 0 : b;
    }
    // With the default markers, 5, 233, 2, 239 gives low 5, k 1 and middle 2: (233 + 2) * 233 + 5
    // = 54760.
    value = (233 * k + middle) * 233 + low;
    return true;
}

namespace {

[[noreturn]] void Damaged(int number, const char* what) {
    throw ScriptException("Picture %d: damaged picture entry (%s)", number, what);
}

// Bits run from the lowest upwards: pixel 10 is bit 2 of byte 1.
bool Bit(const uint8_t* plane, size_t i) { return (plane[i >> 3] >> (i & 7)) & 1; }

}  // namespace

// Layout: byte 0 'a', byte 1 unused, seven numbers from byte 2 (width,
// height, colour bytes C, bit-plane length P, flags, alpha-list length A, an
// unused one), plane A and plane B (P bytes each), the alpha list when flags
// bit 2 is set, then the body. Every size is checked against the entry in
// 64-bit arithmetic before anything is read.
int CPicture::LoadMasked(const uint8_t* data, size_t size) {
    Base233Markers markers{CountByte, EndByte, ZeroByte};
    uint64_t v[7];
    size_t pos = 2;
    for (uint64_t& value : v)
        if (!ReadBase233Number(data, size, pos, markers, value)) Damaged(Number, "entry ends inside its numbers");
    uint64_t width = v[0], height = v[1], colourBytes = v[2], planeBytes = v[3], alphaBytes = v[5];
    uint8_t flags = uint8_t(v[4]);
    if (width > 0x7FFF || height > 0x7FFF) Damaged(Number, "size out of range");
    uint64_t n = width * height;

    const size_t planeA = pos;
    uint64_t listsEnd = uint64_t(planeA) + 2 * planeBytes + ((flags & kAlpha) ? alphaBytes : 0);
    // alphaBytes must fit even when kAlpha is clear, although the list then takes no room in
    // listsEnd. The pointers below are formed only after this test.
    if (planeBytes > size || alphaBytes > size || listsEnd > size) Damaged(Number, "planes pass the entry's end");
    const uint8_t* planeB = data + planeA + planeBytes;
    const uint8_t* alphaList = planeB + planeBytes;
    const uint8_t* body = data + listsEnd;
    size_t bodySize = size - size_t(listsEnd);

    // These fields must be set before DecodeMaskedBody, which takes the pixel count and the alpha
    // choice from them and not from its arguments.
    Width = int32_t(width);
    Height = int32_t(height);
    Flags = flags;
    MaskBytes = int32_t(planeBytes);
    if (flags & kMasks) {
        // Rounded up to whole bytes: 10 pixels need 2. Longer planes are accepted.
        if (planeBytes < (n + 7) / 8) Damaged(Number, "bit planes shorter than the picture");
        // Plane B goes first here, although it lies behind plane A in the entry.
        DecodeMaskedBody(body, bodySize, planeB, data + planeA, alphaList, size_t((flags & kAlpha) ? alphaBytes : 0));
        ColourBytes = int32_t(3 * n);
        return int(planeA);
    }
    if (colourBytes != 3 * n || bodySize < colourBytes) Damaged(Number, "colour plane does not match its size");
    ColourBytes = int32_t(colourBytes);
    SetPlane(ColourPlane, body, size_t(colourBytes));
    return int(planeA);
}

int CPicture::DecodeMaskedBody(const uint8_t* body, size_t bodySize, const uint8_t* planeB, const uint8_t* planeA,
                               const uint8_t* alphaList, size_t alphaSize) {
    if (!(Flags & kMasks)) return 0;
    bool withAlpha = (Flags & kAlpha) != 0;
    size_t n = size_t(Width) * size_t(Height);
    OpaqueMask.assign(n, 0);
    PartialMask.assign(n, 0);
    ColourPlane.assign(n * 3, 0);
    if (withAlpha) {
        AlphaPlane.assign(n * 3, 0);
        AlphaBytes = int32_t(n * 3);
    }
    size_t colourAt = 0, alphaAt = 0;
    for (size_t i = 0; i < n; ++i) {
        bool partial = Bit(planeB, i);
        // Plane B wins: a pixel set in both planes is partial, not opaque.
        bool opaque = !partial && Bit(planeA, i);
        // A partial pixel holds its bit's value and not 1: pixel 10 gets 4. Readers of this mask
        // have to test for nonzero.
        PartialMask[i] = uint8_t(partial ? 1u << (i & 7) : 0);
        OpaqueMask[i] = opaque ? 1 : 0;
        // Pixels that fail this test take nothing from the body and keep the zero colour from
        // assign. Without alpha that includes the partial ones.
        if (opaque || (withAlpha && partial)) {
            // colourAt grows by 3 only after this test, so it never passes bodySize and the
            // subtraction cannot wrap.
            if (bodySize - colourAt < 3) Damaged(Number, "colour list shorter than the masks");
            std::memcpy(&ColourPlane[i * 3], body + colourAt, 3);
            colourAt += 3;
        }
        // Only partial pixels have alpha values, three bytes each; an opaque pixel keeps 0 in
        // AlphaPlane.
        if (withAlpha && partial) {
            if (alphaSize - alphaAt < 3) Damaged(Number, "alpha list shorter than the masks");
            std::memcpy(&AlphaPlane[i * 3], alphaList + alphaAt, 3);
            alphaAt += 3;
        }
    }
    return 1;
}
