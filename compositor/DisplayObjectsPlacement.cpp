// The objects' entries on the layers and their pending actions at a commit.
// Every placement of an object goes through PlaceObjectEntry, so handing the
// entries to the layer map is done in this file alone.
#include "archives/LZW.h"
#include "compositor/CDraw.h"

CDraw::ObjectEntry CDraw::PlaceObjectEntry(LZW* lzw, int32_t owner, int32_t pictureNumber, int32_t x, int32_t y,
                                           int32_t layer, int32_t visible, int32_t pendingAction, int32_t extra) {
    ObjectEntry entry{pictureNumber, x, y, layer, visible, pendingAction, extra, nullptr};
    DisplayObject* object = Object(owner);
    if (lzw && pictureNumber >= 0) {
        lzw->LoadPicture(pictureNumber, x, y);
        entry.Image = lzw->GetPicture(pictureNumber);
        // The object holds the cache use that the load took.
        if (object) object->CountPictureUse(pictureNumber);
        if (entry.Image && object && object->State != -1) entry.Image->Blend = object->StateBlend(object->State);
    } else if (!lzw && object) {
        // Placed without its picture: the commit loads it.
        object->InUse = pendingAction == 1 ? 0 : 1;
    }
    if (pendingAction == 0 || pendingAction == 1) objectChanges_ = 1;
    ObjectEntries[owner] = entry;
    return entry;
}

CDraw::ObjectEntry CDraw::FindObjectEntry(int32_t pictureNumber, int32_t owner) const {
    auto it = ObjectEntries.find(owner);
    if (it == ObjectEntries.end() || it->second.Picture != pictureNumber) return ObjectEntry{};
    return it->second;
}

int CDraw::CommitObjectEntries(LZW& lzw) {
    if (!objectChanges_) return 0;
    for (auto it = ObjectEntries.begin(); it != ObjectEntries.end();) {
        DisplayObject* object = Object(it->first);
        ObjectEntry& entry = it->second;
        if (!object || entry.PendingAction == -1) {
            ++it;
            continue;
        }
        if (entry.PendingAction == 1) {
            object->InUse = object->Animated = object->Started = 0;
            ReleaseObjectPictures(lzw, *object);
            object->ResetState();
            it = ObjectEntries.erase(it);
            continue;
        }
        object->InUse = 1;
        const bool changed = object->CelChanged || object->StateChanged;
        object->CelChanged = object->StateChanged = object->Started = 0;
        if (changed || !entry.Image) {
            ObjectPosition at = object->StatePosition(object->State);
            PlaceObjectEntry(&lzw, it->first, object->CurrentPicture(0), at.x, at.y, object->StateLayer(object->State),
                             1, -1, -1);
        } else {
            entry.Visible = 1;
            entry.PendingAction = -1;
        }
        ++it;
    }
    objectChanges_ = 0;
    return 1;
}
