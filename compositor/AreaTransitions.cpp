// Area transitions: one object's change shown over the area it covers
// before and after. Each mode captures the old look into the outgoing
// snapshot, builds the new look, captures it into the incoming snapshot and
// shows the old look again, so that the transition starts from it.
//
// Every entry and picture a mode needs is looked up before anything is
// changed; when one is missing the change is left to a whole-screen commit.
#include <algorithm>

#include "archives/LZW.h"
#include "compositor/CDraw.h"
#include "compositor/Geometry.h"

namespace {

platform::Rect RectOf(const CPicture& p) { return {p.Rect.left, p.Rect.top, p.Rect.right, p.Rect.bottom}; }
platform::Rect RectAt(const CPicture& p, ObjectPosition at) {
    return {at.x, at.y, at.x + p.Width, at.y + p.Height};
}

// Plain, opaque copies: drawn back as they were captured.
void MakePlain(CPicture& s) {
    s.Flags = 0;
    s.Blend = s.AlphaOffset = s.PositionLock = s.Drawn = 0;
    s.Rect = PictureRect{s.X, s.Y, s.X + s.Width, s.Y + s.Height, {0, 0, 0}};
}

// One change of one object: the object, where its state puts it and the
// steps every mode shares.
struct Change {
    CDraw& d;
    LZW& lzw;
    const CDraw::TextOverlay& text;
    DisplayObject& o;
    ObjectPosition at;  // P: the position of the current state
    int32_t layer;      // L: its layer

