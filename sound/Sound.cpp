#include "sound/Sound.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/Platform.h"
#include "sound/SoundChannel.h"
#include "sound/SoundKey.h"

Sound::Sound() {
    UpdateDuckedVolume();
    const char* key = SoundKey::Text();
    SoundKeyLength = int32_t(std::strlen(key));
    SoundKeyText.assign(key, key + SoundKeyLength + 1);
}

Sound::~Sound() {
    ShutdownAll();
    Channels.clear();
    ReadBuffer.Free();
}

// The device of the installed backend; without one nothing is played.
// The window also owns the box shown when no media player can be made.
void Sound::CreateDevice(uintptr_t window) {
    SoundDevice = platform::AudioDevice();
    MediaOwnerWindow = window;
}

// Every open channel's ring is stopped and released under its lock, and its
// worker told to quit and waited for; then the events are closed.
void Sound::ShutdownAll() {
    for (auto& channel : Channels) {
        {
            std::lock_guard<std::mutex> lock(channel->Lock);
            if (channel->Ring) channel->Ring->Stop();
            channel->Ring.reset();
            channel->Active = channel->Playing = 0;
        }
        channel->StopWorker();
    }
    for (auto& channel : Channels) channel->Events.CloseEvent();
    StopMediaBgm();
    ReleaseMediaGraph();
    ReleaseOneShots();
}

// One channel per streamed-music entry; its index is the track number.
void Sound::CreateChannels(int count) {
    Channels.clear();
    for (int i = 0; i < std::max(count, 0); ++i) Channels.push_back(std::make_unique<SoundChannel>(i));
    ChannelCount = int(Channels.size());
}

SoundChannel* Sound::Channel(int32_t track) const {
    return track >= 0 && track < int32_t(Channels.size()) ? Channels[size_t(track)].get() : nullptr;
}

void Sound::ReleaseOneShots() {
    for (auto& buffer : OneShots) buffer.reset();
    SoundDevice = nullptr;
}

platform::SoundBuffer* Sound::OneShot(int kind) const {
    return kind >= 0 && kind < 4 ? OneShots[kind].get() : nullptr;
}

// The music while a voice plays: 90 % of the way from silence to the music
// volume, truncated towards zero.
void Sound::UpdateDuckedVolume() { DuckedVolume = int32_t((BgmVolume + 10000) * 0.9 - 10000); }

int Sound::SetBgmVolume(int32_t volume) {
    BgmVolume = volume;
    SetMediaBgmVolume(volume);
    SetChannelVolumes(volume);
    return 0;
}

// Each frame step: the end of a music file, of a play-once track, then of
// the pending voice.
int Sound::Update() {
    LoopMediaBgmAtEnd();
    CompleteHandOver();
    if (VoicePending != 1) return 0;
    platform::SoundBuffer* voice = OneShot(Voice);
    if (!voice) return 1;
    uint32_t status = voice->Status();
    if (status == 0) {
        StopVoice();
        UnduckAfterVoice();
    } else if (status == platform::SoundStatusPlaying && !IsVoicePlaying()) {
        VoicePending = 0;
        VoiceHold = 0;  // the voice is over: a held script goes on
        UnduckAfterVoice();
    }
    platform::Sleep(1);
    return 0;
}

void Sound::UnduckAfterVoice() {
    if (DuckingEnabled != 1) return;
    SetMediaBgmVolume(BgmVolume);
    FadeChannelsTo(BgmVolume);
}
