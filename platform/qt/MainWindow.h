#pragma once
#include <QMargins>
#include <QMenuBar>
#include <QWidget>

#include "platform/Platform.h"
#include "platform/qt/ClientWidget.h"

namespace platform::qt {

// A top-level engine window: caption, optional menu bar, and the client
// area below it. Its size follows the client's and cannot be changed by the
// player; a close request goes to the engine as WM_CLOSE.
//
// Full screen: a window placed so that it covers the whole screen, or any
// window while an emulated display mode is shown, goes on the stage: a
// borderless window over its whole screen that shows the emulated screen
// scaled to fit, keeping its shape, with the window's menu bar and client
// where its frame puts them on that screen.
class MainWindow : public QWidget {
public:
    MainWindow(WindowHandle handle, const WindowDesc& desc);

    WindowHandle Handle() const { return handle_; }
    ClientWidget& Client() { return *client_; }
    const ClientWidget& Client() const { return *client_; }
    int MenuBarHeight() const;
    void SetClientSize(int width, int height);

    // The outer frame as the engine sees it (left, top, right, bottom), in
    // the emulated screen's coordinates while a mode is shown.
    Rect Frame() const;
    // Places the outer frame; emulated is the shown mode's size, or empty
    // while the screen shows the desktop.
    void Place(const Rect& frame, QSize emulated);
    void SetDecorated(bool decorated);
    Rect FrameForClient(const Rect& client, bool withMenu);
    bool OnStage() const { return stage_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void RememberDecorations();
    QMargins Decorations() const;
    Rect ClientOf(const Rect& frame) const;
    void LayOutStage(const Rect& client, QSize screenSize);
    void LayOutWindowed(const Rect& frame, const Rect& client);
    Qt::WindowFlags WindowedFlags() const;
    QRect ToStage(const Rect& r) const;
    void ForwardMouse(uint32_t message, const QMouseEvent* event);

    WindowHandle handle_;
    QMenuBar* menuBar_ = nullptr;
    ClientWidget* client_ = nullptr;
    bool decorated_ = true;
    QMargins margins_;    // the window manager's frame, measured while windowed
    int menuHeight_ = 0;  // the menu bar's height, measured while windowed
    // On the stage: the frame and client in emulated-screen coordinates, and
    // how the emulated screen maps onto the real one.
    bool stage_ = false;
    Rect frame_;
    Rect stageClient_;
    QSize screenSize_;
    double scale_ = 1.0;
    QPointF origin_;
};

}  // namespace platform::qt
