/*
 * Plays a modal dialog in memory: controls are records built from the template, and player actions
 * change them and, where a handler would be told, call it. The handler answers through the
 * DialogWindow calls, whose setters change the same records without reporting a player action.
 * Pages are child dialogs owned by their parent, and ending, result and posted closes are kept in
 * the top dialog. Player actions do nothing once the dialog has ended, and those that call the
 * handler finish by delivering a posted close. Open runs the handler's OnInitDialog and belongs
 * before the first action, since handlers fill their controls there.
 */
#include "platform/headless/HeadlessDialog.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Frame sizes of the imaginary list view.
constexpr int32_t kListBorder = 2;
constexpr int32_t kScrollBarWidth = 17;
// A close that posts another close every time is not followed for ever.
constexpr int kMaxQueuedCloses = 16;

}  // namespace

struct HeadlessDialog::State {
    // One record serves every kind of control; fields a kind does not use keep their defaults.
    struct Control {
        DialogControl desc;
        bool checked = false;
        std::string text;
        int32_t min = 0, max = 100, pos = 0;
        std::vector<std::string> items;  // combo items or tab texts
        int32_t selection = -1;          // combo item, tab or row
        int32_t rows = 0;
        int32_t rowHeight = 0;
        bool measured = false;
        int32_t redraws = 0;
    };
    // The dialog is held by pointer so that the address CreatePage returns stays valid when the
    // vector of pages grows.
    struct PageEntry {
        std::unique_ptr<HeadlessDialog> dialog;
        bool visible = true;
        int32_t x = 0, y = 0;
    };

    WindowHandle owner = 0;
    DialogTemplate dialog;
    DialogHandler* handler = nullptr;
    // Null in the top dialog. A page points at the dialog that owns it and is destroyed with it.
    HeadlessDialog* parent = nullptr;
    std::string caption;
    std::vector<Control> controls;
    std::vector<PageEntry> pages;
    // Of the top dialog only.
    bool ended = false;
    // Stands until EndDialog is called, so a dialog that was never ended reads as cancelled.
    int32_t result = IDCANCEL;
    bool closeQueued = false;

    // Controls with id -1 cannot be addressed, and of several with the same id the first in
    // template order is found.
    Control* Find(int32_t id) {
        for (Control& c : controls)
            if (c.desc.id == id && id != -1) return &c;
        return nullptr;
    }
    const Control* Find(int32_t id) const { return const_cast<State*>(this)->Find(id); }
    // A control of another kind counts as not found, which makes a call aimed at the wrong kind do
    // nothing.
    Control* Find(int32_t id, ControlKind kind) {
        Control* c = Find(id);
        return c && c->desc.kind == kind ? c : nullptr;
    }
    const Control* Find(int32_t id, ControlKind kind) const { return const_cast<State*>(this)->Find(id, kind); }
};

HeadlessDialog::HeadlessDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler,
                               HeadlessDialog* parent)
    : s_(std::make_unique<State>()) {
    s_->owner = owner;
    s_->dialog = dialog;
    // Kept by address and not owned, so the handler must outlive the dialog; the template is
    // copied.
    s_->handler = &handler;
    s_->parent = parent;
    s_->caption = dialog.caption;
    for (const DialogControl& d : dialog.controls) {
        State::Control c;
        c.desc = d;
        c.text = d.text;
        s_->controls.push_back(std::move(c));
    }
}

// Defined here because destroying the unique_ptr needs the complete State.
HeadlessDialog::~HeadlessDialog() = default;

const DialogTemplate& HeadlessDialog::Template() const { return s_->dialog; }

namespace {

HeadlessDialog& TopOf(HeadlessDialog& d, HeadlessDialog* parent) { return parent ? *parent : d; }

}  // namespace

bool HeadlessDialog::Ended() const { return s_->parent ? s_->parent->Ended() : s_->ended; }

int32_t HeadlessDialog::Result() const { return s_->parent ? s_->parent->Result() : s_->result; }

void HeadlessDialog::Open() { s_->handler->OnInitDialog(*this); }

// ---- the player's actions ----

