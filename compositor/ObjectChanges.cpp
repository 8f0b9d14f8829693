// Display objects at a whole-screen commit: before the outgoing capture
// every changed object shows its old look (UpdateObjectStates), and the
// commit's pending actions then build the new one (ApplyObjectPendingAction).
// Both walks resume after the owner's entry once they changed the layer;
// an owner is handled once per walk.
#include "archives/LZW.h"
#include "compositor/LayerWalk.h"

bool CDraw::TakeForWalk(int32_t owner) {
    if (owner < 0) return false;
    if (WalkHandled.size() <= size_t(owner)) WalkHandled.resize(size_t(owner) + 1, 0);
    if (WalkHandled[size_t(owner)]) return false;
    WalkHandled[size_t(owner)] = 1;
    return true;
}

LayerMap::iterator CDraw::OwnerEntryOn(int32_t owner, int32_t layer) {
    auto end = Layers.upper_bound(layer);
    for (auto it = Layers.lower_bound(layer); it != end; ++it)
        if (it->second.Owner == owner) return it;
    return end;
}

LayerMap::iterator CDraw::FindOwnerEntry(int32_t owner, int32_t layer) {
    auto it = OwnerEntryOn(owner, layer);
    return it == Layers.upper_bound(layer) ? it : std::next(it);
}

// After the owner's entry; when the change took the entry off this layer,
// the layer is walked again from its start (handled owners are skipped and
// the other entries' steps do nothing the second time).
LayerMap::iterator CDraw::ResumeAfterOwner(int32_t owner, int32_t layer) {
    auto it = OwnerEntryOn(owner, layer);
    return it == Layers.upper_bound(layer) ? Layers.lower_bound(layer) : std::next(it);
}

void CDraw::PlaceOldLook(LZW& lzw, DisplayObject& object, int32_t picture, ObjectPosition at, int32_t layer,
                         int32_t pendingAction) {
    const int32_t owner = object.Id;
    if (picture == -1) {
        // Nothing stands for the old look: the entry shows what it has.
        auto own = OwnerEntryOn(owner, layer);
        if (own != Layers.upper_bound(layer)) own->second.Visible = 1;
        return;
    }
    PlaceObjectEntry(&lzw, owner, picture, at.x, at.y, layer, 1, pendingAction, -1);
}

void CDraw::UpdateObjectStates(LZW& lzw) {
    WalkHandled.assign(DisplayObjects.size(), 0);
    WalkShownLayers([&](LayerMap::iterator it) {
        LayerEntry& e = it->second;
        DisplayObject* object = Object(e.Owner);
        if (!object || e.Owner == ScreenObjectIndex()) return ++it;
        if (e.Pending == PendingRemove) return ShowLeavingLook(lzw, it, *object);
        if (e.Pending == PendingShow || e.Pending == PendingSettled) return ShowOldLook(lzw, it, *object);
        return ++it;
    });
    RedrawScreen();
}

LayerMap::iterator CDraw::ShowOldLook(LZW& lzw, LayerMap::iterator it, DisplayObject& o) {
    const int32_t owner = it->second.Owner, layer = it->first;
    if (!TakeForWalk(owner)) return ++it;
    const bool changed = o.CelChanged == 1 || o.StateChanged == 1;
    if (!o.Animated && !o.Started) {
        if (!o.InUse) return ++it;
        if (!changed) {
            it->second.Visible = 1;
            return ++it;
        }
        PlaceOldLook(lzw, o, o.OldCelPicture(), o.OldPosition(), layer, PendingShow);
        return ResumeAfterOwner(owner, layer);
    }
    if (o.Started == 1) StopObjectAnimation(lzw, o, nullptr);
    o.Run.PendingState = o.State;
    o.Run.PendingCel = o.Cel;
    if (!o.InUse) return ResumeAfterOwner(owner, layer);
    ReleaseDisplayObjectPictures(lzw, o);  // gives nothing back while in use
    int32_t picture = -1;
    if (o.Started == 1) {
        const int32_t end = o.CelChanged == 1 ? o.Run.PreviousEndPicture : o.Run.EndPicture;
        picture = end != -1 ? end : DisplayObject::StandInPicture(o.OldAnimation());
    } else if (changed) {
        picture = o.OldCelPicture();
    }
    PlaceOldLook(lzw, o, picture, o.OldPosition(), layer, PendingShow);
    return ResumeAfterOwner(owner, layer);
}

