// The voice, sound-effect and loop-sound switches, the button sounds of the
// clickable maps and the loop sound that the frame step keeps playing.
#include "sound/Sound.h"

void Sound::SetVoiceEnabled(int32_t on) {
    if (on == 0 || on == 1) VoiceEnabled = on;  // a voice that plays goes on
}

// A loop sound that a switch stopped stays wanted (LoopSoundActive) and
// starts again when a switch goes on.
void Sound::SetEffectEnabled(const EffectLoader& load, int32_t on) {
    if (on == 0) {
        EffectEnabled = 0;
        StopLoopSound();
    } else if (on == 1) {
        EffectEnabled = 1;
        if (LoopSoundActive == 1) RestartLoopSound(load);
    }
}

void Sound::SetLoopSoundEnabled(const EffectLoader& load, int32_t on) {
    if (on == 0) {
        LoopSoundEnabled = 0;
        StopLoopSound();
    } else if (on == 1) {
        LoopSoundEnabled = 1;
        if (LoopSoundActive == 1) RestartLoopSound(load);
    }
}

void Sound::RestartLoopSound(const EffectLoader& load) {
    if (load(LoopSoundId, ReadBuffer) && LoadOneShot(LoopSound)) PlayLoopSound();
}

void Sound::PlayButtonSoundEntry(const EffectLoader& load, int32_t n) {
    EffectId = n;
    if (EffectEnabled != 1) return;
    if (load(n, ReadBuffer) && LoadOneShot(ButtonSound)) PlayButtonSound();
}

// Skipping does not touch the loop sound.
void Sound::PlayLoopSoundEntry(const EffectLoader& load, int32_t n) {
    if (n == -1) {
        StopLoopSound();
        LoopSoundId = -1;
        LoopSoundActive = 0;
        return;
    }
    LoopSoundId = n;
    LoopSoundActive = 1;
    if (LoopSoundEnabled == 0) return;  // it starts when the switch goes on
    if (!load(n, ReadBuffer)) return;
    StopLoopSound();
    if (LoadOneShot(LoopSound)) PlayLoopSound();
}
