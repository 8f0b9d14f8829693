/*
 * Holds the value side of a placed picture, which is copying, positioning its shared picture,
 * writing its fields to bytes and letting go, and the sorted list behind the hidden-layer test.
 */
#include "compositor/LayerMap.h"

#include <algorithm>
#include <climits>

LayerEntry::LayerEntry(const LayerEntry& o)
    : Owner(o.Owner), PictureNumber(o.PictureNumber), X(o.X), Y(o.Y), Picture(o.Picture), Layer(o.Layer),
      Visible(o.Visible), Extra(o.Extra), Pending(o.Pending) {}

// Blob is not assigned: the target keeps the buffer it had.
LayerEntry& LayerEntry::operator=(const LayerEntry& o) {
    Owner = o.Owner;
    PictureNumber = o.PictureNumber;
    X = o.X;
    Y = o.Y;
    Picture = o.Picture;
    Layer = o.Layer;
    Visible = o.Visible;
    Extra = o.Extra;
    Pending = o.Pending;
    return *this;
}

namespace {

// x + w kept inside int32 (positions come from scripts).
int32_t EdgeOf(int32_t x, int32_t w) {
    int64_t e = int64_t(x) + w;
    return int32_t(std::clamp<int64_t>(e, INT32_MIN, INT32_MAX));
}

}  // namespace

void LayerEntry::ApplyPosition() const {
    // The picture is shared, so the new position shows through every other holder of it, though
    // the entry itself is const.
    if (!Picture || Picture->PositionLock) return;
    CPicture& p = *Picture;
    p.X = X;
    p.Y = Y;
    p.Rect.left = X;
    p.Rect.top = Y;
    p.Rect.right = EdgeOf(X, p.Width);
    p.Rect.bottom = EdgeOf(Y, p.Height);
}

void LayerEntry::SaveBlob() {
    // Emptied first, so saving again replaces the eight values instead of adding to them.
    Blob.set_size(0);
    for (int32_t v : {Owner, PictureNumber, X, Y, Layer, Visible, Extra, Pending}) Blob.AppendInt(v);
}

void LayerEntry::Release() {
    Picture.reset();
    Blob.Release();
}

void HiddenLayers::Set(const std::vector<int32_t>& layers) {
    layers_ = layers;
    // unique drops only neighbouring duplicates and Contains searches by halves, so both depend on
    // this sort.
    std::sort(layers_.begin(), layers_.end());
    layers_.erase(std::unique(layers_.begin(), layers_.end()), layers_.end());
}

bool HiddenLayers::Contains(int32_t layer) const {
    return std::binary_search(layers_.begin(), layers_.end(), layer);
}
