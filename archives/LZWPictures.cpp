#include "archives/LZW.h"

int LZW::LoadPicture(int n, int x, int y) {
    return pictures_.Load(n, x, y, CategoryCount('b'),
                          [&](std::vector<uint8_t>& bytes) { return ReadPictureEntry(n, bytes); });
}

PicturePtr LZW::GetPicture(int n) { return pictures_.Get(n); }
void LZW::SetPicture(int n, PicturePtr picture) { pictures_.Set(n, std::move(picture)); }
void LZW::ReleasePicture(int n) { pictures_.Release(n); }

// The entry reader of the archive files comes with the archive manager.
bool LZW::ReadPictureEntry(int, std::vector<uint8_t>&) { return false; }
