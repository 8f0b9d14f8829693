#pragma once
#include <cstdint>

#include "platform/Dialogs.h"
#include "settings/CharDlg.h"
#include "settings/DrawDialog.h"
#include "settings/TextDialog.h"
#include "settings/VolumeSet.h"

// The settings sheet (template 158): its tab control switches between the
// text, sound and screen pages, and it opens on the tab it was closed on.
// OK reads the pages' controls into them; the engine applies them after.
class TabDialog : public platform::DialogHandler {
public:
    static constexpr int32_t kTemplate = 158;
    static constexpr int32_t IdTabs = 1022;
    enum Tab : int32_t { TabText = 0, TabSound = 1, TabScreen = 2, TabCount = 3 };
    enum Outcome : int32_t { ResultOk = 1, ResultCancel = 2 };
    // Where every page sits in the sheet's client area.
    static constexpr int32_t kPageX = 20;
    static constexpr int32_t kPageY = 40;

    // Shows the sheet modally over owner; Result tells how it closed (a
    // backend without dialogs gives Cancel).
    void Run(platform::WindowHandle owner);

    void OnInitDialog(platform::DialogWindow& sheet) override;
    void OnCommand(platform::DialogWindow& sheet, int32_t id) override;
    void OnTabChange(platform::DialogWindow& sheet, int32_t tabId) override;
    // Shows the page of the selected tab and hides the two others.
    virtual void ShowPage(platform::DialogWindow& sheet);

    CVolumeSet VolumeSet;
    TextDialog Text;
    DrawDialog Draw;
    CCharDlg CharDlg;
    int32_t Result = 0;
    int32_t CurrentTab = TabText;

private:
    void RememberTab(const platform::DialogWindow& sheet);
    // The open sheet's pages by tab; null while it is closed.
    platform::DialogWindow* pages_[TabCount] = {};
};
