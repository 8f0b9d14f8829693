/*
 * Runs a modal dialog described by a template: the view creates one Qt widget per template
 * control, and a handler object receives what the player does and answers through the DialogWindow
 * calls. Widget signals and keys pass through Report, which counts nesting on the top view, so a
 * handler may end the dialog in the middle of a report and the window closes only once the
 * outermost report has returned. Pages are further views inside the top one, with their own
 * handlers; ending, closing and the result belong to the top view alone. Build must come before
 * Open, and Open before the modal loop.
 */
#include "platform/qt/TemplateDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/Text.h"
#include "platform/qt/DialogWidgets.h"
#include "platform/qt/KeyTranslation.h"
#include "platform/qt/ModalBoxes.h"

namespace platform::qt {

namespace {

// Handler and template strings are Shift-JIS and Qt's are Unicode; both directions pass through
// UTF-8.
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }
std::string ToSjis(const QString& text) { return Utf8ToSjis(text.toStdString()); }

// The Windows faces the templates name, as the IPA fonts Debian installs.
QString FaceFor(const std::string& sjisFace) {
    const QString face = FromSjis(sjisFace);
    // The proportional names contain the plain ones, so they are tested first: "ＭＳ Ｐゴシック" also
    // contains "ゴシック" and would otherwise become IPAGothic.
    if (face.contains(QString::fromUtf8("Ｐゴシック"))) return "IPAPGothic";
    if (face.contains(QString::fromUtf8("ゴシック"))) return "IPAGothic";
    if (face.contains(QString::fromUtf8("Ｐ明朝"))) return "IPAPMincho";
    if (face.contains(QString::fromUtf8("明朝"))) return "IPAMincho";
    // Any other name goes to Qt unchanged.
    return face;
}

// A close that posts another close every time is not followed for ever.
constexpr int kMaxQueuedCloses = 16;

// Declared ahead because ModalDialog holds a reference to it; the ModalDialog methods that call
// the view are defined after the class.
class DialogView;

// The top window: Enter and Escape are the dialog's OK and Cancel commands,
// the close box asks the handler; only EndDialog ends it.
class ModalDialog : public QDialog {
public:
    explicit ModalDialog(DialogView& view) : view_(view) {}
    // Does nothing, so QDialog's own ways of rejecting cannot hide the window without the
    // handler's say.
    void reject() override {}
    bool ending = false;  // set just before the dialog ends itself

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    DialogView& view_;
};

// One dialog or page: its widgets by control id, and its handler.
class DialogView : public DialogWindow {
public:
    // The template is copied, but the handler is kept by reference and must outlive the view. A
    // null parent marks the top dialog.
    DialogView(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler, DialogView* parent)
        : owner_(owner), template_(dialog), handler_(handler), parent_(parent) {}

    // Builds the controls on root (the dialog, or the page's own widget).
    void Build(QWidget* root, QDialog* dialog);
    // Runs the handler's initialisation; true while the dialog stays open.
    bool Open();
    // Stays IDCANCEL until EndDialog stores another value.
    int32_t Result() const { return result_; }

    // Gives the handler one report; once the outermost report returns, a
    // dialog that was ended closes.
    template <class F>
    void Report(F&& report);
    void Command(int32_t id) {
        Report([&] { handler_.OnCommand(*this, id); });
    }
    void Close() {
        Report([&] { handler_.OnClose(*this); });
    }
    // Climbs the parents to the view that holds the window and the ending state, so a page's
    // reports are counted there.
    DialogView& Top() { return parent_ ? parent_->Top() : *this; }

