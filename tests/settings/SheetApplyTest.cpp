// What the settings sheet changes: the live previews, Cancel undoing them and
// OK applying every group of values.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/settings/SheetFixture.h"

namespace {
// The music lowered under a voice: 90 % of the way up from silence.
int32_t Ducked(int32_t volume) { return int32_t((volume + 10000) * 0.9 - 10000); }
// A level in 1/100 dB as a factor of the samples.
double Gain(int32_t volume) { return std::pow(10.0, volume / 2000.0); }
}  // namespace

// A volume slider runs from 0 to 5000 and stands for -5000 to 0, so position 3000 gives 3000 -
// 5000 = -2000. The ducked level follows from it: (-2000 + 10000) * 0.9 - 10000 = -2800, and -1900
// once Cancel has brought back -1000.
TEST_F(SheetTest, MusicSliderPreviewsAtTheEndOfADragAndCancelPutsItBack) {
    Start();
    Audio().SetBgmVolume(-1000);
    Engine().Movie.SetVolume(-1000);
    OpenSheet([&](Dialog& sheet) {
        Dialog& sound = *sheet.Page(kSoundPage);
        sound.DragSlider(1009, 3000);
        EXPECT_EQ(Audio().BgmVolume, -2000) << "heard at once";
        EXPECT_EQ(Audio().DuckedVolume, Ducked(-2000));
        // At OK this position would mean -4000; the level staying at 0 shows that the drag alone
        // applies nothing.
        sound.DragSlider(1010, 1000);
        EXPECT_EQ(Audio().EffectVolume, 0) << "the effects slider has no preview";
        sheet.PressEscape();
    });
    EXPECT_EQ(Audio().BgmVolume, -1000);
    EXPECT_EQ(Engine().Movie.Volume, -1000) << "the movie volume path";
    EXPECT_EQ(Audio().DuckedVolume, Ducked(-1000));
    EXPECT_EQ(Audio().EffectVolume, 0);
}

// Position 4000 stands for -1000, a factor of 10^(-1000 / 2000), about 0.316. The peak is compared
// with the tone's level times that factor, which proves that the preview is really mixed at the
// new volume and not merely stored.
TEST_F(SheetTest, VoiceSliderPlaysVoiceZeroAtTheNewVolumeAndCancelPutsItBack) {
    Start();
    Audio().VoiceVolume = -200;
    OpenSheet([&](Dialog& sheet) {
        sheet.Page(kSoundPage)->DragSlider(1011, 4000);
        EXPECT_EQ(Audio().VoiceVolume, -1000);
        ASSERT_TRUE(Audio().OneShot(Voice));
        EXPECT_EQ(Audio().OneShot(Voice)->Volume(), -1000);
        // Voice 0 is the tone at half scale (voice 1 is at 0.3).
        EXPECT_NEAR(PeakOver(50), kVoiceLevel * Gain(-1000), 200);
        // The page keeps its own copy of the voice volume, which moves along when the preview has
        // started; the next test shows it left alone when the voice cannot load.
        EXPECT_EQ(Engine().SettingsSheet.VolumeSet.VoiceVolume, -1000);
        sheet.PressEscape();
    });
    EXPECT_EQ(Audio().VoiceVolume, -200);
}

// The engine's volume is set although the voice fails to load, while the page's copy stays at 0.
// OK still ends at -1000, since it takes the value from the slider's position 4000 and not from
// that copy.
TEST_F(SheetTest, AVoicePreviewThatCannotLoadChangesTheVolumeButNotThePage) {
    StartWithoutVoices();
    OpenSheet([&](Dialog& sheet) {
        sheet.Page(kSoundPage)->DragSlider(1011, 4000);
        EXPECT_EQ(Audio().VoiceVolume, -1000);
        EXPECT_EQ(Engine().SettingsSheet.VolumeSet.VoiceVolume, 0);
        EXPECT_FALSE(Audio().OneShot(Voice));
        sheet.PressEnter();
    });
    EXPECT_EQ(Audio().VoiceVolume, -1000) << "OK reads the slider";
}

TEST_F(SheetTest, OkAppliesTheVolumesAndTheSwitches) {
    Start();
    // Starts the movie at a level other than the one dragged to, so the check inside the script
    // can tell that the music preview leaves it alone.
    Engine().Movie.SetVolume(0);
    OpenSheet([&](Dialog& sheet) {
        Dialog& sound = *sheet.Page(kSoundPage);
        sound.DragSlider(1009, 2500);
        sound.DragSlider(1010, 1000);
        sound.DragSlider(1011, 4500);
        // The switches start on except 1025, which starts off: one click each turns music and
        // effects off and the voice cut on. The voice switch 1015 is left untouched and so stays
        // on.
        sound.Click(1013);  // music off
        sound.Click(1014);  // effects off
        sound.Click(1025);  // a click cuts the voice
        EXPECT_EQ(Engine().Movie.Volume, 0) << "the movie follows only at OK";
        sheet.PressEnter();
    });
    Sound& audio = Audio();
    EXPECT_EQ(audio.BgmVolume, -2500);
    EXPECT_EQ(Engine().Movie.Volume, -2500);
    EXPECT_EQ(audio.DuckedVolume, Ducked(-2500));
    EXPECT_EQ(audio.EffectVolume, -4000);
    EXPECT_EQ(audio.VoiceVolume, -500);
    EXPECT_EQ(Engine().KeptSettings.MusicOn, 0);
    EXPECT_EQ(audio.BgmEnabled, 0);
    EXPECT_EQ(Engine().KeptSettings.EffectOn, 0);
    EXPECT_EQ(audio.EffectEnabled, 0);
    EXPECT_EQ(Engine().KeptSettings.VoiceOn, 1);
    EXPECT_EQ(audio.VoiceEnabled, 1);
    EXPECT_EQ(audio.VoiceSkipEnabled, 1);

    // Voices off from the sheet silence the voice command.
    OpenSheet([](Dialog& sheet) {
        sheet.Page(kSoundPage)->Click(1015);
        sheet.PressEnter();
    });
    EXPECT_EQ(audio.VoiceEnabled, 0);
    backend->Advance(300);  // the preview's voice is over
    // Music and effects are already off and the preview has ended, so a sample above zero here
    // could come only from the voice command.
    Run(43, {scene::N(0), scene::N(0)});
    EXPECT_EQ(PeakOver(50), 0);
}

