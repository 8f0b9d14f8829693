// The voice, effect and loop-sound commands, the switches, the voice hold of
// VoicePlay2 and the clicks that cut a voice, in a packed game on the
// headless clock.
#include "tests/soundcmds/SoundGameFixture.h"

using scene::N;

namespace {
constexpr int kVoicePlay = 43, kEffectPlay = 46, kVoiceLink = 99, kVoicePlay2 = 109, kLoopSoundPlay = 114;

// VoicePlay2 holds the script between these two lines.
const char kHeldScene[] = "VoicePlay2 0\nVarSet $1 1\n@end\nLineRestart @end\n";
}  // namespace

// With the switch off, both ways to play an effect stay silent, yet the id of the button sound is
// still stored. A value other than 0 and 1, such as 7, leaves the switch as it was.
TEST_F(SoundGameTest, EffectAndButtonSoundsAreHeardAndTheEffectSwitchSilencesThem) {
    Start();
    Run(kEffectPlay, {N(0)});
    EXPECT_NEAR(PeakOver(50), kEffectLevel, 200);
    backend->Advance(60);
    EXPECT_EQ(PeakOver(100), 0) << "played once";

    Audio().PlayButtonSoundEntry(Engine().EffectLoader(), 0);
    EXPECT_NEAR(PeakOver(50), kEffectLevel, 200);
    backend->Advance(100);

    Engine().SetEffectEnabled(0);
    Run(kEffectPlay, {N(0)});
    Audio().PlayButtonSoundEntry(Engine().EffectLoader(), 1);
    EXPECT_EQ(Audio().EffectId, 1) << "the id is kept while the switch is off";
    EXPECT_EQ(PeakOver(50), 0);
    Engine().SetEffectEnabled(7);  // ignored
    EXPECT_EQ(Audio().EffectEnabled, 0);
}

// The switch acts when a voice is started, not on one already sounding. Once it is off, VoicePlay2
// is marked as suppressed and sets no hold, while the page still takes voice 1 as its own.
TEST_F(SoundGameTest, VoiceSwitchSilencesVoicesButLetsAPlayingOneGoOn) {
    Start();
    Run(kVoicePlay, {N(0), N(0)});
    Engine().SetVoiceEnabled(0);
    EXPECT_NEAR(PeakOver(50), kVoiceLevel, 200) << "a voice that plays goes on";
    backend->Advance(200);
    Run(kVoicePlay, {N(1), N(0)});
    Run(kVoicePlay2, {N(1)});
    EXPECT_EQ(Audio().VoiceSuppressed, 1);
    EXPECT_EQ(Audio().VoiceHold, 0);
    EXPECT_EQ(Engine().TextWin.Page.VoiceId, 1);
    EXPECT_EQ(PeakOver(50), 0);
    Engine().SetVoiceEnabled(2);  // ignored
    EXPECT_EQ(Audio().VoiceEnabled, 0);
}