// Every action ends here: a close the handlers queued reaches the top
// dialog's handler now.
namespace {

// Working from a destructor, it covers each return path of an action, and runs only after the
// handler has returned, so OnClose is not nested inside the handler call that posted the close.
struct ActionEnd {
    HeadlessDialog& top;
    ~ActionEnd() { top.DeliverQueuedClose(); }
};

}  // namespace

void HeadlessDialog::DeliverQueuedClose() {
    HeadlessDialog& top = TopOf(*this, s_->parent);
    for (int i = 0; i < kMaxQueuedCloses && top.s_->closeQueued && !top.s_->ended; ++i) {
        // Cleared before the call, so that a PostClose made inside OnClose is seen as a new
        // request and gets another round.
        top.s_->closeQueued = false;
        top.s_->handler->OnClose(top);
    }
    // A close left over after the limit or after the dialog ended is dropped, so it cannot surface
    // in a later action.
    top.s_->closeQueued = false;
}

void HeadlessDialog::Click(int32_t id) {
    State::Control* c = s_->Find(id);
    if (Ended() || !c) return;
    ActionEnd end{TopOf(*this, s_->parent)};
    switch (c->desc.kind) {
        // The check state changes before OnCommand, so a handler that calls IsChecked sees the new
        // value, as with a real automatic button.
        case ControlKind::CheckBox: c->checked = !c->checked; break;
        case ControlKind::RadioButton:
            // Clears the radio buttons of the same group in this dialog before setting the one
            // clicked; other groups and other pages keep theirs.
            for (State::Control& other : s_->controls)
                if (other.desc.kind == ControlKind::RadioButton && other.desc.group == c->desc.group)
                    other.checked = false;
            c->checked = true;
            break;
        case ControlKind::PushButton: break;
        // Other kinds do not respond to a click, so no command is sent.
        default: return;
    }
    s_->handler->OnCommand(*this, id);
}

void HeadlessDialog::PressEnter() {
    HeadlessDialog& top = TopOf(*this, s_->parent);
    if (Ended()) return;
    ActionEnd end{top};
    // Enter goes to the top dialog even when pressed on a page, and sends IDOK whether or not the
    // template has such a button.
    top.s_->handler->OnCommand(top, IDOK);
}

void HeadlessDialog::PressEscape() {
    HeadlessDialog& top = TopOf(*this, s_->parent);
    if (Ended()) return;
    ActionEnd end{top};
    top.s_->handler->OnCommand(top, IDCANCEL);
}

void HeadlessDialog::CloseBox() {
    HeadlessDialog& top = TopOf(*this, s_->parent);
    if (Ended()) return;
    ActionEnd end{top};
    // Nothing closes by itself: the dialog ends only if the handler calls EndDialog.
    top.s_->handler->OnClose(top);
}

void HeadlessDialog::DragSlider(int32_t id, int32_t pos) {
    State::Control* c = s_->Find(id, ControlKind::Slider);
    if (Ended() || !c) return;
    ActionEnd end{TopOf(*this, s_->parent)};
    // std::clamp needs ordered bounds, hence the inner max. With the default range 0 to 100, a
    // drag to 130 stops at 100.
    c->pos = std::clamp(pos, c->min, std::max(c->min, c->max));
    // One drag is reported as three events, moving, released and finished, with the position
    // already stored. The controls vector is filled only in the constructor, so c stays valid
    // while handlers run.
    s_->handler->OnHScroll(*this, id, SB_THUMBTRACK, c->pos);
    s_->handler->OnHScroll(*this, id, SB_THUMBPOSITION, c->pos);
    s_->handler->OnHScroll(*this, id, SB_ENDSCROLL, c->pos);
}

void HeadlessDialog::ChooseTab(int32_t id, int32_t index) {
    State::Control* c = s_->Find(id, ControlKind::TabControl);
    // Choosing the tab already selected changes nothing and is not reported.
    if (Ended() || !c || index < 0 || index >= int32_t(c->items.size()) || index == c->selection) return;
    ActionEnd end{TopOf(*this, s_->parent)};
    c->selection = index;
    s_->handler->OnTabChange(*this, id);
}

void HeadlessDialog::ChooseComboItem(int32_t id, int32_t index) {
    State::Control* c = s_->Find(id, ControlKind::DropDownList);
    if (Ended() || !c || index < 0 || index >= int32_t(c->items.size())) return;
    // The handler is not told; it learns of the choice when it calls ComboSelection.
    c->selection = index;
}

