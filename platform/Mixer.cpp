#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

double VolumeGain(int32_t volume) {
    volume = std::clamp(volume, SoundVolumeMin, SoundVolumeMax);
    if (volume == SoundVolumeMin) return 0.0;
    return std::pow(10.0, volume / 2000.0);
}

// ---- Mixer ----

namespace {

// lround of the value clamped to 16 bits (halves away from zero), without the
// library call: below 2^23 the fraction v - trunc(v) is exact in a float.
inline int16_t RoundToSample(float v) {
    const float c = std::clamp(v, -32768.0f, 32767.0f);
    const int32_t t = int32_t(c);
    const float f = c - float(t);
    return int16_t(t + int32_t(f >= 0.5f) - int32_t(f <= -0.5f));
}

template <int Bits>
inline float SampleOf(const uint8_t* p) {
    if constexpr (Bits == 8) return float(int32_t(p[0]) - 128) * 256.0f;
    else return float(int16_t(uint16_t(p[0]) | uint16_t(p[1]) << 8));
}

// One output frame of a buffer: both channels interpolated between the frame
// at pa and the one at pb, scaled by the gain and added to acc.
template <int Bits>
inline void MixFrame(float* acc, const uint8_t* pa, const uint8_t* pb, size_t right, float t, float gain) {
    const float a0 = SampleOf<Bits>(pa), b0 = SampleOf<Bits>(pb);
    const float a1 = SampleOf<Bits>(pa + right), b1 = SampleOf<Bits>(pb + right);
    acc[0] += (a0 + (b0 - a0) * t) * gain;
    acc[1] += (a1 + (b1 - a1) * t) * gain;
}

inline float Fraction(uint64_t position) { return float(position & 0xFFFFFFFFu) / 4294967296.0f; }

}  // namespace

std::shared_ptr<Mixer> Mixer::Create(int32_t outputRate) {
    return std::shared_ptr<Mixer>(new Mixer(outputRate));
}

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
    if (!format.Valid() || bytes < uint32_t(format.BlockAlign()) || bytes > (1u << 30)) return nullptr;
    BeforeQuery();
    return std::make_unique<MixedBuffer>(shared_from_this(), format, bytes);
}

void Mixer::Add(MixedBuffer* buffer) {
    std::lock_guard<std::mutex> lock(mutex_);
    buffers_.push_back(buffer);
}

void Mixer::Remove(MixedBuffer* buffer) {
    std::lock_guard<std::mutex> lock(mutex_);
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

void Mixer::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    accumulator_.assign(size_t(frames) * 2, 0.0f);
    for (MixedBuffer* buffer : buffers_) buffer->MixInto(accumulator_.data(), frames, rate_);
    for (size_t i = 0; i < accumulator_.size(); ++i) out[i] = RoundToSample(accumulator_[i]);
}

bool Mixer::AnyPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (MixedBuffer* buffer : buffers_)
        if (buffer->IsPlaying()) return true;
    return false;
}

void Mixer::LoseAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (MixedBuffer* buffer : buffers_) buffer->Lose();
}

void Mixer::SetQueryHook(std::function<void()> hook) {
    std::lock_guard<std::recursive_mutex> lock(hookMutex_);
    hook_ = std::move(hook);
}

void Mixer::BeforeQuery() {
    std::lock_guard<std::recursive_mutex> lock(hookMutex_);
    if (!hook_ || inHook_) return;
    inHook_ = true;
    hook_();
    inHook_ = false;
}

void Mixer::SetPlayListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    playListener_ = std::move(listener);
}

void Mixer::NotifyPlay() {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    if (playListener_) playListener_();
}

// ---- MixedBuffer ----

MixedBuffer::MixedBuffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format, uint32_t bytes)
    : mixer_(std::move(mixer)),
      format_(format),
      size_(bytes - bytes % uint32_t(format.BlockAlign())),
      frames_(size_ / uint32_t(format.BlockAlign())),
      data_(size_, format.bitsPerSample == 8 ? 0x80 : 0),
      staging_(size_) {
    mixer_->Add(this);
}

MixedBuffer::~MixedBuffer() { mixer_->Remove(this); }

SoundResult MixedBuffer::Lock(uint32_t offset, uint32_t bytes, LockedRegions& regions) {
    mixer_->BeforeQuery();
    std::lock_guard<std::mutex> lock(mutex_);
    regions = {};
    if (lost_) return SoundBufferLost;
    if (lockOut_ || offset >= size_ || bytes == 0 || bytes > size_) return SoundInvalid;
    uint32_t first = std::min(bytes, size_ - offset);
    uint32_t second = bytes - first;
    std::memcpy(staging_.data() + offset, data_.data() + offset, first);
    if (second) std::memcpy(staging_.data(), data_.data(), second);
    regions.first = staging_.data() + offset;
    regions.firstBytes = first;
    if (second) {
        regions.second = staging_.data();
        regions.secondBytes = second;
    }
    lockOut_ = true;
    return SoundOk;
}

SoundResult MixedBuffer::Unlock(const LockedRegions& regions) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!lockOut_ || regions.first < staging_.data() ||
        regions.first + regions.firstBytes > staging_.data() + size_ ||
        (regions.secondBytes && (regions.second != staging_.data() || regions.secondBytes > size_)))
        return SoundInvalid;
    size_t offset = size_t(regions.first - staging_.data());
    std::memcpy(data_.data() + offset, regions.first, regions.firstBytes);
    if (regions.secondBytes) std::memcpy(data_.data(), regions.second, regions.secondBytes);
    lockOut_ = false;
    return SoundOk;
}

