#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace platform {

// A dialog (or page) shown by the headless backend, which a test drives by
// control id and reads back. Each action gives the handler the reports the Qt
// backend gives for the same player action, then delivers a queued close.
// Actions on an ended dialog do nothing.
class HeadlessDialog : public DialogWindow {
public:
    HeadlessDialog(WindowHandle owner, const DialogTemplate& dialog, DialogHandler& handler,
                   HeadlessDialog* parent = nullptr);
    ~HeadlessDialog() override;

    const DialogTemplate& Template() const;
    bool Ended() const;     // of the whole dialog (a page asks its sheet)
    int32_t Result() const;

    // ---- the player's actions ----
    void Click(int32_t id);       // a button, check box or radio button of this dialog or page
    void PressEnter();            // OnCommand(IDOK) of the top dialog
    void PressEscape();           // OnCommand(IDCANCEL) of the top dialog
    void CloseBox();              // OnClose of the top dialog
    // SB_THUMBTRACK at pos, SB_THUMBPOSITION, SB_ENDSCROLL (position clamped to the range).
    void DragSlider(int32_t id, int32_t pos);
    void ChooseTab(int32_t id, int32_t index);        // selects, then OnTabChange
    void ChooseComboItem(int32_t id, int32_t index);  // selects
    // OnListKeyDown, then the list's own selection move (Up, Down, Home, End,
    // Page Up, Page Down); Enter is only reported.
    void ListKey(int32_t id, uint32_t vk);
    void ClickRow(int32_t id, int32_t row);        // selects the row
    void DoubleClickRow(int32_t id, int32_t row);  // selects the row, then OnListDoubleClick

    // ---- read-back beyond DialogWindow's own getters ----
    std::vector<std::string> TabTexts(int32_t id) const;
    std::vector<std::string> ComboItems(int32_t id) const;
    int32_t SliderMin(int32_t id) const;
    int32_t SliderMax(int32_t id) const;
    int32_t RowHeightNow(int32_t id) const;  // from the last RowHeight report
    int32_t RedrawCount(int32_t id) const;   // RedrawRows and RemeasureRows calls so far
    // The picture the handler draws for row now, copied (24-bit, bottom-up,
    // width x 3 bytes per row); empty for a list that is not owner-drawn.
    struct RowImage {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> bgr;
        uint32_t PixelAt(int32_t x, int32_t y) const;  // 0xRRGGBB, y from the top
    };
    RowImage DrawRowNow(int32_t id, int32_t row);
    // Pages created in this dialog by template id (null: none), and whether shown.
    HeadlessDialog* Page(int32_t templateId) const;
    bool PageVisible(int32_t templateId) const;
    bool HasControl(int32_t id) const;

    // ---- DialogWindow ----
    WindowHandle Owner() const override;
    void SetCaption(const std::string& text) override;
    std::string Caption() const override;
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

    // Runs OnInitDialog (the backend calls it once when the dialog opens).
    void Open();
    // Gives the top dialog's handler OnClose for a close queued by PostClose
    // (every action ends with it; the backend also calls it after Open).
    void DeliverQueuedClose();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace platform