    // ---- DialogWindow ----
    WindowHandle Owner() const override { return owner_; }
    void SetCaption(const std::string& text) override;
    std::string Caption() const override { return caption_; }
    void EndDialog(int32_t result) override;
    void PostClose() override;
    void SetCheck(int32_t id, bool checked) override;
    bool IsChecked(int32_t id) const override;
    void SetControlText(int32_t id, const std::string& text) override;
    std::string ControlText(int32_t id) const override;
    void SetSliderRange(int32_t id, int32_t min, int32_t max) override;
    void SetSliderPos(int32_t id, int32_t pos) override;
    int32_t SliderPos(int32_t id) const override;
    void ClearComboItems(int32_t id) override;
    void AddComboItem(int32_t id, const std::string& text) override;
    void SelectComboItem(int32_t id, int32_t index) override;
    int32_t ComboSelection(int32_t id) const override;
    void InsertTab(int32_t id, int32_t index, const std::string& text) override;
    void SelectTab(int32_t id, int32_t index) override;
    int32_t SelectedTab(int32_t id) const override;
    void SetRowCount(int32_t id, int32_t count) override;
    int32_t RowCount(int32_t id) const override;
    void SelectRow(int32_t id, int32_t row) override;
    int32_t SelectedRow(int32_t id) const override;
    void RedrawRows(int32_t id) override;
    void RemeasureRows(int32_t id) override;
    int32_t ListClientWidth(int32_t id) const override;
    DialogWindow* CreatePage(const DialogTemplate& page, DialogHandler& handler, int32_t x, int32_t y) override;
    void ShowPage(DialogWindow* page, bool visible) override;

    bool eventFilterKey(int32_t listId, QKeyEvent* key);

private:
    // What is kept for a control with an id. The widget belongs to its Qt parent, not to this
    // record.
    struct Control {
        DialogControl desc;
        QWidget* widget = nullptr;
        int32_t rowHeight = 16;  // lists
        // Set by the first RemeasureRows, so that SetRowCount asks for the row height only once.
        bool measured = false;
    };
    template <class W>
    W* Find(int32_t id, ControlKind kind) const {
        // The kind is compared before the cast, as the static_cast itself checks nothing. An
        // unknown id or another kind gives null, which the callers turn into no action or a
        // default value.
        auto it = controls_.find(id);
        return it != controls_.end() && id != -1 && it->second.desc.kind == kind
                   ? static_cast<W*>(it->second.widget)
                   : nullptr;
    }
    Control* FindList(int32_t id) {
        auto it = controls_.find(id);
        return it != controls_.end() && it->second.desc.kind == ControlKind::ListView ? &it->second : nullptr;
    }
    QWidget* MakeWidget(const DialogControl& c, QWidget* root);
    QWidget* MakeSlider(const DialogControl& c, QWidget* root);
    QWidget* MakeList(const DialogControl& c, QWidget* root);
    void Settle();

    WindowHandle owner_;
    DialogTemplate template_;
    DialogHandler& handler_;
    DialogView* parent_;
    QWidget* root_ = nullptr;
    QDialog* dialog_ = nullptr;  // the top window (null on a page)
    std::string caption_;
    std::map<int32_t, Control> controls_;
    // One button group per group number in the template, created with its first radio button.
    std::map<int32_t, QButtonGroup*> radioGroups_;
    // Owns the page views; their widgets belong to root_.
    std::vector<std::unique_ptr<DialogView>> pages_;
    std::map<DialogWindow*, QWidget*> pageWidgets_;
    // Of the top dialog only.
    bool ended_ = false;
    // True from a successful Open until Settle closes the window; an ending during initialisation
    // finds it false.
    bool running_ = false;
    int32_t result_ = IDCANCEL;
    // Reports now in progress, counted across the dialog and its pages.
    int depth_ = 0;
    int queuedCloses_ = 0;
};

// Key presses in a list: Enter and Escape are the dialog's; any other key is
// reported before the list moves its selection.
class ListKeys : public QObject {
public:
    // The list is the parent and deletes the filter with itself.
    ListKeys(QObject* parent, DialogView& view, int32_t id) : QObject(parent), view_(view), id_(id) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Only presses are looked at; a true result keeps the press from the list.
        return event->type() == QEvent::KeyPress && view_.eventFilterKey(id_, static_cast<QKeyEvent*>(event));
    }

private:
    DialogView& view_;
    int32_t id_;
};

void ModalDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: view_.Command(IDOK); break;
        case Qt::Key_Escape: view_.Command(IDCANCEL); break;
        // QDialog decides itself whether to accept the other keys, hence the return before accept.
        default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

void ModalDialog::closeEvent(QCloseEvent* event) {
    // Ending the dialog closes the window too; any other close is the
    // player's request, which goes to the handler.
    if (!ending) {
        // Refused before the handler is asked. If the handler ends the dialog, Settle closes the
        // window by itself with ending set, so this event need not do it.
        event->ignore();
        view_.Close();
    }
}

template <class F>
void DialogView::Report(F&& report) {
    DialogView& top = Top();
    // Once the dialog has ended, later reports are dropped, those from its pages too.
    if (top.ended_) return;
    ++top.depth_;
    report();
    --top.depth_;
    // For example, a double click raises the depth to 1 and the handler calls EndDialog, which
    // only notes the result; back here the depth is 0 and Settle closes the window. A report
    // nested in another leaves the depth above 0 and closes nothing.
    if (top.depth_ == 0) top.Settle();
}

// Closes the window if the dialog has been ended while running. Clearing running_ first makes this
// happen only once. The cast holds because only the top view is settled, and its dialog_ is the
// ModalDialog from RunTemplateDialog.
void DialogView::Settle() {
    if (ended_ && running_) {
        running_ = false;
        static_cast<ModalDialog*>(dialog_)->ending = true;
        dialog_->done(result_);
    }
}

// Fills root from the template and registers the controls that have an id. For a page dialog is
// null, so its caption is stored but shown nowhere.
void DialogView::Build(QWidget* root, QDialog* dialog) {
    root_ = root;
    dialog_ = dialog;
    caption_ = template_.caption;
    root->setFixedSize(template_.width, template_.height);
    QFont font(FaceFor(template_.fontName));
    // Qt accepts only positive point sizes; without one the font keeps its default size.
    if (template_.pointSize > 0) font.setPointSize(template_.pointSize);
    // The child widgets inherit the font from root.
    root->setFont(font);
    if (dialog) dialog->setWindowTitle(FromSjis(caption_));
    for (const DialogControl& c : template_.controls) {
        QWidget* w = MakeWidget(c, root);
        if (!w) continue;
        const QRect area(c.rect.left, c.rect.top, c.rect.Width(), c.rect.Height());
        if (c.kind == ControlKind::TabControl) static_cast<TabStrip*>(w)->SetArea(area);
        else w->setGeometry(area);
        // A group box is a sibling of the controls it frames, so it goes to the bottom of the
        // stack, where it neither covers them nor takes their clicks.
        if (c.kind == ControlKind::GroupBox) w->lower();
        // A control with id -1 is shown but not registered, so no call by id can reach it.
        if (c.id == -1) continue;
        w->setObjectName(QString::number(c.id));
        // If two controls share an id, the later one takes the entry.
        controls_[c.id] = Control{c, w};
    }
}

