#pragma once
// The gallery's pictures (the special list screen of scene 50): a backdrop
// with its close button drawn in, the button's lit look, and per item a bar
// in the list, its lit bar and a large picture of its own.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/PictureWriter.h"

namespace gallery {

constexpr int32_t kItems = 4;
// The list's fixed places on the 800 x 600 screen.
constexpr int32_t kCloseX = 675, kCloseY = 571, kCloseWidth = 121, kCloseHeight = 29;
constexpr int32_t kBarWidth = 190, kBarHeight = 28;
constexpr int32_t kDetailWidth = 530, kDetailHeight = 560;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kItemColours[kItems] = {{200, 80, 80}, {80, 170, 90}, {80, 110, 210}, {210, 170, 60}};

inline picturewriter::RgbaImage Filled(int32_t w, int32_t h, Rgb c) {
    picturewriter::RgbaImage image{w, h, {}};
    for (int32_t i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, 255});
    return image;
}

inline void Set(picturewriter::RgbaImage& image, int32_t x, int32_t y, Rgb c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
}

inline Rgb Lighter(Rgb c) { return {uint8_t((c.r + 255) / 2), uint8_t((c.g + 255) / 2), uint8_t((c.b + 255) / 2)}; }

// A button face with a cross in it, at x0, y0 of the image.
inline void CloseFace(picturewriter::RgbaImage& image, int32_t x0, int32_t y0, Rgb face, Rgb mark) {
    for (int32_t y = 0; y < kCloseHeight; ++y)
        for (int32_t x = 0; x < kCloseWidth; ++x) {
            const bool border = x < 2 || y < 2 || x >= kCloseWidth - 2 || y >= kCloseHeight - 2;
            const int32_t cx = x - kCloseWidth / 2, cy = y - kCloseHeight / 2;
            const bool cross = std::abs(cy) < 9 && (std::abs(cx - cy) < 2 || std::abs(cx + cy) < 2);
            Set(image, x0 + x, y0 + y, border || cross ? mark : face);
        }
}

// 800 x 600: a dark violet backdrop, a panel behind the list and the close
// button in its resting look.
inline picturewriter::RgbaImage Backdrop() {
    picturewriter::RgbaImage image = Filled(800, 600, {0, 0, 0});
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) {
            const bool panel = x >= 30 && x < 236 && y >= 38 && y < 45 + 33 * kItems + 4;
            Set(image, x, y, panel ? Rgb{60, 50, 90} : Rgb{uint8_t(20 + y / 20), 14, uint8_t(40 + y / 10)});
        }
    CloseFace(image, kCloseX, kCloseY, {70, 60, 100}, {200, 200, 220});
    return image;
}

inline picturewriter::RgbaImage CloseLit() {
    picturewriter::RgbaImage image = Filled(kCloseWidth, kCloseHeight, {0, 0, 0});
    CloseFace(image, 0, 0, {150, 130, 210}, {255, 255, 255});
    return image;
}

// A bar in the item's colour with k + 1 white dots; lit: paler, framed.
inline picturewriter::RgbaImage Bar(int32_t k, bool lit) {
    const Rgb colour = lit ? Lighter(kItemColours[k]) : kItemColours[k];
    picturewriter::RgbaImage image = Filled(kBarWidth, kBarHeight, colour);
    for (int32_t y = 0; y < kBarHeight; ++y)
        for (int32_t x = 0; x < kBarWidth; ++x) {
            const bool frame = lit && (x < 2 || y < 2 || x >= kBarWidth - 2 || y >= kBarHeight - 2);
            bool dot = false;
            for (int32_t d = 0; d <= k; ++d) dot = dot || std::hypot(x - (16.0 + 20 * d), y - 13.5) < 6;
            if (frame || dot) Set(image, x, y, {255, 255, 255});
        }
    return image;
}

// The item's large picture: rings in its colour, a different count each.
inline picturewriter::RgbaImage Detail(int32_t k) {
    const Rgb colour = kItemColours[k];
    picturewriter::RgbaImage image = Filled(kDetailWidth, kDetailHeight, {12, 10, 24});
    for (int32_t y = 0; y < kDetailHeight; ++y)
        for (int32_t x = 0; x < kDetailWidth; ++x) {
            const double r = std::hypot(x - kDetailWidth / 2.0, y - kDetailHeight / 2.0);
            if (r < 240 && int32_t(r) / (40 - 6 * k) % 2 == 0) Set(image, x, y, colour);
        }
    return image;
}

struct Asset {
    std::string name;
    picturewriter::Bytes bytes;
};

// In the manifest's order: backdrop, lit close button, then per item its
// bar, its lit bar and its large picture.
inline std::vector<Asset> Assets() {
    std::vector<Asset> assets{{"gallery-backdrop.png", picturewriter::WritePng(Backdrop(), false)},
                              {"gallery-close.png", picturewriter::WritePng(CloseLit(), false)}};
    for (int32_t k = 0; k < kItems; ++k) {
        const std::string n = std::to_string(k + 1);
        assets.push_back({"gallery-item" + n + ".png", picturewriter::WritePng(Bar(k, false), false)});
        assets.push_back({"gallery-item" + n + "-lit.png", picturewriter::WritePng(Bar(k, true), false)});
        assets.push_back({"gallery-detail" + n + ".png", picturewriter::WritePng(Detail(k), false)});
    }
    return assets;
}

}  // namespace gallery
