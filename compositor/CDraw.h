#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "archives/CPicture.h"
#include "common/CData.h"
#include "common/RandomGenerator.h"
#include "compositor/DCDC.h"
#include "platform/Messages.h"

// The compositor: the 24-bit back buffer (through DCDC) with its layers,
// display objects, transitions and screen effects, and a saved part of the
// engine (through CData).
//
// Back-buffer layout: 3 bytes a pixel (blue, green, red), rows bottom-up
// (screen row y starts at byte (height - 1 - y) x width x 3), each row
// exactly width x 3 bytes.
class CDraw : public DCDC, public CData {
public:
    static constexpr int32_t kMaxScreenSide = 4096;
    // The fixed frame some drawers lay out in, whatever the screen size.
    static constexpr int32_t kFrameWidth = 800;
    static constexpr int32_t kFrameHeight = 600;
    static constexpr int32_t kFrameStride = kFrameWidth * 3;

    CDraw();
    ~CDraw() override;

    void SaveState() override;
    void LoadState() override;

    // Creates the back buffer of width x height and fills it with the
    // background colour. Throws a ScriptException for a size outside
    // 1..4096 or when the bitmap cannot be had, which stops the start-up.
    void CreateBackBuffer(int width, int height, int layers);
    void FillBackground();
    // Copies the screen area the picture covers at its position into its
    // colour plane (clipped to the screen); its number becomes 9999.
    void CaptureRegion(CPicture& picture) const;
    void EmptyHook() {}

    // The byte of pixel (x, y) of the fixed 800 x 600 frame (row stride 2400
    // bytes, rows bottom-up) over the back buffer, with room for count
    // pixels; null when that span leaves the frame or the real buffer.
    uint8_t* FrameSpan(int32_t x, int32_t y, int32_t count);

    // The blend of s over t with alpha a: t + (entry(s - t, a) >> 8).
    int32_t BlendEntry(int32_t difference, int32_t alpha) const {
        return BlendTable[size_t(difference + 256) * 256 + size_t(alpha)];
    }
    uint8_t Blend(uint8_t s, uint8_t t, uint8_t a) const {
        return uint8_t((int32_t(t) * 256 + BlendEntry(int32_t(s) - t, a)) >> 8);
    }

    bool TransitionRunning() const { return false; }
    bool ScreenEffectRunning() const { return false; }
    bool WholeScreenChangePending() const { return wholeScreenChange_ != 0; }
    void SetWholeScreenChange(int value) { wholeScreenChange_ = value; }

    // ---- back buffer ----
    uint8_t* Pixels = nullptr;
    int32_t ScreenWidth = 800;
    int32_t ScreenHeight = 600;
    uint32_t BackgroundColour = 0xFFFFFF;  // red in the low byte
    int32_t BackgroundPictureNumber = -1;
    PicturePtr BackgroundPicture;
    int32_t LayerCount = 0;

    // ---- shared parts ----
    RandomGenerator Random;
    PicturePtr IncomingSnapshot;
    PicturePtr OutgoingSnapshot;
    std::vector<int32_t> BlendTable;  // 512 x 256 products d x a
    std::array<int32_t, 600> WavePeriodTable{};
    std::vector<uint8_t> SaveThumbnail;
    platform::Rect MovieRect{0, 0, 800, 600};

    // ---- screen effects and the scaled output of software full screen ----
    int32_t ShakeOffsetX = 0;  // always 0
    int32_t ShakeOffsetY = 0;
    int32_t DesktopWidth = 0;
    int32_t DesktopHeight = 0;
    int32_t OutputX = 0;
    int32_t OutputY = 0;
    int32_t OutputWidth = 0;
    int32_t OutputHeight = 0;

private:
    void BuildTables();
    int wholeScreenChange_ = 0;
};
