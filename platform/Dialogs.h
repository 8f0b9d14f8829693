#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Platform.h"

// Modal dialogs built from templates (the templates themselves are in
// resources/). The engine derives a DialogHandler per dialog class; the
// backend shows the template, reports to the handler what the framework
// would (initialisation, commands by control id, slider moves, tab changes,
// list keys and double clicks, owner-drawn rows) and lets the handler work on
// the controls through DialogWindow. Text is Shift-JIS on this side.
namespace platform {

enum class ControlKind {
    PushButton,    // a click reports OnCommand(id)
    CheckBox,      // a click toggles it, then OnCommand(id)
    RadioButton,   // a click checks it (and unchecks the others of its group), then OnCommand(id)
    GroupBox,      // a frame with a caption
    Label,         // static text
    Slider,        // horizontal track bar; moves report OnHScroll
    ReadOnlyEdit,  // one line of text the player cannot change
    DropDownList,  // a combo box the player can only pick from
    TabControl,    // tabs; the player's changes report OnTabChange
    ListView,      // one column, report style; owner-drawn rows come from the handler
};

struct DialogControl {
    ControlKind kind = ControlKind::Label;
    int32_t id = -1;     // control id; -1 for labels and groups nobody addresses
    std::string text;    // caption, Shift-JIS
    Rect rect;           // in the dialog's client pixels
    int32_t group = 0;   // radio buttons of one group share this number
    bool ownerDrawn = false;     // ListView: rows drawn by DialogHandler::DrawRow
    bool defaultButton = false;  // PushButton: the one Enter presses
};

struct DialogTemplate {
    int32_t id = 0;
    std::string caption;   // Shift-JIS
    std::string fontName;  // Shift-JIS face name of the dialog font
    int32_t pointSize = 9;
    int32_t width = 0;     // client size in pixels
    int32_t height = 0;
    std::vector<DialogControl> controls;
};

// The codes of a slider move, as OnHScroll reports them. A drag reports
// SB_THUMBTRACK per move and SB_THUMBPOSITION, then SB_ENDSCROLL at the
// release; a key or a click on the track its own code, then SB_ENDSCROLL.
enum ScrollCode : int32_t {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_LEFT = 6,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

class DialogHandler;

// An open dialog (or a page created inside one), as its handler sees it.
// Every operation names a control of this dialog's own template; an id the
// template does not have is ignored (reads give 0, -1 or empty text).
class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    virtual WindowHandle Owner() const = 0;  // the window the dialog is modal to
    virtual void SetCaption(const std::string& text) = 0;
    virtual std::string Caption() const = 0;
    // Ends the modal loop once the current report returns; RunDialog gives
    // result. On a page it ends the whole dialog.
    virtual void EndDialog(int32_t result) = 0;
    // Queues a close request (as the close box would give): once the current
    // report returns the handler gets OnClose.
    virtual void PostClose() = 0;

    // Check boxes and radio buttons.
    virtual void SetCheck(int32_t id, bool checked) = 0;
    virtual bool IsChecked(int32_t id) const = 0;
    // Labels, edits and buttons.
    virtual void SetControlText(int32_t id, const std::string& text) = 0;
    virtual std::string ControlText(int32_t id) const = 0;
    // Sliders.
    virtual void SetSliderRange(int32_t id, int32_t min, int32_t max) = 0;
    virtual void SetSliderPos(int32_t id, int32_t pos) = 0;
    virtual int32_t SliderPos(int32_t id) const = 0;
    // Drop-down lists.
    virtual void ClearComboItems(int32_t id) = 0;
    virtual void AddComboItem(int32_t id, const std::string& text) = 0;
    virtual void SelectComboItem(int32_t id, int32_t index) = 0;  // out of range: nothing selected
    virtual int32_t ComboSelection(int32_t id) const = 0;         // -1 none
    // Tab controls. Selecting from here never reports OnTabChange; an index
    // out of range leaves no tab selected.
    virtual void InsertTab(int32_t id, int32_t index, const std::string& text) = 0;
    virtual void SelectTab(int32_t id, int32_t index) = 0;
    virtual int32_t SelectedTab(int32_t id) const = 0;  // -1 none
    // List views: one row per item, all rows equally high (RowHeight).
    virtual void SetRowCount(int32_t id, int32_t count) = 0;  // every row deleted, count empty rows inserted
    virtual int32_t RowCount(int32_t id) const = 0;
    // Selects and focuses one row and scrolls it into view; -1 selects none.
    virtual void SelectRow(int32_t id, int32_t row) = 0;
    virtual int32_t SelectedRow(int32_t id) const = 0;  // the first selected row, -1 none
    virtual void RedrawRows(int32_t id) = 0;            // asks DrawRow again for the visible rows
    // Asks RowHeight again (after a font or size change) and redraws.
    virtual void RemeasureRows(int32_t id) = 0;
    virtual int32_t ListClientWidth(int32_t id) const = 0;  // without a vertical scroll bar's width

    // A page: a child dialog of template at (x, y) of this dialog's client
    // area, visible until hidden. Its handler gets OnInitDialog at once and
    // the reports of the page's own controls. Owned by this dialog.
    virtual DialogWindow* CreatePage(const DialogTemplate& page, DialogHandler& handler, int32_t x, int32_t y) = 0;
    virtual void ShowPage(DialogWindow* page, bool visible) = 0;
};

class DialogHandler {
public:
    virtual ~DialogHandler() = default;

    // After the controls exist, before the dialog is shown.
    virtual void OnInitDialog(DialogWindow& /*dialog*/) {}
    // A button, check box or radio button was clicked (id), Enter pressed
    // (IDOK) or Escape (IDCANCEL). The default ends the dialog on IDOK and
    // IDCANCEL with that result.
    virtual void OnCommand(DialogWindow& dialog, int32_t id);
    // The close box or PostClose. The default is OnCommand(IDCANCEL).
    virtual void OnClose(DialogWindow& dialog);
    virtual void OnHScroll(DialogWindow& /*dialog*/, int32_t /*sliderId*/, int32_t /*code*/, int32_t /*pos*/) {}
    // The player chose another tab (not reported for SelectTab).
    virtual void OnTabChange(DialogWindow& /*dialog*/, int32_t /*tabId*/) {}
    // A key pressed in a list, before the list's own handling (which moves
    // the selection by Up, Down, Home, End, Page Up and Page Down).
    virtual void OnListKeyDown(DialogWindow& /*dialog*/, int32_t /*listId*/, uint32_t /*vk*/) {}
    virtual void OnListDoubleClick(DialogWindow& /*dialog*/, int32_t /*listId*/, int32_t /*row*/) {}
    // Owner-drawn lists: the height of every row, and one row's picture
    // (24-bit, rows bottom-up), which must stay valid until the next call.
    virtual int32_t RowHeight(DialogWindow& /*dialog*/, int32_t /*listId*/) { return 16; }
    virtual PixelView DrawRow(DialogWindow& /*dialog*/, int32_t /*listId*/, int32_t /*row*/) { return {}; }
};

// Shows template modally over owner and returns the result EndDialog gave.
// While it is open the queue's messages keep being dispatched, as for the
// message boxes (input to the owner is held back). A backend that cannot
// show dialogs returns IDCANCEL at once without calling the handler.
int32_t RunDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler);

}  // namespace platform
