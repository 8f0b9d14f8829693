#pragma once
#include <QApplication>
#include <QTranslator>
#include <QSize>
#include <map>
#include <memory>
#include <optional>

#include "platform/qt/MainWindow.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/WindowEventFilter.h"

namespace platform {

// Declaration order is destruction order in reverse: windows go before the
// filter, and both before the application.
struct QtBackend::Impl {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTranslator> translator;  // Qt's own texts in the system's language
    std::unique_ptr<qt::WindowEventFilter> filter;
    std::map<WindowHandle, std::unique_ptr<qt::MainWindow>> windows;
    WindowHandle next = 1;
    // The game's picture size: the client size the engine asked for last,
    // which the emulated display modes offer.
    QSize gameSize;
    // The emulated mode the screen shows; none while it shows the desktop.
    std::optional<DisplayMode> shownMode;

    qt::MainWindow* Find(WindowHandle h) const {
        auto it = windows.find(h);
        return it == windows.end() ? nullptr : it->second.get();
    }
    // The emulated screen's size while a mode is shown, else empty.
    QSize EmulatedSize() const {
        return shownMode ? QSize(shownMode->width, shownMode->height) : QSize();
    }
};

}  // namespace platform
