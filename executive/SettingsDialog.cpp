// The settings sheet from the engine's side: the settings copied into its
// pages, the sheet run, the live preview undone after Cancel and every
// changed value applied after OK.
#include <algorithm>

#include "executive/MainExecutive.h"
#include "resources/Resources.h"
#include "settings/CopyLogFont.h"

namespace {

constexpr int32_t kSilentVolume = -10000;  // the loop sound's range reaches it
constexpr int32_t kCutEffect = 0;

// Yields a reference to the linked setting if there is one, otherwise to the kept value. Assigning
// to the result therefore writes to whichever of the two is in use, which ApplyScreen relies on.
int32_t& Linked(int32_t* link, int32_t& kept) { return link ? *link : kept; }

// Packs red into the lowest byte, then green, then blue: 255, 128, 0 gives 0x000080FF. Each part
// is cut to its low 8 bits, so 256 counts as 0.
uint32_t DefinitionColour(const SystemDefinitions& defs, const char* r, const char* g, const char* b) {
    return uint32_t(defs.Get(r) & 0xFF) | uint32_t(defs.Get(g) & 0xFF) << 8 | uint32_t(defs.Get(b) & 0xFF) << 16;
}

// What Cancel brings back: the volumes the previews can change.
struct OpeningVolumes {
    int32_t Bgm = 0;
    int32_t LoopSound = 0;
    int32_t Voice = 0;
};

// The loop sound's volume as the player set it: while a voice holds it
// lowered, the kept one.
int32_t LoopSoundSetting(const Sound& audio) {
    return audio.LoopSoundLowered ? audio.KeptLoopSoundVolume : audio.LoopSoundVolume;
}

// While the sound is lowered only the kept volume changes, so the new setting does not break
// through the voice. Pairs with LoopSoundSetting, which reads the same place.
void SetLoopSoundSetting(Sound& audio, int32_t volume) {
    if (audio.LoopSoundLowered)
        audio.KeptLoopSoundVolume = volume;
    else
        audio.SetLoopSoundVolume(volume);
}

void SetMusicVolume(MainExecutive& m, int32_t volume) {
    m.Audio.SetBgmVolume(volume);
    m.Movie.SetVolume(volume);  // movies follow the music volume
    m.Audio.UpdateDuckedVolume();
}

void CopySoundPageIn(MainExecutive& m, CVolumeSet& page) {
    Sound& audio = m.Audio;
    page.BgmVolume = audio.BgmVolume;
    page.VoiceVolume = audio.VoiceVolume;
    page.EffectVolume = audio.EffectVolume;
    // Taken through the helper, so that a level lowered for a voice is not shown, and later
    // stored, as the player's choice.
    page.LoopSoundVolume = LoopSoundSetting(audio);
    page.VoiceOn = m.KeptSettings.VoiceOn;
    page.EffectOn = m.KeptSettings.EffectOn;
    page.MusicOn = m.KeptSettings.MusicOn;
    page.LoopSoundEnabled = audio.LoopSoundEnabled;
    page.VoiceSkipEnabled = audio.VoiceSkipEnabled;
    page.DuckingEnabled = audio.DuckingEnabled;
    // The page gets the live sound object, not a copy. That is why RunSettingsDialog notes the
    // opening volumes before the sheet runs.
    page.Audio = &audio;
    page.Archives = &m.Archives;
}

void CopyTextPageIn(MainExecutive& m, TextDialog& page) {
    const CTextWin& w = m.TextWin;
    // The slider runs against the delay: 0 ms sits at kSliderMax, and a delay of kSliderMax or
    // more sits at 0. ApplyText turns the position back with MsAt.
    page.TextSpeedPosition = std::clamp(TextDialog::kSliderMax - w.MsPerChar, 0, TextDialog::kSliderMax);
    page.AutoModePosition = std::clamp(TextDialog::kSliderMax - w.AutoModeDelay, 0, TextDialog::kSliderMax);
    page.AutoMode = w.AutoModeOn;
    page.SkipCutsEffects = m.SkipCutsEffects;
    page.SkipUnreadAllowed = m.SkipUnreadAllowed;
    page.FontIndex[0] = w.FontIndex0;
    page.FontIndex[1] = w.FontIndex1;
    page.FontIndex[2] = w.FontIndex2;
    page.Fonts.resize(w.LogFonts.size());
    for (size_t i = 0; i < w.LogFonts.size(); ++i) CopyLogFont(page.Fonts[i], w.LogFonts[i]);
    page.TextOptions[0] = w.SmoothGlyphs;
    page.TextOptions[1] = w.DropShadow;
    page.TextOptions[2] = w.Outline;
    page.TextOptions[3] = w.DarkenCell;
    page.TextColour = w.TextColour;
    page.ShadowColour = w.ShadowColour;
    // The two-dimensional colour table is copied as one flat run of 32 values; ApplyText copies it
    // back the same way.
    std::copy(&m.KeptSettings.CustomColours[0][0], &m.KeptSettings.CustomColours[0][0] + 32,
              &page.CustomColours[0][0]);
    const SystemDefinitions& defs = m.Archives.Definitions();
    page.DefaultTextColour = DefinitionColour(defs, "FR:", "FG:", "FB:");
    page.DefaultShadowColour = DefinitionColour(defs, "BR:", "BG:", "BB:");
}

void CopyScreenPageIn(MainExecutive& m, DrawDialog& page) {
    page.EffectsOff = m.EffectsOff;
    page.SecondValue = m.KeptSettings.ScreenSecondValue;
    page.RefreshRateChoice = Linked(m.RefreshRateChoiceSetting, m.KeptRefreshRateChoice);
    // Without a rate list the page gets an empty one, which also clears what an earlier run left
    // there.
    page.RefreshRates = m.RefreshRateList ? *m.RefreshRateList : std::vector<int32_t>{};
    page.SoftwareScaling = Linked(m.SoftwareScalingSetting, m.KeptSettings.SoftwareScaling);
    page.Transparency = m.KeptSettings.Transparency;
    std::copy(m.KeptSettings.ScreenValues, m.KeptSettings.ScreenValues + 3, page.ScreenValues);
}

// Undoes only what a preview can touch. The music is set again, movie and ducking included, only
// if the page's volume moved away from the opening one. The other page values need no undoing,
// because nothing has copied them to the engine yet.
void UndoPreview(MainExecutive& m, const OpeningVolumes& opening) {
    Sound& audio = m.Audio;
    audio.BgmVolume = opening.Bgm;
    if (m.SettingsSheet.VolumeSet.BgmVolume != opening.Bgm) SetMusicVolume(m, opening.Bgm);
    SetLoopSoundSetting(audio, opening.LoopSound);
    audio.VoiceVolume = opening.Voice;
}

// OK, step by step in the order the sheet's values depend on each other.
void ApplyVolumes(MainExecutive& m, const CVolumeSet& page, const OpeningVolumes& opening) {
    Sound& audio = m.Audio;
    // Volumes are zero or negative, with 0 the loudest, so each is clamped between its minimum and
    // 0.
    const int32_t bgm = std::clamp(page.BgmVolume, CVolumeSet::kMinVolume, 0);
    // Compared with the opening: a preview has set the music already, but
    // not the movie's volume.
    if (bgm != opening.Bgm) SetMusicVolume(m, bgm);
    audio.VoiceVolume = std::clamp(page.VoiceVolume, CVolumeSet::kMinVolume, 0);
    audio.EffectVolume = std::clamp(page.EffectVolume, CVolumeSet::kMinVolume, 0);
    // The loop sound has its own lower bound instead of kMinVolume. Comparing with the setting,
    // not the level being played, avoids a false change while a voice holds it lowered.
    const int32_t loop = std::clamp(page.LoopSoundVolume, kSilentVolume, 0);
    if (loop != LoopSoundSetting(audio)) SetLoopSoundSetting(audio, loop);
}

// The three kept switches call their setters only on a real change, with the kept value stored
// first. Ducking and voice skip are plain flags and are simply copied.
void ApplySwitches(MainExecutive& m, const CVolumeSet& page) {
    KeptGlobalSettings& kept = m.KeptSettings;
    if (page.VoiceOn != kept.VoiceOn) {
        kept.VoiceOn = page.VoiceOn;
        m.SetVoiceEnabled(page.VoiceOn);
    }
    if (page.EffectOn != kept.EffectOn) {
        kept.EffectOn = page.EffectOn;
        m.SetEffectEnabled(page.EffectOn);
    }
    if (page.MusicOn != kept.MusicOn) {
        kept.MusicOn = page.MusicOn;
        m.SetBgmEnabled(page.MusicOn);
    }
    if (page.LoopSoundEnabled != m.Audio.LoopSoundEnabled) m.SetLoopSoundEnabled(page.LoopSoundEnabled);
    m.Audio.DuckingEnabled = page.DuckingEnabled;
    m.Audio.VoiceSkipEnabled = page.VoiceSkipEnabled;
}

void ApplyScreen(MainExecutive& m, const DrawDialog& page) {
    m.EffectsOff = page.EffectsOff;
    m.KeptSettings.ScreenSecondValue = page.SecondValue;
    int32_t& fullScreen = Linked(m.FullScreenSetting, m.KeptSettings.FullScreen);
    int32_t& scaling = Linked(m.SoftwareScalingSetting, m.KeptSettings.SoftwareScaling);
    int32_t& rateChoice = Linked(m.RefreshRateChoiceSetting, m.KeptRefreshRateChoice);
    int32_t& reenter = Linked(m.ReenterFullScreenSetting, m.KeptReenterFullScreen);
    // Must be worked out before the two assignments below: scaling and rateChoice are references
    // to the stored settings, so afterwards the page would always match them.
    const bool modeChanged = page.RefreshRateChoice != rateChoice || page.SoftwareScaling != scaling;
    scaling = page.SoftwareScaling;
    rateChoice = page.RefreshRateChoice;
    std::copy(page.ScreenValues, page.ScreenValues + 3, m.KeptSettings.ScreenValues);
    if (fullScreen == 1 && modeChanged) {
        // The toggle turns full screen on again, now of the new kind or rate.
        fullScreen = 0;
        // The command is sent, not posted, so it is handled before this function goes on. The new
        // rate, the scaling and both flags must therefore be stored by now.
        reenter = 1;
        platform::SendMessage(m.MainWindowHandle, platform::WM_COMMAND, resources::IdFullScreen, 0);
    } else {
        reenter = 0;
    }
}

void ApplyText(MainExecutive& m, const TextDialog& page) {
    CTextWin& w = m.TextWin;
    const int32_t ms = TextDialog::MsAt(page.TextSpeedPosition);
    if (ms != w.MsPerChar) {
        // Both values change together. ReturnRestore reloads MsPerChar from MsPerCharSetting, so
        // setting only the first would bring back the old speed after a menu call.
        w.MsPerChar = w.MsPerCharSetting = ms;
        m.KeptSettings.InstantDisplay = ms == 0 ? 1 : 0;
    }
    const int32_t delay = TextDialog::MsAt(page.AutoModePosition);
    if (delay != w.AutoModeDelay) w.AutoModeDelay = delay;
    // Compared as on or off, so two different non-zero values do not count as a change and cause
    // no redraw.
    if ((page.AutoMode != 0) != (w.AutoModeOn != 0)) {
        w.AutoModeOn = page.AutoMode ? 1 : 0;
        m.UpdateCaption();
        if (w.Shown) {
            m.RefreshTextWindow(0);
            m.RedrawTextWindow();
        }
    }
    std::copy(&page.CustomColours[0][0], &page.CustomColours[0][0] + 32, &m.KeptSettings.CustomColours[0][0]);
    m.SkipUnreadAllowed = page.SkipUnreadAllowed;
}

// The message window's look: fonts, text options, colours, transparency.
void ApplyLook(MainExecutive& m, const TextDialog& text, const DrawDialog& screen) {
    CTextWin& w = m.TextWin;
    // Copies of the window's values, taken before anything below overwrites them; the three
    // comparisons decide what has to be rebuilt.
    const int32_t engineFonts[3] = {w.FontIndex0, w.FontIndex1, w.FontIndex2};
    const int32_t engineOptions[4] = {w.SmoothGlyphs, w.DropShadow, w.Outline, w.DarkenCell};
    const bool fontsSame = std::equal(text.FontIndex, text.FontIndex + 3, engineFonts);
    const bool optionsSame = std::equal(text.TextOptions, text.TextOptions + 4, engineOptions);
    const bool coloursSame = text.TextColour == w.TextColour && text.ShadowColour == w.ShadowColour;
    // Clamped before it is narrowed to a byte: -5 becomes 0 instead of wrapping round to 251.
    const uint8_t alpha = uint8_t(std::clamp(screen.Transparency, 0, int32_t(DrawDialog::kOpaque)));
    // With nothing changed the whole rest is skipped, including the new showing of an active click
    // map at the end.
    if (fontsSame && optionsSame && coloursSame && alpha == m.KeptSettings.Transparency) return;

    if (!fontsSame) w.ClearGlyphCaches();
    m.KeptSettings.Transparency = alpha;
    w.SetFrameMapAlpha(alpha);
    // The chosen fonts are recorded here in every case, but the window's own FontIndex0 to
    // FontIndex2 change below only while it is shown and no choice is open.
    std::copy(text.FontIndex, text.FontIndex + 3, m.SettingsFontIndex);
    w.SmoothGlyphs = text.TextOptions[0];
    w.DropShadow = text.TextOptions[1];
    w.Outline = text.TextOptions[2];
    w.DarkenCell = text.TextOptions[3];
    if (!coloursSame) {
        w.TextColour = w.NormalTextColour = text.TextColour;
        w.ShadowColour = text.ShadowColour;
        // Comes after both colours are assigned, so the tables are not built from a mix of old and
        // new.
        w.BuildColourTables();
    }
    if (w.Shown && !m.ChoiceOpen) {
        w.FontIndex0 = text.FontIndex[0];
        w.FontIndex1 = text.FontIndex[1];
        w.FontIndex2 = text.FontIndex[2];
        w.CreateFonts(m.MainWindowHandle);
        // The picture is redrawn before the text, since the text lies on top of it, and the wait
        // icon is taken away first and put back last. A page without text needs only the new
        // fonts.
        if (w.PageHasText()) {
            m.HideWaitIcon();
            m.Draw.SetAlphaOffset(alpha);
            m.Draw.RedrawScreen();
            m.QueueDirtyRect({0, 0, m.Draw.ScreenWidth, m.Draw.ScreenHeight});
            m.RedrawTextWindow();
            m.ShowWaitIcon();
        }
    }
    if (m.ClickMapActive && m.ActiveClickMap) {
        GGClickableMap& map = *m.ActiveClickMap;
        // The map takes the new transparency only while the message window is shown; otherwise it
        // is shown again with the one it had.
        if (w.Shown) map.AlphaByte = alpha;
        m.Draw.ShowClickableMap(map, m.Archives, m.ObjectAnimationsActive, w, m.TextOverlay(), kCutEffect,
                                m.EnabledButtonsOnly);
        m.StartTransitionTiming(kCutEffect, 1);
        m.Mode = ModeChoice;
    }
}

}  // namespace

