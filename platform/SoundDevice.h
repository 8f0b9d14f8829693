#pragma once
#include <cstdint>
#include <memory>

// The sound device: buffers of PCM that the platform mixes into one output.
// Every operation may be called at the same time from the user-interface
// thread and from worker threads.
namespace platform {

// Any rate, 1 or 2 channels, 8-bit unsigned or 16-bit signed samples.
struct PcmFormat {
    int32_t channels = 2;
    int32_t samplesPerSec = 44100;
    int32_t bitsPerSample = 16;

    int32_t BlockAlign() const { return channels * bitsPerSample / 8; }
    int32_t BytesPerSec() const { return BlockAlign() * samplesPerSec; }
    bool Valid() const {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
               samplesPerSec >= 1000 && samplesPerSec <= 384000;
    }
};

enum SoundResult : int32_t {
    SoundOk = 0,
    SoundBufferLost = 1,  // restore the buffer, then lock again
    SoundInvalid = 2,     // bad arguments, or a lock is already out
};

// Status bits: 0 is stopped.
constexpr uint32_t SoundStatusPlaying = 0x1;
constexpr uint32_t SoundStatusLost = 0x2;
constexpr uint32_t SoundStatusLooping = 0x4;

constexpr int32_t SoundVolumeMin = -10000;  // silent
constexpr int32_t SoundVolumeMax = 0;       // full

// A locked stretch of a buffer: the second region is used when the stretch
// crosses the buffer's end and continues at its start.
struct LockedRegions {
    uint8_t* first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t* second = nullptr;
    uint32_t secondBytes = 0;
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;

    virtual PcmFormat Format() const = 0;
    virtual uint32_t Size() const = 0;  // bytes

    // Hands out a staging copy of bytes [offset, offset + bytes), wrapping at
    // the end; what is written there reaches the buffer at Unlock. One lock
    // may be out at a time.
    virtual SoundResult Lock(uint32_t offset, uint32_t bytes, LockedRegions& regions) = 0;
    virtual SoundResult Unlock(const LockedRegions& regions) = 0;
    // Ends the lost state; the buffer's bytes are kept.
    virtual SoundResult Restore() = 0;

    virtual void Play(bool looping) = 0;
    // The cursor stays where it is.
    virtual void Stop() = 0;
    virtual void SetCurrentPosition(uint32_t byteOffset) = 0;
    virtual uint32_t PlayCursor() = 0;
    virtual uint32_t Status() = 0;
    // Hundredths of a decibel, clamped to -10000..0.
    virtual void SetVolume(int32_t volume) = 0;
    virtual int32_t Volume() const = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Null when the format or size cannot be used.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) = 0;
    // The rate everything is mixed at.
    virtual int32_t OutputRate() const = 0;
};

// The linear gain of a volume: 10^(v / 2000); -10000 is silence.
double VolumeGain(int32_t volume);

}  // namespace platform
