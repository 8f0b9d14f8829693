// The save/load dialog: its pages, its tabs and the three ways to choose a
// slot (OK by Enter, Enter in the list, a double click), which answer a
// Cancel of the overwrite question differently: OK closes the dialog, the
// other two leave it open.
#include "saves/SaveDialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/Messages.h"
#include "platform/Platform.h"

namespace {

const char kNoQuickSaveHere[] = "クイックセーブ枠に直接セーブできません。";
const char kOverwrite[] = "セーブデータが既に存在します\n上書きしますか？";
const char kOverwriteOtherVersion[] = "バージョンの異なるセーブデータが既に存在します\n上書きしますか？";
const char* const kTabCaptions[] = {"No.0-19　", "No.20-39　", "No.40-59　", "No.60-79　", "No.80-99　"};
constexpr int32_t kTabCount = 5;

}  // namespace

// ---- CSListCtrl: the page and the choice ----

void CSListCtrl::ShowPage(platform::DialogWindow& dialog, SaveSlotList* list, int32_t first, int32_t end) {
    Current = list;
    PageFirst = first;
    PageEnd = end;
    dialog.SetRowCount(kSaveListId, end - first);
}

int32_t CSListCtrl::SlotOfRow(int32_t row) const {
    const int32_t at = PageFirst + row;
    if (!Current || row < 0 || at < 0 || at >= PageEnd || size_t(at) >= Current->SlotNumbers.size()) return -1;
    return Current->SlotNumbers[size_t(at)];
}

