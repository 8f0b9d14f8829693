/*
 * Places an engine window either as an ordinary window or on a borderless full-screen stage. Place
 * turns the outer frame into a client rectangle and picks one of two layouts, which share the
 * client widget, the menu bar and the remembered decoration sizes. On the stage a scale and an
 * origin map emulated pixels to real ones, and the mouse path runs the same mapping backwards. The
 * decoration and menu sizes must be measured before a switch to the stage, where there is no frame
 * to measure.
 */
#include "platform/qt/MainWindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/Text.h"
#include "platform/qt/MenuBar.h"

namespace platform::qt {

// No maximise button: the window keeps the client's size.
constexpr Qt::WindowFlags kFrameFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kBorderlessFlags = Qt::Window | Qt::FramelessWindowHint;

namespace {

// A frame larger than the screen counts too: -4,-4 to 1924,1084 covers 1920 x 1080. One of the
// right size that starts at 10,0 does not.
bool Covers(const Rect& frame, QSize screen) {
    return frame.left <= 0 && frame.top <= 0 && frame.right >= screen.width() && frame.bottom >= screen.height();
}

// Only the part of a child on the emulated screen shows; the rest is bar.
void ClipTo(QWidget& child, const QRect& area) {
    // A mask is in the child's own coordinates, hence the shift: a child at x = -50, with the area
    // starting at 0, shows from its own x = 50.
    const QRect visible = child.geometry().intersected(area).translated(-child.pos());
    child.setVisible(!visible.isEmpty());
    if (visible == child.rect())
        child.clearMask();
    else if (!visible.isEmpty())
        child.setMask(visible);
}

void Unclip(QWidget& child) {
    child.clearMask();
    child.setVisible(true);
}

}  // namespace

MainWindow::MainWindow(WindowHandle handle, const WindowDesc& desc)
    : QWidget(nullptr, kFrameFlags), handle_(handle) {
    setWindowTitle(QString::fromStdString(SjisToUtf8(desc.caption)));
    // Without tracking Qt sends moves only while a button is held, and ForwardMouse needs the
    // others too.
    setMouseTracking(true);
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
    // The bar is scaled on the stage, so its widget height is in real pixels there; callers need
    // the unscaled one.
    if (stage_) return menuHeight_;
    // A bar not yet shown may not have been laid out, so its size hint stands in.
    return menuBar_->isVisible() ? menuBar_->height() : menuBar_->sizeHint().height();
}

void MainWindow::SetClientSize(int width, int height) {
    client_->SetClientSize(width, height);
    layout()->activate();
}

// Closing belongs to the engine: it hears WM_CLOSE and destroys the window.
void MainWindow::closeEvent(QCloseEvent* event) {
    PostMessage(handle_, WM_CLOSE, 0, 0);
    // Accepting the event would let Qt hide the window before the engine has dealt with the
    // message.
    event->ignore();
}

// ---- placement and full screen ----

Rect MainWindow::Frame() const {
    // The native geometry is the whole screen here, so the frame last given to Place is the
    // answer.
    if (stage_) return frame_;
    const QRect r = frameGeometry();
    // QRect::right() is the last pixel inside, while Rect's edges are exclusive: left 10 and width
    // 100 give 110, not 109.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The window manager's frame is known only while a decorated window is shown.
void MainWindow::RememberDecorations() {
    // Measuring on the stage would replace the windowed sizes with those of a frameless window and
    // a scaled bar.
    if (stage_) return;
    menuHeight_ = MenuBarHeight();
    if (!decorated_ || !isVisible()) return;
    const QRect outer = frameGeometry(), inner = geometry();
    margins_ = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
}

QMargins MainWindow::Decorations() const { return decorated_ ? margins_ : QMargins(); }

// With margins of 4, top 30, and a menu bar of 20, the frame 0,0,648,534 gives the client
// 4,50,644,530, which is 640 x 480.
Rect MainWindow::ClientOf(const Rect& frame) const {
    const QMargins m = Decorations();
    return {frame.left + m.left(), frame.top + m.top() + MenuBarHeight(), frame.right - m.right(),
            frame.bottom - m.bottom()};
}

// Undoes ClientOf when withMenu is true; otherwise the menu bar's height is left out. It measures
// first, so a shown, decorated window answers with its current margins.
Rect MainWindow::FrameForClient(const Rect& client, bool withMenu) {
    RememberDecorations();
    const QMargins m = Decorations();
    return {client.left - m.left(), client.top - m.top() - (withMenu ? MenuBarHeight() : 0),
            client.right + m.right(), client.bottom + m.bottom()};
}

Qt::WindowFlags MainWindow::WindowedFlags() const { return decorated_ ? kFrameFlags : kBorderlessFlags; }

void MainWindow::SetDecorated(bool decorated) {
    if (decorated_ == decorated) return;
    // Has to run before the flag changes, as margins are read only while decorated_ is still true.
    RememberDecorations();
    decorated_ = decorated;
    if (stage_) return;  // the stage shows no decorations either way
    // Position and visibility are read before the flags change, so that both can be restored
    // afterwards.
    const QPoint at = frameGeometry().topLeft();
    const bool visible = isVisible();
    setWindowFlags(WindowedFlags());  // hides the window
    move(at);
    if (visible) show();
}

void MainWindow::Place(const Rect& frame, QSize emulated) {
    // Comes before ClientOf, which subtracts the sizes measured here.
    RememberDecorations();
    const QSize screenSize = emulated.isEmpty() ? screen()->size() : emulated;
    const Rect client = ClientOf(frame);
    if (!emulated.isEmpty() || Covers(frame, screenSize)) {
        frame_ = frame;
        LayOutStage(client, screenSize);
    } else {
        LayOutWindowed(frame, client);
    }
    if (isVisible()) InvalidateRect(handle_, {0, 0, std::max(client.Width(), 0), std::max(client.Height(), 0)});
}

// Stage coordinates: pixels of the real screen, from its top-left corner.
QRect MainWindow::ToStage(const Rect& r) const {
    // Both corners are rounded, not a corner and a size, so rectangles sharing an edge still share
    // it after scaling: no gap opens between menu bar and client.
    const QPoint a(int(std::lround(origin_.x() + r.left * scale_)), int(std::lround(origin_.y() + r.top * scale_)));
    const QPoint b(int(std::lround(origin_.x() + r.right * scale_)),
                   int(std::lround(origin_.y() + r.bottom * scale_)));
    return {a, QSize(b.x() - a.x(), b.y() - a.y())};
}

void MainWindow::LayOutStage(const Rect& client, QSize screenSize) {
    const QRect area = screen()->geometry();
    screenSize_ = screenSize;
    // The smaller ratio fits both ways: 640 x 480 on 1920 x 1080 takes min(3, 2.25) = 2.25, which
    // makes 1440 x 1080 with the origin at 240,0.
    scale_ = std::min(double(area.width()) / screenSize.width(), double(area.height()) / screenSize.height());
    origin_ = QPointF((area.width() - screenSize.width() * scale_) / 2,
                      (area.height() - screenSize.height() * scale_) / 2);
    stageClient_ = client;
    // The native window is changed only on the way onto the stage; later calls just lay out the
    // children again.
    if (!stage_) {
        stage_ = true;
        const bool visible = isVisible();
        // The layout's fixed-size constraint would hold the window at the client's size, so it is
        // switched off and the size limits lifted before the window fills the screen.
        layout()->setEnabled(false);
        setWindowFlags(kBorderlessFlags);  // hides the window
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(area);
        setWindowState(Qt::WindowFullScreen);
        if (visible) show();
    }
    const QSize image(std::max(client.Width(), 0), std::max(client.Height(), 0));
    client_->ShowScaled(image, ToStage(client));
    const QRect screenArea = ToStage({0, 0, screenSize.width(), screenSize.height()});
    // Clipping reads the child's geometry, so it has to follow the call that sets it.
    ClipTo(*client_, screenArea);
    if (menuBar_) {
        menuBar_->setGeometry(ToStage({client.left, client.top - menuHeight_, client.right, client.top}));
        ClipTo(*menuBar_, screenArea);
    }
    update();
}

void MainWindow::LayOutWindowed(const Rect& frame, const Rect& client) {
    const bool visible = isVisible();
    if (stage_) {
        stage_ = false;
        setWindowState(Qt::WindowNoState);
        setWindowFlags(WindowedFlags());  // hides the window
        layout()->setEnabled(true);
        // The stage may have left the children masked or hidden.
        Unclip(*client_);
        if (menuBar_) Unclip(*menuBar_);
    }
    const QSize size(std::max(client.Width(), 0), std::max(client.Height(), 0));
    // Image and area have the same size, so the picture is shown one to one again.
    client_->ShowScaled(size, QRect(client_->pos(), size));
    layout()->invalidate();
    layout()->activate();
    move(frame.left, frame.top);
    if (visible) show();
}

void MainWindow::paintEvent(QPaintEvent*) {
    if (!stage_) return;
    QPainter painter(this);
    // The children paint over this, so black is left only where neither the client nor the menu
    // bar shows.
    painter.fillRect(rect(), Qt::black);
}

// On the stage the pointer over the black bars is held to the emulated
// screen's edge, as a real mode change holds it to the screen; what then lies
// over the client reaches the engine, over the menu bar it does not.
void MainWindow::ForwardMouse(uint32_t message, const QMouseEvent* event) {
    // An empty size would also hand clamp an upper bound below its lower one.
    if (!stage_ || screenSize_.isEmpty()) return;
    const QPointF p = event->position();
    // With scale 2.25 and origin 240,0, a pointer at 100,540 gives x = -63, held to 0, and y =
    // 240.
    const int x = std::clamp(int(std::floor((p.x() - origin_.x()) / scale_)), 0, screenSize_.width() - 1);
    const int y = std::clamp(int(std::floor((p.y() - origin_.y()) / scale_)), 0, screenSize_.height() - 1);
    const QPoint at(x - stageClient_.left, y - stageClient_.top);
    if (at.x() < 0 || at.y() < 0 || at.x() >= stageClient_.Width() || at.y() >= stageClient_.Height()) return;
    client_->PostMouseAt(message, event, at);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ForwardMouse(WM_LBUTTONDOWN, event);
    if (event->button() == Qt::RightButton) ForwardMouse(WM_RBUTTONDOWN, event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ForwardMouse(WM_LBUTTONUP, event);
    if (event->button() == Qt::RightButton) ForwardMouse(WM_RBUTTONUP, event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) { ForwardMouse(WM_MOUSEMOVE, event); }

}  // namespace platform::qt
