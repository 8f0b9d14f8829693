#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Mixer.h"
#include "platform/SoundDevice.h"

namespace platform {

// The test sound device: the mixer runs in whole periods as the test clock
// moves (before every buffer operation, or when Sync is called), and every
// mixed frame is kept so that tests can check what was heard.
class HeadlessSound final : public SoundDevice {
public:
    static constexpr int32_t kRate = 44100;
    static constexpr int32_t kPeriodFrames = 441;  // 10 ms
    static constexpr uint64_t kKeptFrames = uint64_t(kRate) * 300;

    explicit HeadlessSound(std::function<uint32_t()> clock);
    ~HeadlessSound() override;

    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) override;
    int32_t OutputRate() const override { return kRate; }

    // Mixes every whole period that the clock has passed.
    void Sync();
    // Every buffer becomes lost, as when the device is taken away.
    void LoseAllBuffers() { mixer_->LoseAll(); }

    // A copy of the heard output: stereo frames, interleaved, from the first
    // kept one. Both take the lock, as a worker thread may be mixing.
    std::vector<int16_t> Heard() const {
        std::lock_guard<std::recursive_mutex> lock(syncMutex_);
        return heard_;
    }
    uint64_t FramesMixed() const {
        std::lock_guard<std::recursive_mutex> lock(syncMutex_);
        return framesMixed_;
    }
    // The largest sample magnitude heard between two clock ticks (mixes
    // up to the clock first).
    int32_t PeakBetween(uint32_t fromTick, uint32_t toTick);

private:
    void Keep(const int16_t* frames, uint32_t count);
    void KeepSilence(uint64_t count);

    // Sync runs on whichever thread touches a buffer (the music's workers
    // too); it and PeakBetween take this lock.
    mutable std::recursive_mutex syncMutex_;
    std::function<uint32_t()> clock_;
    std::shared_ptr<Mixer> mixer_;
    uint32_t startTick_ = 0;
    uint32_t lastTick_ = 0;
    uint64_t owedMilliFrames_ = 0;  // rate x milliseconds not yet mixed
    uint64_t framesMixed_ = 0;
    uint64_t firstKeptFrame_ = 0;
    std::vector<int16_t> heard_;
};

}  // namespace platform