    bool Loadable(int32_t n) const {
        return n >= 0 && (lzw.Pictures().Find(n) || n < lzw.CategoryCount('b'));
    }
    LayerEntry Find(int32_t n) const { return n < 0 ? LayerEntry{} : d.FindEntry(n, o.Id); }
    // The picture loaded at a position with one use counted for the object,
    // before its placement counts its own.
    PicturePtr LoadCounted(int32_t n, ObjectPosition p) {
        lzw.LoadPicture(n, p.x, p.y);
        PicturePtr picture = lzw.Pictures().Find(n);
        if (picture) o.CountPictureUse(n);
        return picture;
    }
    LayerEntry Place(int32_t n, ObjectPosition p) {
        d.PlaceObjectEntry(&lzw, o.Id, n, p.x, p.y, layer, 1, PendingSettled, -1);
        LayerEntry e = Find(n);
        e.ApplyPosition();
        return e;
    }
    void Redraw(const LayerEntry& e) {
        if (e.Picture) d.RedrawPictureArea(*e.Picture);
    }
    void Refresh() {
        if (text) text(d);
    }
    void CaptureOutgoing() { d.CaptureRegion(*d.OutgoingSnapshot); }
    // The incoming look captured, the outgoing one shown again.
    void SwapBack() {
        d.CaptureRegion(*d.IncomingSnapshot);
        d.DrawPicture(*d.OutgoingSnapshot);
    }
    void Finish() {
        SwapBack();
        o.InUse = 1;
        o.CelChanged = o.StateChanged = o.Started = 0;
    }
    // The area of a move or a cel change, clamped to the screen.
    platform::Rect Union(const platform::Rect& a, const platform::Rect& b) const {
        return ClampUnionRect(a, b, d.ScreenWidth, d.ScreenHeight);
    }
    // The old entry goes; its area is drawn again. When the new picture has
    // the same number the new entry has replaced it already, so only the
    // area is drawn (taking it off would take the new look off too).
    void EraseOld(const LayerEntry& old, const platform::Rect& oldRect, int32_t newNumber) {
        if (old.PictureNumber == newNumber) d.RedrawRect(oldRect);
        else d.RemoveOwnerEntry(old, lzw, *old.Picture);
    }
    // Shows picture n at p, captures the outgoing look with it and takes it
    // off again (the object's reset by that is undone); the picture is then
    // dropped from the cache.
    void CaptureWithPicture(int32_t n, ObjectPosition p) {
        const int32_t cel = o.Cel, state = o.State, animated = o.Animated;
        LayerEntry shown = Loadable(n) ? Place(n, p) : LayerEntry{};
        Redraw(shown);
        CaptureOutgoing();
        if (shown.Picture) d.RemoveOwnerEntry(shown, lzw, *shown.Picture);
        o.Cel = cel;
        o.State = state;
        o.Animated = animated;
        lzw.ReleasePicture(n);
    }
    void Leave() {
        Refresh();
        SwapBack();
        o.InUse = 0;
        d.ReleaseDisplayObjectPictures(lzw, o);
        o.ResetState();
    }
};

int ChangePlainCel(Change& c) {
    DisplayObject& o = c.o;
    const int32_t pic = o.PlainCelPicture(o.Cel) != -1 ? o.PlainCelPicture(o.Cel) : o.PlainCelPicture(1);
    const int32_t old = o.PreviousCel == -1 ? -1 : o.OldCelPicture();
    const int32_t mode = c.d.StateChangeMode;
    const LayerEntry shown = c.Find(mode == 1 || mode == 3 ? old : pic);
    if (mode != -1 && !c.Loadable(pic)) return 0;
    if (mode != 0 && !shown.Picture) return 0;
    PicturePtr picture = mode == 0 ? c.LoadCounted(pic, c.at) : nullptr;
    if (mode == 0 && !picture) return 0;
    o.Started = 0;
    if (mode == 0) {
        c.d.SizeSnapshotsToPicture(*picture);
        c.Place(pic, c.at);
        c.CaptureOutgoing();
        c.d.RedrawPictureArea(*picture);
        c.Refresh();
        c.Finish();
        return 1;
    }
    shown.ApplyPosition();
    const platform::Rect oldRect = RectOf(*shown.Picture);
    if (mode == -1) {
        c.d.SizeSnapshotsToPicture(*shown.Picture);
        c.CaptureOutgoing();
        c.d.RemoveOwnerEntry(shown, c.lzw, *shown.Picture);
        c.Leave();
        return 1;
    }
    if (mode == 2) {
        c.d.SizeSnapshotsToArea(*shown.Picture, c.Union(oldRect, RectAt(*shown.Picture, c.at)));
        c.CaptureOutgoing();
        c.d.RemovePicture(*shown.Picture);
        c.LoadCounted(pic, c.at);
        c.Redraw(c.Place(pic, c.at));
        c.Refresh();
        c.Finish();
        c.d.ReleaseOtherCelPictures(c.lzw, o);
        return 1;
    }
    // 1 and 3: the cel changed, with or without the state.
    const PicturePtr oldPicture = shown.Picture;
    LayerEntry placed = c.Place(pic, c.at);
    if (!placed.Picture) return 0;
    c.d.SizeSnapshotsToArea(*oldPicture, c.Union(oldRect, RectOf(*placed.Picture)));
    const int32_t endPicture = o.Run.PreviousEndPicture;
    if (endPicture == -1) {
        c.CaptureOutgoing();
        c.EraseOld(shown, oldRect, pic);
    } else {
        // The previous cel was an animation with an end picture: that is
        // its old look.
        c.d.StopObjectAnimation(c.lzw, o, nullptr);
        c.CaptureWithPicture(endPicture, {shown.X, shown.Y});
        o.Run.PreviousEndPicture = -1;
        placed = c.Place(pic, c.at);
    }
    if (placed.Picture && o.State != -1) placed.Picture->Blend = o.StateBlend(o.State);
    c.Redraw(placed);
    c.Refresh();
    c.Finish();
    c.d.ReleaseOtherCelPictures(c.lzw, o);
    return 1;
}

int ChangeAnimatedCel(Change& c) {
    DisplayObject& o = c.o;
    AnimationRun& run = o.Run;
    const AnimationData* data = o.CurrentAnimation();
    if (!data) return 0;
    int32_t a = run.PendingSwitch == 1 ? run.StartPicture : DisplayObject::StandInPicture(data);
    const int32_t old = o.PreviousCel == -1 ? a : o.OldCelPicture();
    const int32_t mode = c.d.StateChangeMode;
    const int32_t next = run.StartPicture != -1 ? run.StartPicture : a;
    if (mode != -1 && !c.Loadable(next)) return 0;
    if (mode != 0 && !c.Find(mode == 1 || mode == 3 ? old : a).Picture) return 0;
    if (o.Started == 1) c.d.StopObjectAnimation(c.lzw, o, nullptr);
    o.Started = 0;
    // The start picture shows first when the animation has one; the next
    // frame step switches to the base picture.
    bool switchPending = false;
    auto useStartPicture = [&] {
        if (run.StartPicture == -1) return;
        switchPending = true;
        run.PendingSwitch = 1;
        a = run.StartPicture;
    };
    const int32_t cel = o.Cel, state = o.State, animated = o.Animated;
    auto finish = [&] {
        // The kept look survives the resets of the entries taken off.
        o.Cel = cel;
        o.State = state;
        o.Animated = animated;
        c.Finish();
        if (switchPending) {
            run.PendingState = state;
            run.PendingCel = cel;
        }
    };
    if (mode == 0) {
        useStartPicture();
        PicturePtr picture = c.LoadCounted(a, c.at);
        if (!picture) return 0;
        c.d.SizeSnapshotsToPicture(*picture);
        c.Place(a, c.at);
        c.CaptureOutgoing();
        c.d.RedrawPictureArea(*picture);
        c.Refresh();
        finish();
        return 1;
    }
    const LayerEntry shown = c.Find(mode == 1 || mode == 3 ? old : a);
    if (!shown.Picture) return 0;  // the stop above took it
    shown.ApplyPosition();
    const platform::Rect oldRect = RectOf(*shown.Picture);
    const ObjectPosition shownAt{shown.X, shown.Y};
    if (mode == -1 || mode == 2) {
        if (mode == -1) c.d.SizeSnapshotsToPicture(*shown.Picture);
        else c.d.SizeSnapshotsToArea(*shown.Picture, c.Union(oldRect, RectAt(*shown.Picture, c.at)));
        if (run.EndPicture == -1) {
            c.CaptureOutgoing();
            if (mode == -1) c.d.RemoveOwnerEntry(shown, c.lzw, *shown.Picture);
            else c.d.RemovePicture(*shown.Picture);
        } else {
            c.d.RemoveOwnerEntry(shown, c.lzw, *shown.Picture);
            c.CaptureWithPicture(run.EndPicture, mode == -1 ? c.at : shownAt);
        }
        if (mode == -1) {
            c.Leave();
            return 1;
        }
        useStartPicture();
        c.LoadCounted(a, c.at);
        o.State = state;
        c.Redraw(c.Place(a, c.at));
        c.Refresh();
        finish();
        return 1;
    }
    // 1 and 3: the cel changed.
    useStartPicture();
    const PicturePtr oldPicture = shown.Picture;
    LayerEntry placed = c.Place(a, c.at);
    if (!placed.Picture) return 0;
    c.d.SizeSnapshotsToArea(*oldPicture, c.Union(oldRect, RectOf(*placed.Picture)));
    const int32_t endPicture = run.PreviousEndPicture;
    if (endPicture == -1) {
        c.CaptureOutgoing();
        c.EraseOld(shown, oldRect, a);
    } else {
        c.CaptureWithPicture(endPicture, o.OldPosition());
        run.PreviousEndPicture = -1;
        placed = c.Place(a, c.at);
    }
    c.Redraw(placed);
    c.Refresh();
    finish();
    c.d.ReleaseOtherCelPictures(c.lzw, o);
    return 1;
}

}  // namespace

