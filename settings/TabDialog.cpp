// The settings sheet: its tabs, its pages and its closing.
#include "settings/TabDialog.h"

#include "resources/Resources.h"

// Result starts as Cancel, so it holds a defined outcome even if no command ever closes the sheet.
// The page pointers are cleared afterwards because they are meaningful only while the sheet is
// open.
void TabDialog::Run(platform::WindowHandle owner) {
    Result = ResultCancel;
    platform::RunDialog(owner, resources::DialogTemplateById(kTemplate), *this);
    for (auto*& page : pages_) page = nullptr;
}

void TabDialog::OnInitDialog(platform::DialogWindow& sheet) {
    sheet.InsertTab(IdTabs, TabText, "文字");
    sheet.InsertTab(IdTabs, TabSound, "音声");
    sheet.InsertTab(IdTabs, TabScreen, "画面");
    auto create = [&](int32_t templateId, platform::DialogHandler& handler) {
        return sheet.CreatePage(resources::DialogTemplateById(templateId), handler, kPageX, kPageY);
    };
    pages_[TabSound] = create(CVolumeSet::kTemplate, VolumeSet);
    pages_[TabText] = create(TextDialog::kTemplate, Text);
    pages_[TabScreen] = create(DrawDialog::kTemplate, Draw);
    // CurrentTab can be set from outside, so a value outside 0..2 falls back to the text page
    // before it is used for the selection.
    if (CurrentTab < 0 || CurrentTab >= TabCount) CurrentTab = TabText;
    sheet.SelectTab(IdTabs, CurrentTab);
    // The first page is shown directly here, without waiting for a tab change.
    ShowPage(sheet);
}

// If the selection matches no tab, all the pages are hidden.
void TabDialog::ShowPage(platform::DialogWindow& sheet) {
    const int32_t selected = sheet.SelectedTab(IdTabs);
    for (int32_t tab = 0; tab < TabCount; ++tab)
        if (pages_[tab]) sheet.ShowPage(pages_[tab], tab == selected);
}

void TabDialog::OnTabChange(platform::DialogWindow& sheet, int32_t tabId) {
    if (tabId == IdTabs) ShowPage(sheet);
}

void TabDialog::RememberTab(const platform::DialogWindow& sheet) {
    const int32_t selected = sheet.SelectedTab(IdTabs);
    if (selected >= 0 && selected < TabCount) CurrentTab = selected;
}

// The controls are read before EndDialog, while the pages still exist. Cancel skips the reading,
// and other ids leave the sheet open.
void TabDialog::OnCommand(platform::DialogWindow& sheet, int32_t id) {
    if (id == platform::IDOK) {
        if (pages_[TabSound]) VolumeSet.ReadSliders(*pages_[TabSound]);
        if (pages_[TabText]) Text.ReadSliders(*pages_[TabText]);
        if (pages_[TabScreen]) Draw.ReadControls(*pages_[TabScreen]);
        Result = ResultOk;
    } else if (id == platform::IDCANCEL) {
        Result = ResultCancel;
    } else {
        return;
    }
    // The tab is remembered after OK and Cancel alike, and before closing, since it is read from
    // the open sheet.
    RememberTab(sheet);
    sheet.EndDialog(id);
}
