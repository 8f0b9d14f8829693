#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Mixer.h"
#include "platform/SoundDevice.h"

namespace platform {

// The players' sound output: the mixer feeds one SDL2 audio stream of
// 16-bit stereo. Without an audio device a null output takes its place,
// which mixes (and drops) the sound in real time so that cursors still move.
//
// While nothing plays, either output rests after a short quiet spell and
// wakes at the next Play: SDL 2's pause keeps its audio thread writing
// silence every period, so the device's thread is held on the device's lock
// instead. The tail before the rest is silence and the first period after it
// starts the new sound at its first frame, so nothing clicks or is skipped.
class SdlAudio final : public SoundDevice {
public:
    static constexpr int32_t kWantedRate = 48000;
    // About 21 ms at 48 kHz: half the wake-ups of 512 frames, still well
    // within what a player hears as at once.
    static constexpr int32_t kPeriodFrames = 1024;

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) override;
    int32_t OutputRate() const override { return mixer_->Rate(); }
    // False when the null output runs.
    bool HasDevice() const { return device_ != 0; }
    // True while the output rests (nothing playing, no wake-ups).
    bool Resting();

    // Quiet periods before the output rests (about 280 ms of the device's
    // periods, 250 ms of the null output's 10 ms ones).
    static constexpr int32_t kQuietPeriodsBeforeRest = 13;
    static constexpr int32_t kQuietNullPeriodsBeforeRest = 25;

private:
    bool OpenDevice();
    void RunNullOutput();
    static void Callback(void* self, uint8_t* stream, int bytes);
    void RunDeviceRest();
    void Wake();
    // Blocks while resting until a Play or the close; false at the close.
    bool RestUntilWoken(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<Mixer> mixer_;
    uint32_t device_ = 0;
    bool sdlStarted_ = false;
    std::atomic<bool> stopping_{false};
    std::thread nullOutput_;

    std::mutex restMutex_;
    std::condition_variable restChanged_;
    bool restWanted_ = false;  // the callback heard enough silence
    bool woken_ = false;       // a Play since the rest began
    bool resting_ = false;
    int32_t quietPeriods_ = 0;  // the output thread's own count
    std::thread deviceRest_;
};

}  // namespace platform
