// Timed screen effects over the finished screen: white flash, shake, colour
// flash and zoom pulse. The capture is the incoming snapshot, taken at the
// first step of the flashes and the pulse.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compositor/CDraw.h"
#include "platform/Platform.h"

namespace {
constexpr int32_t kShakeOffsets[8] = {-10, 10, -10, 10, -10, 10, -10, 0};
}

// Starting an effect replaces a running one; a capture that effect may have
// covered with a fill is put back first.
static void Begin(CDraw& d, int32_t mode, int32_t steps, int32_t pace) {
    if (d.EffectRunning) d.CancelScreenEffect();
    d.ScreenEffectMode = mode;
    d.EffectSteps = steps;
    d.EffectStep = 0;
    d.Pace = pace;
    d.ElapsedTicks = 0;
    d.EffectRunning = 1;
}

void CDraw::StartFlash() { Begin(*this, 1, 8, 0); }
void CDraw::StartShake() { Begin(*this, 2, 8, 0); }

void CDraw::StartColourFlash(int32_t n, int32_t duration, uint32_t colour) {
    if (n <= 0) return;  // no steps to run
    Begin(*this, 3, int32_t(std::min<int64_t>(int64_t(n) * 2, INT32_MAX)), std::max(0, duration / n));
    ColourFlashColour = colour;
}

void CDraw::StartZoomPulse(int32_t n, int32_t duration, int32_t scale) {
    if (n <= 0 || scale <= 0) return;  // nothing to draw
    Begin(*this, 4, int32_t(std::min<int64_t>(int64_t(n) * 2, INT32_MAX)), std::max(0, duration / n));
    ZoomPulseScale = scale / 1000.0;
}

void CDraw::CaptureScreen() {
    IncomingSnapshot->Create(0, 0, ScreenWidth, ScreenHeight);
    CaptureRegion(*IncomingSnapshot);
}

// The whole screen in one colour (red in the low byte): the first row
// pixel by pixel, the others copied from it.
static void FillScreen(CDraw& d, uint32_t colour) {
    uint8_t* px = d.Pixels;
    if (!px) return;
    const size_t stride = size_t(d.ScreenWidth) * 3;
    for (size_t i = 0; i < stride; i += 3) {
        px[i] = uint8_t(colour >> 16);
        px[i + 1] = uint8_t(colour >> 8);
        px[i + 2] = uint8_t(colour);
    }
    for (int32_t r = 1; r < d.ScreenHeight; ++r) std::memcpy(px + size_t(r) * stride, px, stride);
}

void CDraw::DrawCaptureBack() {
    const CPicture& c = *IncomingSnapshot;
    size_t bytes = size_t(ScreenWidth) * size_t(ScreenHeight) * 3;
    if (Pixels && c.Width == ScreenWidth && c.Height == ScreenHeight && c.ColourPlane.size() >= bytes)
        std::memcpy(Pixels, c.ColourPlane.data(), bytes);
}

int CDraw::StepScreenEffect(uint32_t frameTime) {
    (void)frameTime;
    uint32_t now = platform::GetTickCount();
    CurrentTick = now;
    ElapsedTicks = now - LastStepTick;
    if (int64_t(ElapsedTicks) <= int64_t(Pace)) return 0;
    const int32_t s = EffectStep;
    const bool odd = s & 1;
    switch (ScreenEffectMode) {
    case 1:
        if (s == 0) CaptureScreen();
        if (odd) {
            Pace = 70;
            DrawCaptureBack();
        } else {
            Pace = 0;
            FillScreen(*this, 0xFFFFFF);
        }
        break;
    case 2:
        Pace = 50;
        ShakeOffsetY = kShakeOffsets[std::clamp(s, 0, 7)];
        break;
    case 3:
        if (s == 0) CaptureScreen();
        if (odd) DrawCaptureBack();
        else FillScreen(*this, ColourFlashColour);
        break;
    case 4:
        if (s == 0) CaptureScreen();
        if (odd) DrawCaptureBack();
        else StepZoomPulse();
        break;
    default: break;
    }
    if (++EffectStep >= EffectSteps) EffectRunning = ScreenEffectMode = 0;
    LastStepTick = now;
    ElapsedTicks = 0;
    return 1;
}

// The capture enlarged by z about the centre; a pixel whose source falls
// outside the capture keeps its value.
void CDraw::StepZoomPulse() {
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const CPicture& c = *IncomingSnapshot;
    if (!Pixels || ZoomPulseScale <= 0 || c.Width != W || c.Height != H ||
        c.ColourPlane.size() < size_t(W) * size_t(H) * 3)
        return;
    const double z = ZoomPulseScale, inv = 1.0 / z;
    const int32_t ox = int32_t(std::trunc((W - W / z) * 0.5)), oy = int32_t(std::trunc((H - H / z) * 0.5));
    auto source = [inv](int32_t i, int32_t offset, int32_t limit) {
        double v = std::trunc(i * inv) + offset;
        return v >= 0 && v < limit ? int32_t(v) : -1;
    };
    std::vector<int32_t> column(static_cast<size_t>(W));
    for (int32_t k = 0; k < W; ++k) column[size_t(k)] = source(k, ox, W);
    for (int32_t r = 0; r < H; ++r) {
        const int32_t v = source(r, oy, H);
        if (v < 0) continue;
        const uint8_t* srow = c.ColourPlane.data() + size_t(v) * size_t(W) * 3;
        uint8_t* row = Pixels + size_t(r) * size_t(W) * 3;
        for (int32_t k = 0; k < W; ++k)
            if (column[size_t(k)] >= 0) std::memcpy(row + size_t(k) * 3, srow + size_t(column[size_t(k)]) * 3, 3);
    }
}

void CDraw::CancelScreenEffect() {
    const bool captured = (ScreenEffectMode == 1 || ScreenEffectMode == 3 || ScreenEffectMode == 4) && EffectStep > 0;
    if (captured) DrawCaptureBack();
    ShakeOffsetY = 0;
    ScreenEffectMode = 0;
    EffectRunning = 0;
}