namespace {

int32_t VisibleRows(const DialogControl& list, int32_t rowHeight) {
    // Counts whole rows inside the border: a list 104 high with rows of 16 has 100 / 16 = 6. At
    // least 1 is returned, so a page key moves even in a very low list.
    int32_t inner = list.rect.Height() - 2 * kListBorder;
    return rowHeight > 0 ? std::max(1, inner / rowHeight) : 1;
}

// Where the list's own key handling moves the selection (-1: it stays).
int32_t MovedRow(uint32_t vk, int32_t row, int32_t rows, int32_t page) {
    // With 8 rows, a page of 6 and row 3 selected, VK_NEXT gives min(7, 9) = 7 and VK_PRIOR gives
    // 0. When nothing is selected, the arrow and page keys start at row 0.
    if (rows <= 0) return -1;
    switch (vk) {
        case VK_UP: return row < 0 ? 0 : std::max(0, row - 1);
        case VK_DOWN: return row < 0 ? 0 : std::min(rows - 1, row + 1);
        case VK_HOME: return 0;
        case VK_END: return rows - 1;
        case VK_PRIOR: return row < 0 ? 0 : std::max(0, row - page);
        case VK_NEXT: return row < 0 ? 0 : std::min(rows - 1, row + page);
        default: return -1;
    }
}

}  // namespace

void HeadlessDialog::ListKey(int32_t id, uint32_t vk) {
    State::Control* c = s_->Find(id, ControlKind::ListView);
    if (Ended() || !c) return;
    ActionEnd end{TopOf(*this, s_->parent)};
    // The handler sees the key before the list moves, so SelectedRow still gives the old row
    // there.
    s_->handler->OnListKeyDown(*this, id, vk);
    if (Ended()) return;
    // Selection and row count are read after the handler ran, so its changes count: if it called
    // SetRowCount, the selection is -1 and VK_DOWN lands on row 0.
    int32_t moved = MovedRow(vk, c->selection, c->rows, VisibleRows(c->desc, c->rowHeight));
    if (moved >= 0) c->selection = moved;
}

void HeadlessDialog::ClickRow(int32_t id, int32_t row) {
    State::Control* c = s_->Find(id, ControlKind::ListView);
    if (Ended() || !c || row < 0 || row >= c->rows) return;
    // A single click only moves the selection; the handler is not called.
    c->selection = row;
}

void HeadlessDialog::DoubleClickRow(int32_t id, int32_t row) {
    State::Control* c = s_->Find(id, ControlKind::ListView);
    if (Ended() || !c || row < 0 || row >= c->rows) return;
    ActionEnd end{TopOf(*this, s_->parent)};
    // Selected first, so that SelectedRow agrees with the row passed to the handler.
    c->selection = row;
    s_->handler->OnListDoubleClick(*this, id, row);
}

// ---- read-back ----

std::vector<std::string> HeadlessDialog::TabTexts(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::TabControl);
    return c ? c->items : std::vector<std::string>{};
}

std::vector<std::string> HeadlessDialog::ComboItems(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::DropDownList);
    return c ? c->items : std::vector<std::string>{};
}

int32_t HeadlessDialog::SliderMin(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::Slider);
    return c ? c->min : 0;
}

int32_t HeadlessDialog::SliderMax(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::Slider);
    return c ? c->max : 0;
}

int32_t HeadlessDialog::RowHeightNow(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::ListView);
    return c ? c->rowHeight : 0;
}

int32_t HeadlessDialog::RedrawCount(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::ListView);
    return c ? c->redraws : 0;
}

