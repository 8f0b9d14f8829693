/*
 * Turns clock time into mixed audio and keeps the recent part of it for inspection. The mixer's
 * query hook calls Sync, which converts the time since the last call into whole periods, mixes
 * them and hands them to Keep or KeepSilence. Those two maintain heard_ together with the absolute
 * number of its first frame, which PeakBetween uses to find samples by clock tick.
 */
#include "platform/headless/HeadlessSound.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

HeadlessSound::HeadlessSound(std::function<uint32_t()> clock)
    : clock_(std::move(clock)), mixer_(Mixer::Create(kRate)) {
    startTick_ = lastTick_ = clock_();
    mixer_->SetQueryHook([this] { Sync(); });
}

// The hook captures this and the mixer is shared, so it is removed before this object goes.
HeadlessSound::~HeadlessSound() { mixer_->SetQueryHook(nullptr); }

std::unique_ptr<SoundBuffer> HeadlessSound::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
    return mixer_->CreateBuffer(format, bytes);
}

void HeadlessSound::Sync() {
    std::lock_guard<std::recursive_mutex> lock(syncMutex_);
    uint32_t now = clock_();
    int32_t elapsed = int32_t(now - lastTick_);
    lastTick_ = now;
    if (elapsed <= 0) return;  // a clock set back mixes nothing
    // Keeps the remainder exact in integers. 25 ms owes 25 x 44100 = 1102500; a period costs
    // 441000, so two are mixed and 220500 (5 ms) waits for the next call.
    owedMilliFrames_ += uint64_t(elapsed) * kRate;
    uint64_t periods = owedMilliFrames_ / (uint64_t(kPeriodFrames) * 1000);
    owedMilliFrames_ -= periods * kPeriodFrames * 1000;
    std::vector<int16_t> period(size_t(kPeriodFrames) * 2);
    for (; periods > 0; --periods) {
        if (!mixer_->AnyPlaying()) {
            // Nothing can start during the catch-up: the rest is silence.
            KeepSilence(periods * kPeriodFrames);
            break;
        }
        mixer_->Mix(period.data(), kPeriodFrames);
        Keep(period.data(), kPeriodFrames);
    }
}

void HeadlessSound::KeepSilence(uint64_t count) {
    // A silence at least as long as the kept span pushes out everything older, so the buffer is
    // simply rewritten.
    if (count >= kKeptFrames) {
        heard_.assign(size_t(kKeptFrames) * 2, 0);
        framesMixed_ += count;
        firstKeptFrame_ = framesMixed_ - kKeptFrames;
        return;
    }
    std::vector<int16_t> zeros(size_t(count) * 2, 0);
    Keep(zeros.data(), uint32_t(count));
}

void HeadlessSound::Keep(const int16_t* frames, uint32_t count) {
    heard_.insert(heard_.end(), frames, frames + size_t(count) * 2);
    framesMixed_ += count;
    uint64_t kept = heard_.size() / 2;
    // One second of slack means the costly erase at the front does not run for every period.
    if (kept > kKeptFrames + kRate) {
        uint64_t drop = kept - kKeptFrames;
        heard_.erase(heard_.begin(), heard_.begin() + ptrdiff_t(drop * 2));
        firstKeptFrame_ += drop;
    }
}

int32_t HeadlessSound::PeakBetween(uint32_t fromTick, uint32_t toTick) {
    std::lock_guard<std::recursive_mutex> lock(syncMutex_);
    Sync();
    auto frameAt = [this](uint32_t tick) {
        return uint64_t(uint32_t(tick - startTick_)) * kRate / 1000;
    };
    // Clipped to the frames still kept; a span wholly outside them gives 0.
    uint64_t from = std::max(frameAt(fromTick), firstKeptFrame_);
    uint64_t to = std::min(frameAt(toTick), firstKeptFrame_ + heard_.size() / 2);
    int32_t peak = 0;
    for (uint64_t f = from; f < to; ++f)
        for (int c = 0; c < 2; ++c)
            peak = std::max(peak, std::abs(int32_t(heard_[size_t((f - firstKeptFrame_) * 2 + c)])));
    return peak;
}

}  // namespace platform
