// Music files played by path: the muted start, the loop, the fade-out, the
// switch, skips, stops and the failures.
#include "tests/media/MediaGameFixture.h"

namespace {

using scene::N;
using Volumes = std::vector<int32_t>;

TEST_F(MediaGameTest, MusicStartsMutedAndTakesItsVolumeOnceHalfAMillisecondHasPlayed) {
    Start();
    Audio().BgmVolume = -1200;
    Run(kBgmFilePlay, {N(0)});
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->path, Real("theme.ogg"));
    EXPECT_TRUE(Music()->running);
    EXPECT_EQ(Audio().MediaBgmIndex, 0);
    EXPECT_EQ(Audio().MediaBgmPlaying, 1);
    Turn(0);
    EXPECT_EQ(Music()->volumes, (Volumes{-10000})) << "position 0 is not past half a millisecond";
    Turn(1);
    EXPECT_EQ(Music()->volumes, (Volumes{-10000, -1200}));
    EXPECT_EQ(Audio().MediaVolumeApplied, 1);

    // The same file again is not restarted; a volume change reaches it.
    Run(kBgmFilePlay, {N(0)});
    EXPECT_EQ(Media().records.size(), 1u);
    EXPECT_EQ(Music()->runs, 1);
    Audio().SetBgmVolume(-300);
    EXPECT_EQ(Music()->volumes.back(), -300);

    // Another file replaces it: the first player is stopped and released.
    Run(kBgmFilePlay, {N(1)});
    ASSERT_EQ(Media().records.size(), 2u);
    EXPECT_TRUE(Media().records[0]->released);
    EXPECT_EQ(Music()->path, Real("other.ogg"));
}

TEST_F(MediaGameTest, AtItsEndTheFileIsRewoundAndMutedAgainForItsFirstHalfMillisecond) {
    Start();
    Audio().BgmVolume = -700;
    Run(kBgmFilePlay, {N(1)});  // 2 s
    Play(1990);
    EXPECT_EQ(Music()->volumes, (Volumes{-10000, -700}));
    Play(20);  // past the end: rewound and run muted in the same turn
    EXPECT_EQ(Music()->volumes, (Volumes{-10000, -700, -10000, -700}));
    EXPECT_EQ(Music()->runs, 1) << "the player keeps running; only its position went back";
    EXPECT_EQ(Media().records.size(), 1u);
    EXPECT_TRUE(Music()->running);
}

TEST_F(MediaGameTest, APlayerErrorEndsTheFileAsAtItsEnd) {
    Start();
    Media().files["theme.ogg"].errorAtMs = 500;
    Audio().BgmVolume = -100;
    Run(kBgmFilePlay, {N(0)});
    Play(490);
    EXPECT_EQ(Music()->volumes.size(), 2u);
    Turn(10);
    EXPECT_EQ(Music()->volumes, (Volumes{-10000, -100, -10000})) << "rewound and muted";
    Turn(10);
    EXPECT_EQ(Music()->volumes, (Volumes{-10000, -100, -10000, -100}));
}

// From -5000 the fade reads and lowers by 100 every 25 ms; on the 50th step
// (1250 ms) it stops the file, having set -5100 .. -9900.
TEST_F(MediaGameTest, FadeOutStepsByOneDecibelEvery25MsAndStopsAfterFiftySteps) {
    Start("VarSet $1 0\n@end\nVarAdd $1 $1 1\nLineRestart @end\n");
    Audio().BgmVolume = -5000;
    Run(kBgmFilePlay, {N(0)});
    Turn(1);
    Volumes expected{-10000, -5000};
    ASSERT_EQ(Music()->volumes, expected);
    Run(kBgmFileFade);
    EXPECT_EQ(Audio().MediaBgmIndex, -1);
    EXPECT_EQ(Audio().MediaFading, 1);
    const int32_t counted = Engine().GetVariable(1);
    for (int step = 1; step < 50; ++step) {
        Turn(24);
        ASSERT_EQ(Music()->volumes, expected) << "no step before 25 ms, step " << step;
        Turn(1);
        expected.push_back(-5000 - 100 * step);
        ASSERT_EQ(Music()->volumes, expected) << "step " << step;
    }
    EXPECT_TRUE(Music()->running);
    EXPECT_EQ(Engine().GetVariable(1), counted) << "the script waits while the music fades";
    Turn(25);
    EXPECT_FALSE(Music()->running);
    EXPECT_EQ(Music()->volumes, expected) << "the 50th step stops without lowering";
    EXPECT_EQ(Audio().MediaFading, 0);
    Play(100);
    EXPECT_GT(Engine().GetVariable(1), counted);
}