uint32_t HeadlessDialog::RowImage::PixelAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows are bottom-up with blue first: in an image 16 high, y 0 reads stored row 15.
    const uint8_t* p = &bgr[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

HeadlessDialog::RowImage HeadlessDialog::DrawRowNow(int32_t id, int32_t row) {
    State::Control* c = s_->Find(id, ControlKind::ListView);
    RowImage image;
    if (!c || !c->desc.ownerDrawn || row < 0 || row >= c->rows) return image;
    PixelView v = s_->handler->DrawRow(*this, id, row);
    // An unusable view gives an empty image; a stride shorter than a row of pixels would make the
    // copy below read across rows.
    if (!v.bits || v.width <= 0 || v.height <= 0 || v.stride < v.width * 3) return image;
    image.width = v.width;
    image.height = v.height;
    image.bgr.resize(size_t(v.width) * size_t(v.height) * 3);
    // Copying row by row drops the padding: at width 10 and stride 32, 30 bytes of each row are
    // kept. The image owns its bytes, so it does not depend on the handler's buffer afterwards.
    for (int32_t y = 0; y < v.height; ++y)
        std::memcpy(&image.bgr[size_t(y) * size_t(v.width) * 3], v.bits + size_t(y) * size_t(v.stride),
                    size_t(v.width) * 3);
    return image;
}

HeadlessDialog* HeadlessDialog::Page(int32_t templateId) const {
    // Pages are looked up by template id; if two were made from the same template, the first one
    // created is returned.
    for (const State::PageEntry& p : s_->pages)
        if (p.dialog->Template().id == templateId) return p.dialog.get();
    return nullptr;
}

bool HeadlessDialog::PageVisible(int32_t templateId) const {
    for (const State::PageEntry& p : s_->pages)
        if (p.dialog->Template().id == templateId) return p.visible;
    return false;
}

bool HeadlessDialog::HasControl(int32_t id) const { return s_->Find(id) != nullptr; }

// ---- DialogWindow ----

WindowHandle HeadlessDialog::Owner() const { return s_->parent ? s_->parent->Owner() : s_->owner; }

void HeadlessDialog::SetCaption(const std::string& text) { s_->caption = text; }

std::string HeadlessDialog::Caption() const { return s_->caption; }

void HeadlessDialog::EndDialog(int32_t result) {
    // A page ends the whole dialog, not just itself.
    if (s_->parent) return s_->parent->EndDialog(result);
    // The first result wins; later calls change nothing.
    if (s_->ended) return;
    s_->ended = true;
    s_->result = result;
}

void HeadlessDialog::PostClose() {
    if (s_->parent) return s_->parent->PostClose();
    // A flag and not a count: several posts before delivery lead to one OnClose.
    s_->closeQueued = true;
}

void HeadlessDialog::SetCheck(int32_t id, bool checked) {
    State::Control* c = s_->Find(id);
    // Unlike Click, this leaves the other radio buttons of the group as they are and sends no
    // command.
    if (c && (c->desc.kind == ControlKind::CheckBox || c->desc.kind == ControlKind::RadioButton))
        c->checked = checked;
}

bool HeadlessDialog::IsChecked(int32_t id) const {
    const State::Control* c = s_->Find(id);
    return c && c->checked;
}

void HeadlessDialog::SetControlText(int32_t id, const std::string& text) {
    if (State::Control* c = s_->Find(id)) c->text = text;
}

std::string HeadlessDialog::ControlText(int32_t id) const {
    const State::Control* c = s_->Find(id);
    return c ? c->text : std::string();
}

void HeadlessDialog::SetSliderRange(int32_t id, int32_t min, int32_t max) {
    State::Control* c = s_->Find(id, ControlKind::Slider);
    if (!c) return;
    c->min = min;
    // A reversed range shrinks to its minimum, so 10 to 5 becomes 10 to 10. This keeps min <= max,
    // which the clamps here and in SetSliderPos rely on.
    c->max = std::max(min, max);
    c->pos = std::clamp(c->pos, c->min, c->max);
}

void HeadlessDialog::SetSliderPos(int32_t id, int32_t pos) {
    if (State::Control* c = s_->Find(id, ControlKind::Slider)) c->pos = std::clamp(pos, c->min, c->max);
}

int32_t HeadlessDialog::SliderPos(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::Slider);
    return c ? c->pos : 0;
}

void HeadlessDialog::ClearComboItems(int32_t id) {
    if (State::Control* c = s_->Find(id, ControlKind::DropDownList)) {
        c->items.clear();
        c->selection = -1;
    }
}

void HeadlessDialog::AddComboItem(int32_t id, const std::string& text) {
    if (State::Control* c = s_->Find(id, ControlKind::DropDownList)) c->items.push_back(text);
}

