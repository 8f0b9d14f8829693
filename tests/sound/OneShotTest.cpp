// Voices, their end, ducking and the loop sound on the headless device.
#include "tests/sound/SoundTestFixture.h"

TEST(Ducking, DuckedVolumeIsNineTenthsAboveSilenceTruncated) {
    struct Case {
        int32_t bgm, ducked;
    } cases[] = {{0, -1000}, {-5000, -5500}, {-10000, -10000}, {-1, -1000}, {-2345, -3110}};
    Sound sound;
    EXPECT_EQ(sound.DuckedVolume, -1000) << "computed at construction";
    for (const Case& c : cases) {
        sound.BgmVolume = c.bgm;
        sound.UpdateDuckedVolume();
        EXPECT_EQ(sound.DuckedVolume, c.ducked) << c.bgm;
    }
}

TEST_F(SoundTest, UpdateSeesTheVoiceEndAndReleasesIt) {
    ASSERT_EQ(Load(Voice, Tone(100)), 1);
    sound->PlayVoice();
    EXPECT_EQ(sound->VoicePending, 1);
    uint32_t before = Now();
    EXPECT_EQ(sound->Update(), 0);
    EXPECT_EQ(Now(), before + 1) << "one sleep per turn while a voice is pending";
    EXPECT_EQ(sound->VoicePending, 1);
    backend->Advance(60);
    EXPECT_EQ(sound->Update(), 0);
    EXPECT_EQ(sound->VoicePending, 1);
    EXPECT_TRUE(sound->IsVoicePlaying());
    backend->Advance(60);
    EXPECT_EQ(sound->Update(), 0);
    EXPECT_EQ(sound->VoicePending, 0);
    EXPECT_FALSE(sound->OneShot(Voice)) << "a stopped voice is released";
    before = Now();
    EXPECT_EQ(sound->Update(), 0);
    EXPECT_EQ(Now(), before) << "no voice pending, no sleep";
}

TEST_F(SoundTest, PendingVoiceWithoutDataAsksForThePageWait) {
    sound->VoicePending = 1;
    EXPECT_EQ(Load(Voice, {1, 2, 3}), 0);
    EXPECT_EQ(sound->Update(), 1);
}

TEST_F(SoundTest, VoiceLowersTheLoopSoundAndGivesItBack) {
    sound->LoopSoundActive = 1;
    sound->LoopSoundVolume = -300;
    ASSERT_EQ(Load(LoopSound, Tone(500)), 1);
    sound->PlayLoopSound();
    EXPECT_EQ(sound->OneShot(LoopSound)->Volume(), -300);

    ASSERT_EQ(Load(Voice, Tone(100)), 1);
    sound->PlayVoice();
    EXPECT_EQ(sound->LoopSoundLowered, 1);
    EXPECT_EQ(sound->OneShot(LoopSound)->Volume(), -9000);
    EXPECT_EQ(sound->KeptLoopSoundVolume, -300);

    // A second voice first stops the first, which restores the loop sound,
    // and lowers it again when it plays.
    ASSERT_EQ(Load(Voice, Tone(100)), 1);
    EXPECT_EQ(sound->LoopSoundLowered, 0);
    EXPECT_EQ(sound->OneShot(LoopSound)->Volume(), -300);
    sound->PlayVoice();
    EXPECT_EQ(sound->OneShot(LoopSound)->Volume(), -9000);

    sound->VoiceHold = sound->VoiceLinked = 1;
    sound->StopVoice();
    EXPECT_EQ(sound->OneShot(LoopSound)->Volume(), -300);
    EXPECT_EQ(sound->LoopSoundVolume, -300);
    EXPECT_EQ(sound->VoiceHold, 0);
    EXPECT_EQ(sound->VoiceLinked, 0);
    EXPECT_EQ(sound->VoicePending, 0);
}

TEST_F(SoundTest, KeeperReplaysTheLoopSoundAfterEachPass) {
    sound->LoopSoundActive = 1;
    ASSERT_EQ(Load(LoopSound, Tone(100)), 1);
    sound->PlayLoopSound();
    for (int turn = 0; turn < 30; ++turn) {  // 300 ms of 10 ms turns
        backend->Advance(10);
        sound->KeepLoopSoundPlaying();
    }
    uint32_t now = Now();
    // Every pass is heard, with at most a turn's gap between them.
    for (uint32_t t = now - 300; t + 20 <= now; t += 20)
        EXPECT_GT(Speakers().PeakBetween(t, t + 20), 10000) << t - (now - 300);
}

TEST_F(SoundTest, LoadingTheLoopSoundAgainLeavesOneCopy) {
    ASSERT_EQ(Load(LoopSound, Tone(300, 0.25)), 1);
    sound->PlayLoopSound();
    backend->Advance(50);
    ASSERT_EQ(Load(LoopSound, Tone(300, 0.25)), 1);
    sound->PlayLoopSound();
    uint32_t from = Now();
    backend->Advance(100);
    EXPECT_NEAR(Speakers().PeakBetween(from, Now()), 0.25 * 32767, 300) << "one copy, not two added up";
}

TEST_F(SoundTest, EffectsPlayOnceAndStopReleases) {
    sound->EffectVolume = -2000;
    ASSERT_EQ(Load(SoundEffect, Tone(100)), 1);
    uint32_t from = Now();
    sound->PlaySoundEffect();
    EXPECT_EQ(sound->OneShot(SoundEffect)->Volume(), -2000);
    backend->Advance(50);
    EXPECT_NEAR(Speakers().PeakBetween(from, Now()), 0.05 * 32767, 100);
    sound->StopSoundEffect();
    EXPECT_FALSE(sound->OneShot(SoundEffect));
    EXPECT_EQ(Load(7, Tone(10)), 1) << "a kind outside 0..3 creates nothing";

    sound->ReleaseOneShots();
    EXPECT_EQ(Load(SoundEffect, Tone(100)), 1) << "without a device the data still decodes";
    EXPECT_FALSE(sound->OneShot(SoundEffect));
    sound->PlaySoundEffect();  // nothing to play
}
