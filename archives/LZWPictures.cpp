#include "archives/LZW.h"

int LZW::LoadPicture(int n, int x, int y) {
    return pictures_.Load(n, x, y, CategoryCount('b'),
                          [&](std::vector<uint8_t>& bytes) { return ReadPictureEntry(n, bytes); });
}

PicturePtr LZW::GetPicture(int n) { return pictures_.Get(n); }
void LZW::SetPicture(int n, PicturePtr picture) { pictures_.Set(n, std::move(picture)); }
void LZW::ReleasePicture(int n) { pictures_.Release(n); }

// Picture entry n, or the last override entry of kind 'b' that replaces it
// (ReadEntry takes an override's bytes from the override data file).
const ArchiveMap* LZW::PictureEntryFor(int n) const {
    const ArchiveMap* entry = Entry('b', n);
    if (!entry || !OverridesOpen()) return entry;
    const ArchiveCategory* overrides = categories_.Find('0');
    if (!overrides) return entry;
    std::vector<std::pair<char, int32_t>> targets;
    targets.reserve(overrides->size());
    for (const ArchiveMap& o : *overrides) targets.emplace_back(o.OverrideKind, o.OverrideTarget);
    int32_t last = LastMatchingOverride(targets, 'b', n);
    return last < 0 ? entry : &(*overrides)[size_t(last)];
}

// Reads the entry packed; a picture read from the archives below BV is
// marked as seen. A read that fails leaves nothing to decode.
bool LZW::ReadPictureEntry(int n, std::vector<uint8_t>& bytes) {
    const ArchiveMap* entry = PictureEntryFor(n);
    if (!entry) return false;
    int32_t got = ReadEntry(*entry, PictureData, true);
    if (got < 0) return false;
    bytes.assign(Output(), Output() + got);
    FreeWorkBuffers();
    if (n < definitions_.BV) FlagVariables[n] = 1;
    return true;
}
