#pragma once
#include <QMenuBar>
#include <QWidget>

#include "platform/Platform.h"
#include "platform/qt/ClientWidget.h"

namespace platform::qt {

// A top-level engine window: caption, optional menu bar, and the client
// area below it. Its size follows the client's and cannot be changed by the
// player; a close request goes to the engine as WM_CLOSE.
class MainWindow : public QWidget {
public:
    MainWindow(WindowHandle handle, const WindowDesc& desc);

    WindowHandle Handle() const { return handle_; }
    ClientWidget& Client() { return *client_; }
    const ClientWidget& Client() const { return *client_; }
    int MenuBarHeight() const;
    void SetClientSize(int width, int height);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WindowHandle handle_;
    QMenuBar* menuBar_ = nullptr;
    ClientWidget* client_ = nullptr;
};

}  // namespace platform::qt
