/*
 * Simulates a screen from a list of display modes, and computes window geometry instead of asking
 * a window system. Mode changes pass the same test that callers can make, are logged in
 * modeChanges and decide what reads as the current mode. Frame and decoration changes both end in
 * FitClientToFrame, which keeps client size and picture in step with the frame.
 */
#include <algorithm>

#include "platform/headless/HeadlessBackend.h"

// The imaginary screen's display modes and the window placement of full
// screen.
namespace platform {

bool HeadlessBackend::EnumDisplayMode(int32_t index, DisplayMode& out) {
    if (index < 0 || size_t(index) >= displayModes.size()) return false;
    out = displayModes[size_t(index)];
    return true;
}

// The refresh rate is not looked up: any non-negative rate passes once size and depth match an
// entry.
bool HeadlessBackend::TestDisplayMode(const DisplayMode& mode) {
    return std::any_of(displayModes.begin(), displayModes.end(), [&](const DisplayMode& m) {
        return m.width == mode.width && m.height == mode.height && m.bitsPerPixel == mode.bitsPerPixel &&
               mode.refreshRate >= 0;
    });
}

bool HeadlessBackend::CurrentDisplayMode(DisplayMode& out) {
    if (!desktopReadable) return false;
    out = changed_ ? shown_ : desktop;
    return true;
}

// Null returns to the desktop mode and is logged as a default DisplayMode. A refused mode leaves
// both the log and the current mode untouched.
bool HeadlessBackend::ChangeDisplayMode(const DisplayMode* mode) {
    if (!mode) {
        modeChanges.push_back(DisplayMode{});
        changed_ = false;
        return true;
    }
    if (!TestDisplayMode(*mode)) return false;
    modeChanges.push_back(*mode);
    shown_ = *mode;
    changed_ = true;
    return true;
}

void HeadlessBackend::FitClientToFrame(Window& w) {
    int32_t menu = w.menu.empty() ? 0 : kMenuBar;
    int32_t border = w.decorated ? kFrame : 0, caption = w.decorated ? kCaption : 0;
    int32_t cw = std::max(0, w.frame.Width() - 2 * border);
    int32_t ch = std::max(0, w.frame.Height() - 2 * border - caption - menu);
    // An unchanged client size keeps the picture; otherwise it is replaced by a zeroed one of
    // three bytes per pixel.
    if (cw == w.clientWidth && ch == w.clientHeight) return;
    w.clientWidth = cw;
    w.clientHeight = ch;
    w.image.assign(size_t(cw) * size_t(ch) * 3, 0);
}

void HeadlessBackend::SetWindowFrame(WindowHandle window, const Rect& frame) {
    Window* w = Find(window);
    if (!w) return;
    w->frame = frame;
    FitClientToFrame(*w);
    if (w->visible) InvalidateRect(window, {0, 0, w->clientWidth, w->clientHeight});
}

void HeadlessBackend::SetWindowDecorated(WindowHandle window, bool decorated) {
    Window* w = Find(window);
    if (!w || w->decorated == decorated) return;
    w->decorated = decorated;
    FitClientToFrame(*w);
}

// Adds what FitClientToFrame subtracts. An unknown window counts as decorated, and the menu
// follows withMenu, not the window's own menu.
Rect HeadlessBackend::FrameForClient(WindowHandle window, const Rect& client, bool withMenu) {
    Window* w = Find(window);
    bool decorated = !w || w->decorated;
    int32_t border = decorated ? kFrame : 0, caption = decorated ? kCaption : 0;
    int32_t menu = withMenu ? kMenuBar : 0;
    return {client.left - border, client.top - border - caption - menu, client.right + border,
            client.bottom + border};
}

void HeadlessBackend::BringToTop(WindowHandle window) {
    if (Window* w = Find(window)) ++w->topCount;
}

}  // namespace platform
