#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Messages.h"

namespace platform {

// Media positions count 100 ns units.
constexpr int64_t MediaUnitsPerMs = 10000;
// Media volumes are hundredths of a decibel: 0 full, -10000 silent.
constexpr int32_t MediaVolumeSilent = -10000;

// Plays one music file or movie by path. A player error during playback ends
// the file as at its end: the current position then reads as the stop
// position.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Prepares the local file at path (UTF-8, never read as a URL); 0 when
    // it can be played, non-zero when it is missing or cannot be decoded.
    virtual int Render(const std::string& path) = 0;
    virtual void Run() = 0;
    virtual void Stop() = 0;

    virtual int64_t CurrentPosition() = 0;
    // Where playing ends; the file's length unless set otherwise.
    virtual int64_t StopPosition() = 0;
    // The latest position that can be played (the file's length).
    virtual int64_t AvailableEnd() = 0;
    // Absolute positions.
    virtual void SetPositions(int64_t current, int64_t stop) = 0;

    virtual bool HasAudio() = 0;
    // Kept and returned exactly as given; heard as 10^(volume / 2000).
    virtual void SetVolume(int32_t volume) = 0;
    virtual int32_t Volume() = 0;

    // The picture of a movie: a child of the owner window over rect (client
    // coordinates) whose mouse and key input goes to the owner.
    virtual void ShowVideo(WindowHandle owner, const Rect& rect) = 0;
    virtual void HideVideo() = 0;
};

// The linear gain that a media volume is heard at.
double MediaVolumeGain(int32_t volume);

}  // namespace platform
