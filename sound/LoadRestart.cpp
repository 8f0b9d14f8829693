// Around applying a save image: every sound stops before the parts are
// restored, and the restored loop sound and music start again afterwards.
#include <mutex>

#include "sound/Sound.h"
#include "sound/SoundChannel.h"

namespace {
using Guard = std::lock_guard<std::mutex>;
}  // namespace

void Sound::StopForLoad() {
    for (auto& owned : Channels) {
        SoundChannel& c = *owned;
        Guard lock(c.Lock);
        if (!c.Active) continue;
        c.Active = c.Playing = 0;
        c.PostQuit();
        c.LowerPriority();
    }
    HandOverPending = 0;
    QueuedTrack = -1;
    StopVoice();
    StopSoundEffect();
    StopLoopSound();
}

// The first channel that the block marks active and playing plays again at
// the music volume; a channel with one mark only loses it.
void Sound::RestartAfterLoad(const TrackLoader& loadTrack, const EffectLoader& loadEffect) {
    if (LoopSoundActive == 1 && LoopSoundEnabled == 1) RestartLoopSound(loadEffect);
    if (BgmEnabled != 1) return;
    for (auto& owned : Channels) {
        SoundChannel& c = *owned;
        {
            Guard lock(c.Lock);
            if (c.Active != c.Playing) c.Active = c.Playing = 0;
            if (!c.Active) continue;
        }
        CurrentTrack = c.Index;
        c.StopWorker();
        Guard lock(c.Lock);
        c.Owner = this;
        if (!loadTrack(c.Index, c.StreamData)) {
            c.Active = c.Playing = 0;
            return;
        }
        c.Volume = BgmVolume;
        c.FadeStep = 0;
        c.FadeInterval = c.FadeElapsed = 0;
        c.ChannelEndState = EndRunning;
        if (OpenStream(c)) StartOpened(c);
        return;
    }
}
