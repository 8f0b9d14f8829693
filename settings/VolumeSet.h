#pragma once
#include <cstdint>

#include "platform/Dialogs.h"

class LZW;
class Sound;

// The sound page (template 155): the music, effect and voice sliders, the
// three sound switches and the voice skip. The end of a drag of the music
// slider puts the music at the new volume at once; of the voice slider, it
// plays voice entry 0 at the new volume.
class CVolumeSet : public platform::DialogHandler {
public:
    static constexpr int32_t kTemplate = 155;
    enum ControlId : int32_t {
        IdMusicSlider = 1009,
        IdEffectSlider = 1010,
        IdVoiceSlider = 1011,
        IdMusicOn = 1013,
        IdEffectsOn = 1014,
        IdVoicesOn = 1015,
        IdVoiceSkip = 1025,
    };
    // The sliders run over the volumes -5000..0 shifted by 5000.
    static constexpr int32_t kMinVolume = -5000;
    static constexpr int32_t kSliderSpan = 5000;

    void OnInitDialog(platform::DialogWindow& page) override;
    void OnCommand(platform::DialogWindow& page, int32_t id) override;
    void OnHScroll(platform::DialogWindow& page, int32_t sliderId, int32_t code, int32_t pos) override;
    // SB_ENDSCROLL of a slider: the live preview of its volume.
    void PreviewVolume(platform::DialogWindow& page, int32_t sliderId);
    // OK: the three sliders into the volumes, held to their range.
    void ReadSliders(const platform::DialogWindow& page);
    // A slider position as a volume, held to -5000..0.
    static int32_t VolumeAt(int32_t position);

    int32_t BgmVolume = 0;
    int32_t VoiceVolume = 0;
    int32_t EffectVolume = 0;
    int32_t LoopSoundVolume = 0;
    int32_t VoiceOn = 1;
    int32_t EffectOn = 1;
    int32_t MusicOn = 1;
    int32_t LoopSoundEnabled = 1;
    int32_t VoiceSkipEnabled = 0;
    int32_t DuckingEnabled = 0;
    // For the previews; set by the copy-in.
    Sound* Audio = nullptr;
    LZW* Archives = nullptr;
};
