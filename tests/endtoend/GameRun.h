#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/VelamorApp.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/PictureWriter.h"
#include "tools/packlib/Manifest.h"

namespace fs = std::filesystem;

// A game folder in a fresh temporary folder, run headless through the
// application object from start-up: sources are written under src/, packed
// by the game-data writer (or by the packing program), and the engine's
// clock moves by a fixed frame time each turn.
class GameRun : public GameFolderTest {
protected:
    // An RGBA picture of width x height whose pixels the function gives.
    void WritePicture(const std::string& name, int32_t width, int32_t height, bool alpha,
                      const std::function<uint32_t(int32_t x, int32_t y)>& rgba) {
        picturewriter::RgbaImage image{width, height, {}};
        image.rgba.resize(size_t(width) * size_t(height) * 4);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                uint32_t c = rgba(x, y);
                uint8_t* p = &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
            }
        auto bytes = picturewriter::WritePng(image, alpha);
        std::ofstream(folder / "src" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // One turn of the game loop after the clock moved by the frame time.
    bool Turn(uint32_t frameMs = 10) {
        backend->Advance(frameMs);
        return app->LoopTurn();
    }
    int32_t Var(int32_t n) { return Engine().GetVariable(n); }
    // The back buffer's pixel at screen (x, y) as 0xRRGGBB.
    uint32_t BackPixel(int32_t x, int32_t y) {
        const CDraw& d = Engine().Draw;
        const uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

};
