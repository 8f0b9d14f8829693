// Makes the demo game's pictures and sounds at build time: PNG and BMP
// pictures and 16-bit PCM WAVE sounds, written into the folder named on the
// command line, where velamor-pack finds them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/map_assets.h"
#include "demo/GalleryAssets.h"
#include "demo/save_assets.h"
#include "demo/settings_assets.h"
#include "tools/PictureWriter.h"

namespace {

using picturewriter::Bytes;
using picturewriter::RgbaImage;

constexpr double kPi = 3.14159265358979323846;

bool Save(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

RgbaImage Blank(int32_t width, int32_t height) {
    RgbaImage image{width, height, {}};
    image.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return image;
}

void Put(RgbaImage& image, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

uint8_t Mix(int from, int to, double t) { return uint8_t(std::lround(from + (to - from) * t)); }

// 800 x 600, dusk blue at the top to warm orange at the bottom.
RgbaImage Background() {
    RgbaImage image = Blank(800, 600);
    for (int32_t y = 0; y < image.height; ++y) {
        double t = double(y) / (image.height - 1);
        for (int32_t x = 0; x < image.width; ++x)
            Put(image, x, y, Mix(30, 240, t), Mix(40, 150, t), Mix(110, 70, t), 255);
    }
    return image;
}

// 800 x 600, the second background: a night sky over a green hill, with a
// few stars.
RgbaImage NightBackground() {
    RgbaImage image = Blank(800, 600);
    for (int32_t y = 0; y < image.height; ++y) {
        double t = double(y) / (image.height - 1);
        for (int32_t x = 0; x < image.width; ++x) {
            double hill = 430 + 60 * std::cos((x - 520) / 260.0);
            bool star = (x * 7919 + y * 104729) % 1637 == 0 && y < 380;
            if (y > hill) Put(image, x, y, 30, Mix(110, 60, t), 40, 255);
            else if (star) Put(image, x, y, 255, 255, 220, 255);
            else Put(image, x, y, Mix(5, 40, t), Mix(10, 30, t), Mix(50, 90, t), 255);
        }
    }
    return image;
}

// Coverage of a shape with a soft edge of one pixel: d is the signed
// distance in pixels, negative inside.
uint8_t Coverage(double d) { return d <= -0.5 ? 255 : d >= 0.5 ? 0 : uint8_t(std::lround((0.5 - d) * 255)); }

// 240 x 400: a head and a body as soft-edged ellipses, the rest transparent;
// the second pose has a red dress and raises a hand.
RgbaImage Sprite(bool second = false) {
    RgbaImage image = Blank(240, 400);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            double head = std::hypot(x - 120.0, y - 80.0) - 60.0;
            double bx = (x - 120.0) / 100.0, by = (y - 290.0) / 110.0;
            double body = (std::sqrt(bx * bx + by * by) - 1.0) * 100.0;
            double hand = second ? std::hypot(x - 200.0, y - 150.0) - 22.0 : 1e9;
            if (hand < head && hand < body) Put(image, x, y, 250, 220, 200, Coverage(hand));
            else if (head < body) Put(image, x, y, 250, 220, 200, Coverage(head));
            else if (second) Put(image, x, y, 190, 50, 70, Coverage(body));
            else Put(image, x, y, 70, 90, 160, Coverage(body));
        }
    return image;
}

// 64 x 96: a lantern, the animated object of the area-transition scene.
// Kind 0 its base (amber glass), 1 the start picture (being lit: pale
// glass), 2 the end picture (put out: grey glass).
RgbaImage Lantern(int kind) {
    static const uint8_t kGlass[3][3] = {{250, 190, 80}, {200, 220, 250}, {110, 110, 120}};
    RgbaImage image = Blank(64, 96);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            bool frame = y < 10 || y >= 86 || x < 6 || x >= 58;
            bool handle = y < 10 && std::abs(x - 31.5) > 12;
            if (handle) continue;
            if (frame) Put(image, x, y, 60, 40, 30, 255);
            else Put(image, x, y, kGlass[kind][0], kGlass[kind][1], kGlass[kind][2], 230);
        }
    return image;
}

// 16 x 24: the lantern's flame, tall or short.
RgbaImage Flame(bool tall) {
    RgbaImage image = Blank(16, 24);
    const double top = tall ? 2.0 : 8.0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            double t = (y - top) / (23.0 - top);
            if (t < 0) continue;
            double width = 7.0 * std::sqrt(t);
            double d = std::abs(x - 7.5) - width;
            Put(image, x, y, 255, Mix(250, 120, t), 40, Coverage(d));
        }
    return image;
}

