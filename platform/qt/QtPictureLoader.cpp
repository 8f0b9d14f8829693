#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "platform/qt/QtBackend.h"

namespace platform {

// Picture files of any format Qt's image readers know (BMP, JPEG, GIF, PNG
// and the installed plug-ins), decoded from memory into a 24-bit bottom-up
// picture. Needs no display: QImage decodes without a window system.
int QtBackend::DecodePicture(const uint8_t* data, size_t size, DecodedPicture& out) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return 1;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return 1;
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull()) return 2;
    // What has transparency lands on black, as on a freshly cleared bitmap.
    if (image.hasAlphaChannel()) {
        QImage black(image.size(), QImage::Format_RGB888);
        black.fill(Qt::black);
        QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            uchar* d = black.scanLine(y);
            for (int x = 0; x < argb.width(); ++x, d += 3) {
                d[0] = uchar(qRed(s[x]));
                d[1] = uchar(qGreen(s[x]));
                d[2] = uchar(qBlue(s[x]));
            }
        }
        image = black;
    }
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) return 3;
    const int w = rgb.width(), h = rgb.height();
    out.width = w;
    out.height = h;
    out.bgr.assign(size_t(w) * size_t(h) * 3, 0);
    for (int y = 0; y < h; ++y) {
        const uchar* s = rgb.constScanLine(y);
        uint8_t* d = out.bgr.data() + size_t(h - 1 - y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return 0;
}

}  // namespace platform
