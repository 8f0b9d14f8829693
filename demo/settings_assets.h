#pragma once
// The picture of the demo's settings scene (scene 90): a glass panel in the
// engine's masked format whose inside has a red alpha above its blue and
// green ones. The message window's transparency setting lowers the alpha of
// such pixels (pixels whose three alphas are equal are drawn as they are),
// so the panel fades as the screen page's slider moves to the right.
#include <string>
#include <utility>
#include <vector>

#include "tools/PictureWriter.h"

namespace settingsassets {

using Bytes = picturewriter::Bytes;

inline Bytes GlassPanel() {
    constexpr int32_t kWidth = 480, kHeight = 200, kBorder = 3;
    constexpr uint8_t kInsideAlpha = 110, kRedAlpha = 250;
    picturewriter::RgbaImage image{kWidth, kHeight, {}};
    size_t inside = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool border = x < kBorder || y < kBorder || x >= kWidth - kBorder || y >= kHeight - kBorder;
            if (border)
                image.rgba.insert(image.rgba.end(), {230, 240, 255, 255});
            else
                image.rgba.insert(image.rgba.end(), {uint8_t(150 + y / 4), 200, 255, kInsideAlpha});
            inside += border ? 0 : 1;
        }
    // The entry ends with the alpha list (three bytes a partly transparent
    // pixel: blue, green, red) and then the colours of every pixel shown.
    Bytes entry = picturewriter::MaskedEntry(image);
    const size_t shown = size_t(kWidth) * size_t(kHeight);
    const size_t alphaAt = entry.size() - 3 * shown - 3 * inside;
    for (size_t k = 0; k < inside; ++k) entry[alphaAt + 3 * k + 2] = kRedAlpha;
    return entry;
}

inline std::vector<std::pair<std::string, Bytes>> Files() { return {{"glass.pic", GlassPanel()}}; }

}  // namespace settingsassets
