/*
 * Keeps the map of placed pictures: entries are built, put in by layer, looked up, marked and
 * erased. Removal can take two steps, with MarkAllForRemoval only setting the pending action and
 * ApplyPendingRemovals later erasing those entries and fetching pictures for the rest. Owners from
 * 0 up get special care when placed, since an existing entry on the target layer is reused, while
 * other owners simply add another entry. Dirty is raised by placing an unsettled entry and by
 * marking.
 */
#include "archives/LZW.h"
#include "compositor/LayerWalk.h"

// Placing, finding and removing layer entries. Every operation looks only at
// layers 0 .. LayerCount - 1 and walks them in one pass in key order.
// Display-object owners (0 and above) take part here only through the layer
// map itself: their use counts, blend modes and resets come with the display
// objects.

namespace {

bool OwnedByObject(int32_t owner) { return owner >= 0; }

}  // namespace

// Finds the owner's first entry on `layer` for reuse, erasing its first entry on each layer passed
// on the way. The walk stops at the match: with entries on layers 2, 4 and 7 and layer 4 wanted,
// the one on 2 goes, the one on 4 is returned and the one on 7 stays. Without a match it runs
// through all layers below LayerCount and returns end.
LayerMap::iterator CDraw::SettleOwnerEntries(int32_t owner, int32_t layer) {
    auto it = Layers.lower_bound(0);
    int32_t handledLayer = -1;  // the last layer whose first owned entry was handled
    while (it != Layers.end() && it->first < LayerCount) {
        if (it->second.Owner != owner || it->first == handledLayer) {
            ++it;
            continue;
        }
        if (it->first == layer) return it;
        handledLayer = it->first;
        it = Layers.erase(it);
    }
    return Layers.end();
}

LayerEntry CDraw::PlaceBuiltEntry(const LayerEntry& entry) {
    if (entry.Pending == PendingShow || entry.Pending == PendingRemove) Dirty = 1;
    if (OwnedByObject(entry.Owner)) {
        auto own = SettleOwnerEntries(entry.Owner, entry.Layer);
        if (own != Layers.end()) {
            // Overwriting in place keeps the entry's position among its layer's entries; the map
            // key already equals entry.Layer.
            own->second = entry;
            return own->second;
        }
    }
    // A new entry goes behind those already on its layer. The caller gets a copy, so changing it
    // does not reach the map.
    return Layers.emplace(entry.Layer, entry)->second;
}

LayerEntry CDraw::PlaceEntry(LZW& lzw, int32_t pictureNumber, int32_t x, int32_t y, int32_t layer,
                             int32_t owner, int32_t visible, int32_t pendingAction, int32_t extra) {
    lzw.LoadPicture(pictureNumber, x, y);
    LayerEntry entry = MakeEntry(pictureNumber, x, y, layer, owner, visible, pendingAction, extra);
    entry.Picture = lzw.GetPicture(pictureNumber);
    // The count keeps the arithmetic the cache is used to; the entry's own
    // share keeps the picture alive whatever the count says.
    if (entry.Picture && !OwnedByObject(owner)) entry.Picture->UseCount -= 2;
    return PlaceBuiltEntry(entry);
}

LayerEntry CDraw::PlaceEntryWithoutPicture(int32_t pictureNumber, int32_t x, int32_t y, int32_t layer,
                                           int32_t owner, int32_t visible, int32_t pendingAction, int32_t extra) {
    return PlaceBuiltEntry(MakeEntry(pictureNumber, x, y, layer, owner, visible, pendingAction, extra));
}

LayerEntry CDraw::MakeEntry(int32_t pictureNumber, int32_t x, int32_t y, int32_t layer, int32_t owner,
                            int32_t visible, int32_t pendingAction, int32_t extra) {
    LayerEntry e;
    e.Owner = owner;
    e.PictureNumber = pictureNumber;
    e.X = x;
    e.Y = y;
    e.Layer = layer;
    e.Visible = visible;
    e.Extra = extra;
    e.Pending = pendingAction;
    return e;
}

