#pragma once
// The pictures and the sound of the demo's clickable maps: the title screen
// (a background with the game's name, three labelled buttons in a normal, a
// hovered and a pressed look) and the extra screen's two round buttons, and
// the samples of the hover tick. Labels use a 5 x 7 pixel font of the letters they need.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tools/PictureWriter.h"

namespace mapassets {

using picturewriter::Bytes;
using picturewriter::RgbaImage;

struct Colour {
    uint8_t r, g, b;
};

inline RgbaImage Canvas(int32_t w, int32_t h) {
    RgbaImage image{w, h, {}};
    image.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    return image;
}

inline void Dot(RgbaImage& image, int32_t x, int32_t y, Colour c, uint8_t a = 255) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
}

// Rows of a glyph, top first; bit 4 is the leftmost column.
inline const uint8_t* Glyph(char letter) {
    static const struct {
        char letter;
        uint8_t rows[7];
    } font[] = {
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
        {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
        {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
        {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
        {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
        {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    };
    for (const auto& g : font)
        if (g.letter == letter) return g.rows;
    return nullptr;
}

// The text centred on (cx, cy), each font pixel scale x scale.
inline void Label(RgbaImage& image, const char* text, int32_t cx, int32_t cy, int32_t scale, Colour c) {
    const int32_t n = int32_t(std::strlen(text));
    const int32_t width = n * 5 * scale + (n - 1) * scale;
    const int32_t left = cx - width / 2, top = cy - 7 * scale / 2;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* rows = Glyph(text[i]);
        if (!rows) continue;
        for (int32_t row = 0; row < 7; ++row)
            for (int32_t column = 0; column < 5; ++column) {
                if (!(rows[row] & (0x10 >> column))) continue;
                for (int32_t dy = 0; dy < scale; ++dy)
                    for (int32_t dx = 0; dx < scale; ++dx)
                        Dot(image, left + i * 6 * scale + column * scale + dx, top + row * scale + dy, c);
            }
    }
}

// The three looks of a button: 0 normal, 1 under the pointer, 2 pressed.
struct Look {
    Colour fill, border, text;
};
inline Look ButtonLook(int look) {
    if (look == 1) return {{60, 90, 200}, {255, 230, 120}, {255, 255, 255}};
    if (look == 2) return {{240, 230, 190}, {255, 255, 255}, {30, 30, 80}};
    return {{20, 30, 90}, {160, 170, 220}, {200, 205, 235}};
}

// What a button's shape gives a pixel: outside (no ink), or its border or
// fill colour at an alpha.
struct ButtonInk {
    bool inside = false;
    bool border = false;
    uint8_t alpha = 255;
};

// A w x h button of the look whose shape(x, y) inks each pixel, labelled in
// its middle at the scale.
template <typename Shape>
inline RgbaImage ShapedButton(int32_t w, int32_t h, const char* label, int look, int scale, Shape shape) {
    const Look l = ButtonLook(look);
    RgbaImage image = Canvas(w, h);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const ButtonInk ink = shape(x, y);
            if (ink.inside) Dot(image, x, y, ink.border ? l.border : l.fill, ink.alpha);
        }
    Label(image, label, w / 2, h / 2, scale, l.text);
    return image;
}

// 200 x 60 with rounded corners.
inline RgbaImage Button(const char* label, int look) {
    return ShapedButton(200, 60, label, look, 4, [](int32_t x, int32_t y) {
        const double dx = std::max(0.0, std::abs(x - 99.5) - 88.0), dy = std::max(0.0, std::abs(y - 29.5) - 18.0);
        const double d = std::hypot(dx, dy);
        return ButtonInk{d <= 11.5, d > 8.5, uint8_t(d > 11.0 ? 128 : 255)};
    });
}

// 160 x 160, a round button.
inline RgbaImage RoundButton(const char* label, int look) {
    return ShapedButton(160, 160, label, look, 5, [](int32_t x, int32_t y) {
        const double d = std::hypot(x - 79.5, y - 79.5);
        return ButtonInk{d <= 79.5, d > 74.0, uint8_t(d > 79.0 ? 128 : 255)};
    });
}

// 80 x 22: a small button of the message window's frame.
inline RgbaImage FrameButton(const char* label, int look) {
    return ShapedButton(80, 22, label, look, 2, [](int32_t x, int32_t y) {
        return ButtonInk{true, x < 2 || y < 2 || x >= 78 || y >= 20, 255};
    });
}

// 800 x 600: a deep violet evening with the game's name.
inline RgbaImage TitleBackground() {
    RgbaImage image = Canvas(800, 600);
    for (int32_t y = 0; y < image.height; ++y) {
        const double t = double(y) / (image.height - 1);
        for (int32_t x = 0; x < image.width; ++x)
            Dot(image, x, y,
                {uint8_t(40 + 60 * t), uint8_t(20 + 30 * t), uint8_t(80 + 40 * (1 - t))});
    }
    Label(image, "VELAMOR", 400, 110, 8, {255, 225, 150});
    return image;
}

// The hover tick's samples (-1..1) at the given rate: 80 ms at 1.5 kHz.
inline std::vector<double> TickSamples(uint32_t rate) {
    std::vector<double> s(rate * 8 / 100);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = 0.4 * std::exp(-40.0 * t) * std::sin(2 * 3.14159265358979 * 1500 * t);
    }
    return s;
}

// Every picture file, in the order of the manifest's lines.
inline std::vector<std::pair<std::string, Bytes>> Files() {
    std::vector<std::pair<std::string, Bytes>> files;
    files.emplace_back("title.png", picturewriter::WritePng(TitleBackground(), false));
    const char* labels[] = {"START", "EXTRA", "QUIT"};
    const char* names[] = {"start", "extra", "quit"};
    for (int b = 0; b < 3; ++b)
        for (int look = 0; look < 3; ++look)
            files.emplace_back(std::string(names[b]) + "-" + std::to_string(look) + ".png",
                               picturewriter::WritePng(Button(labels[b], look), true));
    for (const char* label : {"BELL", "BACK"})
        for (int look = 0; look < 2; ++look) {
            std::string name = label;
            for (char& ch : name) ch = char(std::tolower(ch));
            files.emplace_back("round-" + name + "-" + std::to_string(look) + ".png",
                               picturewriter::WritePng(RoundButton(label, look), true));
        }
    for (const char* label : {"SKIP", "AUTO", "LOG"})
        for (int look = 0; look < 2; ++look) {
            std::string name = label;
            for (char& ch : name) ch = char(std::tolower(ch));
            files.emplace_back("frame-" + name + "-" + std::to_string(look) + ".png",
                               picturewriter::WritePng(FrameButton(label, look), false));
        }
    return files;
}

}  // namespace mapassets
