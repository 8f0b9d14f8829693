// The blocking layer move of display-object kinds 2 and 3: the object slides
// from one state's position to another's while the script waits.
#include "executive/MainExecutive.h"

namespace {

// The move is over: the object stands in use at its target.
void EndMove(MainExecutive& m, DisplayObject& object) {
    m.LayerMoveActive = 0;
    m.MovingObject = -1;
    object.InUse = 1;
    object.StateChanged = 0;
}

// The area of the picture redrawn (with the message window's text over it
// when withText is 1) and queued for the window.
void RedrawArea(MainExecutive& m, const LayerEntry& entry, int withText = 0) {
    if (!entry.Picture) return;
    const CPicture& p = *entry.Picture;
    m.Draw.RedrawPictureArea(p);
    if (withText == 1) m.RedrawTextOverPictures();
    m.DirtyRects.Push(platform::Rect{p.X, p.Y, p.X + p.Width, p.Y + p.Height});
}

// Puts the moving object's entry where the move stands now: the old area is
// redrawn without it, the new one with it.
void PlaceMovingEntry(MainExecutive& m, int32_t index, DisplayObject& object, int32_t extra, int withText = 0) {
    if (m.MovingEntry.Picture) {
        const CPicture& old = *m.MovingEntry.Picture;
        m.MovingEntry.ApplyPosition();
        m.Draw.RemovePicture(old);
        m.DirtyRects.Push(platform::Rect{old.X, old.Y, old.X + old.Width, old.Y + old.Height});
    }
    const ObjectPosition at = object.MovePosition();
    const int32_t layer = object.State == -1 ? -1 : object.StateLayer(object.State);
    m.MovingEntry = m.Draw.PlaceObjectEntry(&m.Archives, index, object.CurrentPicture(-1), at.x, at.y, layer, 1, -1,
                                            extra);
    RedrawArea(m, m.MovingEntry, withText);
}

}  // namespace

void MainExecutive::StartLayerMove(int32_t index, int32_t kind) {
    DisplayObject& object = *Draw.Object(index);
    object.StopOscillation();
    MovingObject = index;
    object.MoveMode = kind == 2 ? 2 : 1;
    const int32_t cel = RequireValue();
    RequireNumber();
    const int32_t from = Operands.Numbers.back();
    RequireNumber();
    const int32_t to = Operands.Numbers.back();
    RequireNumber();
    const int32_t duration = Operands.Numbers.back();

    if (SkipToUnread) {
        // No stepping: the object stands at its target after the next commit.
        EndMove(*this, object);
        object.SelectCel(cel);
        const ObjectPosition pos = object.SetState(to);
        object.TransitionId = 0;
        Draw.TransitionActive = 0;
        Draw.PlaceObjectEntry(nullptr, index, object.CurrentPicture(-1), pos.x, pos.y, object.StateLayer(to), 0, 0,
                              -1);
        return;
    }
    object.SetupMove(cel, from, to, duration);
    MovingEntry = Draw.PlaceObjectEntry(&Archives, index, object.CurrentPicture(-1), object.MoveStart.x,
                                        object.MoveStart.y, object.StateLayer(from), 1, -1, MovingObject);
    RedrawArea(*this, MovingEntry);
    LayerMoveActive = 1;
    if (duration <= 0) {
        // Nothing to pace: the object is placed at its target at once.
        object.StepMove(0);
        EndMove(*this, object);
        PlaceMovingEntry(*this, index, object, -1);
    }
}

void MainExecutive::StepLayerMove() {
    DisplayObject* object = Draw.Object(MovingObject);
    if (!object || MovingObject >= Draw.DisplayObjectCount) {
        LayerMoveActive = 0;
        MovingObject = -1;
        return;
    }
    const int32_t index = MovingObject;
    if (object->StepMove(int32_t(FrameTime))) EndMove(*this, *object);
    PlaceMovingEntry(*this, index, *object, MovingObject);
}

void MainExecutive::FinishLayerMove() {
    DisplayObject* object = Draw.Object(MovingObject);
    if (!LayerMoveActive || !object || MovingObject >= Draw.DisplayObjectCount || object->MoveMode != 1) return;
    const int32_t index = MovingObject;
    object->MoveActive = 0;
    object->MoveX = float(object->MoveTarget.x);
    object->MoveY = float(object->MoveTarget.y);
    EndMove(*this, *object);
    // Ended by a click: the text stays over the object where it lands.
    PlaceMovingEntry(*this, index, *object, -1, 1);
}
