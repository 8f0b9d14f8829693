// Music files played by path beside the streamed tracks: one player per
// file, started muted, given the music volume after its first half
// millisecond, looped by rewinding, faded out from the frame step.
#include <algorithm>

#include "platform/Platform.h"
#include "sound/MediaPath.h"
#include "sound/Sound.h"

namespace {
constexpr int64_t kVolumeAfter = 5000;   // half a millisecond
constexpr int32_t kFadeStepMs = 25;
constexpr int32_t kFadeStepVolume = 100;
constexpr int32_t kFadeMaxSteps = 50;
}  // namespace

void Sound::BuildBgmPathList(const std::vector<std::string>& names, const std::string& folder) {
    MediaFolder = folder;
    BgmPathList = media::BuildPathList(names, folder);
}

// After one failure to make a player, music files are not tried again.
void Sound::CreateMediaGraph() {
    if (MediaFailed == 1) return;
    MediaGraph = platform::CreateMediaPlayer(false);
    if (!MediaGraph) {
        platform::MessageBox(MediaOwnerWindow, "DirectShowの初期化に失敗しました", platform::ApplicationTitle(),
                             platform::MB_OK);
        MediaFailed = 1;
    }
}

void Sound::ReleaseMediaGraph() {
    MediaGraph.reset();
    MediaRenderedIndex = -1;
}

int Sound::RenderMediaBgm(int32_t n) {
    if (n < 0 || n >= int32_t(BgmPathList.size())) return -1;
    int result = 1;
    if (MediaGraph) {
        const std::string path = media::ResolveInside(MediaFolder, BgmPathList[size_t(n)]);
        if (!path.empty()) result = MediaGraph->Render(path);
    }
    MediaBgmIndex = n;
    if (result == 0) MediaRenderedIndex = n;
    return result;
}

// A file that cannot be rendered leaves nothing playing: its player goes and
// the music is not marked playing.
int Sound::PlayMediaBgm(int32_t n) {
    if (MediaFailed == 1 || n < 0) return 0;
    if (MediaBgmPlaying == 1) StopMediaBgm();
    ReleaseMediaGraph();
    CreateMediaGraph();
    const int result = RenderMediaBgm(n);
    if (result != 0) {
        ReleaseMediaGraph();
        MediaBgmPlaying = 0;
        return result;
    }
    RunMediaBgmMuted();
    MediaVolumeApplied = 0;
    return 0;
}

void Sound::RunMediaBgmMuted() {
    if (MediaGraph) {
        MediaGraph->Run();
        MediaGraph->SetVolume(platform::MediaVolumeSilent);
    }
    MediaBgmPlaying = 1;
}

// The playing mark stays as it is.
void Sound::StopMediaBgm() {
    if (MediaGraph) MediaGraph->Stop();
    MediaFadeSteps = 0;
}

bool Sound::PollMediaBgm() {
    if (!MediaGraph || MediaBgmPlaying != 1 || BgmEnabled != 1) return false;
    const int64_t current = MediaGraph->CurrentPosition();
    const int64_t stop = MediaGraph->StopPosition();
    if (MediaFading == 0 && current > kVolumeAfter && MediaVolumeApplied == 0) {
        MediaGraph->SetVolume(BgmVolume);
        MediaVolumeApplied = 1;
    }
    return current >= stop;
}

void Sound::RewindMediaBgm() {
    if (MediaGraph) MediaGraph->SetPositions(0, MediaGraph->AvailableEnd());
}

void Sound::LoopMediaBgmAtEnd() {
    if (!PollMediaBgm() || BgmEnabled != 1) return;
    RewindMediaBgm();
    RunMediaBgmMuted();
    MediaVolumeApplied = 0;
}

// One dB down at most every 25 ms, stopping below -9999 or after 50 steps.
void Sound::StepMediaBgmFadeOut(uint32_t ms) {
    if (MediaBgmPlaying == 0) {
        MediaFading = 0;
        return;
    }
    MediaFadeElapsed += int32_t(std::min<uint32_t>(ms, 1u << 20));
    MediaFading = 1;
    if (MediaFadeElapsed < kFadeStepMs) return;
    MediaFadeElapsed = 0;
    MediaFadeVolume = MediaGraph ? MediaGraph->Volume() : platform::MediaVolumeSilent;
    ++MediaFadeSteps;
    if (MediaFadeVolume < -9999 || MediaFadeSteps >= kFadeMaxSteps) {
        MediaFading = 0;
        StopMediaBgm();
        return;
    }
    MediaFadeVolume -= kFadeStepVolume;
    if (MediaGraph) MediaGraph->SetVolume(MediaFadeVolume);
}

void Sound::SetMediaBgmVolume(int32_t volume) {
    if (MediaGraph) MediaGraph->SetVolume(volume);
}

// The same file again does nothing; with the music off, or while a script
// skip runs, the file is only remembered.
void Sound::BgmFilePlay(int32_t n, bool skipping) {
    if (n == -1 || n == MediaBgmIndex) return;
    MediaBgmIndex = n;
    if (BgmEnabled == 1 && !skipping) PlayMediaBgm(n);
}

void Sound::BgmFileStop() {
    StopMediaBgm();
    MediaBgmPlaying = 0;
    MediaBgmIndex = -1;
    ReleaseMediaGraph();
    MediaFading = 0;
}

void Sound::BgmFileFade(bool skipping) {
    if (skipping) {
        BgmFileStop();
        return;
    }
    if (MediaBgmPlaying != 1 || BgmEnabled != 1) return;
    MediaFadeElapsed = 0;
    MediaFadeVolume = BgmVolume;
    MediaBgmIndex = -1;
    StepMediaBgmFadeOut(0);
}

void Sound::ResumeMediaBgmAfterSkip() {
    if (BgmEnabled != 1 || MediaBgmIndex == -1) return;
    if (MediaBgmPlaying == 1 && MediaRenderedIndex == MediaBgmIndex) return;
    PlayMediaBgm(MediaBgmIndex);
}
