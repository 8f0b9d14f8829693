// The text page: text speed, automatic mode and its delay, with read-outs.
#include "settings/TextDialog.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr char kDefaultFace[] = "ＭＳ ゴシック";
}  // namespace

// The scale runs backwards, so a higher position means a shorter wait: 0 gives 250, 200 gives 50,
// and 300 is held to 250 and gives 0.
int32_t TextDialog::MsAt(int32_t position) { return kSliderMax - std::clamp(position, 0, kSliderMax); }

void TextDialog::OnInitDialog(platform::DialogWindow& page) {
    DoDataExchange(page);
    // The search starts anew each time the page opens and stops at the first match, so of two
    // equal names the lower index wins.
    DefaultFontIndex = -1;
    for (size_t i = 0; i < Fonts.size() && DefaultFontIndex == -1; ++i)
        if (Fonts[i].faceName == kDefaultFace) DefaultFontIndex = int32_t(i);
}

void TextDialog::DoDataExchange(platform::DialogWindow& page) {
    for (int32_t id : {IdTextSpeed, IdAutoModeDelay}) page.SetSliderRange(id, 0, kSliderMax);
    page.SetSliderPos(IdTextSpeed, TextSpeedPosition);
    page.SetSliderPos(IdAutoModeDelay, AutoModePosition);
    page.SetCheck(IdAutoMode, AutoMode != 0);
    // Resetting both to -1, which is outside the slider range, makes UpdateReadouts write both
    // texts.
    ShownTextSpeed = ShownAutoModeDelay = -1;
    UpdateReadouts(page);
}

// Each slider is compared with its own last shown position, so moving one leaves the other's text
// alone. The widths differ: position 200 reads "0050 msec" for the speed and "050 msec" for the
// delay.
void TextDialog::UpdateReadouts(platform::DialogWindow& page) {
    char text[32];
    const int32_t speed = page.SliderPos(IdTextSpeed);
    if (speed != ShownTextSpeed) {
        std::snprintf(text, sizeof text, "%04d msec", MsAt(speed));
        page.SetControlText(IdTextSpeedReadout, text);
        ShownTextSpeed = speed;
    }
    const int32_t delay = page.SliderPos(IdAutoModeDelay);
    if (delay != ShownAutoModeDelay) {
        std::snprintf(text, sizeof text, "%03d msec", MsAt(delay));
        page.SetControlText(IdAutoModeDelayReadout, text);
        ShownAutoModeDelay = delay;
    }
}

// The switch is kept here at the click, so ReadSliders has only the two positions to collect.
void TextDialog::OnCommand(platform::DialogWindow&, int32_t id) {
    if (id == IdAutoMode) AutoMode = AutoMode ? 0 : 1;
}

void TextDialog::OnHScroll(platform::DialogWindow& page, int32_t, int32_t, int32_t) { UpdateReadouts(page); }

void TextDialog::ReadSliders(const platform::DialogWindow& page) {
    TextSpeedPosition = std::clamp(page.SliderPos(IdTextSpeed), 0, kSliderMax);
    AutoModePosition = std::clamp(page.SliderPos(IdAutoModeDelay), 0, kSliderMax);
}
