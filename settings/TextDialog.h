#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/FontText.h"

// The text page (template 159): the text speed and the automatic mode with
// its delay, each slider with a read-out of the milliseconds per character
// (250 - position). The page also carries the message window's font and
// colour settings, which it has no controls for, through the sheet.
class TextDialog : public platform::DialogHandler {
public:
    static constexpr int32_t kTemplate = 159;
    enum ControlId : int32_t {
        IdTextSpeed = 1009,
        IdAutoModeDelay = 1010,
        IdAutoMode = 1013,
        IdTextSpeedReadout = 1039,
        IdAutoModeDelayReadout = 1040,
    };
    static constexpr int32_t kSliderMax = 250;

    void OnInitDialog(platform::DialogWindow& page) override;
    void OnCommand(platform::DialogWindow& page, int32_t id) override;
    void OnHScroll(platform::DialogWindow& page, int32_t sliderId, int32_t code, int32_t pos) override;
    // Binds the sliders' range and positions, the box and the read-outs.
    void DoDataExchange(platform::DialogWindow& page);
    // Writes a read-out whose slider moved since it was last written.
    void UpdateReadouts(platform::DialogWindow& page);
    // OK: both sliders into the positions, held to 0..250.
    void ReadSliders(const platform::DialogWindow& page);
    // The milliseconds per character of a position.
    static int32_t MsAt(int32_t position);

    int32_t TextSpeedPosition = 0;
    int32_t AutoModePosition = 0;
    int32_t AutoMode = 0;
    int32_t ShownTextSpeed = -1;  // the positions the read-outs were last written for
    int32_t ShownAutoModeDelay = -1;

    // Passed through without a control.
    int32_t SkipCutsEffects = 0;
    int32_t SkipUnreadAllowed = 0;
    int32_t FontIndex[3] = {-1, -1, -1};
    std::vector<platform::LogFont> Fonts;  // the message window's font list
    int32_t TextOptions[4] = {};           // smoothed glyphs, drop shadow, outline, darkened cell
    uint32_t TextColour = 0;
    uint32_t ShadowColour = 0;
    uint32_t CustomColours[16][2] = {};  // the text and the shadow colour pickers'
    uint32_t DefaultTextColour = 0;      // the definitions' "FR:" "FG:" "FB:" and "BR:" "BG:" "BB:"
    uint32_t DefaultShadowColour = 0;
    int32_t DefaultFontIndex = -1;  // the index of "ＭＳ ゴシック" in Fonts, -1 none
};
