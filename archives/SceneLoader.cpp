// Loading one compiled scene into the manager's line list.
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
    scene_.SplitRecords(Output(), n);
    scene_.SetFallback(ScriptRecord::FromText("<File End>"));
    scene_.Rewind();
    FreeWorkBuffers();
    return 1;
}
