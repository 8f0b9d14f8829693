#pragma once
#include <QImage>
#include <QRect>

#include "platform/Platform.h"

// Drawing into a window's own 24-bit image (QImage::Format_RGB888). Every
// function clips to the image and the source and returns the changed area.
namespace platform::qt {

QRect FillImageRect(QImage& image, const Rect& rect, uint32_t rgb);  // rgb is 0xRRGGBB
// Copies w x h pixels from (sx, sy) of a bottom-up B,G,R picture to (dx, dy).
QRect CopyBottomUp(QImage& image, int32_t dx, int32_t dy, int32_t w, int32_t h, const PixelView& src, int32_t sx,
                   int32_t sy);
// Nearest-neighbour stretch of srcRect onto dst.
QRect StretchBottomUp(QImage& image, const Rect& dst, const PixelView& src, const Rect& srcRect);

}  // namespace platform::qt