// The delay is 250 minus the position, so 200 gives 50 ms. The case at the top comes first, so the
// following ones also prove that instant display is switched off again and not only set.
TEST_F(SheetTest, OkSetsTheTextSpeedWithInstantDisplayOnlyAtTheTop) {
    Start();
    struct Case {
        int32_t position, ms, instant;
    } cases[] = {{250, 0, 1}, {0, 250, 0}, {200, 50, 0}};
    for (const Case& c : cases) {
        OpenSheet([&](Dialog& sheet) {
            sheet.Page(kTextPage)->DragSlider(1009, c.position);
            sheet.PressEnter();
        });
        EXPECT_EQ(Engine().TextWin.MsPerChar, c.ms) << c.position;
        EXPECT_EQ(Engine().TextWin.MsPerCharSetting, c.ms) << c.position;
        EXPECT_EQ(Engine().KeptSettings.InstantDisplay, c.instant) << c.position;
    }
}

// The automatic delay is 250 minus the position too: 100 gives 150. A click flips the box, which
// opens as the engine stands, so the same click turns the mode on in the first visit and off in
// the last. The one in the middle is dropped by Escape.
TEST_F(SheetTest, OkSetsTheAutomaticModeWithItsCaptionAndDelay) {
    Start();
    OpenSheet([](Dialog& sheet) {
        Dialog& text = *sheet.Page(kTextPage);
        text.DragSlider(1010, 100);
        text.Click(1013);
        sheet.PressEnter();
    });
    EXPECT_EQ(Engine().TextWin.AutoModeDelay, 150);
    EXPECT_EQ(Engine().TextWin.AutoModeOn, 1);
    EXPECT_EQ(Engine().AutoMode, 1);
    EXPECT_EQ(WindowCaption(), "sound game（Auto Mode）");

    OpenSheet([](Dialog& sheet) {
        sheet.Page(kTextPage)->Click(1013);
        sheet.PressEscape();  // Cancel keeps it on
    });
    EXPECT_EQ(Engine().TextWin.AutoModeOn, 1);
    OpenSheet([](Dialog& sheet) {
        sheet.Page(kTextPage)->Click(1013);
        sheet.PressEnter();
    });
    EXPECT_EQ(Engine().TextWin.AutoModeOn, 0);
    EXPECT_EQ(WindowCaption(), "sound game");
}

// Moves controls that have no preview, each to a value OK would apply: no text delay, effects at
// -5000, music off, transparency 200, the other scaling. The close box has to discard them just as
// Escape does.
TEST_F(SheetTest, CancelChangesNothingButThePreviews) {
    Start();
    OpenSheet([](Dialog& sheet) {
        sheet.Page(kTextPage)->DragSlider(1009, 250);
        sheet.Page(kSoundPage)->DragSlider(1010, 0);
        sheet.Page(kSoundPage)->Click(1013);
        sheet.Page(kScreenPage)->DragSlider(1009, 200);
        sheet.Page(kScreenPage)->Click(1083);
        sheet.CloseBox();
    });
    EXPECT_EQ(Engine().TextWin.MsPerChar, 50);
    EXPECT_EQ(Audio().EffectVolume, 0);
    EXPECT_EQ(Engine().KeptSettings.MusicOn, 1);
    EXPECT_EQ(Engine().KeptSettings.Transparency, 0);
    EXPECT_EQ(app->SoftwareScaling, 0);
}

// Opening clamps what the sliders show, and OK writes the sliders back even if nobody moved them.
// Music at -8000 would be position -3000, shows as 0 and returns as -5000; the delays of 400 and
// 1000 both return as 250. So an OK without any change can still alter stored values.
TEST_F(SheetTest, ValuesBeyondTheSheetsRangesComeBackInsideThem) {
    Start();
    Engine().TextWin.MsPerChar = 400;  // a stored speed slower than the slider's end
    Engine().TextWin.AutoModeDelay = 1000;
    Audio().SetBgmVolume(-8000);
    OpenSheet([](Dialog& sheet) {
        EXPECT_EQ(sheet.Page(kTextPage)->SliderPos(1009), 0);
        EXPECT_EQ(sheet.Page(kTextPage)->ControlText(1039), "0250 msec");
        EXPECT_EQ(sheet.Page(kSoundPage)->SliderPos(1009), 0);
        sheet.PressEnter();
    });
    EXPECT_EQ(Engine().TextWin.MsPerChar, 250);
    EXPECT_EQ(Engine().TextWin.AutoModeDelay, 250);
    EXPECT_EQ(Audio().BgmVolume, -5000);
    EXPECT_EQ(Engine().Movie.Volume, -5000);
}