QWidget* DialogView::MakeWidget(const DialogControl& c, QWidget* root) {
    const int32_t id = c.id;
    switch (c.kind) {
        case ControlKind::PushButton: {
            auto* b = new QPushButton(FromSjis(c.text), root);
            // Enter presses the focused button, else the default command.
            b->setAutoDefault(true);
            b->setDefault(c.defaultButton);
            // The signal clicked comes from the player's action, not from setChecked or setText,
            // so the handler's own changes to a button are not reported back as commands.
            QObject::connect(b, &QPushButton::clicked, b, [this, id] { Command(id); });
            return b;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox(FromSjis(c.text), root);
            QObject::connect(b, &QCheckBox::clicked, b, [this, id] { Command(id); });
            return b;
        }
        case ControlKind::RadioButton: {
            auto* b = new QRadioButton(FromSjis(c.text), root);
            // Qt would otherwise treat all radio buttons of one parent as a single set; here the
            // template's group number decides.
            b->setAutoExclusive(false);
            // A reference into the map, so that the new group is stored by the assignment below.
            QButtonGroup*& group = radioGroups_[c.group];
            if (!group) group = new QButtonGroup(root);
            group->addButton(b);
            QObject::connect(b, &QRadioButton::clicked, b, [this, id] { Command(id); });
            return b;
        }
        case ControlKind::GroupBox: return new QGroupBox(FromSjis(c.text), root);
        case ControlKind::Label: return new QLabel(FromSjis(c.text), root);
        case ControlKind::Slider: return MakeSlider(c, root);
        case ControlKind::ReadOnlyEdit: {
            auto* e = new QLineEdit(FromSjis(c.text), root);
            e->setReadOnly(true);
            return e;
        }
        case ControlKind::DropDownList: return new QComboBox(root);
        case ControlKind::TabControl: {
            auto* t = new TabStrip(root);
            t->onPlayerChange = [this, id] { Report([&] { handler_.OnTabChange(*this, id); }); };
            return t;
        }
        case ControlKind::ListView: return MakeList(c, root);
    }
    return nullptr;
}

// A drag reports the thumb's track positions and, at the release, its
// position and the end; a key, a click on the track or the wheel its own
// code and the end at once.
QWidget* DialogView::MakeSlider(const DialogControl& c, QWidget* root) {
    const int32_t id = c.id;
    auto* s = new QSlider(Qt::Horizontal, root);
    s->setTickPosition(QSlider::TicksBelow);
    // Qt emits actionTriggered when sliderPosition has already moved but value has not, so the
    // handlers are given sliderPosition, and the two can be compared to find a direction.
    QObject::connect(s, &QSlider::actionTriggered, s, [this, id, s](int action) {
        int32_t code = -1;
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINELEFT; break;
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINERIGHT; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGELEFT; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGERIGHT; break;
            case QAbstractSlider::SliderToMinimum: code = SB_LEFT; break;
            case QAbstractSlider::SliderToMaximum: code = SB_RIGHT; break;
            case QAbstractSlider::SliderMove:
                // While the thumb is held only track reports are sent; the end comes from
                // sliderReleased below.
                if (s->isSliderDown()) {
                    Report([&] { handler_.OnHScroll(*this, id, SB_THUMBTRACK, s->sliderPosition()); });
                    return;
                }
                // A wheel turn from value 50 to position 47 counts as a line to the left; a
                // position equal to or above the value counts as right.
                code = s->sliderPosition() < s->value() ? SB_LINELEFT : SB_LINERIGHT;  // the wheel
                break;
            default: return;
        }
        // Both calls share one report, so the end of the scroll is delivered even if the first
        // call ended the dialog.
        Report([&] {
            handler_.OnHScroll(*this, id, code, s->sliderPosition());
            handler_.OnHScroll(*this, id, SB_ENDSCROLL, s->sliderPosition());
        });
    });
    QObject::connect(s, &QSlider::sliderReleased, s, [this, id, s] {
        Report([&] {
            handler_.OnHScroll(*this, id, SB_THUMBPOSITION, s->sliderPosition());
            handler_.OnHScroll(*this, id, SB_ENDSCROLL, s->sliderPosition());
        });
    });
    return s;
}

QWidget* DialogView::MakeList(const DialogControl& c, QWidget* root) {
    const int32_t id = c.id;
    auto* list = new QListWidget(root);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The system's sunken 2-pixel frame: whole rows fill the template's list.
    list->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    list->setLineWidth(2);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the row width constant, and ListClientWidth counts on it by
    // always subtracting the bar.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With scrolling per pixel, a step is 20 pixels and not a row.
    list->verticalScrollBar()->setSingleStep(20);
    list->installEventFilter(new ListKeys(list, *this, id));
    QObject::connect(list, &QListWidget::doubleClicked, list, [this, id](const QModelIndex& index) {
        Report([&] { handler_.OnListDoubleClick(*this, id, index.row()); });
    });
    if (c.ownerDrawn) {
        // Drawing calls the handler directly, not through Report, so it does not touch the nesting
        // depth and still works after the dialog has ended.
        auto draw = [this, id](int row) {
            PixelView v = handler_.DrawRow(*this, id, row);
            return RowPictureDelegate::Picture{v.bits, v.width, v.height, v.stride};
        };
        // Looked up on each call, so that a height changed by RemeasureRows takes effect. Build
        // registers the control only after this method returns; until then 16 is used.
        auto height = [this, id] {
            Control* l = FindList(id);
            return l ? l->rowHeight : 16;
        };
        list->setItemDelegate(new RowPictureDelegate(list, draw, height));
    }
    return list;
}

