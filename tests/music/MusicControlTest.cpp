// Fades, cross-fades, the music switch and shutdown.
#include "common/ScriptException.h"
#include "executive/MainExecutive.h"
#include "tests/executive/SceneBuilder.h"
#include "tests/music/MusicFixture.h"

// One fade-out is followed tick by tick, from the step worked out by BgmStop to the buffers
// released by the worker.
TEST_F(MusicTest, FadeOutFallsToSilenceAndEndsTheWorker) {
    tracks[0] = Stream(4 * kRate);
    sound->BgmPlay(Loader(), 0, -1, false);
    EXPECT_EQ(RingVolume(0), 0);
    Tick();
    sound->BgmStop(2000, false);
    EXPECT_EQ(sound->CurrentTrack, -1);
    // 9999 x 100 / 2000: the fall in volume per 100 ms tick over a fade of 2000 ms.
    EXPECT_DOUBLE_EQ(Read(0, [](SoundChannel& ch) { return ch.FadeStep; }), 499.95);
    // Four steps give -1999.8, which the ring holds as -1999; the fraction has to survive between
    // ticks or the fade would drift.
    Tick(4);
    EXPECT_EQ(RingVolume(0), int32_t(-4 * 499.95));
    Tick(16);  // -9999: not yet silent
    EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.Active; }), 1);
    Tick();
    EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.Active; }), 0);
    // The fader only marks the channel inactive. Its worker frees the ring and the stream data on
    // its own thread, so the test waits for it before looking.
    ASSERT_TRUE(Ch(0).Events.WaitEnded(5000));
    EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.Ring == nullptr && ch.StreamData.data() == nullptr; }), true);
}

TEST_F(MusicTest, CrossFadeRaisesTheNewTrackToTheMusicVolume) {
    tracks[0] = Stream(4 * kRate);
    tracks[1] = Stream(4 * kRate);
    sound->BgmVolume = -2000;
    sound->BgmPlay(Loader(), 0, -1, false);
    sound->BgmPlay(Loader(), 1, 1000, false);
    EXPECT_EQ(RingVolume(1), -10000);
    // Step (T + 10000) x 100 / 1000 = 800 per tick, from T for the old track.
    Tick(5);
    EXPECT_EQ(RingVolume(1), -6000);
    EXPECT_EQ(RingVolume(0), -6000);
    Tick(5);
    EXPECT_EQ(RingVolume(1), -2000);
    EXPECT_DOUBLE_EQ(Read(1, [](SoundChannel& ch) { return ch.FadeStep; }), 0.0);
    // The old track reached -10000 after ten steps of 800 from -2000; these extra ticks let the
    // fader stop it.
    Tick(3);
    EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.Active; }), 0);
    EXPECT_TRUE(Ch(0).Events.WaitEnded(5000));

    // A track that is fading out is taken back at the music volume.
    sound->BgmPlay(Loader(), 0, 2000, false);
    Tick(2);
    // After two ticks of 400 track 1 stands at -2800. Playing it again puts it straight back to
    // -2000, although a fade of 2000 ms is asked for.
    sound->BgmPlay(Loader(), 1, 2000, false);
    EXPECT_EQ(Read(1, [](SoundChannel& ch) { return ch.Playing; }), 1);
    EXPECT_EQ(RingVolume(1), -2000);
    // Longer than the 20 ticks of that fade, so a step left over in either direction would show.
    Tick(30);  // no fade is left running on it
    EXPECT_EQ(RingVolume(1), -2000);
}

TEST_F(MusicTest, ImmediatePlayAndSwitchStopTheOldTrackAtOnce) {
    tracks[0] = Stream(4 * kRate);
    tracks[1] = Stream(4 * kRate);
    tracks[2] = Stream(4 * kRate);
    // Zero still starts at -10000 and needs one tick to reach the music volume, whereas -1 starts
    // there at once.
    sound->BgmPlay(Loader(), 0, 0, false);  // a fade of one tick
    EXPECT_EQ(RingVolume(0), -10000);
    Tick();
    EXPECT_EQ(RingVolume(0), 0);
    sound->BgmPlay(Loader(), 1, 3000, true);  // skipping: no fades
    // No Tick comes between the play and this check, so the old track must be stopped inside
    // BgmPlay itself.
    EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.Active; }), 0);
    EXPECT_EQ(RingVolume(1), 0);
    sound->BgmSwitch(Loader(), 2);
    EXPECT_EQ(Read(1, [](SoundChannel& ch) { return ch.Active; }), 0);
    EXPECT_EQ(sound->HandOverPending, 1);
    // BgmStop with nothing queued ends the play-once track and leaves none.
    sound->BgmStop(1000, false);
    EXPECT_EQ(sound->CurrentTrack, -1);
    EXPECT_EQ(Read(2, [](SoundChannel& ch) { return ch.Active; }), 0);
    for (int n : {0, 1, 2}) EXPECT_TRUE(Ch(n).Events.WaitEnded(5000));
}

