#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/Mixer.h"
#include "platform/SoundDevice.h"

namespace platform {

// The players' sound output: the mixer feeds one SDL2 audio stream of
// 16-bit stereo. Without an audio device a null output takes its place,
// which mixes (and drops) the sound in real time so that cursors still move.
class SdlAudio final : public SoundDevice {
public:
    static constexpr int32_t kWantedRate = 48000;
    static constexpr int32_t kPeriodFrames = 512;  // about 11 ms at 48 kHz

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) override;
    int32_t OutputRate() const override { return mixer_->Rate(); }
    // False when the null output runs.
    bool HasDevice() const { return device_ != 0; }

private:
    bool OpenDevice();
    void RunNullOutput();
    static void Callback(void* self, uint8_t* stream, int bytes);

    std::shared_ptr<Mixer> mixer_;
    uint32_t device_ = 0;
    bool sdlStarted_ = false;
    std::atomic<bool> stopping_{false};
    std::thread nullOutput_;
};

}  // namespace platform
