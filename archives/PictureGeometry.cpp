/*
 * Sets a picture's size and position and fits its planes to them; no pixels are copied from
 * another picture. ResizePlanes and CropToScreen first take over the other picture's geometry and
 * then set their own size, so Rect stays as the other picture had it.
 */
#include <algorithm>

#include "archives/CPicture.h"

// Picture geometry used by the compositor: sizing planes for captures and
// area transitions.

void CPicture::Create(int32_t x, int32_t y, int32_t w, int32_t h) {
    Flags = 0;
    Width = std::max(0, w);
    Height = std::max(0, h);
    size_t n = size_t(Width) * size_t(Height);
    ColourBytes = AlphaBytes = int32_t(n * 3);
    if (!PixelsOnly) {
        OpaqueMask.assign(n, 0);
        PartialMask.assign(n, 0);
        AlphaPlane.assign(n * 3, 0);
    }
    ColourPlane.assign(n * 3, 0);
    X = x;
    Y = y;
    Number = -1;
    Rect = PictureRect{x, y, x + Width, y + Height, {0, 0, 0}};
}

void CPicture::CopyGeometry(const CPicture& o) {
    Width = o.Width;
    Height = o.Height;
    X = o.X;
    Y = o.Y;
    Number = o.Number;
    Rect = o.Rect;
    Flags = o.Flags;
    Blend = o.Blend;
    AlphaOffset = o.AlphaOffset;
    PositionLock = o.PositionLock;
}

void CPicture::ResizePlanes(const CPicture& other, int32_t w, int32_t h) {
    CopyGeometry(other);
    Width = std::max(0, w);
    Height = std::max(0, h);
    size_t n = size_t(Width) * size_t(Height);
    // resize keeps the old bytes in their old order, so after a width change they no longer line
    // up as rows; only added bytes are zero.
    ColourPlane.resize(n * 3);
    if (!PixelsOnly) {
        AlphaPlane.resize(n * 3);
        OpaqueMask.resize(n);
        PartialMask.resize(n);
    }
}

void CPicture::CropToScreen(const CPicture& other, int32_t width, int32_t height) {
    CopyGeometry(other);
    int32_t left = std::max(0, other.X), top = std::max(0, other.Y);
    int32_t right = std::min(width, other.X + other.Width), bottom = std::min(height, other.Y + other.Height);
    X = left;
    Y = top;
    // With other.X -20, other.Width 100 and a screen width of 800, left is 0, right is 80 and
    // Width becomes 80. A picture wholly off the screen gives a negative difference, clamped to 0.
    Width = std::max(0, right - left);
    Height = std::max(0, bottom - top);
    ColourPlane.resize(size_t(Width) * size_t(Height) * 3);
}