// 800 x 600 grey rule pictures: 0 a soft circle opening from the middle
// (bright turns first), 1 a diagonal from the top left for the hard wipe.
RgbaImage Rule(int kind) {
    RgbaImage image = Blank(800, 600);
    const double corner = std::hypot(400.0, 300.0);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            double t = kind == 0 ? 1.0 - std::hypot(x - 400.0, y - 300.0) / corner : 1.0 - (x + y) / 1400.0;
            uint8_t v = uint8_t(std::lround(std::clamp(t, 0.0, 1.0) * 255));
            Put(image, x, y, v, v, v, 255);
        }
    return image;
}

// 100 x 100: the tile of the tile fill, a framed square.
RgbaImage Tile() {
    RgbaImage image = Blank(100, 100);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            bool edge = x < 4 || y < 4 || x >= 96 || y >= 96;
            Put(image, x, y, edge ? 250 : 90, edge ? 230 : 60, edge ? 160 : 120, 255);
        }
    return image;
}

// 64 x 64: a diamond with hard edges for the masked format.
RgbaImage Emblem() {
    RgbaImage image = Blank(64, 64);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            bool inside = std::abs(x - 31.5) + std::abs(y - 31.5) < 30.0;
            Put(image, x, y, 200, uint8_t(4 * y), 60, inside ? 255 : 0);
        }
    return image;
}

// 760 x 170: a dark message-window frame with a light border, standing at
// (20, 428) around the text area and its ruby row and the buttons below it.
RgbaImage Frame() {
    RgbaImage image = Blank(760, 170);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            bool border = x < 3 || y < 3 || x >= image.width - 3 || y >= image.height - 3;
            if (border) Put(image, x, y, 220, 220, 240, 255);
            else Put(image, x, y, 10, 10, Mix(30, 60, double(y) / image.height), 255);
        }
    return image;
}

// 48 x 48: the pop-up choice window's frame, cut into nine 16 x 16 pieces
// (corners, edges, middle): a light border around a dark inside.
RgbaImage PopupFrame() {
    RgbaImage image = Blank(48, 48);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            bool border = x < 2 || y < 2 || x >= image.width - 2 || y >= image.height - 2;
            if (border) Put(image, x, y, 220, 220, 240, 255);
            else Put(image, x, y, 16, 16, 48, 220);
        }
    return image;
}

// 20 x 20: the page-wait mark, a triangle pointing down, lower by two
// pixels in its second frame.
RgbaImage WaitMark(int32_t drop) {
    RgbaImage image = Blank(20, 20);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            int32_t row = y - 4 - drop;
            bool inside = row >= 0 && row < 10 && std::abs(x - 10) < 10 - row;
            if (inside) Put(image, x, y, 250, 230, 150, 255);
        }
    return image;
}

// A 16-bit mono PCM WAVE file of the samples (-1..1).
Bytes Wave(const std::vector<double>& samples, uint32_t rate) {
    Bytes out;
    auto text = [&](const char* s) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(s[i])); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint32_t v) { for (int i = 0; i < 2; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    text("RIFF"), u32(36 + dataBytes), text("WAVE");
    text("fmt "), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    text("data"), u32(dataBytes);
    for (double s : samples) u16(uint32_t(uint16_t(int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767)))));
    return out;
}

