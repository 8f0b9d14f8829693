#include "platform/qt/DialogWidgets.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <algorithm>

namespace platform::qt {

namespace {

// The frame of the pages below a tab control's tabs.
class PageFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
    }
};

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent), frame_(new PageFrame(parent)) {
    frame_->hide();
    setDrawBase(false);
    setExpanding(false);
    // A press on a tab, also on the one Qt holds as current while none is
    // shown selected; keys move the current tab.
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) { Choose(index); });
    connect(this, &QTabBar::currentChanged, this, [this](int index) { Choose(index); });
}

void TabStrip::Choose(int index) {
    if (quiet_ || index < 0 || index >= count() || index == selected_) return;
    selected_ = index;
    update();
    if (onPlayerChange) onPlayerChange();
}

void TabStrip::SetArea(const QRect& area) {
    area_ = area;
    Layout();
}

// The tabs take their own height at the top of the area; a taller area
// frames the rest, where the pages show.
void TabStrip::Layout() {
    const int tabs = std::max(sizeHint().height(), fontMetrics().height() + 10);
    setGeometry(area_.x(), area_.y(), area_.width(), std::min(tabs, area_.height()));
    if (area_.height() <= tabs + 8) return frame_->hide();
    frame_->setGeometry(area_.x(), area_.y() + tabs - 1, area_.width(), area_.height() - tabs + 1);
    frame_->lower();
    frame_->show();
}

void TabStrip::Insert(int index, const QString& text) {
    quiet_ = true;
    index = insertTab(index, text);
    if (selected_ >= index) ++selected_;
    if (selected_ >= 0) setCurrentIndex(selected_);
    quiet_ = false;
    Layout();
    update();
}

void TabStrip::Select(int index) {
    quiet_ = true;
    selected_ = index >= 0 && index < count() ? index : -1;
    if (selected_ >= 0) setCurrentIndex(selected_);
    quiet_ = false;
    update();
}

void TabStrip::paintEvent(QPaintEvent* event) {
    if (selected_ >= 0) return QTabBar::paintEvent(event);
    // No tab selected: every tab drawn as an unselected one.
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        tab.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        tab.position = QStyleOptionTab::Middle;
        tab.selectedPosition = QStyleOptionTab::NotAdjacent;
        painter.drawControl(QStyle::CE_TabBarTab, tab);
    }
}

RowPictureDelegate::RowPictureDelegate(QObject* parent, std::function<Picture(int)> draw,
                                       std::function<int()> height)
    : QStyledItemDelegate(parent), draw_(std::move(draw)), height_(std::move(height)) {}

void RowPictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    Picture p = draw_(index.row());
    if (!p.bits || p.width <= 0 || p.height <= 0 || p.stride < p.width * 3) {
        painter->fillRect(option.rect, option.palette.base());
        return;
    }
    // The picture is bottom-up: flipped while it is copied.
    QImage rows(p.bits, p.width, p.height, p.stride, QImage::Format_BGR888);
    painter->save();
    painter->setClipRect(option.rect);
    painter->fillRect(option.rect, option.palette.base());
    painter->drawImage(option.rect.topLeft(), rows.mirrored(false, true));
    painter->restore();
}

QSize RowPictureDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    int width = option.rect.width();
    if (auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) width = view->viewport()->width();
    return QSize(width, height_());
}

}  // namespace platform::qt
