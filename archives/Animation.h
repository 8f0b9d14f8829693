#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Frame animations: a list of (picture, duration) frames shown in a loop at
// one position (the message window's wait mark and the animations the
// script places on layers).

// A number of a frame list: high x 254 + low, where a high byte 255 counts
// as 0 and the low byte counts with its full value.
constexpr int32_t Base254Number(uint8_t high, uint8_t low) {
    return (high == 255 ? 0 : int32_t(high)) * 254 + int32_t(low);
}

// Frame-list layout: byte 0 the frame count, three unread bytes, then six
// bytes a frame (picture high, low, spare, duration high, low, spare).
constexpr size_t kFrameListHeader = 4;
constexpr size_t kFrameRecordSize = 6;

struct AnimationFrame {
    AnimationFrame() = default;
    AnimationFrame(int32_t duration, int32_t picture) : Duration(duration), Picture(picture) {}
    virtual ~AnimationFrame() = default;
    AnimationFrame(const AnimationFrame&) = default;
    AnimationFrame& operator=(const AnimationFrame&) = default;

    // Sets both values; a copy of the frame.
    virtual AnimationFrame Set(int32_t duration, int32_t picture);

    int32_t Duration = 0;  // milliseconds
    int32_t Picture = 0;
};

class CAnimation {
public:
    CAnimation() = default;
    virtual ~CAnimation() = default;
    CAnimation(const CAnimation&) = default;
    CAnimation& operator=(const CAnimation&) = default;

    // A new animation numbered n: no frames, position and size 0.
    static std::unique_ptr<CAnimation> New(int32_t n);

    // Copies every field of other, the frame list included; a copy.
    virtual CAnimation Assign(const CAnimation& other);

    // Appends the frames of a frame list of size bytes: as many of its
    // count's frames as lie wholly inside. The number of frames appended.
    size_t ReadFrames(const uint8_t* data, size_t size);
    // Rewinds to frame 0; the frame count. Without frames nothing is shown
    // (picture -1) and the count is 0.
    int32_t Start();
    // Adds ms to the time in the current frame; 1 when that moves on to the
    // next frame (the time beyond the duration is dropped), else 0.
    int32_t Advance(int32_t ms);
    // The ms Advance must add to move on (0: now); INT32_MAX without frames.
    int32_t MsUntilNextFrame() const;

    std::vector<AnimationFrame> Frames;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Height = 0;  // of the first frame's picture
    int32_t Width = 0;
    int32_t Number = -1;
    int32_t FrameIndex = 0;
    int32_t Duration = 0;  // of the current frame
    int32_t Elapsed = 0;
    int32_t FrameCount = 0;
    int32_t Picture = -1;
    int32_t PreviousPicture = -1;
    int32_t Changed = 0;
    int32_t Shown = 0;  // 1 while the current picture stands on a layer

private:
    void TakeFrame(size_t index);
};

// The loaded frame animations by number; an absent or null entry is empty.
class AnimationCache {
public:
    // The animation under n or null.
    CAnimation* Find(int32_t n) const;
    void Store(int32_t n, std::unique_ptr<CAnimation> animation);
    // Deletes animation n; its slot stays, empty.
    void Release(int32_t n);
    void Clear() { slots_.clear(); }
    size_t AnimationCount() const;

private:
    std::map<int32_t, std::unique_ptr<CAnimation>> slots_;
};