// Starting a voice saves the loop sound's volume of -200 and lowers it to -9000, which is -90 dB;
// the end of the voice puts the saved value back.
TEST_F(SoundGameTest, LoopSoundRepeatsSitsAtMinus9000UnderAVoiceAndComesBack) {
    Start();
    Audio().LoopSoundVolume = -200;
    Run(kLoopSoundPlay, {N(1)});
    EXPECT_EQ(Audio().LoopSoundActive, 1);
    RunLoop(1);
    Run(kVoicePlay, {N(0), N(0)});
    ASSERT_TRUE(Audio().OneShot(LoopSound));
    EXPECT_EQ(Audio().OneShot(LoopSound)->Volume(), -9000);
    EXPECT_EQ(Audio().KeptLoopSoundVolume, -200);
    EXPECT_NEAR(PeakOver(100), kVoiceLevel, 200) << "the loop sound is next to silent";

    // The voice ends in the frame step; the loop sound has its volume back
    // and the frame step keeps replaying it past its 300 ms.
    for (int turn = 0; turn < 100; ++turn) {
        // 100 turns of 10 ms make a second, more than three times the length of the loop sound, so
        // it is heard at the end only if the frame step has started it again.
        backend->Advance(10);
        RunLoop(1);
    }
    EXPECT_EQ(Audio().LoopSoundLowered, 0);
    EXPECT_EQ(Audio().OneShot(LoopSound)->Volume(), -200);
    // Looks back over turns already made, because the replay comes from the frame step; -200 is -2
    // dB, a factor of 0.794.
    const uint32_t now = Now();
    EXPECT_NEAR(backend->Speakers().PeakBetween(now - 200, now), kLoopLevel * 0.794, 300) << "-2 dB";

    Run(kLoopSoundPlay, {N(-1)});
    EXPECT_EQ(Audio().LoopSoundActive, 0);
    EXPECT_EQ(Audio().LoopSoundId, -1);
    EXPECT_FALSE(Audio().OneShot(LoopSound));
}

TEST_F(SoundGameTest, SwitchesStopTheLoopSoundAndEitherOneStartsItAgain) {
    Start();
    Engine().SetLoopSoundEnabled(0);
    Run(kLoopSoundPlay, {N(1)});
    EXPECT_EQ(Audio().LoopSoundId, 1) << "remembered while the switch is off";
    EXPECT_FALSE(Audio().OneShot(LoopSound));
    // This starts the sound although the loop sound switch was last set to 0.
    Engine().SetEffectEnabled(1);
    EXPECT_TRUE(Audio().OneShot(LoopSound)) << "switching effects on starts it";

    struct Case {
        void (MainExecutive::*set)(int32_t);
        const char* name;
    } cases[] = {{&MainExecutive::SetEffectEnabled, "effects"}, {&MainExecutive::SetLoopSoundEnabled, "loop"}};
    for (const Case& c : cases) {
        (Engine().*c.set)(0);
        EXPECT_FALSE(Audio().OneShot(LoopSound)) << c.name;
        EXPECT_EQ(Audio().LoopSoundActive, 1) << c.name;
        // Gives the frame step, which replays the loop sound, the chance to start it while the
        // switch is off; it must not, although LoopSoundActive is still 1.
        RunLoop(2);
        EXPECT_EQ(PeakOver(50), 0) << c.name;
        (Engine().*c.set)(1);
        EXPECT_NEAR(PeakOver(50), kLoopLevel, 200) << c.name;
    }
}

// Variable 1 is set by the line after VoicePlay2, so it shows whether the script got past the
// hold. The 250 ms carry the voice past its end, and the turns after that release the script.
TEST_F(SoundGameTest, VoicePlay2HoldsTheScriptUntilTheVoiceEnds) {
    Start(kHeldScene);
    Audio().DuckingEnabled = 1;
    RunLoop(20);
    EXPECT_EQ(Audio().VoiceHold, 1);
    EXPECT_EQ(Audio().DuckingEnabled, 1) << "cleared only while the voice starts";
    EXPECT_EQ(Engine().GetVariable(1), 0) << "held";
    backend->Advance(250);
    RunLoop(20);
    EXPECT_EQ(Audio().VoiceHold, 0);
    EXPECT_EQ(Engine().GetVariable(1), 1);
}

TEST_F(SoundGameTest, ARightClickCutsTheHeldVoiceAndTheScriptGoesOn) {
    Start(kHeldScene);
    RunLoop(20);
    ASSERT_EQ(Audio().VoiceHold, 1);
    // With right clicks locked, OnCancel must still stop the voice.
    Engine().RightClickLocked = 1;  // the cut comes before the lock
    Engine().OnCancel();
    EXPECT_FALSE(Audio().OneShot(Voice));
    EXPECT_EQ(PeakOver(50), 0);
    RunLoop(5);
    EXPECT_EQ(Engine().GetVariable(1), 1);
}

