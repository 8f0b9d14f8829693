// The objects' entries on the layers and their pending actions at a commit.
// Every placement of an object goes through PlaceObjectEntry.
#include "archives/LZW.h"
#include "compositor/CDraw.h"

LayerEntry CDraw::PlaceObjectEntry(LZW* lzw, int32_t owner, int32_t pictureNumber, int32_t x, int32_t y,
                                   int32_t layer, int32_t visible, int32_t pendingAction, int32_t extra) {
    DisplayObject* object = Object(owner);
    if (!lzw || pictureNumber < 0) {
        // Placed without its picture: the commit loads it, and counts the
        // use then, so every counted use is one the cache gave.
        if (object) object->InUse = pendingAction == 1 ? 0 : 1;
        return PlaceEntryWithoutPicture(pictureNumber, x, y, layer, owner, visible, pendingAction, extra);
    }
    LayerEntry entry = PlaceEntry(*lzw, pictureNumber, x, y, layer, owner, visible, pendingAction, extra);
    if (object) {
        object->CountPictureUse(pictureNumber);
        if (entry.Picture) {
            if (object->State != -1) entry.Picture->Blend = object->StateBlend(object->State);
            entry.Picture->AlphaOffset = object->Alpha;
        }
    }
    return entry;
}

LayerMap::iterator CDraw::ApplyObjectPendingAction(LZW& lzw, LayerMap::iterator it, int withObjects) {
    LayerEntry& entry = it->second;
    DisplayObject* object = Object(entry.Owner);
    if (!object || entry.Pending == PendingSettled) return ++it;
    if (entry.Pending == PendingRemove) {
        object->InUse = object->Animated = object->Started = 0;
        ReleaseObjectPictures(lzw, *object);
        object->ResetState();
        return Layers.erase(it);
    }
    object->InUse = 1;
    const bool changed = object->CelChanged || object->StateChanged;
    object->CelChanged = object->StateChanged = object->Started = 0;
    if ((changed && withObjects) || !entry.Picture) {
        // The entry is replaced by the current cel where the state puts it.
        const int32_t owner = entry.Owner, layer = it->first;
        const ObjectPosition at = object->StatePosition(object->State);
        PlaceObjectEntry(&lzw, owner, object->CurrentPicture(0), at.x, at.y, object->StateLayer(object->State), 1,
                         PendingSettled, -1);
        // Go on after the owner's entry on this layer (or the layer's end).
        auto next = Layers.upper_bound(layer);
        for (auto e = Layers.lower_bound(layer); e != next; ++e)
            if (e->second.Owner == owner) return std::next(e);
        return next;
    }
    entry.Visible = 1;
    entry.Pending = PendingSettled;
    return ++it;
}
