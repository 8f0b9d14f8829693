#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/QtBackendImpl.h"

// Display modes and full screen. No mode of the screen really changes on
// this desktop: the modes offered are the game's size at 32 and 24 bits
// with the screen's own refresh rate, and the desktop's mode; "changing" to
// one puts the windows on a borderless full-screen stage that shows the
// emulated screen scaled to fit, keeping its shape.
namespace platform {

namespace {

// The screen of the first engine window, else the primary one.
QScreen* ScreenOf(const std::map<WindowHandle, std::unique_ptr<qt::MainWindow>>& windows) {
    for (const auto& [h, w] : windows)
        if (QScreen* s = w->screen()) return s;
    return QGuiApplication::primaryScreen();
}

DisplayMode DesktopMode(const QScreen& screen) {
    return {screen.size().width(), screen.size().height(), screen.depth(),
            int32_t(std::lround(screen.refreshRate()))};
}

std::vector<DisplayMode> OfferedModes(QSize game, const QScreen* screen) {
    std::vector<DisplayMode> modes;
    if (!screen) return modes;
    const DisplayMode desktop = DesktopMode(*screen);
    if (!game.isEmpty()) {
        modes.push_back({game.width(), game.height(), 32, desktop.refreshRate});
        modes.push_back({game.width(), game.height(), 24, desktop.refreshRate});
    }
    if (std::find(modes.begin(), modes.end(), desktop) == modes.end()) modes.push_back(desktop);
    return modes;
}

}  // namespace

bool QtBackend::EnumDisplayMode(int32_t index, DisplayMode& out) {
    const std::vector<DisplayMode> modes = OfferedModes(impl_->gameSize, ScreenOf(impl_->windows));
    if (index < 0 || size_t(index) >= modes.size()) return false;
    out = modes[size_t(index)];
    return true;
}

// Any refresh rate passes: the screen keeps its own whatever is asked.
bool QtBackend::TestDisplayMode(const DisplayMode& mode) {
    const std::vector<DisplayMode> modes = OfferedModes(impl_->gameSize, ScreenOf(impl_->windows));
    return mode.refreshRate >= 0 && std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
               return m.width == mode.width && m.height == mode.height && m.bitsPerPixel == mode.bitsPerPixel;
           });
}

bool QtBackend::CurrentDisplayMode(DisplayMode& out) {
    if (impl_->shownMode) {
        out = *impl_->shownMode;
        return true;
    }
    const QScreen* screen = ScreenOf(impl_->windows);
    if (!screen) return false;
    out = DesktopMode(*screen);
    return true;
}

// Every window is laid out again where its frame now lies.
bool QtBackend::ChangeDisplayMode(const DisplayMode* mode) {
    if (mode && !TestDisplayMode(*mode)) return false;
    if (!mode && !impl_->shownMode) return true;
    impl_->shownMode.reset();
    if (mode) impl_->shownMode = *mode;
    for (const auto& [h, w] : impl_->windows) w->Place(w->Frame(), impl_->EmulatedSize());
    return true;
}

void QtBackend::SetWindowFrame(WindowHandle window, const Rect& frame) {
    if (qt::MainWindow* w = impl_->Find(window)) w->Place(frame, impl_->EmulatedSize());
}

void QtBackend::SetWindowDecorated(WindowHandle window, bool captionAndSystemMenu) {
    if (qt::MainWindow* w = impl_->Find(window)) w->SetDecorated(captionAndSystemMenu);
}

Rect QtBackend::FrameForClient(WindowHandle window, const Rect& client, bool withMenu) {
    qt::MainWindow* w = impl_->Find(window);
    return w ? w->FrameForClient(client, withMenu) : client;
}

void QtBackend::BringToTop(WindowHandle window) {
    qt::MainWindow* w = impl_->Find(window);
    if (!w) return;
    w->raise();
    w->activateWindow();
}

void QtBackend::SetCursor(WindowHandle window, Cursor cursor) {
    if (qt::MainWindow* w = impl_->Find(window))
        w->Client().setCursor(cursor == Cursor::None ? Qt::BlankCursor : Qt::ArrowCursor);
}

}  // namespace platform
