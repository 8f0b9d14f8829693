#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"

// Plays a movie file in a child window of the main window while the script
// waits. MovieEndMode: 0 plays to its end and a click does not stop it, 1
// plays to its end and a click stops it, 2 repeats until a click stops it.
class MoviePlayer {
public:
    MoviePlayer() = default;
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    void BuildPathList(const std::vector<std::string>& names, const std::string& folder);
    // 1 when movie n started over the rectangle of window.
    int Open(int32_t n, platform::WindowHandle window, int32_t left, int32_t top, int32_t width, int32_t height);
    // 1 when the movie has just closed at its end.
    int Poll();
    void Stop();
    void StopIfPlaying();
    void Close();
    void SetVolume(int32_t volume);

    std::vector<std::string> MoviePathList;
    std::string Folder;
    std::unique_ptr<platform::MediaPlayer> Graph;
    int32_t Playing = 0;
    int32_t MovieEndMode = 0;
    int32_t Failed = 0;
    int32_t Volume = 0;
};
