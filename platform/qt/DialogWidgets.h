#pragma once
#include <QStyledItemDelegate>
#include <QTabBar>
#include <functional>

// Widgets the template dialogs need beyond Qt's own: a tab bar that can show
// no tab selected and tells only the player's changes, and a list delegate
// that paints rows from pictures the handler draws.
namespace platform::qt {

class TabStrip : public QTabBar {
public:
    explicit TabStrip(QWidget* parent);

    // Called after the player chose another tab (never for Select or Insert).
    std::function<void()> onPlayerChange;

    // The control's rectangle: tabs at its top, a frame around the rest
    // when it is taller than the tabs.
    void SetArea(const QRect& area);
    void Insert(int index, const QString& text);  // keeps the selection
    void Select(int index);                        // out of range: none
    int Selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose(int index);
    void Layout();
    QWidget* frame_;  // a sibling below the tabs, owned by the parent
    QRect area_;
    int selected_ = -1;
    bool quiet_ = false;  // inside Select or Insert
};

// Paints each row as the picture draw(row) gives: 24-bit, rows bottom-up,
// blue first. Every row is height() pixels high.
class RowPictureDelegate : public QStyledItemDelegate {
public:
    struct Picture {
        const uint8_t* bits = nullptr;
        int width = 0, height = 0, stride = 0;
    };
    RowPictureDelegate(QObject* parent, std::function<Picture(int row)> draw, std::function<int()> height);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<Picture(int)> draw_;
    std::function<int()> height_;
};

}  // namespace platform::qt
