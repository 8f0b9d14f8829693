// Giving back the picture-cache uses of a display object. The cache holds a
// share of each picture and every entry that shows one holds its own, so a
// release never leaves an entry with a freed picture: the next load reads
// the picture again.
#include "archives/LZW.h"

namespace {

// Gives back the object's uses of the cel pictures, but for the first cel
// (no picture) and, when spare names a slot, that cel's picture (also where
// another cel shows the same picture).
void ReleaseCelUses(PictureCache& cache, const LZW::ObjectPictures& object, int32_t spare) {
    if (!object.Cels || !object.Uses) return;
    const std::vector<int32_t>& cels = *object.Cels;
    const int32_t kept = spare > 0 && size_t(spare) < cels.size() ? cels[size_t(spare)] : -1;
    for (size_t slot = 1; slot < cels.size(); ++slot) {
        const int32_t number = cels[slot];
        if (number == -1 || (kept != -1 && number == kept)) continue;
        auto uses = object.Uses->find(number);
        if (uses == object.Uses->end() || uses->second < 0) continue;
        if (cache.Find(number)) cache.ReleaseUses(number, uses->second);
        uses->second = 0;
    }
}

// Drops picture n from the cache at once; the object's uses of it went
// with it.
void DropPicture(PictureCache& cache, const LZW::ObjectPictures& object, int32_t n) {
    if (n == -1 || !cache.Find(n)) return;
    cache.Release(n);
    if (!object.Uses) return;
    auto uses = object.Uses->find(n);
    if (uses != object.Uses->end()) uses->second = 0;
}

}  // namespace

void LZW::ReleaseDisplayObjectPictures(const ObjectPictures& object) {
    if (object.InUse) return;
    ReleaseCelUses(pictures_, object, -1);
    DropPicture(pictures_, object, object.Fallback[0]);
    DropPicture(pictures_, object, object.Fallback[1]);
    DropPicture(pictures_, object, object.MainPicture);
    if (object.RunPictures)
        for (int32_t n : *object.RunPictures) DropPicture(pictures_, object, n);
}

void LZW::ReleaseOtherCelPictures(const ObjectPictures& object) {
    ReleaseCelUses(pictures_, object, object.CurrentCel);
    if (object.InUse) return;
    DropPicture(pictures_, object, object.Fallback[0]);
    DropPicture(pictures_, object, object.Fallback[1]);
}
