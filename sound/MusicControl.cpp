// Which streamed track plays and how loud: the music commands, the fader,
// the music switch and the hand-over from a play-once track to a queued one.
// All of it runs on the user-interface thread, one channel lock at a time.
#include <mutex>

#include "sound/Sound.h"
#include "sound/SoundChannel.h"

namespace {
using Guard = std::lock_guard<std::mutex>;
constexpr uint32_t kRefillWaitMs = 5000;
}  // namespace

// ---- the fader ----

void Sound::UpdateFades() {
    for (auto& owned : Channels) {
        SoundChannel& c = *owned;
        {
            Guard lock(c.Lock);
            if (!c.Active) continue;
            if (c.FadeStep != 0) {
                c.FadeElapsed += FadeTick;
                while (c.FadeInterval > 0 && c.FadeElapsed >= c.FadeInterval) {
                    c.FadeElapsed -= c.FadeInterval;
                    if (c.Playing) {
                        c.Volume += c.FadeStep;
                        bool reached = c.FadeStep > 0 ? c.Volume >= BgmVolume : c.Volume <= BgmVolume;
                        if (reached) {
                            c.Volume = BgmVolume;
                            c.FadeStep = 0;
                            c.FadeInterval = c.FadeElapsed = 0;
                            break;
                        }
                    } else {
                        c.Volume -= c.FadeStep;
                        if (c.Volume <= platform::SoundVolumeMin) {
                            c.FadeStep = 0;
                            c.PostQuit();
                            c.Active = 0;
                            break;
                        }
                    }
                }
            }
            if (!c.WakeWanted()) continue;
        }
        c.Events.Set();
        if (WaitForRefills) c.Events.WaitIdle(kRefillWaitMs);
    }
}

// ---- helpers, each under the channel's lock ----

void Sound::StartOpened(SoundChannel& c) {
    if (!c.Ring) {
        c.Active = c.Playing = 0;
        return;
    }
    c.Ring->Play(true);
    c.Ring->SetVolume(int32_t(c.Volume));
    c.RaisePriority();
}

// A track fading out comes back at the music volume without reloading.
void Sound::TakeBack(SoundChannel& c) {
    c.Playing = 1;
    c.FadeStep = 0;
    c.FadeInterval = c.FadeElapsed = 0;
    c.Volume = BgmVolume;
    if (c.Ring) c.Ring->SetVolume(BgmVolume);
    c.RaisePriority();
}

void Sound::FadeOut(SoundChannel& c, int32_t fadeMs) {
    c.FadeStep = (FadeTarget() + 10000) * FadeTick / (fadeMs == 0 ? 1 : fadeMs);
    c.FadeInterval = FadeTick;
    c.FadeElapsed = 0;
    c.Playing = 0;
    c.LowerPriority();
}

void Sound::StopChannel(SoundChannel& c) {
    Guard lock(c.Lock);
    c.Active = c.Playing = 0;
    c.PostQuit();
}

int Sound::LoadAndOpen(const TrackLoader& load, SoundChannel& c) {
    c.Owner = this;
    if (!load(c.Index, c.StreamData)) return 0;
    return OpenStream(c);
}

// ---- the music commands ----

// Cross-fades from the current track to track n over fadeMs (-1: at once).
void Sound::BgmPlay(const TrackLoader& load, int32_t track, int32_t fadeMs, bool skipping) {
    if (track == -1) return;
    if (BgmEnabled == 0) {
        CurrentTrack = track;  // started when the music is switched on
        return;
    }
    SoundChannel* next = Channel(track);
    if (!next || track == CurrentTrack || track == QueuedTrack) return;
    const bool atOnce = fadeMs < 0 || skipping;
    if (HandOverPending == 1 && QueuedTrack == -1) {
        QueuedTrack = track;  // opened now, played when the play-once track ends
        next->StopWorker();
        Guard lock(next->Lock);
        next->ChannelEndState = EndRunning;  // it loops, whatever it last played
        LoadAndOpen(load, *next);
        return;
    }
    QueuedTrack = -1;
    HandOverPending = 0;
    if (SoundChannel* old = Channel(CurrentTrack)) {
        Guard lock(old->Lock);
        old->ChannelEndState = EndRunning;
        if (atOnce || !old->Playing) {
            old->Active = old->Playing = 0;
            old->PostQuit();
        } else {
            FadeOut(*old, fadeMs);
        }
    }
    CurrentTrack = track;
    std::unique_lock<std::mutex> lock;
    if (!ClaimChannel(load, track, *next, lock)) return;
    next->FadeStep = 0;
    next->FadeInterval = next->FadeElapsed = 0;
    if (atOnce) {
        next->Volume = BgmVolume;
    } else {
        next->Volume = platform::SoundVolumeMin;
        next->FadeStep = (FadeTarget() + 10000) * FadeTick / (fadeMs == 0 ? 1 : fadeMs);
        next->FadeInterval = FadeTick;
    }
    next->Active = next->Playing = 1;
    next->ChannelEndState = EndRunning;
    if (OpenStream(*next)) StartOpened(*next);
}