// Returns true to keep the key from the list. Enter and Escape go to the top dialog's handler even
// when the list is on a page. Other keys are reported to this view's handler while the old row is
// still selected, then passed on.
bool DialogView::eventFilterKey(int32_t listId, QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: Top().Command(IDOK); return true;
        case Qt::Key_Escape: Top().Command(IDCANCEL); return true;
        case Qt::Key_Tab:
        // Left to Qt, which moves the focus; not reported.
        case Qt::Key_Backtab: return false;
        default: break;
    }
    // A key without a virtual key code is not reported but still reaches the list.
    if (uint32_t vk = VirtualKeyFor(key->key()))
        Report([&] { handler_.OnListKeyDown(*this, listId, vk); });
    return Top().ended_;  // an ended dialog's list moves no more
}

// The handler runs outside Report here, and with running_ still false an EndDialog made now only
// records the result. The false returned then tells the caller not to show the window.
bool DialogView::Open() {
    handler_.OnInitDialog(*this);
    if (parent_) return true;
    if (ended_) return false;
    running_ = true;
    return true;
}

// ---- DialogWindow ----

void DialogView::SetCaption(const std::string& text) {
    // The text is kept as given, so Caption returns it without a conversion from the window title.
    caption_ = text;
    if (dialog_) dialog_->setWindowTitle(FromSjis(text));
}

// Ends the whole dialog, even when called on a page. The first call decides the result and later
// ones are ignored. Inside a report the window waits for Report to finish; outside one it closes
// at once.
void DialogView::EndDialog(int32_t result) {
    DialogView& top = Top();
    if (top.ended_) return;
    top.ended_ = true;
    top.result_ = result;
    if (top.depth_ == 0) top.Settle();
}

void DialogView::PostClose() {
    DialogView& top = Top();
    // The count is not lowered when a close is delivered, so it limits the dialog's whole life:
    // the seventeenth call does nothing.
    if (!top.dialog_ || top.queuedCloses_ >= kMaxQueuedCloses) return;
    ++top.queuedCloses_;
    // The call runs later from the event loop. The window is its context object, so Qt drops the
    // call if the window is gone, and the window is destroyed before the view, which keeps the
    // captured reference valid.
    QMetaObject::invokeMethod(
        top.dialog_, [&top] { top.Close(); }, Qt::QueuedConnection);
}

void DialogView::SetCheck(int32_t id, bool checked) {
    QAbstractButton* b = Find<QCheckBox>(id, ControlKind::CheckBox);
    if (!b) b = Find<QRadioButton>(id, ControlKind::RadioButton);
    if (!b) return;
    // An exclusive group would refuse to uncheck its checked button.
    QButtonGroup* group = b->group();
    if (group) group->setExclusive(false);
    // With the group not exclusive at this moment, checking one radio button leaves the others as
    // they are.
    b->setChecked(checked);
    if (group) group->setExclusive(true);
}

bool DialogView::IsChecked(int32_t id) const {
    if (auto* b = Find<QCheckBox>(id, ControlKind::CheckBox)) return b->isChecked();
    if (auto* b = Find<QRadioButton>(id, ControlKind::RadioButton)) return b->isChecked();
    return false;
}