// Fills the pages, runs the sheet, then either undoes the previews or applies each page. The sheet
// is a member that lives on between runs, so its pages must be filled afresh each time or values
// from a cancelled run would return.
void MainExecutive::RunSettingsDialog() {
    TabDialog& sheet = SettingsSheet;
    CopySoundPageIn(*this, sheet.VolumeSet);
    CopyTextPageIn(*this, sheet.Text);
    CopyScreenPageIn(*this, sheet.Draw);
    // Has to be taken before the sheet runs, because previews write straight into Audio. It serves
    // both ways out: Cancel restores it, and OK compares the music volume with it.
    const OpeningVolumes opening{Audio.BgmVolume, LoopSoundSetting(Audio), Audio.VoiceVolume};

    sheet.Run(MainWindowHandle);

    // Any result other than OK is treated as Cancel.
    if (sheet.Result != TabDialog::ResultOk) {
        UndoPreview(*this, opening);
        return;
    }
    ApplyVolumes(*this, sheet.VolumeSet, opening);
    ApplySwitches(*this, sheet.VolumeSet);
    ApplyScreen(*this, sheet.Draw);
    ApplyText(*this, sheet.Text);
    // Last of the page steps, since it may redraw the screen and text with what the earlier ones
    // have set.
    ApplyLook(*this, sheet.Text, sheet.Draw);
    SkipCutsEffects = sheet.Text.SkipCutsEffects;
}
