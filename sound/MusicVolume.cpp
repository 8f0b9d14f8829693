// The music volume of the streamed channels: set at once, or faded.
#include <mutex>

#include "sound/Sound.h"
#include "sound/SoundChannel.h"

void Sound::SetChannelVolumes(int32_t volume) {
    for (auto& c : Channels) {
        std::lock_guard<std::mutex> lock(c->Lock);
        if (!c->Active || !c->Playing) continue;
        c->Volume = volume;
        c->FadeStep = 0;
        if (c->Ring) c->Ring->SetVolume(volume);
    }
}

// A 1000 ms fade of the playing channels; one that is fading out is cut off.
void Sound::FadeChannelsTo(int32_t target) {
    const double t = target == 0 ? -1.0 : double(target);
    for (auto& c : Channels) {
        std::lock_guard<std::mutex> lock(c->Lock);
        if (!c->Active) continue;
        if (c->Playing) {
            c->FadeStep = FadeTick > 0 ? (t - c->Volume) / (1000.0 / FadeTick) : 0;
            c->FadeInterval = FadeTick;
            c->FadeElapsed = 0;
        } else {
            c->FadeStep = 0;
            c->PostQuit();
            c->Active = 0;
        }
    }
}
