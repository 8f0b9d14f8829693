#pragma once
#include <cstdint>

#include "common/CData.h"

// The sound manager: one-shot sounds, streamed music, the fader.
class Sound : public CData {
public:
    Sound();
    ~Sound() override;

    void SaveState() override;
    void LoadState() override;

    void CreateDevice(uintptr_t window);
    // Voice end, unducking, hand-over; 1 when a pending voice failed to load.
    int Update();
    void KeepLoopSoundPlaying() {}
    void StepMediaBgmFadeOut(uint32_t) {}
    // Timer 1: one step of every running fade.
    void RunFader() {}
    // Stops and releases every channel and the device.
    void ShutdownAll();
    void CreateChannels(int count);

    int VoicePending = 0;
    int VoiceSuppressed = 0;
    int VoiceLinked = 0;
    int VoiceDeferred = 0;
    int VoiceHold = 0;
    int LoopSoundActive = 0;
    int MediaFading = 0;
    int ChannelCount = 0;
    int FadeTick = 100;
};
