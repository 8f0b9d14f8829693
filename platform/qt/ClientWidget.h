#pragma once
#include <QImage>
#include <QWidget>

#include "platform/Messages.h"

namespace platform::qt {

// The client area: shows the window's own image and turns mouse and wheel
// input into queued messages in client coordinates.
class ClientWidget : public QWidget {
public:
    ClientWidget(WindowHandle handle, QWidget* parent);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    // Exactly width x height, fixed; the image starts black.
    void SetClientSize(int width, int height);
    // Full screen: an image of the given size shown stretched over geometry
    // (nearest neighbour); what it had so far is kept where it fits.
    void ShowScaled(QSize imageSize, const QRect& geometry);
    // Repaints the part of the widget that shows rect of the image.
    void ImageChanged(const QRect& rect);
    // The image pixel under a widget position (clamped to the image).
    QPoint ToImage(QPointF position) const;
    // Posts a mouse message for event at an image position.
    void PostMouseAt(uint32_t message, const QMouseEvent* event, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The pointer coming onto the client area asks the engine for its look.
    void enterEvent(QEnterEvent* event) override;

private:
    bool Scaled() const;
    void PostMouse(uint32_t message, const QMouseEvent* event);

    WindowHandle handle_;
    QImage image_;
    int wheelRest_ = 0;  // angle units not yet sent
};

}  // namespace platform::qt