constexpr uint32_t kRate = 22050;

// 0.6 s: two bell partials that fade out.
Bytes Chime() {
    std::vector<double> s(kRate * 6 / 10);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] = 0.5 * std::exp(-6.0 * t) * (std::sin(2 * kPi * 880 * t) + 0.5 * std::sin(2 * kPi * 1320 * t));
    }
    return Wave(s, kRate);
}

// 0.9 s: a gliding tone with vibrato in three syllables, like speech.
Bytes VoiceTone() {
    std::vector<double> s(kRate * 9 / 10);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double pitch = 220 + 40 * std::sin(2 * kPi * 1.1 * t) + 6 * std::sin(2 * kPi * 6 * t);
        phase += 2 * kPi * pitch / kRate;
        double syllable = std::pow(std::sin(kPi * std::fmod(t, 0.3) / 0.3), 2);
        s[i] = 0.4 * syllable * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase));
    }
    return Wave(s, kRate);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <output folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    struct Asset {
        const char* name;
        Bytes bytes;
    } assets[] = {
        {"background.png", picturewriter::WritePng(Background(), false)},
        {"sprite.png", picturewriter::WritePng(Sprite(), true)},
        {"emblem.png", picturewriter::WritePng(Emblem(), true)},
        {"frame.bmp", picturewriter::WriteBmp(Frame())},
        {"popup.png", picturewriter::WritePng(PopupFrame(), true)},
        {"waitmark-1.png", picturewriter::WritePng(WaitMark(0), true)},
        {"waitmark-2.png", picturewriter::WritePng(WaitMark(2), true)},
        {"chime.wav", Chime()},
        {"night.png", picturewriter::WritePng(NightBackground(), false)},
        {"sprite2.png", picturewriter::WritePng(Sprite(true), true)},
        {"voice.wav", VoiceTone()},
        {"lantern.png", picturewriter::WritePng(Lantern(0), true)},
        {"lantern-lit.png", picturewriter::WritePng(Lantern(1), true)},
        {"lantern-out.png", picturewriter::WritePng(Lantern(2), true)},
        {"flame-1.png", picturewriter::WritePng(Flame(true), true)},
        {"flame-2.png", picturewriter::WritePng(Flame(false), true)},
        {"rule-circle.png", picturewriter::WritePng(Rule(0), false)},
        {"rule-diagonal.png", picturewriter::WritePng(Rule(1), false)},
        {"tile.png", picturewriter::WritePng(Tile(), false)},
        {"tick.wav", Wave(mapassets::TickSamples(kRate), kRate)},
    };
    for (const Asset& a : assets) {
        if (a.bytes.empty() || !Save(folder + "/" + a.name, a.bytes)) {
            std::fprintf(stderr, "make_assets: cannot write %s/%s\n", folder.c_str(), a.name);
            return 1;
        }
    }
    // The clickable maps' pictures (demo/map_assets.h) and the save screen's
    // buttons (demo/save_assets.h).
    auto files = mapassets::Files();
    for (auto& file : saveassets::Files()) files.push_back(std::move(file));
    // The settings scene's glass panel (demo/settings_assets.h).
    for (auto& file : settingsassets::Files()) files.push_back(std::move(file));
    for (const auto& [name, bytes] : files) {
        if (bytes.empty() || !Save(folder + "/" + name, bytes)) {
            std::fprintf(stderr, "make_assets: cannot write %s/%s\n", folder.c_str(), name.c_str());
            return 1;
        }
    }
    // The gallery's pictures (scene 50).
    for (const gallery::Asset& a : gallery::Assets()) {
        if (a.bytes.empty() || !Save(folder + "/" + a.name, a.bytes)) {
            std::fprintf(stderr, "make_assets: cannot write %s/%s\n", folder.c_str(), a.name.c_str());
            return 1;
        }
    }
    return 0;
}