// Fades the current track out over fadeMs, or stops it at once.
void Sound::BgmStop(int32_t fadeMs, bool skipping) {
    if (CurrentTrack == -1) return;
    ForceHandOver(0);
    SoundChannel* c = Channel(CurrentTrack);
    if (!c) {
        CurrentTrack = -1;
        return;
    }
    Guard lock(c->Lock);
    if (!c->Active) {
        CurrentTrack = -1;
        c->PostQuit();
        return;
    }
    if (fadeMs > 0 && !skipping) {
        FadeOut(*c, fadeMs);
    } else {
        c->PostQuit();
        c->Active = 0;
    }
    c->Playing = 0;
    c->LowerPriority();
    CurrentTrack = -1;
}

// Plays track n once at the music volume; a queued track follows it.
void Sound::BgmSwitch(const TrackLoader& load, int32_t track) {
    SoundChannel* next = Channel(track);
    if (track == -1 || BgmEnabled == 0 || track == CurrentTrack || !next) return;
    if (SoundChannel* old = Channel(CurrentTrack)) StopChannel(*old);
    CurrentTrack = track;
    std::unique_lock<std::mutex> lock;
    if (!ClaimChannel(load, track, *next, lock)) return;
    next->Active = next->Playing = 1;
    next->Volume = BgmVolume;
    next->FadeStep = 0;
    next->ChannelEndState = EndPlayOnce;
    HandOverPending = 1;
    if (OpenStream(*next)) StartOpened(*next);
}

// Makes the channel the new track's: a channel still fading out is taken
// back as it is (false); otherwise its worker is ended and the track loaded
// under the channel's lock, which stays held in lock for the caller (false
// when the track cannot be loaded).
bool Sound::ClaimChannel(const TrackLoader& load, int32_t track, SoundChannel& next,
                         std::unique_lock<std::mutex>& lock) {
    {
        Guard guard(next.Lock);
        if (next.Active && !next.Playing) {
            TakeBack(next);
            return false;
        }
    }
    next.StopWorker();
    lock = std::unique_lock<std::mutex>(next.Lock);
    next.Owner = this;
    return load(track, next.StreamData);
}

// ---- hand-over ----

void Sound::ForceHandOver(int startQueued) {
    if (HandOverPending != 1) return;
    HandOverPending = 0;
    if (SoundChannel* c = Channel(CurrentTrack)) StopChannel(*c);
    CurrentTrack = -1;
    if (startQueued == 0) StartQueued();
}

// Once the play-once track has been heard to its end it stops and the
// queued track, if any, starts looping at the music volume.
void Sound::CompleteHandOver() {
    if (HandOverPending != 1) return;
    SoundChannel* c = Channel(CurrentTrack);
    if (c) {
        Guard lock(c->Lock);
        if (c->ChannelEndState != EndRunning) return;
    }
    HandOverPending = 0;
    if (c) StopChannel(*c);
    StartQueued();
}

// The queued track, opened already, becomes the current one, looping.
void Sound::StartQueued() {
    SoundChannel* queued = Channel(QueuedTrack);
    if (!queued) return;
    CurrentTrack = QueuedTrack;
    QueuedTrack = -1;
    Guard lock(queued->Lock);
    queued->Owner = this;
    queued->Volume = BgmVolume;
    queued->Active = queued->Playing = 1;
    queued->ChannelEndState = EndRunning;
    StartOpened(*queued);
}

// ---- the music switch ----

void Sound::SetBgmEnabled(const TrackLoader& load, int32_t on) {
    SoundChannel* c = Channel(CurrentTrack);
    if (on == 1) {
        BgmEnabled = 1;
        if (MediaBgmIndex != -1) PlayMediaBgm(MediaBgmIndex);
        if (!c) return;
        c->StopWorker();
        Guard lock(c->Lock);
        c->Owner = this;
        if (!load(c->Index, c->StreamData)) return;
        c->Active = c->Playing = 1;
        c->Volume = BgmVolume;
        c->FadeStep = 0;
        // Reopened from its start: a play-once track still waiting to hand
        // over plays once again, any other track loops.
        c->ChannelEndState = HandOverPending == 1 ? EndPlayOnce : EndRunning;
        if (OpenStream(*c)) StartOpened(*c);
    } else if (on == 0) {
        BgmEnabled = 0;
        StopMediaBgm();
        if (!c) return;
        Guard lock(c->Lock);
        c->Active = 0;
        c->PostQuit();
        c->Playing = 0;
        c->LowerPriority();
    }
}