TEST_F(MusicTest, MusicSwitchRemembersTheTrack) {
    tracks[0] = Stream(4 * kRate);
    sound->SetBgmEnabled(Loader(), 0);
    // With the music off, BgmPlay only records the track and starts no worker.
    sound->BgmPlay(Loader(), 0, 1000, false);
    EXPECT_EQ(sound->CurrentTrack, 0);
    EXPECT_FALSE(Ch(0).WorkerRunning());
    sound->SetBgmEnabled(Loader(), 1);
    EXPECT_EQ(Read(0, [](SoundChannel& ch) { return ch.Playing; }), 1);
    // Switching the music on starts the recorded track at full volume, without the 1000 ms fade it
    // was asked for with.
    EXPECT_EQ(RingVolume(0), 0);
    sound->SetBgmEnabled(Loader(), 0);
    EXPECT_TRUE(Ch(0).Events.WaitEnded(5000));
    // Unlike BgmStop, which sets CurrentTrack to -1, switching off keeps it, so that switching on
    // can find the track again.
    EXPECT_EQ(sound->CurrentTrack, 0);
}

TEST_F(MusicTest, VoiceEndCutsOffAFadingTrackAndFadesThePlayingOne) {
    tracks[0] = Stream(4 * kRate);
    tracks[1] = Stream(4 * kRate);
    sound->BgmPlay(Loader(), 0, -1, false);
    sound->BgmPlay(Loader(), 1, -1, false);
    sound->BgmPlay(Loader(), 0, 2000, false);  // 1 fades out, 0 comes in
    sound->SetChannelVolumes(-3000);           // only the playing channel
    EXPECT_EQ(RingVolume(0), -3000);
    // Track 1 is still fading out and is cut off within this call; only track 0 gets a fade, from
    // -3000 up to 0, which must be over within the 11 ticks below.
    sound->FadeChannelsTo(0);
    EXPECT_EQ(Read(1, [](SoundChannel& ch) { return ch.Active; }), 0);
    Tick(11);
    EXPECT_EQ(RingVolume(0), 0);
}

TEST_F(MusicTest, ShutdownJoinsEveryWorker) {
    // Track 1 loops between frames 100 and 40000; the other two have no loop points.
    for (int n : {0, 1, 2}) tracks[n] = Stream(2 * kRate, n == 1 ? 100 : 0, n == 1 ? 40000 : 0);
    sound->BgmPlay(Loader(), 0, -1, false);
    sound->BgmPlay(Loader(), 1, 1000, false);
    sound->BgmSwitch(Loader(), 2);
    // Set only after the three starts, so ShutdownAll may meet a worker in the middle of a refill
    // and has to join it all the same.
    sound->WaitForRefills = false;  // the workers run free meanwhile
    for (int i = 0; i < 20; ++i) {
        backend->Advance(100);
        sound->UpdateFades();
    }
    sound->ShutdownAll();
    for (int n : {0, 1, 2}) {
        EXPECT_FALSE(Ch(n).WorkerRunning());
        EXPECT_EQ(Read(n, [](SoundChannel& ch) { return ch.Ring == nullptr; }), true);
    }
    sound->ShutdownAll();  // again, as the destructor does
}

namespace {
// Encodes a command as a script line and dispatches it. The code is read off the line first, since
// DispatchCommand takes it as its argument.
struct MusicCommandTest : MusicTest {
    void Run(MainExecutive& engine, int32_t code, std::initializer_list<scene::Operand> operands) {
        engine.WorkingLine = scene::Line(scene::CommandBytes(code, operands));
        engine.DispatchCommand(engine.Operands.ReadCommandCode(engine.WorkingLine));
    }
};
}  // namespace

TEST_F(MusicCommandTest, CommandsRequireTheirOperands) {
    using scene::N;
    // This engine has an Audio of its own, apart from the fixture's sound, so device, channels and
    // fade tick are set up again here.
    auto engine = std::make_unique<MainExecutive>();
    engine->Audio.CreateDevice(0);
    engine->Audio.CreateChannels(2);
    engine->Audio.FadeTick = 100;
    // Command 131 takes two operands, so one is too few; 132 and 138 fail with none, while 148
    // below runs without any.
    EXPECT_THROW(Run(*engine, 131, {N(0)}), ScriptException);
    EXPECT_THROW(Run(*engine, 132, {}), ScriptException);
    EXPECT_THROW(Run(*engine, 138, {}), ScriptException);
    // No archive: the track cannot be loaded, nothing plays.
    Run(*engine, 131, {N(1), N(500)});
    // The track is recorded as current even though loading failed; only the missing worker shows
    // that nothing plays.
    EXPECT_EQ(engine->Audio.CurrentTrack, 1);
    EXPECT_FALSE(engine->Audio.Channels[1]->WorkerRunning());
    Run(*engine, 148, {});
    Run(*engine, 132, {N(0)});
    EXPECT_EQ(engine->Audio.CurrentTrack, -1);
}
