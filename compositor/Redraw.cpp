/*
 * Repaints the screen, or one rectangle of it, by filling the background and drawing the visible
 * entries over it in walk order. Partial redraws set RedrawArea and RedrawInProgress first, draw
 * through ClipAndDraw and clear the flag at the end; the whole-screen path does neither. Removal
 * uses the same walk, dropping matching entries while the others are drawn again.
 */
#include "compositor/LayerWalk.h"

// Redrawing a part of the screen or all of it from the layers. A partial
// redraw clips every entry to the redraw rectangle, so it costs that area.

void CDraw::BeginRedrawPicture(const CPicture& p) {
    BeginRedrawRect({p.X, p.Y, p.X + p.Width, p.Y + p.Height});
}

// Only opens the redraw: RedrawInProgress stays 1 until the function that runs the walk clears it.
void CDraw::BeginRedrawRect(const platform::Rect& rect) {
    RedrawArea = rect;
    RedrawInProgress = 1;
}

void CDraw::RedrawPictureArea(const CPicture& picture) {
    BeginRedrawPicture(picture);
    RedrawRect(RedrawArea);
}

void CDraw::RedrawRect(const platform::Rect& rect) {
    BeginRedrawRect(rect);
    FillBackgroundRect(RedrawArea);
    WalkShownLayers([&](LayerMap::iterator it) {
        const LayerEntry& e = it->second;
        if (e.Visible == 1 && e.Picture) {
            e.ApplyPosition();
            ClipAndDraw(*e.Picture);
        }
        return ++it;
    });
    RedrawInProgress = 0;
}

void CDraw::RedrawScreen() {
    FillBackground();
    WalkShownLayers([&](LayerMap::iterator it) {
        const LayerEntry& e = it->second;
        if (e.Visible == 1 && e.Picture) {
            e.ApplyPosition();
            DrawPicture(*e.Picture);
        }
        return ++it;
    });
}

namespace {
platform::Rect RectOf(const CPicture& picture) {
    const PictureRect& r = picture.Rect;
    return {r.left, r.top, r.right, r.bottom};
}
}  // namespace

// Erases the matching entries; the others are drawn again, clipped to the
// redraw rectangle, over the filled area.
template <typename Match>
int32_t CDraw::RemoveAndRedraw(const platform::Rect& redraw, const platform::Rect& fill, Match match) {
    // Stays -1 when nothing matches; with several matches, the last one erased gives the layer.
    int32_t erasedLayer = -1;
    BeginRedrawRect(redraw);
    FillBackgroundRect(fill);
    WalkShownLayers([&](LayerMap::iterator it) {
        LayerEntry& e = it->second;
        if (match(e)) {
            erasedLayer = it->first;
            return Layers.erase(it);
        }
        if (e.Visible == 1 && e.Picture) {
            e.ApplyPosition();
            ClipAndDraw(*e.Picture);
        }
        return ++it;
    });
    RedrawInProgress = 0;
    return erasedLayer;
}

int32_t CDraw::RemovePicture(const CPicture& picture) {
    // Copied before the walk: the picture may be held only by an entry that gets erased, and the
    // match still runs for the entries after it.
    const int32_t number = picture.Number, x = picture.X, y = picture.Y;
    const platform::Rect area = RectOf(picture);
    return RemoveAndRedraw(area, area, [&](const LayerEntry& e) {
        return e.PictureNumber == number && e.X == x && e.Y == y;
    });
}

int32_t CDraw::RemoveOwnerEntry(const LayerEntry& entry, LZW& lzw, const CPicture& picture) {
    const CPicture& entryPicture = entry.Picture ? *entry.Picture : picture;
    const platform::Rect redraw = RectOf(EntryRectRedraw ? entryPicture : picture);
    const int32_t number = entry.PictureNumber, owner = entry.Owner;
    return RemoveAndRedraw(redraw, RectOf(entryPicture), [&](const LayerEntry& e) {
        if (e.PictureNumber != number || e.Owner != owner) return false;
        // The match has this side effect, so the owner's object is reset just before its entry is
        // erased.
        if (owner >= 0 && e.Extra == -1) ResetEntryObject(owner, &lzw);
        return true;
    });
}
