/*
 * Runs one movie at a time: Open builds a player and starts it, and repeated Poll calls notice the
 * end, then rewind or close. Stop drops only the player, while Close also clears Playing and the
 * end mode.
 */
#include "sound/MoviePlayer.h"

#include "platform/Platform.h"
#include "sound/MediaPath.h"

MoviePlayer::~MoviePlayer() { Stop(); }

void MoviePlayer::BuildPathList(const std::vector<std::string>& names, const std::string& folder) {
    Folder = folder;
    MoviePathList = media::BuildPathList(names, folder);
}

// A movie that cannot be found or rendered does not start, so the script
// never waits for it. After one failure to make a player, movies are not
// tried again.
int MoviePlayer::Open(int32_t n, platform::WindowHandle window, int32_t left, int32_t top, int32_t width,
                      int32_t height) {
    if (Failed == 1 || n < 0 || n >= int32_t(MoviePathList.size())) return 0;
    const std::string path = media::ResolveInside(Folder, MoviePathList[size_t(n)]);
    if (path.empty()) return 0;
    // Comes after the checks, so a bad index or missing file leaves a movie already open
    // untouched.
    Stop();
    Graph = platform::CreateMediaPlayer(true);
    if (!Graph) {
        platform::MessageBox(window, "DirectShowの初期化に失敗しました", platform::ApplicationTitle(),
                             platform::MB_OK);
        Failed = 1;
        return 0;
    }
    if (Graph->Render(path) != 0) {
        Graph.reset();
        return 0;
    }
    // The rectangle takes edges, not sizes: left 100 and width 320 give a right edge of 420.
    Graph->ShowVideo(window, {left, top, left + width, top + height});
    if (Graph->HasAudio()) Graph->SetVolume(Volume);
    Graph->Run();
    Playing = 1;
    return 1;
}

// With Playing set but Graph gone, as after StopIfPlaying, this skips the repeat, closes and
// returns 1 even in mode 2.
int MoviePlayer::Poll() {
    if (!Playing) return 0;
    if (Graph && Graph->CurrentPosition() < Graph->StopPosition()) return 0;
    if (Graph && MovieEndMode == 2) {
        Graph->SetPositions(0, Graph->StopPosition());
        Graph->Run();
        return 0;
    }
    Close();
    return 1;
}

void MoviePlayer::Stop() {
    if (!Graph) return;
    Graph->Stop();
    Graph->HideVideo();
    Graph.reset();
}

void MoviePlayer::Close() {
    Stop();
    Playing = 0;
    MovieEndMode = 0;
}

void MoviePlayer::StopIfPlaying() {
    if (Playing == 1) Stop();
}

void MoviePlayer::SetVolume(int32_t volume) {
    // Kept even without a player, so the next Open starts at this volume.
    Volume = volume;
    if (Graph && Graph->HasAudio()) Graph->SetVolume(volume);
}