TEST_F(MediaGameTest, AFadeWhileSkippingStopsAtOnceAndAFadeOfASilentFileEndsAtItsFirstStep) {
    Start();
    Run(kBgmFilePlay, {N(0)});
    Engine().KeySkipActive = 1;
    Run(kBgmFileFade);
    EXPECT_TRUE(Music()->released);
    EXPECT_EQ(Audio().MediaBgmIndex, -1);
    EXPECT_EQ(Audio().MediaBgmPlaying, 0);
    Engine().KeySkipActive = 0;

    Run(kBgmFilePlay, {N(0)});  // still muted: no turn has passed
    Run(kBgmFileFade);
    Turn(25);
    EXPECT_FALSE(Music()->running) << "a volume below -9999 ends the fade";
    EXPECT_EQ(Audio().MediaFading, 0);
}

TEST_F(MediaGameTest, TheMusicSwitchStopsTheFileKeepsItsNumberAndStartsItAgain) {
    Start();
    Audio().BgmVolume = -400;
    Run(kBgmFilePlay, {N(0)});
    Turn(1);
    Engine().SetBgmEnabled(0);
    EXPECT_FALSE(Music()->running);
    EXPECT_EQ(Audio().MediaBgmIndex, 0);
    Play(5000);
    EXPECT_EQ(Music()->volumes, (Volumes{-10000, -400})) << "no loop while the switch is off";

    Run(kBgmFilePlay, {N(1)});  // remembered only
    EXPECT_EQ(Media().records.size(), 1u);
    EXPECT_EQ(Audio().MediaBgmIndex, 1);
    Engine().SetBgmEnabled(1);
    ASSERT_EQ(Media().records.size(), 2u);
    EXPECT_EQ(Music()->path, Real("other.ogg"));
    EXPECT_EQ(Music()->volumes, (Volumes{-10000}));
    EXPECT_TRUE(Music()->running);
}

TEST_F(MediaGameTest, AFileAskedForWhileAScriptSkipRunsStartsWhenTheSkipEnds) {
    Start();
    Engine().SkipToNextChoice = 1;
    Run(kBgmFilePlay, {N(0)});
    EXPECT_EQ(Music(), nullptr);
    EXPECT_EQ(Audio().MediaBgmIndex, 0);
    Engine().EndSkipModes();
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->running);

    // The file that plays is not restarted by the next skip's end.
    Engine().SkipToUnread = 1;
    Engine().EndSkipModes();
    EXPECT_EQ(Media().records.size(), 1u);
    // A switch to another file during the skip happens at its end.
    Engine().SkipToUnread = 1;
    Run(kBgmFilePlay, {N(1)});
    EXPECT_TRUE(Music()->running);
    Engine().EndSkipModes();
    ASSERT_EQ(Media().records.size(), 2u);
    EXPECT_EQ(Music()->path, Real("other.ogg"));
}

TEST_F(MediaGameTest, StopAndTheReturnToTheTitleStopAndReleaseTheFile) {
    Start();
    Run(kBgmFilePlay, {N(0)});
    Run(kBgmFileStop);
    EXPECT_TRUE(Music()->released);
    EXPECT_EQ(Audio().MediaBgmIndex, -1);
    EXPECT_EQ(Audio().MediaBgmPlaying, 0);

    Run(kBgmFilePlay, {N(0)});  // the same file starts again after a stop
    ASSERT_EQ(Media().records.size(), 2u);
    Engine().ResetToTitle();
    EXPECT_TRUE(Music()->released);
    EXPECT_EQ(Audio().MediaBgmIndex, -1);

    Run(kBgmFilePlay, {N(1)});
    app->Engine().Audio.ShutdownAll();
    EXPECT_TRUE(Music()->released);
}

