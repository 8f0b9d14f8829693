// The sound page: sliders and switches, and the preview at the end of a drag.
#include "settings/VolumeSet.h"

#include <algorithm>

#include "archives/LZW.h"
#include "sound/Sound.h"

// Position 5000 is volume 0 and 3000 is -2000; 6000 would give 1000 and is held to 0.
int32_t CVolumeSet::VolumeAt(int32_t position) { return std::clamp(position - kSliderSpan, kMinVolume, 0); }

void CVolumeSet::OnInitDialog(platform::DialogWindow& page) {
    const struct {
        int32_t id;
        int32_t volume;
    } sliders[] = {{IdMusicSlider, BgmVolume}, {IdEffectSlider, EffectVolume}, {IdVoiceSlider, VoiceVolume}};
    for (const auto& s : sliders) {
        page.SetSliderRange(s.id, 0, kSliderSpan);
        // This is the reverse of VolumeAt: volume -2000 puts the slider at 3000.
        page.SetSliderPos(s.id, s.volume + kSliderSpan);
    }
    page.SetCheck(IdMusicOn, MusicOn != 0);
    page.SetCheck(IdEffectsOn, EffectOn != 0);
    page.SetCheck(IdVoicesOn, VoiceOn != 0);
    page.SetCheck(IdVoiceSkip, VoiceSkipEnabled != 0);
}

// The fields follow the check boxes by flipping at each click, so they must agree with the boxes
// when the page opens, as OnInitDialog arranges.
void CVolumeSet::OnCommand(platform::DialogWindow&, int32_t id) {
    auto toggle = [](int32_t& value) { value = value ? 0 : 1; };
    switch (id) {
        case IdMusicOn: toggle(MusicOn); break;
        case IdEffectsOn: toggle(EffectOn); break;
        case IdVoicesOn: toggle(VoiceOn); break;
        case IdVoiceSkip: toggle(VoiceSkipEnabled); break;
        default: break;  // Enter and Escape belong to the sheet
    }
}

void CVolumeSet::OnHScroll(platform::DialogWindow& page, int32_t sliderId, int32_t code, int32_t) {
    // Other scroll codes are ignored, so the preview does not restart at every step of a drag.
    if (code == platform::SB_ENDSCROLL) PreviewVolume(page, sliderId);
}

// The effect slider has no branch here; its volume is taken over only by ReadSliders. An unchanged
// volume does nothing, so ending a drag where it began does not replay the voice.
void CVolumeSet::PreviewVolume(platform::DialogWindow& page, int32_t sliderId) {
    if (!Audio) return;
    const int32_t volume = VolumeAt(page.SliderPos(sliderId));
    if (sliderId == IdMusicSlider && volume != BgmVolume) {
        Audio->SetBgmVolume(volume);
        Audio->UpdateDuckedVolume();
        BgmVolume = volume;
    } else if (sliderId == IdVoiceSlider && volume != VoiceVolume) {
        // The playing voice is stopped before the sample is loaded in its place.
        Audio->StopVoice();
        Audio->VoiceVolume = volume;
        // The page keeps the volume only when the sample could be heard.
        const bool loaded = Archives && Archives->LoadVoice(0, Audio->ReadBuffer) && Audio->LoadOneShot(Voice);
        // VoiceVolume keeps its old value here, so ending another drag at the same position tries
        // the preview again.
        if (!loaded) return;
        Audio->PlayVoice();
        VoiceVolume = volume;
    }
}

// The positions are read afresh, so the voice volume is taken over even if its preview could not
// be played.
void CVolumeSet::ReadSliders(const platform::DialogWindow& page) {
    BgmVolume = VolumeAt(page.SliderPos(IdMusicSlider));
    EffectVolume = VolumeAt(page.SliderPos(IdEffectSlider));
    VoiceVolume = VolumeAt(page.SliderPos(IdVoiceSlider));
}
