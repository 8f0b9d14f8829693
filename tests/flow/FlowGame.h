#pragma once
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/executive/SceneBuilder.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/PictureWriter.h"
#include "tools/packlib/Manifest.h"

// An 800 x 600 game packed from sources, run headless through the game loop.
// Pictures, each one colour: 0 the scene's backdrop (800 x 600), 1..3 the
// list's normal bars (100 x 20), 4..6 their hover bars, 7..9 their detail
// pictures (200 x 200), 10 the list's backdrop (800 x 600), 11 the lit close
// button (121 x 29). Display object 0 shows picture 0 on layer 0. Voice 0 is
// a 500 ms tone. The 'v' table is written in its readable form: items 0..2
// with conditions 11..13; item 0's hover picture is its normal one.
namespace flowgame {

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};
constexpr Colour kSceneBackdrop{10, 20, 30};
constexpr Colour kNormal[3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
constexpr Colour kHover[3] = {{250, 100, 100}, {100, 250, 100}, {100, 100, 250}};
constexpr Colour kDetail[3] = {{120, 60, 0}, {0, 120, 60}, {60, 0, 120}};
constexpr Colour kListBackdrop{40, 40, 40};
constexpr Colour kCloseLit{255, 255, 255};

constexpr char kPairs[] =
    "background 10\nclose 11\nitem 1 1 7 11\nitem 2 5 8 12\nitem 3 6 9 13\n";

// Scene sources are UTF-8 whatever the test's execution character set.
inline std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

}  // namespace flowgame

class FlowGameTest : public GameFolderTest {
protected:
    // Packs the game with scene 0 (and further scenes and manifest lines)
    // and starts it.
    void Start(const std::string& scene0, const std::string& more = "") {
        using namespace flowgame;
        Picture("backdrop.png", 800, 600, kSceneBackdrop);
        for (int k = 0; k < 3; ++k) Picture("normal" + std::to_string(k) + ".png", 100, 20, kNormal[k]);
        for (int k = 0; k < 3; ++k) Picture("hover" + std::to_string(k) + ".png", 100, 20, kHover[k]);
        for (int k = 0; k < 3; ++k) Picture("detail" + std::to_string(k) + ".png", 200, 200, kDetail[k]);
        Picture("list.png", 800, 600, kListBackdrop);
        Picture("close.png", 121, 29, kCloseLit);
        const std::vector<uint8_t> tone = Tone(500);
        std::ofstream(folder / "src" / "voice.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(tone.data()), std::streamsize(tone.size()));
        Write("pairs.txt", kPairs);
        Write("object.txt", "cel 0\nstate 0 0 0 0\n");
        Write("scene0.txt", scene0);
        std::string manifest =
            "caption flow\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\ndefine GV: 5\n"
            "define BV: 0\ndefine VR: 3\ndefine AT: 440\ndefine AL: 40\ndefine AB: 580\ndefine AR: 760\n"
            "define F: 24\ndefine M: 4\ndefine GM: 0\ndefine NT: 40\ndefine NL: 40\ndefine NB: 560\n"
            "define NR: 760\ndefine FR: 255\ndefine FG: 255\ndefine FB: 255\n"
            "scene 0 scene0.txt\ntable v pairs.txt\ntable f object.txt\nvoice voice.wav\n";
        for (const char* name : {"backdrop", "normal0", "normal1", "normal2", "hover0", "hover1", "hover2",
                                 "detail0", "detail1", "detail2", "list", "close"})
            manifest += std::string("picture c ") + name + ".png\n";
        Write("game.txt", manifest + more);
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        Launch();
    }
    // A 16-bit mono 22050 Hz WAVE file of a 440 Hz tone at half scale.
    static std::vector<uint8_t> Tone(int ms) {
        std::vector<uint8_t> out;
        auto text = [&](const char* t) {
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
        };
        auto le = [&](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
        };
        const uint32_t samples = uint32_t(22050 * ms / 1000), data = samples * 2;
        text("RIFF"), le(36 + data, 4), text("WAVE"), text("fmt "), le(16, 4), le(1, 2), le(1, 2);
        le(22050, 4), le(44100, 4), le(2, 2), le(16, 2), text("data"), le(data, 4);
        for (uint32_t i = 0; i < samples; ++i)
            le(uint16_t(int16_t(std::lround(16000 * std::sin(2 * 3.14159265358979 * 440 * i / 22050.0)))), 2);
        return out;
    }
    void Picture(const std::string& name, int w, int h, flowgame::Colour c) {
        picturewriter::RgbaImage image{w, h, {}};
        for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, 255});
        const picturewriter::Bytes png = picturewriter::WritePng(image, false);
        std::ofstream(folder / "src" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // One game-loop turn; the test clock moves 5 ms.
    void Turns(int n) {
        for (int i = 0; i < n; ++i) {
            backend->Advance(5);
            ASSERT_TRUE(app->LoopTurn());
        }
    }
    // Turns until the predicate holds (false when it never did).
    bool TurnUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            backend->Advance(5);
            if (!app->LoopTurn()) return false;
        }
        return done();
    }
    flowgame::Colour Pixel(int x, int y) {
        const CDraw& d = Engine().Draw;
        const uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
        return {p[2], p[1], p[0]};
    }
    int32_t Var(int32_t n) { return Engine().GetVariable(n); }
};
