/*
 * Sets up the frame's pixel memory and finds places in it. The constructor makes only the
 * snapshots and lookup tables; until CreateBackBuffer succeeds, Pixels is null, so CaptureRegion
 * copies nothing and FrameSpan returns null. Screen rows count downwards but memory rows upwards,
 * so both flip y.
 */
#include "compositor/CDraw.h"

#include <algorithm>
#include <cstring>

#include "common/ScriptException.h"

CDraw::CDraw() {
    IncomingSnapshot = CPicture::New();
    IncomingSnapshot->PixelsOnly = 1;
    OutgoingSnapshot = CPicture::New();
    OutgoingSnapshot->PixelsOnly = 1;
    BuildTables();
}

CDraw::~CDraw() = default;

void CDraw::BuildTables() {
    BuildBlendTable(BlendTable);
    // A V shape: 600 at i = 0, 0 at 300, back up to 598 at 599.
    for (int32_t i = 0; i < 600; ++i) WavePeriodTable[size_t(i)] = i <= 300 ? 600 - 2 * i : 2 * i - 600;
}

void CDraw::CreateBackBuffer(int width, int height, int layers) {
    if (width < 1 || width > kMaxScreenSide || height < 1 || height > kMaxScreenSide)
        throw ScriptException("画面サイズ %d x %d は扱えません", width, height);
    if (!CreateDibSection(width, height, 24))
        throw ScriptException("画面のバッファ (%d x %d) を確保できません", width, height);
    ScreenWidth = width;
    ScreenHeight = height;
    Pixels = Bits();
    LayerCount = std::max(0, layers);
    RowWeights.assign(size_t(width) * 3, 0);
    SaveThumbnail.assign(size_t(width / 5) * size_t(height / 5) * 3, 0);
    // Comes last because the fill uses the new ScreenWidth and ScreenHeight.
    FillBackground();
}

void CDraw::FillBackground() { FillSolidRect({0, 0, ScreenWidth, ScreenHeight}, BackgroundColour); }

void CDraw::FillBackgroundRect(const platform::Rect& rect) {
    platform::Rect r{std::max(0, rect.left), std::max(0, rect.top), std::min(ScreenWidth, rect.right),
                     std::min(ScreenHeight, rect.bottom)};
    if (!r.IsEmpty()) FillSolidRect(r, BackgroundColour);
}

void CDraw::CaptureRegion(CPicture& picture) const {
    picture.Number = 9999;
    if (!Pixels) return;
    int32_t x0 = std::max(0, picture.X), y0 = std::max(0, picture.Y);
    int32_t x1 = std::min(ScreenWidth, picture.X + picture.Width);
    int32_t y1 = std::min(ScreenHeight, picture.Y + picture.Height);
    // Needs no y test: with y0 >= y1 the loop does not run.
    if (x0 >= x1 || picture.ColourPlane.size() < size_t(picture.Width) * size_t(picture.Height) * 3) return;
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* from = Pixels + size_t(ScreenHeight - 1 - y) * size_t(ScreenWidth) * 3 + size_t(x0) * 3;
        // With Y = 10 and Height = 50, screen row 10 lands in plane row 49.
        size_t row = size_t(picture.Height - 1 - (y - picture.Y));
        uint8_t* to = &picture.ColourPlane[(row * size_t(picture.Width) + size_t(x0 - picture.X)) * 3];
        std::memcpy(to, from, size_t(x1 - x0) * 3);
    }
}

uint8_t* CDraw::FrameSpan(int32_t x, int32_t y, int32_t count) {
    // The 64-bit sum keeps a huge count from wrapping past the test; count 0 at x = ScreenWidth
    // passes.
    if (!Pixels || x < 0 || y < 0 || y >= ScreenHeight || count < 0 || x + int64_t(count) > ScreenWidth)
        return nullptr;
    return Pixels + size_t(ScreenHeight - 1 - y) * size_t(ScreenWidth) * 3 + size_t(x) * 3;
}
