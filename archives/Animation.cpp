/*
 * Plays looping picture sequences and keeps them by number. ReadFrames fills the frame list, Start
 * goes to its first frame, and Advance moves on as time passes. Start has to follow ReadFrames,
 * because it takes the frame count and the first picture from the list.
 */
#include "archives/Animation.h"

#include <algorithm>

AnimationFrame AnimationFrame::Set(int32_t duration, int32_t picture) {
    Duration = duration;
    Picture = picture;
    return *this;
}

std::unique_ptr<CAnimation> CAnimation::New(int32_t n) {
    auto animation = std::make_unique<CAnimation>();
    animation->Number = n;
    return animation;
}

CAnimation CAnimation::Assign(const CAnimation& other) {
    *this = other;
    return *this;
}

size_t CAnimation::ReadFrames(const uint8_t* data, size_t size) {
    if (!data || size < 1) return 0;
    size_t count = data[0];
    // A shorter list would make the unsigned subtraction below wrap to a huge number of frames.
    if (size < kFrameListHeader) return 0;
    // A list that ends early keeps only its whole frames.
    count = std::min(count, (size - kFrameListHeader) / kFrameRecordSize);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* f = data + kFrameListHeader + i * kFrameRecordSize;
        // Frames are added behind those already held, so a second read lengthens the list.
        Frames.emplace_back(Base254Number(f[3], f[4]), Base254Number(f[0], f[1]));
    }
    return count;
}

void CAnimation::TakeFrame(size_t index) {
    FrameIndex = int32_t(index);
    Duration = Frames[index].Duration;
    Picture = Frames[index].Picture;
}

int32_t CAnimation::Start() {
    FrameIndex = 0;
    Elapsed = 0;
    Changed = 0;
    Shown = 0;
    PreviousPicture = -1;
    FrameCount = int32_t(Frames.size());
    if (Frames.empty()) {
        Duration = 0;
        Picture = -1;
        return 0;
    }
    TakeFrame(0);
    return FrameCount;
}

int32_t CAnimation::Advance(int32_t ms) {
    Elapsed += ms;
    Changed = 0;
    if (Elapsed < Duration || Frames.empty()) return 0;
    size_t next = size_t(FrameIndex) + 1;
    if (next >= Frames.size()) next = 0;
    Changed = 1;
    // Time beyond the duration is dropped, and one call moves at most one frame: at 90 of 100 ms,
    // a step of 30 starts the next frame at 0, not 20.
    Elapsed = 0;
    PreviousPicture = Picture;
    TakeFrame(next);
    return 1;
}

int32_t CAnimation::MsUntilNextFrame() const {
    if (Frames.empty()) return INT32_MAX;
    // An overdue frame gives 0, not a negative wait.
    return int32_t(std::max<int64_t>(0, int64_t(Duration) - Elapsed));
}

CAnimation* AnimationCache::Find(int32_t n) const {
    auto it = slots_.find(n);
    return it == slots_.end() ? nullptr : it->second.get();
}

void AnimationCache::Store(int32_t n, std::unique_ptr<CAnimation> animation) { slots_[n] = std::move(animation); }

void AnimationCache::Release(int32_t n) {
    auto it = slots_.find(n);
    // The slot stays with a null pointer, which Find returns just as for an unknown number and
    // AnimationCount leaves out.
    if (it != slots_.end()) it->second.reset();
}

size_t AnimationCache::AnimationCount() const {
    size_t count = 0;
    for (const auto& slot : slots_) count += slot.second != nullptr;
    return count;
}