// Missing files, numbers outside the list and files the player cannot
// render play nothing, say nothing and leave nothing marked playing.
TEST_F(MediaGameTest, FilesThatCannotPlayDoNothing) {
    Start();
    for (int32_t n : {2, 3, 99, -5}) {
        SCOPED_TRACE(n);
        Run(kBgmFilePlay, {N(n)});
        EXPECT_EQ(Audio().MediaBgmPlaying, 0);
        EXPECT_EQ(Audio().MediaGraph, nullptr);
    }
    Media().files.erase("other.ogg");  // in the folder, but not playable
    Run(kBgmFilePlay, {N(1)});
    EXPECT_EQ(Audio().MediaBgmPlaying, 0);
    EXPECT_TRUE(Music()->released);
    EXPECT_TRUE(backend->Boxes().empty());
}

TEST_F(MediaGameTest, WhenNoPlayerCanBeMadeOneBoxIsShownAndMusicIsNotTriedAgain) {
    Start();
    Media().creationFails = true;
    Run(kBgmFilePlay, {N(0)});
    Run(kBgmFilePlay, {N(1)});
    Engine().SetBgmEnabled(1);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "DirectShowの初期化に失敗しました");
    EXPECT_EQ(backend->Boxes()[0].title, "velamor");
    EXPECT_EQ(Media().creationAttempts, 1);
    EXPECT_EQ(Audio().MediaFailed, 1);
    EXPECT_EQ(Engine().EngineRunning, 1);
}

TEST_F(MediaGameTest, AVoiceDucksTheFileAndItsEndGivesTheVolumeBack) {
    Start();
    Audio().BgmVolume = -1000;
    Audio().UpdateDuckedVolume();  // (-1000 + 10000) x 0.9 - 10000 = -1900
    Audio().DuckingEnabled = 1;
    Run(kBgmFilePlay, {N(0)});
    Turn(1);
    ASSERT_EQ(Engine().Archives.LoadVoice(0, Audio().ReadBuffer), 1);
    ASSERT_EQ(Audio().LoadOneShot(OneShotKind::Voice), 1);
    Audio().PlayVoice();
    EXPECT_EQ(Music()->volumes, (Volumes{-10000, -1000, -1900}));
    Play(300);
    EXPECT_EQ(Music()->volumes, (Volumes{-10000, -1000, -1900, -1000}));
}

// A save image's sound block brings the file back: playing files start
// again, muted; a file saved as not playing stops the one that plays.
TEST_F(MediaGameTest, ASavedGameRestoresTheFile) {
    Start();
    Run(kBgmFilePlay, {N(1)});
    Audio().SaveState();
    const std::vector<uint8_t> saved = Block();
    Run(kBgmFilePlay, {N(0)});
    Audio().SetBlock(saved.data(), int32_t(saved.size()));
    Audio().LoadState();
    EXPECT_EQ(Music()->path, Real("other.ogg"));
    EXPECT_TRUE(Music()->running);
    EXPECT_EQ(Music()->volumes, (Volumes{-10000}));
    EXPECT_EQ(Audio().MediaBgmIndex, 1);

    Run(kBgmFileStop);
    Audio().SaveState();
    const std::vector<uint8_t> stopped = Block();
    Run(kBgmFilePlay, {N(0)});
    Audio().SetBlock(stopped.data(), int32_t(stopped.size()));
    Audio().LoadState();
    EXPECT_TRUE(Music()->released);
    EXPECT_EQ(Audio().MediaBgmPlaying, 0);
    Run(kBgmFilePlay, {N(0)});
    EXPECT_TRUE(Music()->running) << "the file stopped by the load starts when asked for again";
}

}  // namespace
