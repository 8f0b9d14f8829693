#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/SoundDevice.h"

namespace platform {

class MixedBuffer;

// Our own mixer: every playing buffer is resampled to the output rate and
// added into one stereo 16-bit stream. The output (the audio callback, the
// null output or the test device) calls Mix one period at a time; that is
// where the play cursors move.
//
// Buffers keep the mixer alive, so a buffer outliving its device is still
// safe to use (it simply is never mixed again once the output stops).
// Lock order: the query hook, then the mixer, then one buffer.
class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    static std::shared_ptr<Mixer> Create(int32_t outputRate);

    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes);
    // Writes frames stereo frames into out, advancing every playing buffer.
    void Mix(int16_t* out, uint32_t frames);
    int32_t Rate() const { return rate_; }
    bool AnyPlaying();
    // Marks every buffer lost (the test device's injection).
    void LoseAll();

    // Called before every buffer operation; the test device uses it to mix
    // up to its clock so that cursors follow the clock.
    void SetQueryHook(std::function<void()> hook);
    void BeforeQuery();

    // Called after every Play, outside the buffer's lock; an output that
    // rests while nothing plays uses it to wake up.
    void SetPlayListener(std::function<void()> listener);

private:
    friend class MixedBuffer;
    explicit Mixer(int32_t outputRate) : rate_(outputRate) {}
    void Add(MixedBuffer* buffer);
    void Remove(MixedBuffer* buffer);

    const int32_t rate_;
    std::mutex mutex_;
    std::vector<MixedBuffer*> buffers_;
    std::vector<float> accumulator_;
    std::recursive_mutex hookMutex_;
    std::function<void()> hook_;
    bool inHook_ = false;
    std::mutex listenerMutex_;
    std::function<void()> playListener_;
    void NotifyPlay();
};

// One buffer of the mixer. All state sits behind the buffer's own lock.
class MixedBuffer final : public SoundBuffer {
public:
    MixedBuffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format, uint32_t bytes);
    ~MixedBuffer() override;

    PcmFormat Format() const override { return format_; }
    uint32_t Size() const override { return size_; }
    SoundResult Lock(uint32_t offset, uint32_t bytes, LockedRegions& regions) override;
    SoundResult Unlock(const LockedRegions& regions) override;
    SoundResult Restore() override;
    void Play(bool looping) override;
    void Stop() override;
    void SetCurrentPosition(uint32_t byteOffset) override;
    uint32_t PlayCursor() override;
    uint32_t Status() override;
    void SetVolume(int32_t volume) override;
    int32_t Volume() const override;

    void Lose();
    // Adds up to frames resampled frames into the stereo accumulator.
    void MixInto(float* accumulator, uint32_t frames, int32_t outputRate);
    bool IsPlaying();

private:
    template <int Bits>
    void MixFrames(float* accumulator, uint32_t frames, int32_t outputRate);
    template <int Bits>
    uint64_t InnerFrames(float* accumulator, uint32_t count, uint64_t position, uint64_t step, float gain) const;

    std::shared_ptr<Mixer> mixer_;
    const PcmFormat format_;
    const uint32_t size_;
    const uint64_t frames_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> data_;
    std::vector<uint8_t> staging_;
    bool lockOut_ = false;
    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    int32_t volume_ = 0;
    float gain_ = 1.0f;
    uint64_t position_ = 0;  // in frames, 32.32 fixed point
};

}  // namespace platform