// Skipping to the next choice and a zero time per character do not suppress VoicePlay2, but
// SkipReveal does. An id of -1 leaves the page without a voice.
TEST_F(SoundGameTest, VoicePlay2IgnoresSkippingAndTheCharacterSwitches) {
    Start();
    Engine().SkipToNextChoice = 1;
    Engine().TextWin.MsPerChar = 0;
    Run(kVoicePlay2, {N(0)});
    EXPECT_EQ(Audio().VoiceHold, 1);
    EXPECT_NEAR(PeakOver(50), kVoiceLevel, 200);

    Engine().TextWin.SkipReveal = 1;  // skipping the text does suppress it
    Run(kVoicePlay2, {N(1)});
    EXPECT_EQ(Audio().VoiceSuppressed, 1);
    Run(kVoicePlay2, {N(-1)});
    EXPECT_EQ(Engine().TextWin.Page.VoiceId, -1);
}

TEST_F(SoundGameTest, APassingClickCutsTheVoiceOnlyWithTheVoiceSkipSetting) {
    Start();
    for (int32_t skip : {0, 1}) {
        Audio().VoiceSkipEnabled = skip;
        Audio().BgmVolume = -700;
        Run(kVoicePlay, {N(0), N(0)});
        backend->Advance(20);
        Engine().PassPage();
        // The voice survives the click at setting 0 and is cut at setting 1; status and output are
        // both checked.
        EXPECT_EQ(Audio().IsVoicePlaying(), skip == 0) << skip;
        EXPECT_EQ(PeakOver(50) > 0, skip == 0) << skip;
        // Ends the voice that setting 0 lets go on, so it cannot be heard in the second round.
        Run(97);  // VoiceStop
    }
}

// BrowseIndex counts back from the newest entry, the last in the lists: 0 is "newer" with voice
// -1, which plays nothing, and 1 is "older" with voice 1. The page text is taken from the log only
// when the window is empty.
TEST_F(SoundGameTest, VoiceLinkPlaysTheBrowsedPageAndFillsAnEmptyWindow) {
    Start();
    Backlog& log = Engine().TextWin.Log;
    log.Texts = {"older", "newer"};
    log.Heights = {20, 20};
    log.Voices = {1, -1};
    log.BrowseIndex = 0;
    Run(kVoiceLink);
    EXPECT_FALSE(Audio().OneShot(Voice)) << "the newest page has no voice";

    log.BrowseIndex = 1;
    Engine().TextWin.Page.PageText.clear();
    Run(kVoiceLink);
    EXPECT_EQ(Audio().VoiceId, 1);
    EXPECT_NEAR(PeakOver(50), 0.3 * 32767, 200);
    EXPECT_EQ(Engine().TextWin.Page.PageText, "older");

    Engine().TextWin.Page.PageText = "shown";
    Run(kVoiceLink);
    EXPECT_EQ(Engine().TextWin.Page.PageText, "shown") << "a window with text keeps it";

    Engine().TextWin.SkipReveal = 1;
    // Stops the voice of the link before, so that the missing buffer at the end speaks for this
    // run alone.
    Audio().StopVoice();
    Run(kVoiceLink);
    EXPECT_EQ(Audio().VoiceSuppressed, 1);
    EXPECT_FALSE(Audio().OneShot(Voice));
}

// The hold needs a voice that can play. Without a buffer it stays 0, and the script reaches its
// next line within the 20 turns instead of waiting for an end that would not come.
TEST_F(SoundGameTest, WithoutASoundDeviceVoicePlay2DoesNotHoldTheScript) {
    Start(kHeldScene);
    Audio().ReleaseOneShots();  // no device: voices decode but have no buffer
    RunLoop(20);
    EXPECT_EQ(Audio().VoiceHold, 0);
    EXPECT_EQ(Engine().GetVariable(1), 1);
}
