#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

// The screen page (template 169): the message window's transparency with
// its percentage read-out, and full screen's refresh rate and scaling kind.
class DrawDialog : public platform::DialogHandler {
public:
    static constexpr int32_t kTemplate = 169;
    enum ControlId : int32_t {
        IdTransparency = 1009,
        IdRefreshRate = 1027,
        IdTransparencyReadout = 1039,
        IdHardwareScaling = 1082,
        IdSoftwareScaling = 1083,
    };
    static constexpr int32_t kOpaque = 255;

    void OnInitDialog(platform::DialogWindow& page) override;
    void OnCommand(platform::DialogWindow& page, int32_t id) override;
    void OnHScroll(platform::DialogWindow& page, int32_t sliderId, int32_t code, int32_t pos) override;
    // Fills the refresh-rate list, binds the slider and the radio buttons.
    void DoDataExchange(platform::DialogWindow& page);
    // "%d ％" of the slider, when it changed since it was last written.
    void UpdateTransparencyReadout(platform::DialogWindow& page);
    // OK: the slider and the list's selection (none keeps the old choice).
    void ReadControls(const platform::DialogWindow& page);
    // The percentage a transparency shows: 100 at 255, else truncated.
    static int32_t PercentOf(int32_t transparency);
    // The list's items for the collected rates.
    static std::vector<std::string> RefreshRateItems(const std::vector<int32_t>& rates);

    int32_t EffectsOff = 0;
    int32_t SecondValue = 0;
    int32_t RefreshRateChoice = 0;
    int32_t SoftwareScaling = 0;
    std::vector<int32_t> RefreshRates;
    int32_t Transparency = 0;
    int32_t ScreenValues[3] = {};
    double ShownPercent = -1;
};
