// Frame animations read from their 'c' entries, with their frames' pictures.
#include "archives/LZW.h"

int LZW::LoadAnimation(int n, int x, int y) {
    if (CAnimation* cached = animations_.Find(n); cached && cached->Number != -1) {
        cached->X = x;
        cached->Y = y;
        return 0;
    }
    std::unique_ptr<CAnimation> animation = CAnimation::New(n);
    animation->X = x;
    animation->Y = y;
    const ArchiveMap* entry = Entry('c', n);
    if (!entry) return 0;
    const int32_t got = ReadEntry(*entry, PictureData, true);
    if (got > 0) animation->ReadFrames(Output(), size_t(got));
    FreeWorkBuffers();
    // A list without frames has nothing to show; it is not kept.
    if (animation->Frames.empty()) return 0;

    for (const AnimationFrame& frame : animation->Frames) LoadPicture(frame.Picture, x, y);
    if (PicturePtr first = pictures_.Find(animation->Frames[0].Picture)) {
        animation->Height = first->Height;
        animation->Width = first->Width;
    }
    animation->Start();
    animations_.Store(n, std::move(animation));
    FreeWorkBuffers();
    return 1;
}

void LZW::ReleaseAnimation(int n) { animations_.Release(n); }
