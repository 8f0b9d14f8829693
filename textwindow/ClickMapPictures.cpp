// The mask pictures of clickable maps ('o'): the archive manager loads them
// for the maps, outside the picture cache.
#include "archives/LZW.h"
#include "common/ScriptException.h"
#include "textwindow/ClickableMap.h"

int LZW::LoadHolderPicture(GGClickableMap& map) {
    const ArchiveMap* entry = map.MaskPictureEntry >= 0 ? Entry('o', map.MaskPictureEntry) : nullptr;
    if (!entry) return 0;
    map.MaskPicture.reset();
    const int32_t got = ReadEntry(*entry, PictureData, true);
    if (got < 0) {
        FreeWorkBuffers();
        return 0;
    }
    PicturePtr mask = CPicture::New();
    try {
        mask->LoadFromMemory(Output(), size_t(got));
    } catch (const ScriptException&) {
        // A damaged mask leaves the map without one: it then hits nothing.
        FreeWorkBuffers();
        return 0;
    }
    FreeWorkBuffers();
    map.MaskPicture = std::move(mask);
    return 1;
}
