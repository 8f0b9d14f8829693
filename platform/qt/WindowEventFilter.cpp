#include "platform/qt/WindowEventFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWindow>

#include "platform/qt/Input.h"
#include "platform/qt/KeyTranslation.h"
#include "platform/qt/MainWindow.h"

namespace platform::qt {

namespace {

// The engine window a widget lives in; the menu bar keeps its own keys.
MainWindow* EngineWindowOf(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || qobject_cast<QMenuBar*>(widget)) return nullptr;
    return dynamic_cast<MainWindow*>(widget->window());
}

MainWindow* EngineWindowOfNative(QObject* object) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == object) return dynamic_cast<MainWindow*>(top);
    return nullptr;
}

}  // namespace

bool WindowEventFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (MainWindow* window = EngineWindowOf(watched)) return Key(*window, event);
            break;
        case QEvent::Expose:
            if (MainWindow* window = EngineWindowOfNative(watched)) {
                if (static_cast<QWindow*>(watched)->isExposed()) {
                    const QSize size = window->Client().Image().size();
                    InvalidateRect(window->Handle(), {0, 0, size.width(), size.height()});
                }
            }
            break;
        case QEvent::WindowDeactivate:
            // Releases that happen elsewhere are never seen.
            if (dynamic_cast<MainWindow*>(watched)) down_.clear();
            break;
        default: break;
    }
    return false;
}

// A key while Alt is held is a system key; Qt's auto-repeat sends releases
// between the repeated presses, which the engine must not see.
bool WindowEventFilter::Key(MainWindow& window, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    key->accept();
    const uint32_t vk = VirtualKeyFor(key->key());
    if (vk == 0) return true;
    const bool alt = (key->modifiers() & Qt::AltModifier) || vk == VK_MENU;
    if (event->type() == QEvent::KeyPress) {
        const bool wasDown = !down_.insert(vk).second || key->isAutoRepeat();
        PostInput(window.Handle(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyDownData(alt, wasDown));
    } else if (!key->isAutoRepeat()) {
        down_.erase(vk);
        PostInput(window.Handle(), alt ? WM_SYSKEYUP : WM_KEYUP, vk, KeyUpData(alt));
    }
    return true;
}

}  // namespace platform::qt