void HeadlessDialog::SelectComboItem(int32_t id, int32_t index) {
    State::Control* c = s_->Find(id, ControlKind::DropDownList);
    // An index outside the list clears the selection.
    if (c) c->selection = index >= 0 && index < int32_t(c->items.size()) ? index : -1;
}

int32_t HeadlessDialog::ComboSelection(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::DropDownList);
    return c ? c->selection : -1;
}

void HeadlessDialog::InsertTab(int32_t id, int32_t index, const std::string& text) {
    State::Control* c = s_->Find(id, ControlKind::TabControl);
    if (!c) return;
    index = std::clamp(index, 0, int32_t(c->items.size()));
    c->items.insert(c->items.begin() + index, text);
    // Keeps the same tab selected when one is inserted at or before it: with tab 1 selected, an
    // insert at 0 makes it 2.
    if (c->selection >= index) ++c->selection;
}

void HeadlessDialog::SelectTab(int32_t id, int32_t index) {
    State::Control* c = s_->Find(id, ControlKind::TabControl);
    // Unlike ChooseTab, this does not call OnTabChange, so a handler that selects a tab must also
    // show the matching page.
    if (c) c->selection = index >= 0 && index < int32_t(c->items.size()) ? index : -1;
}

int32_t HeadlessDialog::SelectedTab(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::TabControl);
    return c ? c->selection : -1;
}

void HeadlessDialog::SetRowCount(int32_t id, int32_t count) {
    State::Control* c = s_->Find(id, ControlKind::ListView);
    if (!c) return;
    c->rows = std::max(0, count);
    // A new count drops the selection, even if the old row would still exist.
    c->selection = -1;
    // Rows are measured once, when first counted; after that the height stays until RemeasureRows
    // is called.
    if (!c->measured) RemeasureRows(id);
}

int32_t HeadlessDialog::RowCount(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::ListView);
    return c ? c->rows : 0;
}

void HeadlessDialog::SelectRow(int32_t id, int32_t row) {
    State::Control* c = s_->Find(id, ControlKind::ListView);
    if (c) c->selection = row >= 0 && row < c->rows ? row : -1;
}

int32_t HeadlessDialog::SelectedRow(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::ListView);
    return c ? c->selection : -1;
}

void HeadlessDialog::RedrawRows(int32_t id) {
    if (State::Control* c = s_->Find(id, ControlKind::ListView)) ++c->redraws;
}

void HeadlessDialog::RemeasureRows(int32_t id) {
    State::Control* c = s_->Find(id, ControlKind::ListView);
    if (!c) return;
    // Set before the handler is asked, so a SetRowCount made from within RowHeight does not
    // measure again and recurse.
    c->measured = true;
    c->rowHeight = c->desc.ownerDrawn ? s_->handler->RowHeight(*this, id) : 16;
    ++c->redraws;
}

int32_t HeadlessDialog::ListClientWidth(int32_t id) const {
    const State::Control* c = s_->Find(id, ControlKind::ListView);
    // Room for the scroll bar is taken off even when all rows fit: a list 300 wide gives 300 - 4 -
    // 17 = 279.
    return c ? std::max(0, c->desc.rect.Width() - 2 * kListBorder - kScrollBarWidth) : 0;
}

DialogWindow* HeadlessDialog::CreatePage(const DialogTemplate& page, DialogHandler& handler, int32_t x,
                                         int32_t y) {
    State::PageEntry entry;
    entry.dialog = std::make_unique<HeadlessDialog>(Owner(), page, handler, this);
    entry.x = x;
    entry.y = y;
    HeadlessDialog* created = entry.dialog.get();
    // Stored before Open, so that Page already finds the new page while its OnInitDialog runs.
    s_->pages.push_back(std::move(entry));
    created->Open();
    return created;
}

void HeadlessDialog::ShowPage(DialogWindow* page, bool visible) {
    // Only the given page changes. Pages start visible, so switching tabs takes one call to hide
    // the old page and one to show the new.
    for (State::PageEntry& p : s_->pages)
        if (p.dialog.get() == page) p.visible = visible;
}

}  // namespace platform
