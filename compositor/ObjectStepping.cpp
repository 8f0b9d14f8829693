// The per-frame stepping of the display objects on the layers: the frames
// of their animations and the swings of their oscillations. Only the areas
// that changed are redrawn and queued; the message window is drawn again
// once when one of them overlaps it.
#include <algorithm>

#include "archives/LZW.h"
#include "common/DirtyRectQueue.h"
#include "compositor/CDraw.h"
#include "compositor/Geometry.h"

namespace {

bool Overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

platform::Rect RectOf(const CPicture& picture) {
    return {picture.Rect.left, picture.Rect.top, picture.Rect.right, picture.Rect.bottom};
}

platform::Rect Union(const platform::Rect& a, const platform::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Picture n from the cache at (x, y) with its rectangle there; null when it
// cannot be loaded.
PicturePtr LoadAt(LZW& lzw, int32_t n, ObjectPosition at, int32_t alpha) {
    lzw.LoadPicture(n, at.x, at.y);
    PicturePtr picture = lzw.Pictures().Find(n);
    if (!picture) return nullptr;
    picture->X = at.x;
    picture->Y = at.y;
    picture->Rect.left = at.x;
    picture->Rect.top = at.y;
    picture->Rect.right = at.x + picture->Width;
    picture->Rect.bottom = at.y + picture->Height;
    picture->AlphaOffset = alpha;
    return picture;
}

// The owners of the display-object entries on layer i, each once, in the
// layer's order.
std::vector<int32_t> ObjectOwnersOn(const LayerMap& layers, int32_t i) {
    std::vector<int32_t> owners;
    for (auto it = layers.lower_bound(i); it != layers.end() && it->first == i; ++it) {
        const int32_t owner = it->second.Owner;
        if (owner < 0) continue;
        if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
    }
    return owners;
}

}  // namespace

int CDraw::StepAnimations(LZW& lzw, DirtyRectQueue& dirtyRects, int32_t elapsedMs, const platform::Rect& textRect,
                          const TextRefresh& refreshText) {
    int result = 0;
    bool overlap = false;
    auto queue = [&](const platform::Rect& r) {
        dirtyRects.Push(r);
        if (Overlaps(r, textRect)) overlap = true;
    };
    for (int32_t i = 0; i < LayerCount; ++i) {
        const bool hidden = IsLayerHidden(i) != 0;
        for (int32_t owner : ObjectOwnersOn(Layers, i)) {
            DisplayObject* object = Object(owner);
            if (!object || !object->Animated) continue;
            result = 1;
            if (hidden) continue;
            const AnimationData* data = object->CurrentAnimation();
            if (!data) continue;
            StepObjectFrame(lzw, *object, *data, i, elapsedMs, queue, refreshText);
        }
    }
    if (overlap && refreshText) refreshText();
    return result;
}

void CDraw::StepObjectFrame(LZW& lzw, DisplayObject& object, const AnimationData& data, int32_t layer,
                            int32_t elapsedMs, const std::function<void(const platform::Rect&)>& queue,
                            const TextRefresh& refreshText) {
    AnimationRun& run = object.Run;
    const AnimationDataFrame r = run.Advance(elapsedMs, Random, 0);
    const int32_t basePicture = data.BasePicture != -1 ? data.BasePicture : data.StartPicture;
    if (run.PendingSwitch == 1) {
        // The start picture that an area transition showed gives way to the
        // base picture.
        run.PendingSwitch = 0;
        object.State = run.PendingState;
        object.Cel = run.PendingCel;
        const ObjectPosition at = object.StatePosition(object.State);
        // One use for the load and one for the placement, as every area
        // transition's placement counts them; both go back together.
        if (PicturePtr loaded = LoadAt(lzw, basePicture, at, object.Alpha)) object.CountPictureUse(basePicture);
        LayerEntry entry = PlaceObjectEntry(&lzw, object.Id, basePicture, at.x, at.y, object.StateLayer(object.State),
                                            1, PendingSettled, -1);
        if (entry.Picture) {
            RedrawPictureArea(*entry.Picture);
            const platform::Rect area = RectOf(*entry.Picture);
            queue(area);
            if (refreshText) refreshText();
        }
        if ((r.Type == 1 || r.Type == 9) && !run.BeginFlag.empty()) run.BeginFlag[0] = 1;
    }
    if (run.BeginFlag.empty() || run.BeginFlag[0] == 0) return;
    if (data.BasePicture == -1) {
        const LayerEntry start = FindEntry(data.StartPicture, object.Id);
        if (start.Picture) RemovePicture(*start.Picture);
    }
    const int32_t latched = run.LatchedPicture.empty() ? -1 : run.LatchedPicture[0];
    const ObjectPosition latchedAt = run.LatchedPositions.empty() ? ObjectPosition{} : run.LatchedPositions[0];
    const ObjectPosition at{r.X, r.Y};
    if (r.Type == 10 && latched == r.Picture && latchedAt == at) return;  // a held frame stays
    if (latched != -1) {
        if (PicturePtr old = LoadAt(lzw, latched, latchedAt, object.Alpha)) {
            queue(RectOf(*old));
            RemovePicture(*old);
        }
    }
    if (TransitionActive || Dirty || r.Picture == -1 || r.Picture == -9999) return;
    PicturePtr picture = LoadAt(lzw, r.Picture, at, object.Alpha);
    if (!picture) return;
    // A frame over a base picture is not saved with the drawing state.
    LayerEntry entry = data.BasePicture == -1
                           ? PlaceObjectEntry(&lzw, object.Id, r.Picture, at.x, at.y, layer, 1, PendingSettled, -1)
                           : PlaceEntry(lzw, r.Picture, at.x, at.y, layer, kUnsavedOwner, 1, PendingSettled, -1);
    if (entry.Picture) entry.Picture->AlphaOffset = object.Alpha;
    RedrawPictureArea(*picture);
    queue(RectOf(*picture));
}

int CDraw::StepMotions(DirtyRectQueue& dirtyRects, int32_t elapsedMs, const platform::Rect& textRect,
                       const TextRefresh& refreshText) {
    int result = 0;
    bool overlap = false;
    for (auto it = Layers.lower_bound(0); it != Layers.end() && it->first < LayerCount; ++it) {
        LayerEntry& entry = it->second;
        DisplayObject* object = entry.Owner >= 0 ? Object(entry.Owner) : nullptr;
        if (!object || object->OscillationType == -1) continue;
        result = 1;
        if (IsLayerHidden(it->first)) continue;
        object->OscillationElapsed += elapsedMs;
        if (object->OscillationElapsed < object->OscillationPeriod) continue;
        object->OscillationElapsed = 0;
        const platform::Rect before = entry.Picture ? RectOf(*entry.Picture) : platform::Rect{};
        SwingEntry(entry, *object);
        if (!entry.Picture) continue;
        entry.ApplyPosition();
        // Both the place it left and the place it came to are drawn again.
        const platform::Rect area = Union(before, RectOf(*entry.Picture));
        RedrawRect(area);
        dirtyRects.Push(area);
        if (Overlaps(area, textRect)) overlap = true;
    }
    if (overlap && refreshText) refreshText();
    return result;
}

// The amplitude may come from a save: the swing holds positions inside int32.
void CDraw::SwingEntry(LayerEntry& entry, DisplayObject& object) {
    const int64_t a = object.OscillationAmplitude;
    int32_t& phase = object.OscillationPhase;
    switch (object.OscillationType) {
        case 1:
        case 2: {
            int32_t& axis = object.OscillationType == 1 ? entry.X : entry.Y;
            axis = SaturatedSum(axis, phase == 0 ? a : -a);
            phase = phase == 0 ? 1 : 0;
            break;
        }
        case 3: {
            // Five periods lead round the diamond and back to the start.
            static constexpr int32_t kDx[5] = {0, 1, -1, -1, 1};
            static constexpr int32_t kDy[5] = {1, -1, -1, 1, 0};
            if (phase < 0 || phase > 4) phase = 0;
            entry.X = SaturatedSum(entry.X, kDx[phase] * a);
            entry.Y = SaturatedSum(entry.Y, kDy[phase] * a);
            phase = (phase + 1) % 5;
            break;
        }
        default: break;
    }
}

void CDraw::StopObjectAnimation(LZW& lzw, DisplayObject& object, DirtyRectQueue* dirtyRects) {
    const AnimationData* data = object.CurrentAnimation();
    if (!object.Animated || !data || data->BasePicture == -1) return;
    bool hasEntry = false;
    for (auto it = Layers.lower_bound(0); it != Layers.end() && it->first < LayerCount && !hasEntry; ++it)
        hasEntry = it->second.Owner == object.Id;
    if (!hasEntry) return;
    AnimationRun& run = object.Run;
    for (int32_t i = 0; i < run.LayerCount; ++i) RemoveRunFrame(lzw, object, i, dirtyRects);
    for (int32_t number : run.Pictures) {
        lzw.ReleasePicture(number);
        for (auto it = Layers.lower_bound(0); it != Layers.end() && it->first < LayerCount;)
            it = it->second.PictureNumber == number ? Layers.erase(it) : std::next(it);
    }
}

void CDraw::RemoveRunFrame(LZW& lzw, DisplayObject& object, int32_t i, DirtyRectQueue* dirtyRects) {
    AnimationRun& run = object.Run;
    const size_t n = size_t(i);
    // A run that still holds its lists is the one on the screen; after a
    // reset its frames are found through the kept lists.
    const bool current = n < run.Layers.size();
    const auto& lists = current ? run.Layers : run.PreviousLayers;
    const auto& indices = current ? run.CommandIndex : run.SavedCommandIndex;
    const auto& positions = current ? run.LatchedPositions : run.SavedPositions;
    if (n < run.LatchedPicture.size()) run.LatchedPicture[n] = -1;
    if (n >= lists.size() || n >= indices.size()) return;
    const int32_t k = indices[n];
    if (k < 0 || k >= int32_t(lists[n].size())) return;
    const AnimationDataFrame& r = lists[n][size_t(k)];
    if (r.Picture == -1 || r.Picture == -9999) return;
    const bool useSaved = object.StateChanged == 1 && n < positions.size();
    const ObjectPosition at = useSaved ? positions[n] : ObjectPosition{r.X, r.Y};
    PicturePtr picture = LoadAt(lzw, r.Picture, at, object.Alpha);
    if (!picture) return;
    if (dirtyRects) dirtyRects->Push(RectOf(*picture));
    RemovePicture(*picture);
}
