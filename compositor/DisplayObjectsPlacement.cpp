// The objects' entries on the layers. Every placement of an object goes
// through PlaceObjectEntry.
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
    // An object placed again over its own entry of the same picture (a map
    // drawn once more) holds the use it counted then.
    const bool placedAlready = object && object->PictureUses.count(pictureNumber) &&
                               object->PictureUses.at(pictureNumber) > 0 &&
                               FindEntry(pictureNumber, owner).Picture != nullptr;
    LayerEntry entry = PlaceEntry(*lzw, pictureNumber, x, y, layer, owner, visible, pendingAction, extra);
    if (placedAlready && entry.Picture) {
        --entry.Picture->UseCount;
    } else if (object) {
        object->CountPictureUse(pictureNumber);
    }
    if (object && entry.Picture) {
        if (object->State != -1) entry.Picture->Blend = object->StateBlend(object->State);
        entry.Picture->AlphaOffset = object->Alpha;
    }
    return entry;
}