// Goes by the widget's class and not by kind, so one call serves edits, labels, buttons and group
// boxes. Sliders, drop-down lists, tabs and lists ignore it.
void DialogView::SetControlText(int32_t id, const std::string& text) {
    auto it = controls_.find(id);
    if (it == controls_.end()) return;
    QWidget* w = it->second.widget;
    const QString t = FromSjis(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
}

std::string DialogView::ControlText(int32_t id) const {
    auto it = controls_.find(id);
    // An unknown id reads as an empty text, like a control without a text of its own.
    if (it == controls_.end()) return {};
    QWidget* w = it->second.widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return ToSjis(e->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return ToSjis(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return ToSjis(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return ToSjis(g->title());
    return {};
}

void DialogView::SetSliderRange(int32_t id, int32_t min, int32_t max) {
    auto* s = Find<QSlider>(id, ControlKind::Slider);
    if (!s) return;
    // A maximum below the minimum is raised to it, leaving a single position.
    s->setRange(min, std::max(min, max));
    // A track click moves a fifth of the range, as the system's track bars.
    s->setPageStep(std::max(1, (s->maximum() - s->minimum()) / 5));
    // A range of 0 to 100 gives a page of 20 and ticks every 10. For 0 to 3 both divisions give 0
    // and are raised to 1, since a tick interval of 0 would let Qt choose its own.
    s->setTickInterval(std::max(1, (s->maximum() - s->minimum()) / 10));
}

void DialogView::SetSliderPos(int32_t id, int32_t pos) {
    // Qt limits the value to the current range, so the range has to be set first. No scroll is
    // reported, as setValue does not emit actionTriggered.
    if (auto* s = Find<QSlider>(id, ControlKind::Slider)) s->setValue(pos);
}

int32_t DialogView::SliderPos(int32_t id) const {
    auto* s = Find<QSlider>(id, ControlKind::Slider);
    // The position rather than the value, which still holds the old number while a scroll is being
    // reported.
    return s ? s->sliderPosition() : 0;
}

void DialogView::ClearComboItems(int32_t id) {
    if (auto* c = Find<QComboBox>(id, ControlKind::DropDownList)) c->clear();
}

void DialogView::AddComboItem(int32_t id, const std::string& text) {
    auto* c = Find<QComboBox>(id, ControlKind::DropDownList);
    if (!c) return;
    // Adding selects nothing (Qt would select the first item).
    const int selected = c->currentIndex();
    c->addItem(FromSjis(text));
    // Items are appended, so the earlier index still names the same item; -1 stays no selection.
    c->setCurrentIndex(selected);
}

void DialogView::SelectComboItem(int32_t id, int32_t index) {
    auto* c = Find<QComboBox>(id, ControlKind::DropDownList);
    // Any index outside the items clears the selection: with three items, 3 and -2 both become -1.
    if (c) c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

int32_t DialogView::ComboSelection(int32_t id) const {
    auto* c = Find<QComboBox>(id, ControlKind::DropDownList);
    return c ? c->currentIndex() : -1;
}

void DialogView::InsertTab(int32_t id, int32_t index, const std::string& text) {
    if (auto* t = Find<TabStrip>(id, ControlKind::TabControl)) t->Insert(index, FromSjis(text));
}

void DialogView::SelectTab(int32_t id, int32_t index) {
    if (auto* t = Find<TabStrip>(id, ControlKind::TabControl)) t->Select(index);
}

int32_t DialogView::SelectedTab(int32_t id) const {
    auto* t = Find<TabStrip>(id, ControlKind::TabControl);
    return t ? t->Selected() : -1;
}

// Replaces all rows with empty items, which also drops the selection; in an owner-drawn list the
// handler supplies the pictures. A count of zero or less leaves the list empty.
void DialogView::SetRowCount(int32_t id, int32_t count) {
    auto* list = Find<QListWidget>(id, ControlKind::ListView);
    if (!list) return;
    list->clear();
    for (int32_t i = 0; i < count; ++i) list->addItem(new QListWidgetItem);
    // FindList cannot fail here, as Find has just matched the same id and kind. Later changes of
    // height need a call to RemeasureRows.
    if (!FindList(id)->measured) RemeasureRows(id);
}

int32_t DialogView::RowCount(int32_t id) const {
    auto* list = Find<QListWidget>(id, ControlKind::ListView);
    return list ? list->count() : 0;
}

void DialogView::SelectRow(int32_t id, int32_t row) {
    auto* list = Find<QListWidget>(id, ControlKind::ListView);
    if (!list) return;
    // A row outside the list, such as -1, removes both the selection and the current row.
    if (row < 0 || row >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(row));
}

// Reads the selection and not the current row, which Qt tracks separately. Gives -1 when nothing
// is selected.
int32_t DialogView::SelectedRow(int32_t id) const {
    auto* list = Find<QListWidget>(id, ControlKind::ListView);
    if (!list) return -1;
    int32_t first = -1;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        if (first < 0 || index.row() < first) first = index.row();
    return first;
}

void DialogView::RedrawRows(int32_t id) {
    if (auto* list = Find<QListWidget>(id, ControlKind::ListView)) list->viewport()->update();
}

void DialogView::RemeasureRows(int32_t id) {
    Control* c = FindList(id);
    if (!c) return;
    // Set before the handler is asked, so that a SetRowCount made from RowHeight does not measure
    // again.
    c->measured = true;
    // An owner-drawn row is at least 1 pixel high, whatever the handler returns; other lists use
    // 16.
    c->rowHeight = c->desc.ownerDrawn ? std::max(1, handler_.RowHeight(*this, id)) : 16;
    auto* list = static_cast<QListWidget*>(c->widget);
    // Makes the list ask for the row sizes again; a repaint alone would keep the old layout.
    list->doItemsLayout();
    list->viewport()->update();
}

int32_t DialogView::ListClientWidth(int32_t id) const {
    auto* list = Find<QListWidget>(id, ControlKind::ListView);
    if (!list) return 0;
    // Computed, as the list may not be laid out before it is shown.
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    // contentsRect already leaves out the frame: a list 200 wide has 196 inside its 2-pixel
    // borders, and a bar of 16 leaves 180.
    return std::max(0, list->contentsRect().width() - bar);
}

// Builds a page at x, y inside this view and runs its initialisation. The view stays owned by
// pages_, so the caller must not delete the result, and the page's handler must live as long as
// this view.
DialogWindow* DialogView::CreatePage(const DialogTemplate& page, DialogHandler& handler, int32_t x, int32_t y) {
    auto* widget = new QWidget(root_);
    widget->move(x, y);
    auto view = std::make_unique<DialogView>(owner_, page, handler, this);
    view->Build(widget, nullptr);
    // Puts the page above the controls already on root, so that they do not cover it.
    widget->raise();
    widget->show();
    DialogView* created = view.get();
    pages_.push_back(std::move(view));
    // Registered before Open, so that ShowPage knows the page even while its handler initialises
    // it.
    pageWidgets_[created] = widget;
    created->Open();
    return created;
}

void DialogView::ShowPage(DialogWindow* page, bool visible) {
    // Only pages created by this very view are found; null or another view's page is ignored.
    auto it = pageWidgets_.find(page);
    if (it != pageWidgets_.end()) it->second->setVisible(visible);
}

}  // namespace

// Returns the value given to EndDialog, or IDCANCEL if the modal loop finishes without one.
int32_t RunTemplateDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler) {
    DialogView view(owner, dialog, handler, nullptr);
    // Declared after the view, so that its widgets go first.
    ModalDialog window(view);
    view.Build(&window, &window);
    // Over the middle of the owner's window, as the system places dialogs.
    const Rect frame = GetWindowRect(owner);
    if (!frame.IsEmpty())
        window.move((frame.left + frame.right - dialog.width) / 2, (frame.top + frame.bottom - dialog.height) / 2);
    // Ended during initialisation: the window is never shown.
    if (!view.Open()) return view.Result();
    RunModal(window, owner);
    return view.Result();
}

}  // namespace platform::qt
