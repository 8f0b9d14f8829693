// The music operations with the workers running free (the fader does not
// wait for the refills it asks for): every operation meets workers in the
// middle of a refill. Run under ThreadSanitizer, these show data races and
// lock-order faults; here they check that the channels end consistent.
#include <unistd.h>

#include "tests/music/MusicFixture.h"

namespace {

class FreeWorkersTest : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        sound->WaitForRefills = false;
        tracks[0] = Stream(2 * kRate);                // plain
        tracks[1] = Stream(3 * kRate, 100, 60000, 0);  // looped
        tracks[2] = Stream(kRate / 2);                 // short, played once
    }
    // Turns of the fader with real time passing, so that workers overlap.
    void Turns(int count) {
        for (int i = 0; i < count; ++i) {
            Tick();
            usleep(1000);
        }
    }
    int Active(int n) {
        return Read(n, [](SoundChannel& c) { return c.Active; });
    }
};

}  // namespace

TEST_F(FreeWorkersTest, PlaySwitchFadeAndStopLeaveTheChannelsConsistent) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        sound->BgmPlay(Loader(), 0, -1, false);
        Turns(3);
        sound->BgmPlay(Loader(), 1, 300, false);  // a cross-fade while both refill
        Turns(2);
        sound->BgmSwitch(Loader(), 2);
        sound->BgmPlay(Loader(), 0, -1, false);  // queued behind the play-once track
        Turns(4);
        sound->SetBgmEnabled(Loader(), 0);
        sound->SetBgmEnabled(Loader(), 1);
        Turns(2);
        sound->ForceHandOver(0);
        Turns(2);
        EXPECT_EQ(sound->HandOverPending, 0);
        EXPECT_EQ(sound->CurrentTrack, 0);
        EXPECT_EQ(Active(0), 1);
        sound->BgmStop(200, false);
        Turns(5);
        EXPECT_EQ(sound->CurrentTrack, -1);
        for (int n : {0, 1, 2}) EXPECT_EQ(Active(n), 0) << n;
    }
    sound->ShutdownAll();
    for (int n : {0, 1, 2}) EXPECT_FALSE(Ch(n).WorkerRunning()) << n;
}