SoundResult MixedBuffer::Restore() {
    std::lock_guard<std::mutex> lock(mutex_);
    lost_ = false;
    return SoundOk;
}

void MixedBuffer::Lose() {
    std::lock_guard<std::mutex> lock(mutex_);
    lost_ = true;
    playing_ = looping_ = false;
}

void MixedBuffer::Play(bool looping) {
    mixer_->BeforeQuery();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lost_) return;
        playing_ = true;
        looping_ = looping;
    }
    mixer_->NotifyPlay();
}

void MixedBuffer::Stop() {
    mixer_->BeforeQuery();
    std::lock_guard<std::mutex> lock(mutex_);
    playing_ = looping_ = false;
}

void MixedBuffer::SetCurrentPosition(uint32_t byteOffset) {
    mixer_->BeforeQuery();
    std::lock_guard<std::mutex> lock(mutex_);
    uint64_t frame = byteOffset / uint32_t(format_.BlockAlign());
    position_ = frame < frames_ ? frame << 32 : 0;
}

uint32_t MixedBuffer::PlayCursor() {
    mixer_->BeforeQuery();
    std::lock_guard<std::mutex> lock(mutex_);
    return uint32_t(position_ >> 32) * uint32_t(format_.BlockAlign());
}

uint32_t MixedBuffer::Status() {
    mixer_->BeforeQuery();
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t status = 0;
    if (playing_) status |= SoundStatusPlaying;
    if (looping_) status |= SoundStatusLooping;
    if (lost_) status |= SoundStatusLost;
    return status;
}

void MixedBuffer::SetVolume(int32_t volume) {
    mixer_->BeforeQuery();
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = std::clamp(volume, SoundVolumeMin, SoundVolumeMax);
    gain_ = float(VolumeGain(volume_));
}

int32_t MixedBuffer::Volume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

bool MixedBuffer::IsPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_;
}

// Linear interpolation between neighbouring frames; the frame after the
// last is the first for a looping buffer and the last itself otherwise.
void MixedBuffer::MixInto(float* accumulator, uint32_t frames, int32_t outputRate) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!playing_ || frames_ == 0) return;
    if (format_.bitsPerSample == 8) MixFrames<8>(accumulator, frames, outputRate);
    else MixFrames<16>(accumulator, frames, outputRate);
}

// The format's branches are taken once a call; the arithmetic per sample is
// the interpolation's own, (a + (b - a) x t) x gain. Frames whose next frame
// lies inside the buffer run without the wrap and end checks (InnerFrames);
// the buffer's last frame and its end take the general step.
template <int Bits>
void MixedBuffer::MixFrames(float* accumulator, uint32_t frames, int32_t outputRate) {
    const uint64_t step = (uint64_t(format_.samplesPerSec) << 32) / uint64_t(outputRate);
    const uint64_t end = frames_ << 32;
    const uint64_t lastFrame = (frames_ - 1) << 32;  // positions before it have their next frame inside
    const size_t block = size_t(format_.BlockAlign());
    const size_t right = format_.channels == 1 ? 0 : size_t(Bits / 8);  // the second channel's byte offset
    const uint8_t* data = data_.data();
    const float gain = gain_;
    for (uint32_t i = 0; i < frames;) {
        if (position_ < lastFrame) {
            const uint64_t run = std::min<uint64_t>(frames - i, (lastFrame - position_ + step - 1) / step);
            position_ = InnerFrames<Bits>(accumulator + size_t(i) * 2, uint32_t(run), position_, step, gain);
            i += uint32_t(run);
        } else {
            const uint64_t frame = position_ >> 32;
            const uint64_t next = frame + 1 < frames_ ? frame + 1 : (looping_ ? 0 : frame);
            MixFrame<Bits>(accumulator + size_t(i) * 2, data + frame * block, data + next * block, right,
                           Fraction(position_), gain);
            position_ += step;
            ++i;
        }
        if (position_ >= end) {
            if (looping_) {
                position_ %= end;
            } else {
                // Played to its end: stopped, cursor back at the start.
                playing_ = false;
                position_ = 0;
                return;
            }
        }
    }
}

// count frames from position, each with its next frame inside the buffer;
// returns the position after them. 16-bit stereo, the music's format, takes
// both channels in one vector: the same operations in the same order on
// each lane, so the same sums.
template <int Bits>
uint64_t MixedBuffer::InnerFrames(float* accumulator, uint32_t count, uint64_t position, uint64_t step,
                                  float gain) const {
    const size_t block = size_t(format_.BlockAlign());
    const uint8_t* data = data_.data();
#if defined(__SSE2__)
    if (Bits == 16 && format_.channels == 2) {
        const __m128 g = _mm_set1_ps(gain);
        for (uint32_t i = 0; i < count; ++i, position += step) {
            const float t = Fraction(position);
            // a0 a1 b0 b1: this frame and the next, sign-extended to floats.
            const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + (position >> 32) * block));
            const __m128 a = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(pair, pair), 16));
            const __m128 b = _mm_movehl_ps(a, a);
            const __m128 mixed = _mm_mul_ps(_mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), _mm_set1_ps(t))), g);
            float* acc = accumulator + size_t(i) * 2;
            const __m128 sum = _mm_add_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(acc))), mixed);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(acc), _mm_castps_si128(sum));
        }
        return position;
    }
#endif
    const size_t right = format_.channels == 1 ? 0 : size_t(Bits / 8);
    for (uint32_t i = 0; i < count; ++i, position += step) {
        const uint8_t* pa = data + (position >> 32) * block;
        MixFrame<Bits>(accumulator + size_t(i) * 2, pa, pa + block, right, Fraction(position), gain);
    }
    return position;
}

}  // namespace platform