// Only marks; nothing leaves the map here. Returns 1 if at least one entry was marked, while Dirty
// is set even when there was none.
int CDraw::MarkAllForRemoval() {
    int any = 0;
    for (auto it = Layers.lower_bound(0); it != Layers.end() && it->first < LayerCount; ++it) {
        it->second.Pending = PendingRemove;
        any = 1;
    }
    Dirty = 1;
    return any;
}

void CDraw::SetAlphaOffset(int32_t value) {
    // Unlike the walks bounded by LayerCount, this reaches entries on every layer, negative ones
    // included. The mask wraps the value to a byte: -1 becomes 255 and 256 becomes 0.
    for (auto& [layer, entry] : Layers)
        if (entry.Picture) entry.Picture->AlphaOffset = value & 0xFF;
}

LayerEntry CDraw::FindEntry(int32_t pictureNumber, int32_t owner) const {
    LayerEntry last;  // owner -1, picture -1, layer -1, extra -1, settled, at 0, 0, hidden
    for (auto it = Layers.lower_bound(0); it != Layers.end() && it->first < LayerCount; ++it) {
        if (it->second.PictureNumber == pictureNumber && it->second.Owner == owner) return it->second;
        last = it->second;
    }
    // A miss returns the values of the last entry walked, or the defaults if there was none,
    // without its picture. Callers must compare number and owner to tell a miss from a hit.
    last.Picture.reset();
    return last;
}

// Entries marked for removal still count as uses until they are erased.
int CDraw::IsPictureUnused(int32_t pictureNumber) const {
    for (auto it = Layers.lower_bound(0); it != Layers.end() && it->first < LayerCount; ++it)
        if (it->second.PictureNumber == pictureNumber) return 0;
    return 1;
}

int CDraw::IsAnimationUnused(int32_t number) const {
    for (auto it = AnimationLayers.lower_bound(0); it != AnimationLayers.end() && it->first < LayerCount; ++it)
        if (it->second == number) return 0;
    return 1;
}

int CDraw::IsLayerHidden(int32_t layer) {
    // Runs for every layer asked about, even with the hidden list off, so this query changes state
    // and the order of calls matters.
    UpdateGreyFlag(layer);
    return Hidden.On && Hidden.Contains(layer) ? 1 : 0;
}

void CDraw::RemoveAllEntries(LZW& lzw) {
    auto it = Layers.lower_bound(0);
    while (it != Layers.end() && it->first < LayerCount) {
        // A shown object leaves the screen with its entry.
        if (it->second.Visible == 1 && it->second.Owner >= 0) ResetEntryObject(it->second.Owner, &lzw);
        it = Layers.erase(it);
    }
}

void CDraw::RemoveEntry(int32_t pictureNumber, int32_t owner) {
    for (auto it = Layers.lower_bound(0); it != Layers.end() && it->first < LayerCount; ++it) {
        if (it->second.PictureNumber == pictureNumber && it->second.Owner == owner) {
            // Only the first match goes; further entries with the same number and owner stay.
            Layers.erase(it);
            return;
        }
    }
}

void CDraw::ApplyPendingRemovals(LZW& lzw) {
    auto it = Layers.lower_bound(0);
    while (it != Layers.end() && it->first < LayerCount) {
        LayerEntry& e = it->second;
        if (e.Pending == PendingRemove) {
            // Owners below 0 have no display object, and a lookup that yields none still lets the
            // entry be erased.
            if (DisplayObject* owner = e.Owner >= 0 ? Object(e.Owner) : nullptr) {
                owner->ResetState();
                owner->InUse = 0;
            }
            // e refers into the map and is dead after this, hence the continue before the picture
            // check.
            it = Layers.erase(it);
            continue;
        }
        // Entries placed without a picture get theirs here; one still lacking it is tried again on
        // the next call.
        if (!e.Picture) {
            lzw.LoadPicture(e.PictureNumber, e.X, e.Y);
            e.Picture = lzw.GetPicture(e.PictureNumber);
        }
        ++it;
    }
}
