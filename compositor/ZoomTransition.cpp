// The zoom transition: the old screen is enlarged about one fixed point
// over the first half of the steps, the new one shrinks back to its own
// size about another over the second half. Laid out in the back buffer's
// own size.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "compositor/CDraw.h"
#include "platform/Platform.h"

namespace {

constexpr int32_t kHalfSteps = 30;

// trunc(v), with v kept inside int32 before the conversion.
int32_t Truncate(double v) {
    if (!(v == v)) return 0;  // NaN
    return int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

}  // namespace

void CDraw::SetUpZoom(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scale) {
    auto fix = [&](int32_t (&e)[2], int32_t x, int32_t y) {
        e[0] = ScreenWidth - std::clamp(x, 0, ScreenWidth);
        e[1] = std::clamp(y, 0, ScreenHeight);
    };
    fix(ZoomFixed[0], x1, y1);
    fix(ZoomFixed[1], x2, y2);
    const double z = (scale <= 0 ? 1000 : scale) / 1000.0;
    ZoomReciprocal = 1.0 / z;
    ZoomDelta = (1.0 - ZoomReciprocal) / kHalfSteps;
    ZoomFactor = 1.0;
}

void CDraw::StepZoomTransition() {
    const int32_t s = TransitionStep;
    const bool last = s + 1 >= TransitionSteps;
    if (!Pixels || !WholeScreenSnapshots() || last) {
        // The last step shows the incoming screen exactly (the factor only
        // comes back to 1 up to rounding).
        if (Pixels && WholeScreenSnapshots()) ShowWholeScreen(*IncomingSnapshot);
        TransitionActive = 0;
        Clip.Clear();
        SetWholeScreenChange(0);
        ZoomRunning = 0;
        TransitionStep = s + 1;
        return;
    }
    const bool first = s < kHalfSteps;
    const CPicture& source = first ? *OutgoingSnapshot : *IncomingSnapshot;
    ZoomFactor += first ? -ZoomDelta : ZoomDelta;
    const double f = ZoomFactor;
    const int32_t W = ScreenWidth, H = ScreenHeight;
    const int32_t e = ZoomFixed[first ? 0 : 1][0], d = ZoomFixed[first ? 0 : 1][1];
    const int32_t ox = Truncate((W - e) - f * (W - e)), oy = Truncate((H - d) - f * (H - d));
    std::vector<int32_t> scaled(size_t(std::max(W, H)));
    for (size_t i = 0; i < scaled.size(); ++i) scaled[i] = Truncate(f * double(i));
    const uint8_t* src = source.ColourPlane.data();
    for (int32_t r = 0; r < H; ++r) {
        const int64_t row = int64_t(scaled[size_t(r)]) + oy;
        if (row < 0 || row >= H) continue;
        uint8_t* to = Pixels + size_t(r) * size_t(W) * 3;
        const uint8_t* from = src + size_t(row) * size_t(W) * 3;
        for (int32_t k = 0; k < W; ++k) {
            const int64_t column = int64_t(scaled[size_t(k)]) + ox;
            if (column < 0 || column >= W) continue;
            std::memcpy(to + size_t(k) * 3, from + size_t(column) * 3, 3);
        }
    }
    TransitionStep = s + 1;
}

void CDraw::TickZoomTransition(uint32_t frameTime) {
    (void)frameTime;
    const uint32_t now = platform::GetTickCount();
    ElapsedTicks = now - LastStepTick;
    if (int64_t(ElapsedTicks) <= int64_t(Pace)) {
        platform::Sleep(1);
        return;
    }
    StepZoomTransition();
    LastStepTick = platform::GetTickCount();
    ElapsedTicks = LastStepTick - now;
}