LayerMap::iterator CDraw::ShowLeavingLook(LZW& lzw, LayerMap::iterator it, DisplayObject& o) {
    const int32_t owner = it->second.Owner, layer = it->first;
    if (!TakeForWalk(owner)) return ++it;
    if (!o.Animated && !o.Started) {
        if (it->second.Picture) it->second.Visible = 1;
        return ++it;
    }
    const ObjectPosition at = o.StatePosition(o.State);
    const int32_t end = o.Run.EndPicture;
    StopObjectAnimation(lzw, o, nullptr);
    if (end == -1) {
        PlaceOldLook(lzw, o, DisplayObject::StandInPicture(o.OldAnimation()), at, layer, PendingRemove);
    } else {
        o.InUse = o.Animated = 0;
        ReleaseDisplayObjectPictures(lzw, o);
        PlaceOldLook(lzw, o, end, at, layer, PendingRemove);
        o.ResetState();
    }
    return ResumeAfterOwner(owner, layer);
}

LayerMap::iterator CDraw::ApplyObjectPendingAction(LZW& lzw, LayerMap::iterator it, int withObjects) {
    LayerEntry& entry = it->second;
    DisplayObject& object = *Object(entry.Owner);
    const int32_t owner = entry.Owner, layer = it->first;
    if (!TakeForWalk(owner)) {
        // A second entry of a handled owner (only a damaged state has two):
        // settled as an entry without an owner would be.
        if (entry.Pending == PendingRemove) return Layers.erase(it);
        entry.Visible = entry.Pending == PendingShow ? 1 : entry.Visible;
        entry.Pending = PendingSettled;
        return ++it;
    }
    if (entry.Pending == PendingSettled) {
        ReleaseOtherCelPictures(lzw, object);
        return ++it;
    }
    if (entry.Pending == PendingRemove) {
        StopObjectAnimation(lzw, object, nullptr);
        object.InUse = object.Animated = object.Started = 0;
        ReleaseDisplayObjectPictures(lzw, object);
        object.ResetState();
        auto own = OwnerEntryOn(owner, layer);
        return own == Layers.upper_bound(layer) ? Layers.lower_bound(layer) : Layers.erase(own);
    }
    if (entry.Pending != PendingShow) return ++it;
    object.InUse = 1;
    AnimationRun& run = object.Run;
    const bool changed = object.CelChanged == 1 || object.StateChanged == 1;
    const AnimationData* data = object.CurrentAnimation();
    int32_t picture = -1;
    if (!object.Animated && withObjects && changed && run.PreviousEndPicture == -1) {
        picture = object.CurrentPicture(0);
    } else if (object.Animated && withObjects && data && data->StartPicture != -1) {
        // The start picture shows first; the next frame step switches to
        // the base picture.
        run.PendingSwitch = 1;
        run.PendingState = object.State;
        run.PendingCel = object.Cel;
        picture = data->StartPicture;
    } else if ((object.Animated && run.EndPicture != -1) || (!object.Animated && run.PreviousEndPicture != -1)) {
        picture = object.CurrentPicture(0);
        if (!object.Animated) run.PreviousEndPicture = -1;
    } else if (!entry.Picture) {
        // Placed without its picture (a skip mode): the picture comes now.
        picture = object.CurrentPicture(0);
    }
    object.CelChanged = object.StateChanged = object.Started = 0;
    if (picture == -1) {
        entry.Visible = 1;
        entry.Pending = PendingSettled;
        ReleaseOtherCelPictures(lzw, object);
        return ++it;
    }
    const ObjectPosition at = object.StatePosition(object.State);
    PlaceObjectEntry(&lzw, owner, picture, at.x, at.y, object.StateLayer(object.State), 1, PendingSettled, -1);
    ReleaseOtherCelPictures(lzw, object);
    return ResumeAfterOwner(owner, layer);
}
