#pragma once
#include <QObject>
#include <set>

namespace platform::qt {

class MainWindow;

// Watches the whole application, so that keys reach the engine whichever
// child of an engine window has the focus, and exposures of an engine window
// become WM_PAINT.
class WindowEventFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(MainWindow& window, QEvent* event);
    std::set<uint32_t> down_;  // virtual keys held, for the repeat bit
};

}  // namespace platform::qt