int CSListCtrl::ChooseSlot(platform::DialogWindow& dialog) {
    const int32_t row = dialog.SelectedRow(kSaveListId);
    const int32_t slot = PageFirst + row;
    if (row < 0 || !Current || size_t(slot) >= Current->States.size()) return 0;
    const int32_t state = Current->States[size_t(slot)];
    if (DialogMode == 0 && QuickPage) {
        platform::MessageBox(dialog.Owner(), kNoQuickSaveHere, Caption,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return 0;
    }
    // Only a whole save of this version can be loaded.
    if (DialogMode != 0 && state != SlotValid) return 0;
    if (DialogMode == 0 && state != SlotEmpty) {
        // A damaged file of this version is a save already there.
        const char* question = state == SlotOtherVersion ? kOverwriteOtherVersion : kOverwrite;
        if (platform::MessageBox(dialog.Owner(), question, Caption, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
            platform::IDOK)
            return 1;
    }
    ChosenSlot = slot;
    SlotChosen = 1;
    dialog.PostClose();
    return 1;
}

void CSListCtrl::FollowSelection(platform::DialogWindow& dialog) {
    const int32_t selected = dialog.SelectedRow(kSaveListId);
    if (selected >= 0) HighlightedRow = selected;
}

void CSListCtrl::OnKeyDown(platform::DialogWindow& dialog, uint32_t vk) {
    FollowSelection(dialog);
    if (vk == platform::VK_RETURN) {
        ChooseSlot(dialog);  // a Cancel leaves the dialog open
        return;
    }
    const int32_t lastRow = PageEnd - PageFirst - 1;
    if (vk == platform::VK_UP && HighlightedRow > 0) --HighlightedRow;
    else if (vk == platform::VK_DOWN && HighlightedRow < lastRow) ++HighlightedRow;
    else return;
    dialog.RedrawRows(kSaveListId);
}

void CSListCtrl::OnDblClk(platform::DialogWindow& dialog) { ChooseSlot(dialog); }

void CSListCtrl::OnListKeyDown(platform::DialogWindow& dialog, int32_t listId, uint32_t vk) {
    if (listId == kSaveListId) OnKeyDown(dialog, vk);
}

void CSListCtrl::OnListDoubleClick(platform::DialogWindow& dialog, int32_t listId, int32_t) {
    if (listId == kSaveListId) OnDblClk(dialog);
}

int32_t CSListCtrl::RowHeight(platform::DialogWindow& dialog, int32_t listId) {
    return listId == kSaveListId ? MeasureItem(dialog) : DialogHandler::RowHeight(dialog, listId);
}

platform::PixelView CSListCtrl::DrawRow(platform::DialogWindow& dialog, int32_t listId, int32_t row) {
    return listId == kSaveListId ? DrawItem(dialog, row) : platform::PixelView{};
}

// ---- SaveTab ----

void SaveTab::InitTabs(platform::DialogWindow& dialog, CSListCtrl& list) {
    list_ = &list;
    for (int32_t i = 0; i < kTabCount; ++i) dialog.InsertTab(kSaveTabsId, i, kTabCaptions[i]);
    const int32_t s = list.InitialSlot;
    int32_t tab;
    // Only the list the newest save is on keeps its "New" mark.
    if (s >= kNumberedSlots) {
        list.Current = list.Quick;
        if (list.Regular) list.Regular->Newest = -1;
        if (list.Quick) list.Quick->Newest = s - kNumberedSlots;
        tab = kTabCount;  // no such tab: none is selected
    } else {
        list.Current = list.Regular;
        if (list.Quick) list.Quick->Newest = -1;
        tab = s / kSlotsPerPage;
    }
    dialog.SelectTab(kSaveTabsId, tab);
}

void SaveTab::SelectPage(platform::DialogWindow& dialog) {
    const int32_t n = dialog.SelectedTab(kSaveTabsId);
    if (!list_ || n < 0 || n >= kTabCount) return;
    CSListCtrl& list = *list_;
    list.FollowSelection(dialog);
    list.QuickPage = 0;
    list.ShowPage(dialog, list.Regular, n * kSlotsPerPage, (n + 1) * kSlotsPerPage);
    // The row stays where it was, within the page; a list with no row
    // highlighted yet starts at the first.
    list.HighlightedRow = std::clamp(list.HighlightedRow, 0, kSlotsPerPage - 1);
    dialog.SelectRow(kSaveListId, list.HighlightedRow);
    dialog.RedrawRows(kSaveListId);
}

void SaveTab::OnTabChange(platform::DialogWindow& dialog, int32_t tabId) {
    if (tabId == kSaveTabsId) SelectPage(dialog);
}

// ---- CSDialog ----

void CSDialog::OnInitDialog(platform::DialogWindow& dialog) {
    dialog.SetCaption(DialogMode == 0 ? "Data Save" : "Data Load");
    CSListCtrl& list = List;
    list.DialogMode = DialogMode;
    list.SlotChosen = 0;
    list.FontSize = 12;
    list.HighlightedRow = -1;
    // The page of the newest save; without any save the first page.
    const int32_t s = list.InitialSlot;
    list.QuickPage = s >= kNumberedSlots ? 1 : 0;
    if (list.QuickPage) list.ShowPage(dialog, list.Quick, 0, kQuickSlots);
    else {
        const int32_t first = std::max(s, 0) / kSlotsPerPage * kSlotsPerPage;
        list.ShowPage(dialog, list.Regular, first, first + kSlotsPerPage);
    }
    list.OnSetFont(dialog);
    const int32_t row = list.QuickPage ? s - kNumberedSlots : std::max(s, 0) % kSlotsPerPage;
    dialog.SelectRow(kSaveListId, row);
    list.HighlightedRow = row;
    Tabs.InitTabs(dialog, list);
}

void CSDialog::OnOK(platform::DialogWindow& dialog) {
    // Here a Cancel of the overwrite question closes the dialog unchosen.
    if (List.ChooseSlot(dialog) == 1) dialog.EndDialog(platform::IDOK);
}

void CSDialog::OnCommand(platform::DialogWindow& dialog, int32_t id) {
    if (id == platform::IDOK) OnOK(dialog);
    else DialogHandler::OnCommand(dialog, id);
}

void CSDialog::OnTabChange(platform::DialogWindow& dialog, int32_t tabId) { Tabs.OnTabChange(dialog, tabId); }

void CSDialog::OnListKeyDown(platform::DialogWindow& dialog, int32_t listId, uint32_t vk) {
    List.OnListKeyDown(dialog, listId, vk);
}

void CSDialog::OnListDoubleClick(platform::DialogWindow& dialog, int32_t listId, int32_t row) {
    List.OnListDoubleClick(dialog, listId, row);
}

int32_t CSDialog::RowHeight(platform::DialogWindow& dialog, int32_t listId) { return List.RowHeight(dialog, listId); }

platform::PixelView CSDialog::DrawRow(platform::DialogWindow& dialog, int32_t listId, int32_t row) {
    return List.DrawRow(dialog, listId, row);
}
