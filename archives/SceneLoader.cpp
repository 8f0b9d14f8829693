// Loading one compiled scene into the manager's line list.
#include <algorithm>

#include "archives/LZW.h"

int LZW::LoadScript(int id) {
    const ArchiveCategory* scenes = categories_.Find('a');
    const ArchiveMap* found = nullptr;
    if (!scenes) return 0;  // no archives open
    for (const ArchiveMap& e : *scenes) {
        if (int32_t(e.Id) == id) {
            found = &e;
            break;
        }
    }
    if (!found) return 0;
    int32_t n = ReadEntry(*found, SceneData, false);
    if (n < 0) return 0;
    // scene_ is changed here only once the read has succeeded. The split reads Output(), so the
    // work buffers must not be freed before it.
    scene_.SplitRecords(Output(), n);
    scene_.SetFallback(ScriptRecord::FromText("<File End>"));
    scene_.Rewind();
    FreeWorkBuffers();
    return 1;
}

int32_t LZW::SceneSlotCount() const {
    int32_t count = CategoryCount('a');
    if (const ArchiveCategory* scenes = categories_.Find('a'))
        for (const ArchiveMap& e : *scenes)
            if (e.Id < uint32_t(kMarkedSceneLimit)) count = std::max(count, int32_t(e.Id) + 1);
    return count;
}
