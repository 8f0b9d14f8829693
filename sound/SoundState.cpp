// Sound's block of every save image: the MediaBgm, the loop sound and the
// streamed channels' flags. Restarting the channels and the loop sound is
// left to the save image's applier once every block is read.
#include <mutex>

#include "sound/Sound.h"
#include "sound/SoundChannel.h"

namespace {
struct ChannelFlags {
    int32_t active = 0, playing = 0;
};
}  // namespace

// While a play-once track waits to hand over, the block holds the queued
// track in its place, so that a load resumes with the queued track.
void Sound::SaveState() {
    BeginWrite();
    WriteInt(MediaBgmPlaying);
    WriteInt(MediaBgmIndex);
    WriteInt(LoopSoundId);
    WriteInt(LoopSoundActive);
    const bool handOver = HandOverPending == 1;
    for (auto& owned : Channels) {
        SoundChannel& c = *owned;
        ChannelFlags flags;
        {
            std::lock_guard<std::mutex> lock(c.Lock);
            flags = {c.Active, c.Playing};
            // The play-once track is written as stopped also while it
            // drains its last data (end states 3 and 2), not only at 1.
            const bool playOnce = c.ChannelEndState == EndPlayOnce ||
                                  (c.Index == CurrentTrack && c.ChannelEndState != EndRunning);
            if (handOver && playOnce) flags = {0, 0};
            else if (handOver && c.Index == QueuedTrack) flags = {1, 1};
        }
        WriteInt(flags.active);
        WriteInt(flags.playing);
    }
    WriteInt(handOver ? QueuedTrack : CurrentTrack);
}

// Each value is read only when the block holds it; a short block leaves the
// rest as it was. The channels' streams are stopped while this runs.
void Sound::LoadState() {
    BeginRead();
    int32_t savedIndex = MediaBgmIndex;
    ReadInt(MediaBgmPlaying);
    ReadInt(savedIndex);
    ReadInt(LoopSoundId);
    ReadInt(LoopSoundActive);
    SetBgmVolume(BgmVolume);
    RestoreMediaBgm(savedIndex);
    for (auto& owned : Channels) {
        SoundChannel& c = *owned;
        ChannelFlags flags;
        {
            std::lock_guard<std::mutex> lock(c.Lock);
            flags = {c.Active, c.Playing};
        }
        ReadInt(flags.active);
        ReadInt(flags.playing);
        std::lock_guard<std::mutex> lock(c.Lock);
        c.Active = flags.active;
        c.Playing = flags.playing;
    }
    int32_t track = CurrentTrack;
    ReadInt(track);
    // A damaged block cannot name a channel that is not there.
    if (track == -1 || Channel(track)) CurrentTrack = track;
}

// With the music off the file is only remembered; it starts when the switch
// goes on. A fade-out that ran before the load ends with it, and a file not
// marked playing leaves no player behind.
void Sound::RestoreMediaBgm(int32_t savedIndex) {
    MediaFading = 0;
    if (BgmEnabled == 0) {
        MediaBgmIndex = savedIndex;
        return;
    }
    StopMediaBgm();
    if (MediaBgmPlaying != 1 || savedIndex == -1) {
        ReleaseMediaGraph();
        MediaBgmPlaying = 0;
        MediaBgmIndex = savedIndex;
        return;
    }
    PlayMediaBgm(savedIndex);
}
