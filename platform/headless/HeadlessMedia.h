#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"

namespace platform {

// The test backend's media: files are known by the last part of their path,
// with a length; a player's position follows the test clock while it runs.
// Tests inject failures: no player can be made, a file that cannot be
// rendered (any name not in files), an error part-way through a file.
class HeadlessMedia {
public:
    struct File {
        uint32_t lengthMs = 1000;
        bool audio = true;
        int64_t errorAtMs = -1;  // a player error at this position; -1 none
    };
    // What one player did, kept after the player is gone.
    struct Record {
        bool video = false;
        std::string path;  // as rendered
        bool running = false;
        bool released = false;
        int runs = 0;
        std::vector<int32_t> volumes;  // every volume set, in order
        WindowHandle videoOwner = 0;
        Rect videoRect;
        bool videoVisible = false;
    };

    explicit HeadlessMedia(std::function<uint32_t()> clock) : clock_(std::move(clock)) {}

    std::unique_ptr<MediaPlayer> Create(bool video);

    std::map<std::string, File> files;
    bool creationFails = false;
    int creationAttempts = 0;
    std::vector<std::shared_ptr<Record>> records;

    // The last player made for music (video false) or movies (true); null
    // when none was.
    Record* Last(bool video) const;

private:
    std::function<uint32_t()> clock_;
};

}  // namespace platform
