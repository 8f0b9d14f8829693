#pragma once
#include <functional>
#include <memory>

#include "platform/MediaPlayer.h"

namespace platform::qt {

class ClientWidget;

// A music file or movie played by Qt Multimedia. findClient gives the
// client area of an engine window (null when there is none), where a
// movie's picture is shown.
std::unique_ptr<MediaPlayer> MakeMediaPlayer(std::function<ClientWidget*(WindowHandle)> findClient, bool video);

}  // namespace platform::qt
