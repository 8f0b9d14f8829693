/*
 * Encodes a small picture with Qt in memory, decodes the bytes with DecodePicture and compares
 * size, pixels and return code. The helpers build the sample and read single pixels back from the
 * bottom-up result; damaged, foreign and empty input must give a code other than 0.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "tests/platform_qt/QtWindowFixture.h"

namespace {

std::vector<uint8_t> Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {bytes.begin(), bytes.end()};
}

// A 3 x 2 picture: red, green, blue on top; white, black, grey below.
QImage Sample() {
    QImage image(3, 2, QImage::Format_RGB888);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(128, 128, 128)};
    for (int i = 0; i < 6; ++i) image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

// Bottom-up B, G, R of pixel (x, y), y from the top, as 0xRRGGBB.
uint32_t At(const platform::DecodedPicture& p, int x, int y) {
    // Rows are stored last first and without padding. In the 3 x 2 sample pixel (0, 0) is (2 - 1 -
    // 0) * 3 + 0 = 3 pixels in, at byte 9.
    const uint8_t* c = &p.bgr[(size_t(p.height - 1 - y) * size_t(p.width) + size_t(x)) * 3];
    return uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
}

}  // namespace

TEST(QtPictureLoader, LosslessFormatsDecodeExactlyBottomUp) {
    TheBackend();
    for (const char* format : {"BMP", "PNG"}) {
        std::vector<uint8_t> file = Encoded(Sample(), format);
        platform::DecodedPicture picture;
        ASSERT_EQ(platform::DecodePicture(file.data(), file.size(), picture), 0) << format;
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 2);
        // 3 * 2 pixels of 3 bytes, so no row is padded to a multiple of four.
        EXPECT_EQ(picture.bgr.size(), 18u);
        EXPECT_EQ(At(picture, 0, 0), 0xFF0000u) << format;
        EXPECT_EQ(At(picture, 2, 0), 0x0000FFu);
        EXPECT_EQ(At(picture, 2, 1), 0x808080u);
    }
}

TEST(QtPictureLoader, RefusedDataAndNothing) {
    TheBackend();
    const uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
    platform::DecodedPicture picture;
    EXPECT_EQ(platform::DecodePicture(garbage, sizeof garbage, picture), 2);
    EXPECT_EQ(platform::DecodePicture(garbage, 0, picture), 1);
    // Half the file still begins with the PNG signature but its end is gone; which code it gives
    // is left open.
    std::vector<uint8_t> cut = Encoded(Sample(), "PNG");
    cut.resize(cut.size() / 2);
    EXPECT_NE(platform::DecodePicture(cut.data(), cut.size(), picture), 0);
}
