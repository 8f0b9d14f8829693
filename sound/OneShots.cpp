// The four one-shot sounds: loading, playing, stopping, and the loop sound
// lowered under a voice.
#include <algorithm>
#include <cstring>

#include "sound/Sound.h"
#include "sound/SoundKey.h"

using platform::SoundBuffer;

int Sound::LoadOneShot(int kind) {
    platform::PcmFormat format;
    bool decoded;
    if (SoundKey::Unscramble(ReadBuffer.data(), ReadBuffer.capacity(), 0, SoundKeyText.data(), SoundKeyLength))
        decoded = DecodeOgg(format);
    else
        decoded = ConvertWave(format);
    if (!decoded) {
        ReadBuffer.Free();
        PcmBuffer.clear();
        return 0;
    }
    switch (kind) {
    case Voice: StopVoice(); break;
    case SoundEffect: StopSoundEffect(); break;
    case ButtonSound: StopButtonSound(); break;
    // A loop sound that is loaded again must not go on as a second copy.
    case LoopSound: StopLoopSound(); break;
    default:
        ReadBuffer.Free();
        PcmBuffer.clear();
        return 1;
    }
    FillOneShotBuffer(kind, format);
    return 1;
}

// Creates the kind's buffer for the PCM and copies it in; without a device
// or when the buffer cannot be made, the kind has no buffer.
void Sound::FillOneShotBuffer(int kind, const platform::PcmFormat& format) {
    OneShots[kind].reset();
    if (SoundDevice && !PcmBuffer.empty()) {
        auto buffer = SoundDevice->CreateBuffer(format, uint32_t(PcmBuffer.size()));
        if (buffer) {
            platform::LockedRegions r;
            uint32_t length = buffer->Size();
            platform::SoundResult result = buffer->Lock(0, length, r);
            if (result == platform::SoundBufferLost) {
                buffer->Restore();
                result = buffer->Lock(0, length, r);
            }
            if (result == platform::SoundOk) {
                std::memset(r.first, 0, r.firstBytes);
                if (r.second) std::memset(r.second, 0, r.secondBytes);
                size_t first = std::min<size_t>(r.firstBytes, PcmBuffer.size());
                std::memcpy(r.first, PcmBuffer.data(), first);
                if (r.second) std::memcpy(r.second, PcmBuffer.data() + first,
                                          std::min<size_t>(r.secondBytes, PcmBuffer.size() - first));
                buffer->Unlock(r);
            }
            OneShots[kind] = std::move(buffer);
        }
    }
    ReadBuffer.Free();
    PcmBuffer.clear();
    PcmBuffer.shrink_to_fit();
}

void Sound::RestartOneShot(int kind, int32_t volume) {
    SoundBuffer* buffer = OneShot(kind);
    if (!buffer) return;
    buffer->SetCurrentPosition(0);
    buffer->SetVolume(volume);
    buffer->Play(false);
}

void Sound::ReleaseOneShot(int kind) {
    if (OneShots[kind]) OneShots[kind]->Stop();
    OneShots[kind].reset();
}

// ---- voice ----

void Sound::PlayVoice() {
    if (!OneShot(Voice)) return;
    RestartOneShot(Voice, VoiceVolume);
    VoicePending = 1;
    if (DuckingEnabled == 1) {
        SetMediaBgmVolume(DuckedVolume);
        SetChannelVolumes(DuckedVolume);
    }
    if (LoopSoundActive == 1 && LoopSoundLowered == 0) {
        KeptLoopSoundVolume = LoopSoundVolume;
        SetLoopSoundVolume(-9000);
        LoopSoundLowered = 1;
    }
}

// Undoing the ducking is left to the voice's end and the voice-stop command.
void Sound::StopVoice() {
    if (OneShot(Voice)) {
        ReleaseOneShot(Voice);
        VoicePending = 0;
    }
    if (LoopSoundLowered == 1) {
        SetLoopSoundVolume(KeptLoopSoundVolume);
        LoopSoundLowered = 0;
    }
    VoiceHold = 0;
    VoiceLinked = 0;
}

bool Sound::IsVoicePlaying() {
    SoundBuffer* voice = OneShot(Voice);
    return voice && voice->PlayCursor() < voice->Size();
}

// ---- sound effect, button sound, loop sound ----

void Sound::PlaySoundEffect() { RestartOneShot(SoundEffect, EffectVolume); }
void Sound::StopSoundEffect() { ReleaseOneShot(SoundEffect); }
void Sound::PlayButtonSound() { RestartOneShot(ButtonSound, EffectVolume); }
void Sound::StopButtonSound() { ReleaseOneShot(ButtonSound); }
void Sound::PlayLoopSound() { RestartOneShot(LoopSound, LoopSoundVolume); }
void Sound::StopLoopSound() { ReleaseOneShot(LoopSound); }

// A stopped loop sound starts again at its new volume.
void Sound::SetLoopSoundVolume(int32_t volume) {
    LoopSoundVolume = volume;
    if (SoundBuffer* buffer = OneShot(LoopSound)) {
        buffer->SetVolume(volume);
        buffer->Play(false);
    }
}

// Every frame step while the loop sound is wanted: a pass that ended starts
// the next one.
void Sound::KeepLoopSoundPlaying() {
    SoundBuffer* buffer = OneShot(LoopSound);
    if (!buffer) return;
    uint32_t status = buffer->Status();
    if (status == 0)
        PlayLoopSound();
    else if (status == platform::SoundStatusPlaying && buffer->PlayCursor() >= buffer->Size())
        PlayLoopSound();
}
