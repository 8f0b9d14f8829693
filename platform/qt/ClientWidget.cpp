/*
 * Shows an RGB picture in a fixed-size widget, either pixel for pixel or stretched, and posts
 * mouse input as window messages in picture coordinates. SetClientSize and ShowScaled set the
 * widget size and picture size, and Scaled compares the two to choose the path for updates,
 * painting and mouse positions. Callers report changed areas in picture pixels through
 * ImageChanged.
 */
#include "platform/qt/ClientWidget.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "platform/qt/Input.h"

namespace platform::qt {

namespace {

// The button-state flags that ride in a mouse message's wParam.
constexpr uintptr_t MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_MBUTTON = 0x10;

uintptr_t ButtonFlags(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? MK_LBUTTON : 0) | (buttons & Qt::RightButton ? MK_RBUTTON : 0) |
           (buttons & Qt::MiddleButton ? MK_MBUTTON : 0);
}

}  // namespace

ClientWidget::ClientWidget(WindowHandle handle, QWidget* parent) : QWidget(parent), handle_(handle) {
    setObjectName("client");
    // Qt then skips clearing the background, so paintEvent has to cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ClientWidget::SetClientSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    setFixedSize(width, height);
    image_ = QImage(width, height, QImage::Format_RGB888);
    image_.fill(Qt::black);
    update();
}

void ClientWidget::ShowScaled(QSize imageSize, const QRect& geometry) {
    // The copy keeps the top left part of the old picture, so a size change here does not blank it
    // as SetClientSize does.
    if (image_.size() != imageSize) image_ = image_.copy(QRect(QPoint(0, 0), imageSize));
    setFixedSize(geometry.size());
    move(geometry.topLeft());
    update();
}

bool ClientWidget::Scaled() const { return size() != image_.size() && !image_.isNull(); }

void ClientWidget::ImageChanged(const QRect& rect) {
    if (!Scaled()) {
        update(rect);
        return;
    }
    const double sx = double(width()) / image_.width(), sy = double(height()) / image_.height();
    // Rounded outwards so that partly covered pixels are repainted too. At a scale of 1.5, picture
    // column 1 spans 1.5 to 3 and widget columns 1 and 2 are updated.
    update(QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy).toAlignedRect());
}

// Unscaled positions are only floored, so a drag that leaves the widget can give negative or too
// large values. Scaled ones are clamped: with a 640 wide picture in a 960 wide widget, x = 961
// maps to 640 and becomes 639. The inner max calls avoid a division by zero and an upper bound
// below the lower one.
QPoint ClientWidget::ToImage(QPointF position) const {
    if (!Scaled()) return {int(std::floor(position.x())), int(std::floor(position.y()))};
    const int x = int(std::floor(position.x() * image_.width() / std::max(width(), 1)));
    const int y = int(std::floor(position.y() * image_.height() / std::max(height(), 1)));
    return {std::clamp(x, 0, std::max(image_.width() - 1, 0)), std::clamp(y, 0, std::max(image_.height() - 1, 0))};
}

// Our own stretch: no smoothing hint, so the painter takes the nearest pixel.
void ClientWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (Scaled()) {
        painter.drawImage(QRectF(rect()), image_);
        return;
    }
    const QRect r = event->rect();
    painter.drawImage(r, image_, r);
}

// Qt's buttons() is the state after the event, so a release message no longer carries the flag of
// the released button.
void ClientWidget::PostMouseAt(uint32_t message, const QMouseEvent* event, QPoint p) {
    PostInput(handle_, message, ButtonFlags(event->buttons()), MakeLParam(p.x(), p.y()), {p.x(), p.y()});
}

void ClientWidget::PostMouse(uint32_t message, const QMouseEvent* event) {
    PostMouseAt(message, event, ToImage(event->position()));
}

// The middle button posts no message of its own; it shows only as a flag in other messages.
void ClientWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) PostMouse(WM_LBUTTONDOWN, event);
    if (event->button() == Qt::RightButton) PostMouse(WM_RBUTTONDOWN, event);
}

// The second press of a double click is an ordinary press to the engine.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) PostMouse(WM_LBUTTONUP, event);
    if (event->button() == Qt::RightButton) PostMouse(WM_RBUTTONUP, event);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) { PostMouse(WM_MOUSEMOVE, event); }

void ClientWidget::enterEvent(QEnterEvent*) { PostMessage(handle_, WM_SETCURSOR, handle_, 1); }

// One message per whole notch; fine-grained wheels add up until they make one.
void ClientWidget::wheelEvent(QWheelEvent* event) {
    // The remainder carries over between events. With a WHEEL_DELTA of 120, three steps of 50 add
    // up to 150, which posts one message and leaves 30.
    wheelRest_ += event->angleDelta().y();
    const QPoint p = ToImage(event->position());
    const uintptr_t buttons = ButtonFlags(event->buttons());
    while (wheelRest_ >= WHEEL_DELTA || wheelRest_ <= -WHEEL_DELTA) {
        const int delta = wheelRest_ > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
        wheelRest_ -= delta;
        // The delta is narrowed to 16 bits before the shift, so the sign of a backward notch stays
        // within its word: -120 becomes 0xFF88.
        const uintptr_t wParam = uintptr_t(uint16_t(int16_t(delta))) << 16 | buttons;
        PostInput(handle_, WM_MOUSEWHEEL, wParam, MakeLParam(p.x(), p.y()), {p.x(), p.y()});
    }
    event->accept();
}

}  // namespace platform::qt
