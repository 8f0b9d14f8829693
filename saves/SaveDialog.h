#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "archives/CPicture.h"
#include "platform/DeviceContext.h"
#include "platform/Dialogs.h"
#include "platform/FontText.h"
#include "saves/SaveSlotList.h"

// The save/load dialog (template 154): a tab strip of five pages of 20
// numbered slots over an owner-drawn list of 140-pixel rows, one per slot.
// The dialog reads and writes no file; it leaves the slot the player chose.

inline constexpr int32_t kSaveDialogTemplate = 154;
inline constexpr int32_t kSaveListId = 1006;
inline constexpr int32_t kSaveTabsId = 1080;
inline constexpr int32_t kSlotsPerPage = 20;
inline constexpr int32_t kSaveRowHeight = 140;

// The slot list: the page shown, the highlighted row, the choice, and the
// row drawing.
class CSListCtrl : public platform::DialogHandler {
public:
    // ---- set by the owner before the dialog opens ----
    SaveSlotList* Regular = nullptr;
    SaveSlotList* Quick = nullptr;
    int32_t InitialSlot = -1;  // sequence number of the newest save (100.. the quick slots), -1 none
    int32_t DialogMode = 0;    // 0 save, 1 load
    std::string Caption;       // the window caption, the title of the list's boxes
    const CPicture* Background = nullptr;  // the style's background picture, null none
    // The size of the thumbnails this game stores (its screen reduced by 5).
    int32_t ThumbnailWidth = 160;
    int32_t ThumbnailHeight = 120;

    // ---- the page and the choice ----
    SaveSlotList* Current = nullptr;
    int32_t PageFirst = 0;
    int32_t PageEnd = kSlotsPerPage;  // exclusive
    int32_t QuickPage = 0;
    int32_t HighlightedRow = -1;
    int32_t ChosenSlot = 0;  // a slot number of the current list
    int32_t SlotChosen = 0;

    // 1 when the dialog may close, 0 when it stays open.
    int ChooseSlot(platform::DialogWindow& dialog);
    void OnKeyDown(platform::DialogWindow& dialog, uint32_t vk);
    void OnDblClk(platform::DialogWindow& dialog);
    // Shows slots [first, end) of list; the page's rows are inserted anew.
    void ShowPage(platform::DialogWindow& dialog, SaveSlotList* list, int32_t first, int32_t end);

    // ---- rows (saves/SaveListRows.cpp) ----
    // Creates the list font ("ＭＳ ゴシック" 12 points, or the nearest
    // installed Gothic) and measures it.
    void OnSetFont(platform::DialogWindow& dialog);
    int32_t MeasureItem(platform::DialogWindow& dialog);
    platform::PixelView DrawItem(platform::DialogWindow& dialog, int32_t row);
    void DrawSlot(int32_t row);
    void DrawThumbnail(int32_t slot);
    void BlendHighlight();
    // The slot number a row of the page shows; -1 when the list has none.
    int32_t SlotOfRow(int32_t row) const;

    int32_t FontSize = 12;
    int32_t AverageWidth = 8;
    int32_t CharacterHeight = 16;
    int32_t RowWidth = 0;
    std::unique_ptr<platform::DibSection> RowBuffer;

    // ---- platform::DialogHandler: the list's own reports ----
    void OnListKeyDown(platform::DialogWindow& dialog, int32_t listId, uint32_t vk) override;
    void OnListDoubleClick(platform::DialogWindow& dialog, int32_t listId, int32_t row) override;
    int32_t RowHeight(platform::DialogWindow& dialog, int32_t listId) override;
    platform::PixelView DrawRow(platform::DialogWindow& dialog, int32_t listId, int32_t row) override;

    // The highlight follows the list's selection.
    void FollowSelection(platform::DialogWindow& dialog);

private:
    void FillBackground(bool highlighted);
    // The texts of the slot at index at of the current list.
    void DrawTexts(size_t at, int32_t slot);

    std::unique_ptr<platform::Font> font_;
    platform::DibSection pattern_;  // the background picture, top row first
};

// The five page tabs; the quick page has none.
class SaveTab : public platform::DialogHandler {
public:
    void InitTabs(platform::DialogWindow& dialog, CSListCtrl& list);
    // The player chose a tab: its 20 numbered slots.
    void SelectPage(platform::DialogWindow& dialog);

    void OnTabChange(platform::DialogWindow& dialog, int32_t tabId) override;

private:
    CSListCtrl* list_ = nullptr;
};

class CSDialog : public platform::DialogHandler {
public:
    SaveTab Tabs;
    CSListCtrl List;
    int32_t DialogMode = 0;  // 0 save, 1 load

    void OnInitDialog(platform::DialogWindow& dialog) override;
    // Enter gives OK: it closes only when the list's choice allows it.
    void OnOK(platform::DialogWindow& dialog);
    void OnCommand(platform::DialogWindow& dialog, int32_t id) override;

    // The reports of the two controls go to their handlers.
    void OnTabChange(platform::DialogWindow& dialog, int32_t tabId) override;
    void OnListKeyDown(platform::DialogWindow& dialog, int32_t listId, uint32_t vk) override;
    void OnListDoubleClick(platform::DialogWindow& dialog, int32_t listId, int32_t row) override;
    int32_t RowHeight(platform::DialogWindow& dialog, int32_t listId) override;
    platform::PixelView DrawRow(platform::DialogWindow& dialog, int32_t listId, int32_t row) override;
};