void CDraw::SizeSnapshotsToPicture(const CPicture& picture) {
    OutgoingSnapshot->CropToScreen(picture, ScreenWidth, ScreenHeight);
    IncomingSnapshot->CropToScreen(picture, ScreenWidth, ScreenHeight);
    MakePlain(*OutgoingSnapshot);
    MakePlain(*IncomingSnapshot);
}

void CDraw::SizeSnapshotsToArea(const CPicture& picture, const platform::Rect& area) {
    const int32_t w = std::max(0, area.right - area.left), h = std::max(0, area.bottom - area.top);
    OutgoingSnapshot->ResizePlanes(picture, w, h);
    OutgoingSnapshot->X = area.left;
    OutgoingSnapshot->Y = area.top;
    IncomingSnapshot->CopyGeometry(*OutgoingSnapshot);
    IncomingSnapshot->ColourPlane.resize(size_t(w) * size_t(h) * 3);
    MakePlain(*OutgoingSnapshot);
    MakePlain(*IncomingSnapshot);
}

int CDraw::ChangeObjectState(LZW& lzw, const TextOverlay& drawText, DisplayObject& object) {
    if (!OutgoingSnapshot || !IncomingSnapshot) return 0;
    const int32_t state = object.State;
    Change change{*this, lzw, drawText, object, object.StatePosition(state), object.StateLayer(state)};
    return object.Animated ? ChangeAnimatedCel(change) : ChangePlainCel(change);
}

int CDraw::StartObjectTransition(LZW& lzw, const TextOverlay& drawText) {
    DisplayObject* object = CurrentObject >= 0 && CurrentObject < DisplayObjectCount ? Object(CurrentObject) : nullptr;
    if (!object) return 0;
    const int32_t requested = StateChangeMode;
    ComputeChangeMode(object->CelChanged, object->StateChanged);
    if (!ChangeObjectState(lzw, drawText, *object)) {
        StateChangeMode = requested;
        return 0;
    }
    CurrentTransitionId = object->TransitionId;
    PrepareTransition();
    return 1;
}
