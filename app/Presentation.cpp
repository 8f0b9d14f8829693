/*
 * Brings the engine's back buffer to the window and converts pointer positions back to game
 * coordinates. FullScreen and SoftwareScaling together choose the path: pixels are copied one to
 * one in a window or a changed display mode, and stretched in software full screen.
 * EnterFullScreen works out the output rectangle and the scale factors that the stretching
 * functions and MapMouseToGame rely on, so it has to succeed before they are used. The rectangles
 * it saves are what ToggleFullScreen goes back to.
 */
#include <algorithm>
#include <cmath>

#include "app/VelamorApp.h"

// Presentation: the dirty rectangles copied to the window once per turn, the
// repaint, and the two kinds of full screen (a change of display mode, or
// our own nearest-neighbour stretch over the unchanged desktop).

namespace {

using platform::Rect;

// Puts edges that are the wrong way round in order, so that width and height are not negative.
Rect Normalised(Rect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// The union of two rectangles; an empty one takes no part.
Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The part of r on a w x h screen: a rectangle from far outside it (a
// picture placed there by a damaged save) names no rows or columns that are
// not there, and its width and height cannot overflow.
Rect OnScreen(const Rect& r, int32_t w, int32_t h) {
    // The clamp needs w and h of at least 0. On an 800 x 600 screen {-50, 10, 900, 700} becomes
    // {0, 10, 800, 600}, while {900, 0, 950, 20} becomes {800, 0, 800, 20}, which has no width
    // left.
    return {std::clamp(r.left, 0, w), std::clamp(r.top, 0, h), std::clamp(r.right, 0, w), std::clamp(r.bottom, 0, h)};
}

}  // namespace

void CVelamorApp::PresentDirtyRects() {
    platform::WindowHandle window = mainWnd_.Handle();
    if (!window) return;
    CDraw& draw = engine.Draw;
    // Without a picture the queued rectangles are dropped, so that they do not pile up.
    if (!draw.HasBitmap()) {
        engine.DirtyRects.Clear();
        return;
    }
    platform::PixelView source = draw.View();
    Rect r;
    const int32_t w = draw.ScreenWidth, h = draw.ScreenHeight;
    if (FullScreen == 0 || SoftwareScaling == 0) {
        while (engine.DirtyRects.Pop(r)) {
            r = OnScreen(r, w, h);
            if (r.IsEmpty()) continue;
            // The shake moves only the place read from, not the place written to, so the picture
            // appears displaced inside an unmoved rectangle.
            platform::CopyToWindow(window, r.left, r.top, r.Width(), r.Height(), source, r.left + draw.ShakeOffsetX,
                                   r.top + draw.ShakeOffsetY);
        }
        return;
    }
    // The stretching path joins all rectangles of the turn into one area and stretches once. The
    // area starts empty, so the first rectangle that is not empty replaces it.
    Rect area;
    while (engine.DirtyRects.Pop(r)) area = Union(Normalised(area), OnScreen(Normalised(r), w, h));
    if (area.IsEmpty()) return;
    Rect output{draw.OutputX, draw.OutputY, draw.OutputX + draw.OutputWidth, draw.OutputY + draw.OutputHeight};
    // A whole scale factor puts the edges of a part on whole window pixels, so the changed area
    // can be stretched alone. With a scale of 2 and OutputX 160, an area from column 10 and 30
    // wide lands on columns 180 to 240.
    if (WholeScale == 1) {
        int32_t left = int32_t(area.left * ScaleX) + draw.OutputX, top = int32_t(area.top * ScaleY) + draw.OutputY;
        Rect target{left, top, left + int32_t(area.Width() * ScaleX), top + int32_t(area.Height() * ScaleY)};
        platform::StretchToWindow(window, target, source, area);
    } else {
        // With a fractional factor the edges of a part would be rounded and might not meet the
        // pixels around it, so the whole picture is stretched.
        platform::StretchToWindow(window, output, source, {0, 0, draw.ScreenWidth, draw.ScreenHeight});
    }
}

void CVelamorApp::PaintBackBuffer() {
    platform::WindowHandle window = mainWnd_.Handle();
    CDraw& draw = engine.Draw;
    if (!window || !draw.HasBitmap()) return;
    if (FullScreen == 1 && SoftwareScaling == 1) {
        Rect output{draw.OutputX, draw.OutputY, draw.OutputX + draw.OutputWidth,
                    draw.OutputY + draw.OutputHeight};
        platform::StretchToWindow(window, output, draw.View(), {0, 0, draw.ScreenWidth, draw.ScreenHeight});
        return;
    }
    // Window and game coordinates are the same here, so the part to repaint serves as both target
    // and source position.
    Rect paint = platform::PaintRect(window);
    platform::CopyToWindow(window, paint.left, paint.top, paint.Width(), paint.Height(), draw.View(), paint.left,
                           paint.top);
}

// Unlike PresentDirtyRects this leaves the queued rectangles alone and applies no shake offset.
void CVelamorApp::PresentWholeBackBuffer() {
    CDraw& draw = engine.Draw;
    if (!mainWnd_.Handle() || !draw.HasBitmap()) return;
    if (FullScreen == 1 && SoftwareScaling == 1) return PaintBackBuffer();  // stretched whole anyway
    platform::CopyToWindow(mainWnd_.Handle(), 0, 0, draw.ScreenWidth, draw.ScreenHeight, draw.View(), 0, 0);
}

// Lists each usable rate once, in the order of enumeration. RefreshRateChoice is a position in
// this list counted from 1, so a different order would change what a stored choice means.
void CVelamorApp::CollectRefreshRates() {
    RefreshRates.clear();
    platform::DisplayMode mode;
    for (int32_t i = 0; platform::EnumDisplayMode(i, mode); ++i) {
        if (!platform::TestDisplayMode(mode)) continue;
        if (mode.width != engine.Draw.ScreenWidth || mode.height != engine.Draw.ScreenHeight) continue;
        if (mode.bitsPerPixel != 16 && mode.bitsPerPixel != 24 && mode.bitsPerPixel != 32) continue;
        if (mode.refreshRate == 0) continue;
        // The same rate can turn up again at another colour depth.
        if (std::find(RefreshRates.begin(), RefreshRates.end(), mode.refreshRate) != RefreshRates.end()) continue;
        RefreshRates.push_back(mode.refreshRate);
    }
}

// The depth matters only to the hardware kind, which prefers 32 bits to 24. After a false the
// caller has to set FullScreen back to 0.
bool CVelamorApp::TryFullScreen() {
    if (EnterFullScreen(32) || EnterFullScreen(24)) return true;
    platform::MessageBox(mainWnd_.Handle(), "対応する画面モードが検出されませんでした", engine.Caption,
                         platform::MB_OK | platform::MB_ICONINFORMATION);
    return false;
}

namespace {

// The refresh rate of the chosen entry; a choice outside the list keeps the
// mode's own rate.
int32_t ChosenRefreshRate(int32_t choice, const std::vector<int32_t>& rates, int32_t own) {
    // With the rates {60, 75}, choice 2 gives 75 and choice 3 falls back to the mode's own rate.
    // The first choice on an empty list gives 60.
    if (choice == 0) return own;
    if (choice == 1 && rates.empty()) return 60;
    if (choice < 1 || size_t(choice) > rates.size()) return own;
    return rates[size_t(choice) - 1];
}

}  // namespace

// Returns 1 when full screen is entered and 0 when no mode fits or the desktop's mode cannot be
// read. A ReenterFullScreen of 1 means that the other kind is still on the screen and has to be
// undone first.
int CVelamorApp::EnterFullScreen(int bits) {
    platform::WindowHandle window = mainWnd_.Handle();
    CDraw& draw = engine.Draw;
    const int32_t W = draw.ScreenWidth, H = draw.ScreenHeight;

    if (SoftwareScaling == 0) {
        if (ReenterFullScreen == 1) {  // the software kind is being left
            if (MenuDropped == 1) {
                platform::SetWindowFrame(window, SoftwareWindowRect);
                MenuDropped = 0;
            }
            // The windowed frame comes back before it is read into SavedPlacement; otherwise
            // leaving full screen later would return to the stretched frame.
            platform::SetWindowFrame(window, SavedWindowRect);
            SavedPlacement = platform::GetWindowRect(window);
            platform::SetWindowDecorated(window, false);
        }
        platform::DisplayMode mode;
        bool found = false;
        // The test of found comes before the next enumeration, so mode still holds the matching
        // entry after the loop.
        for (int32_t i = 0; !found && platform::EnumDisplayMode(i, mode); ++i)
            found = platform::TestDisplayMode(mode) && mode.width == W && mode.height == H &&
                    mode.bitsPerPixel == bits;
        if (!found) return 0;
        // On a change from the software kind the placement was already saved and the decoration
        // removed above.
        if (ReenterFullScreen == 0) {
            SavedPlacement = platform::GetWindowRect(window);
            platform::SetWindowDecorated(window, false);
        }
        ReenterFullScreen = 0;
        mode.refreshRate = ChosenRefreshRate(RefreshRateChoice, RefreshRates, mode.refreshRate);
        platform::ChangeDisplayMode(&mode);
        // The window starts MenuBarHeight above the screen, which keeps the menu bar out of sight
        // until DropMenuBar lowers the frame.
        platform::SetWindowFrame(window, {0, -MenuBarHeight, W, H});
        platform::ShowWindow(window, true);
        platform::BringToTop(window);
        return 1;
    }

    if (ReenterFullScreen == 1) {  // the hardware kind is being left
        // The desktop's mode has to be back before CurrentDisplayMode is asked below, or the
        // game's own mode would be measured as the desktop.
        platform::ChangeDisplayMode(nullptr);
        platform::SetWindowDecorated(window, true);
        platform::ShowWindow(window, true);
        platform::SetWindowFrame(window, SavedPlacement);
    }
    platform::DisplayMode desktop;
    if (!platform::CurrentDisplayMode(desktop)) return 0;
    SavedWindowRect = platform::GetWindowRect(window);

    // The picture keeps the game's shape: as wide as the desktop when the
    // desktop is narrower than the game, else as high, centred.
    const int32_t dw = desktop.width, dh = desktop.height;
    // Compares dw / W with dh / H by cross products, in 64 bits so that they cannot overflow. For
    // an 800 x 600 game, a 1280 x 1024 desktop gives 768000 <= 819200 and an output of 1280 x 960.
    // A 1920 x 1200 desktop takes the other branch: 1600 x 1200 with OutputX 160.
    if (int64_t(dw) * H <= int64_t(dh) * W) {
        draw.OutputWidth = dw;
        draw.OutputHeight = int32_t(int64_t(dw) * H / W);
        draw.OutputX = 0;
    } else {
        draw.OutputHeight = dh;
        draw.OutputWidth = int32_t(double(dh) / H * W);
        draw.OutputX = (dw - draw.OutputWidth) / 2;
    }
    draw.OutputY = 0;
    draw.DesktopWidth = dw;
    draw.DesktopHeight = dh;

    SoftwareWindowRect = platform::FrameForClient(window, {0, 0, dw, dh}, false);
    SoftwareWindowRect.top -= MenuBarHeight;
    ScaleX = double(draw.OutputWidth) / W;
    ScaleY = double(draw.OutputHeight) / H;
    // Makes the next PresentDirtyRects draw the picture anew; OnScreen cuts the rectangle down to
    // the game's screen.
    engine.DirtyRects.Push({0, 0, dw, dh});
    platform::SetWindowFrame(window, SoftwareWindowRect);
    // Blackens the strips outside the output rectangle, which the stretched picture does not
    // cover.
    platform::FillWindowRect(window, {0, 0, dw, dh}, 0x000000);
    // A factor of 2.0 gives 1 and lets PresentDirtyRects stretch parts; 1.6 gives 0.
    WholeScale = ScaleX == std::floor(ScaleX) ? 1 : 0;
    platform::BringToTop(window);
    return 1;
}

void CVelamorApp::ToggleFullScreen() {
    platform::WindowHandle window = mainWnd_.Handle();
    FullScreen = 1 - FullScreen;
    if (FullScreen == 1) {
        if (!TryFullScreen()) FullScreen = 0;
        return;
    }
    // The software kind changed only the frame, so only the frame is put back.
    if (SoftwareScaling == 1) {
        platform::SetWindowFrame(window, SavedWindowRect);
    } else {
        platform::ChangeDisplayMode(nullptr);
        platform::SetWindowDecorated(window, true);
        platform::ShowWindow(window, true);
        platform::SetWindowFrame(window, SavedPlacement);
    }
    // The frame set above has already undone a dropped menu bar, so only the flag is left to
    // clear.
    MenuDropped = 0;
    Rect client = platform::GetClientRect(window);
    platform::InvalidateRect(window, client);
}

void CVelamorApp::RestoreDisplayAtClose() {
    if (FullScreen == 1 && SoftwareScaling == 0) platform::ChangeDisplayMode(nullptr);
}

// The bar is not hidden or shown; the whole window moves instead, down at row 0 and up again at
// any other row. MenuDropped keeps later pointer moves from setting the raised frame over and
// over.
void CVelamorApp::DropMenuBar(int32_t y) {
    platform::WindowHandle window = mainWnd_.Handle();
    const int32_t W = engine.Draw.ScreenWidth, H = engine.Draw.ScreenHeight;
    if (y == 0) {
        if (SoftwareScaling == 0)
            platform::SetWindowFrame(window, {0, 0, W, H});
        else
            platform::SetWindowFrame(window, {SoftwareWindowRect.left, SoftwareWindowRect.top + MenuBarHeight,
                                              SoftwareWindowRect.right,
                                              SoftwareWindowRect.bottom + 2 * MenuBarHeight});
        MenuDropped = 1;
    } else if (MenuDropped == 1) {
        if (SoftwareScaling == 0)
            platform::SetWindowFrame(window, {0, -MenuBarHeight, W, H});
        else
            platform::SetWindowFrame(window, SoftwareWindowRect);
        MenuDropped = 0;
    }
}

platform::Point CVelamorApp::MapMouseToGame(int32_t x, int32_t y) const {
    if (FullScreen != 1 || SoftwareScaling != 1 || ScaleX <= 0 || ScaleY <= 0) return {x, y};
    const CDraw& draw = engine.Draw;
    // Rounds down rather than towards zero, so that a point just left of the picture stays outside
    // it. With OutputX 160 and a scale of 2, x = 163 gives column 1 and x = 159 gives -1, where a
    // plain cast would give 0.
    return {int32_t(std::floor((x - draw.OutputX) / ScaleX)), int32_t(std::floor((y - draw.OutputY) / ScaleY))};
}
