// The screen page: transparency, refresh rate and the scaling kind.
#include "settings/DrawDialog.h"

#include <algorithm>
#include <cstdio>

// Integer division drops the fraction: 128 gives 12800 / 255 = 50, and 254 gives 99, so 100
// appears only at full opacity.
int32_t DrawDialog::PercentOf(int32_t transparency) {
    const int32_t t = std::clamp(transparency, 0, kOpaque);
    return t == kOpaque ? 100 : t * 100 / kOpaque;
}

// Item 0 is the default, so item n above 0 stands for rates[n - 1]. With no rates collected, a
// single "60Hz" takes place 1.
std::vector<std::string> DrawDialog::RefreshRateItems(const std::vector<int32_t>& rates) {
    std::vector<std::string> items{"default (60Hz)"};
    if (rates.empty()) items.push_back("60Hz");
    for (int32_t rate : rates) items.push_back(std::to_string(rate) + "Hz");
    return items;
}

void DrawDialog::OnInitDialog(platform::DialogWindow& page) { DoDataExchange(page); }

void DrawDialog::DoDataExchange(platform::DialogWindow& page) {
    // Clearing first keeps a repeated call from adding the items twice.
    page.ClearComboItems(IdRefreshRate);
    for (const std::string& item : RefreshRateItems(RefreshRates)) page.AddComboItem(IdRefreshRate, item);
    page.SelectComboItem(IdRefreshRate, RefreshRateChoice);
    page.SetSliderRange(IdTransparency, 0, kOpaque);
    page.SetSliderPos(IdTransparency, Transparency);
    // No percentage is -1, so the read-out is written even if the value matches the one last
    // shown.
    ShownPercent = -1;
    UpdateTransparencyReadout(page);
    page.SetCheck(IdHardwareScaling, SoftwareScaling == 0);
    page.SetCheck(IdSoftwareScaling, SoftwareScaling != 0);
}

void DrawDialog::UpdateTransparencyReadout(platform::DialogWindow& page) {
    const int32_t percent = PercentOf(page.SliderPos(IdTransparency));
    // Percentages are compared, not positions: moving from 128 to 129 stays at 50 and rewrites
    // nothing.
    if (double(percent) == ShownPercent) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d ％", percent);
    page.SetControlText(IdTransparencyReadout, text);
    ShownPercent = percent;
}

// The scaling kind is stored at the click, which is why ReadControls does not ask for the radio
// buttons.
void DrawDialog::OnCommand(platform::DialogWindow&, int32_t id) {
    if (id == IdHardwareScaling) SoftwareScaling = 0;
    if (id == IdSoftwareScaling) SoftwareScaling = 1;
}

// The slider's id is not needed, as the page has a single slider.
void DrawDialog::OnHScroll(platform::DialogWindow& page, int32_t, int32_t, int32_t) {
    UpdateTransparencyReadout(page);
}

void DrawDialog::ReadControls(const platform::DialogWindow& page) {
    Transparency = std::clamp(page.SliderPos(IdTransparency), 0, kOpaque);
    const int32_t selection = page.ComboSelection(IdRefreshRate);
    if (selection >= 0) RefreshRateChoice = selection;
}
