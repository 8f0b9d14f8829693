#include "platform/qt/MainWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "platform/Text.h"
#include "platform/qt/MenuBar.h"

namespace platform::qt {

// No maximise button: the window keeps the client's size.
constexpr Qt::WindowFlags kFrameFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowCloseButtonHint;

MainWindow::MainWindow(WindowHandle handle, const WindowDesc& desc)
    : QWidget(nullptr, kFrameFlags), handle_(handle) {
    setWindowTitle(QString::fromStdString(SjisToUtf8(desc.caption)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (desc.menu && !desc.menu->empty()) {
        menuBar_ = BuildMenuBar(*desc.menu, handle, this);
        layout->setMenuBar(menuBar_);
    }
    client_ = new ClientWidget(handle, this);
    layout->addWidget(client_);
    setFocusProxy(client_);
    move(desc.frame.left, desc.frame.top);
    // The decorations are unknown before the window is shown, so the client
    // gets the whole size below the menu bar.
    SetClientSize(desc.frame.right, desc.frame.bottom - MenuBarHeight());
}

int MainWindow::MenuBarHeight() const {
    if (!menuBar_) return 0;
    return menuBar_->isVisible() ? menuBar_->height() : menuBar_->sizeHint().height();
}

void MainWindow::SetClientSize(int width, int height) {
    client_->SetClientSize(width, height);
    layout()->activate();
}

// Closing belongs to the engine: it hears WM_CLOSE and destroys the window.
void MainWindow::closeEvent(QCloseEvent* event) {
    PostMessage(handle_, WM_CLOSE, 0, 0);
    event->ignore();
}

}  // namespace platform::qt
