// How the compositor puts a clickable map on the layers: all at once, shown
// or hidden by a commit, button states following the pointer, and the press
// that takes every button picture off. A map is drawn with display objects
// only: its object list, the extra object, the idle objects and one object
// per button, each placed with (cel, state) pairs.
#include <algorithm>

#include "archives/LZW.h"
#include "compositor/CDraw.h"
#include "compositor/Geometry.h"
#include "textwindow/CTextWin.h"
#include "textwindow/ClickableMap.h"

namespace {

// Passed as the transition id, this value makes ShowClickableMap and HideClickableMap stage their
// placements without calling CommitMap, so the entries stay pending until some other commit takes
// them.
constexpr int32_t kPendingEffect = 9999;

// Definitions name objects by index; only the archive's objects qualify
// (never the screen object), anything else is skipped.
DisplayObject* MapObject(CDraw& d, int32_t index) {
    // With 5 objects, indices 0 to 4 pass, while -1 and 5 give null; callers must test the result
    // before using it.
    return index >= 0 && index < d.DisplayObjectCount ? d.Object(index) : nullptr;
}

platform::Rect AreaOf(const CPicture& picture) {
    return {picture.Rect.left, picture.Rect.top, picture.Rect.right, picture.Rect.bottom};
}

// Widens DrawnRect to include the entry's picture, bounded by the screen size. An entry without a
// picture leaves the rectangle as it was.
void Grow(CDraw& d, GGClickableMap& map, const LayerEntry& entry) {
    if (entry.Picture) map.DrawnRect = ClampUnionRect(map.DrawnRect, AreaOf(*entry.Picture), d.ScreenWidth, d.ScreenHeight);
}

// Places the object's current picture where its current state puts it,
// with the map's transparency.
LayerEntry PlaceCurrent(CDraw& d, LZW& lzw, GGClickableMap& map, DisplayObject& object, int32_t picture,
                        int32_t visible, int32_t pendingAction) {
    // Position and layer are both read from the object's current state, so SetState has to come
    // before this call. State -1 has no layer to look up and passes -1 on.
    const ObjectPosition pos = object.StatePosition(object.State);
    const int32_t layer = object.State == -1 ? -1 : object.StateLayer(object.State);
    object.Alpha = map.AlphaByte;
    return d.PlaceObjectEntry(&lzw, object.Id, picture, pos.x, pos.y, layer, visible, pendingAction, -1);
}

// Selects the pair (cel, state) and places the object with it.
LayerEntry PlacePair(CDraw& d, LZW& lzw, GGClickableMap& map, DisplayObject& object, int32_t cel, int32_t state,
                     int32_t visible, int32_t pendingAction) {
    const int32_t picture = object.SelectCel(cel);
    object.SetState(state);
    return PlaceCurrent(d, lzw, map, object, picture, visible, pendingAction);
}

// Places every pair of the lists (visible ones redrawn at once); the
// object's animation restarts before each placement.
void PlacePairs(CDraw& d, LZW& lzw, GGClickableMap& map, BottonGG& button, DisplayObject& object,
                const std::vector<int32_t>& cels, const std::vector<int32_t>& states, int32_t& started,
                int32_t visible, int32_t pendingAction) {
    // The shorter list decides: three cels with two states place two pairs, and the third cel is
    // ignored.
    const size_t n = std::min(cels.size(), states.size());
    for (size_t k = 0; k < n; ++k) {
        const int32_t picture = object.SelectCel(cels[k]);
        object.SetState(states[k]);
        if (object.Animated) {
            d.StopObjectAnimation(lzw, object, nullptr);
            d.StartObjectAnimation(lzw, object, started);
        }
        // With visible 0 the entry is only staged under pendingAction and nothing is redrawn here;
        // with visible 1 the picture's area is redrawn straight away.
        const LayerEntry entry = PlaceCurrent(d, lzw, map, object, picture, visible, pendingAction);
        if (visible && entry.Picture) d.RedrawPictureArea(*entry.Picture);
        object.InUse = 1;
        button.Shown = 1;
        Grow(d, map, entry);
    }
    // An empty list on either side places nothing, so the button counts as not shown; the object's
    // InUse flag is left alone.
    if (n == 0) button.Shown = 0;
}

// With enabledOnly 0 all buttons take part; otherwise only those whose Enabled is exactly 1.
bool Handled(const BottonGG& button, int enabledOnly) { return !enabledOnly || button.Enabled == 1; }

bool UsesAutoLists(const BottonGG& button, int autoMode) { return autoMode == 1 && !button.AutoStates.empty(); }

// The automatic-mode pictures leave while the automatic mode is off; true
// when a picture of the object went.
bool TakeAutoPairsOff(CDraw& d, LZW& lzw, GGClickableMap& map, BottonGG& button, DisplayObject& object) {
    bool removed = false;
    for (int32_t state : button.AutoStates) {
        object.SetState(state);
        // The call stands left of the || on purpose: the other way round, the first success would
        // short-circuit the later calls and leave their pictures on the layers.
        removed = d.TakeButtonObjectOff(map, lzw, object) != 0 || removed;
    }
    return removed;
}

// The button in its current state (or its automatic-mode lists).
void PlaceButton(CDraw& d, LZW& lzw, GGClickableMap& map, BottonGG& button, int autoMode, int32_t& started,
                 int32_t visible, int32_t pendingAction) {
    DisplayObject* object = MapObject(d, button.ObjectIndex);
    if (!object) {
        // A button whose index names no object cannot be drawn, so it must not keep a Shown flag
        // from an earlier placement.
        button.Shown = 0;
        return;
    }
    if (UsesAutoLists(button, autoMode)) {
        PlacePairs(d, lzw, map, button, *object, button.AutoCels, button.AutoStates, started, visible, pendingAction);
        return;
    }
    // Automatic-mode pictures go before the state pairs are placed, because both use the same
    // object and the take-off moves its state through AutoStates. With the mode on, a button
    // without automatic states falls through to its ordinary pairs.
    if (autoMode != 1) TakeAutoPairsOff(d, lzw, map, button, *object);
    PlacePairs(d, lzw, map, button, *object, button.StateImageIds(), button.StatePositions(), started, visible,
               pendingAction);
}

// Makes the screen object the current one and gives it the transition before committing, since
// CommitChanges runs on the fields set here. Showing a map passes withObjects 1, hiding it passes
// 0.
void CommitMap(CDraw& d, LZW& lzw, const CDraw::TextOverlay& drawText, int32_t transitionId, int withObjects) {
    d.ScreenObject().TransitionId = transitionId;
    d.CurrentObject = d.ScreenObjectIndex();
    d.CurrentTransitionId = transitionId;
    d.TransitionActive = 1;
    d.CommitChanges(lzw, drawText, withObjects);
}

// Marks the object's picture for removal at the next commit.
void MarkForRemoval(CDraw& d, LZW& lzw, GGClickableMap& map, DisplayObject& object, int32_t picture) {
    // The caller read the picture number before this reset to state 0, so the entry is still named
    // by the picture that was current until now.
    object.SetState(0);
    if (object.Animated) {
        d.StopObjectAnimation(lzw, object, nullptr);
        object.Run.Reset();
    }
    // Nothing is erased here: the placement carries visible 0 and PendingRemove, and the picture
    // goes when the commit handles it.
    PlaceCurrent(d, lzw, map, object, picture, 0, PendingRemove);
}

// The idle objects, shown while no button is selected.
void ShowIdleObjects(CDraw& d, LZW& lzw, GGClickableMap& map, int32_t& started, int32_t visible,
                     int32_t pendingAction) {
    // Three parallel lists describe the idle objects, and the shortest bounds the loop.
    // ShowClickableMap stages them with visible 0, while SetClickableMapState draws them at once.
    const size_t n = std::min({map.IdleObjects.size(), map.IdleCels.size(), map.IdleStates.size()});
    for (size_t k = 0; k < n; ++k) {
        DisplayObject* object = MapObject(d, map.IdleObjects[k]);
        if (!object) continue;
        const int32_t picture = object->SelectCel(map.IdleCels[k]);
        object->SetState(map.IdleStates[k]);
        d.StartObjectAnimation(lzw, *object, started);
        const LayerEntry entry = PlaceCurrent(d, lzw, map, *object, picture, visible, pendingAction);
        if (visible && entry.Picture) d.RedrawPictureArea(*entry.Picture);
        object->InUse = 1;
        Grow(d, map, entry);
    }
}

// The map's background objects and its extra object (when set).
std::vector<int32_t> BackgroundObjects(const GGClickableMap& map) {
    std::vector<int32_t> objects;
    // -1 means that the map has no extra object. When there is one it comes first here, whereas
    // DrawClickableMap places it after the object list.
    if (map.ExtraObject != -1) objects.push_back(map.ExtraObject);
    objects.insert(objects.end(), map.ObjectList.begin(), map.ObjectList.end());
    return objects;
}

}  // namespace

// Removes one entry at most, the one found for the object's current picture and id, and returns 1
// if it was there. Callers therefore select the cel or state first, and call repeatedly when
// several pairs may be placed. InUse and the button's Shown flag are not touched.
int CDraw::TakeButtonObjectOff(GGClickableMap& map, LZW& lzw, DisplayObject& object) {
    // Looked up before the animation is stopped and its run reset, so the search uses the picture
    // that was current on entry.
    const LayerEntry entry = FindEntry(object.CurrentPicture(1), object.Id);
    if (object.Animated) {
        StopObjectAnimation(lzw, object, nullptr);
        object.Run.Reset();
        object.Run.LayerCount = 0;
    }
    object.Animated = 0;
    if (entry.Picture) {
        // The area is added while the entry still stands, as the picture's rectangle is read from
        // it; removal comes after.
        Grow(*this, map, entry);
        RemoveOwnerEntry(entry, lzw, *entry.Picture);
    }
    object.StateChanged = object.Started = object.CelChanged = 0;
    return entry.Picture ? 1 : 0;
}

// Draws the map directly with settled, visible placements, without a transition or a commit.
// Background objects go first and the handled buttons after them.
void CDraw::DrawClickableMap(GGClickableMap& map, LZW& lzw, const CTextWin& textWindow, int enabledOnly,
                             int32_t& started) {
    // A map with no objects of its own starts from an empty rectangle.
    platform::Rect last{};
    std::vector<int32_t> objects(map.ObjectList);
    if (map.ExtraObject != -1) objects.push_back(map.ExtraObject);
    for (int32_t index : objects) {
        DisplayObject* object = MapObject(*this, index);
        if (!object) continue;
        const LayerEntry entry = PlacePair(*this, lzw, map, *object, 1, 0, 1, PendingSettled);
        if (!entry.Picture) continue;
        RedrawPictureArea(*entry.Picture);
        last = AreaOf(*entry.Picture);
    }
    // Must be set before the button loop: each button placement widens DrawnRect through Grow, and
    // assigning it afterwards would discard that growth.
    map.DrawnRect = last;
    map.Drawn = 0;
    for (const auto& button : map.Buttons)
        if (Handled(*button, enabledOnly))
            PlaceButton(*this, lzw, map, *button, textWindow.AutoModeOn, started, 1, PendingSettled);
}

// Stages background objects, idle objects and buttons in that order with visible 0 and
// PendingShow, so that a single commit brings the whole map in.
void CDraw::ShowClickableMap(GGClickableMap& map, LZW& lzw, int32_t& started, const CTextWin& textWindow,
                             const TextOverlay& drawText, int32_t transitionId, int enabledOnly) {
    // Cleared while the entries are staged; CommitMap sets it again just before the commit.
    TransitionActive = 0;
    map.Drawn = 0;
    for (int32_t index : BackgroundObjects(map)) {
        DisplayObject* object = MapObject(*this, index);
        if (!object) continue;
        const int32_t picture = object->SelectCel(1);
        object->SetState(0);
        StartObjectAnimation(lzw, *object, started);
        PlaceCurrent(*this, lzw, map, *object, picture, 0, PendingShow);
    }
    ShowIdleObjects(*this, lzw, map, started, 0, PendingShow);
    for (const auto& button : map.Buttons)
        if (Handled(*button, enabledOnly))
            PlaceButton(*this, lzw, map, *button, textWindow.AutoModeOn, started, 0, PendingShow);
    if (transitionId != kPendingEffect) CommitMap(*this, lzw, drawText, transitionId, 1);
}

// The counterpart of ShowClickableMap: stages the removal of the map's objects, returns the
// buttons to state 1 and commits unless the transition id is kPendingEffect.
void CDraw::HideClickableMap(GGClickableMap& map, LZW& lzw, const TextOverlay& drawText, int32_t transitionId) {
    TransitionActive = 0;
    StateChangeMode = 9999;
    map.DefaultButton = -1;
    for (int32_t index : BackgroundObjects(map)) {
        DisplayObject* object = MapObject(*this, index);
        if (object) MarkForRemoval(*this, lzw, map, *object, object->CurrentPicture(1));
    }
    // The idle objects leave with the map rather than stay on the screen.
    for (int32_t index : map.IdleObjects) {
        DisplayObject* object = MapObject(*this, index);
        // Idle objects that are not in use are passed over, whereas background objects are marked
        // without that test.
        if (object && object->InUse) MarkForRemoval(*this, lzw, map, *object, object->CurrentPicture(1));
    }
    for (const auto& button : map.Buttons) {
        DisplayObject* object = MapObject(*this, button->ObjectIndex);
        if (!object) continue;
        // The state-0 pictures, or the state-1 ones when it has none.
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<int32_t>& states = pass == 0 ? button->States0 : button->States1;
            for (int32_t state : states) {
                if (!object->InUse) break;
                const AnimationData* data = object->CurrentAnimation();
                int32_t picture = object->CurrentPicture(1);
                // For an animated object the state-0 pass names the base picture, or the end
                // picture when there is no base: base -1 and end 40 give 40. If both are -1, line
                // by line flags are still cleared but nothing is placed.
                if (pass == 0 && data) picture = data->BasePicture != -1 ? data->BasePicture : data->EndPicture;
                object->SetState(state);
                object->TransitionId = transitionId;
                if (pass == 1 || picture != -1) PlaceCurrent(*this, lzw, map, *object, picture, 0, PendingRemove);
                button->Shown = 0;
                // Clearing InUse makes the second pass a fallback: once a state-0 entry has been
                // handled, the test at the top of the loop stops the rest. An empty States0 leaves
                // the flag set and lets States1 have its turn.
                object->InUse = 0;
            }
        }
        button->State = 1;
    }
    if (transitionId != kPendingEffect) CommitMap(*this, lzw, drawText, transitionId, 0);
}

// Moves the selection to another button and redraws what changes. It works in two steps, first the
// wanted state of each button, then the pictures, and returns 1 when it did so.
int CDraw::SetClickableMapState(GGClickableMap& map, LZW& lzw, int32_t& started, int32_t selected, int32_t state,
                                int enabledOnly, int autoMode) {
    // The same selection again is no work and returns 0, except for state 2, which always goes
    // through.
    if (selected == map.SelectedButton && state != 2) return 0;
    map.SelectedButton = selected;
    map.Drawn = 0;
    // Starts empty so that Grow gathers only the areas that this call places or takes off.
    map.DrawnRect = {};
    // After a press the button states are frozen, which keeps the 2 set by HighlightButton; the
    // picture steps below still run.
    if (!map.Pressed) {
        for (size_t k = 0; k < map.Buttons.size(); ++k) {
            if (int32_t(k) == map.DefaultButton) continue;
            BottonGG& button = *map.Buttons[k];
            // With three buttons, selected 1 and state 0, button 1 wants state 0 and buttons 0 and
            // 2 want state 1. The default button was skipped above and keeps its state.
            const int32_t wanted = int32_t(k) == selected ? state : 1;
            if (button.State != wanted) button.Changed = 1;
            button.State = wanted;
        }
    }
    // The range test comes first so that Buttons is not indexed with -1 or a stale number. A
    // button excluded by enabledOnly counts as no selection, and the idle objects are shown.
    const bool overButton = selected >= 0 && size_t(selected) < map.Buttons.size() &&
                            Handled(*map.Buttons[size_t(selected)], enabledOnly);
    if (overButton) {
        const size_t n = std::min(map.IdleObjects.size(), map.IdleCels.size());
        for (size_t k = 0; k < n; ++k) {
            DisplayObject* object = MapObject(*this, map.IdleObjects[k]);
            if (!object) continue;
            // Selecting the cel makes the idle picture current, which is what TakeButtonObjectOff
            // searches for.
            object->SelectCel(map.IdleCels[k]);
            TakeButtonObjectOff(map, lzw, *object);
        }
    } else {
        ShowIdleObjects(*this, lzw, map, started, 1, PendingSettled);
    }
    for (const auto& button : map.Buttons) {
        if (!Handled(*button, enabledOnly)) continue;
        DisplayObject* object = MapObject(*this, button->ObjectIndex);
        if (!object) continue;
        // Automatic lists are placed again on each call that gets this far, whether or not the
        // button's state changed.
        if (UsesAutoLists(*button, autoMode)) {
            PlacePairs(*this, lzw, map, *button, *object, button->AutoCels, button->AutoStates, started, 1,
                       PendingSettled);
            continue;
        }
        // A button whose picture the automatic-mode take-off removed is
        // placed again, so that it never vanishes while its state stays.
        const bool removed = autoMode != 1 && TakeAutoPairsOff(*this, lzw, map, *button, *object);
        if ((button->Changed != 1 && !removed) || button->State == 2) continue;
        // The pictures of the other state leave, those of this state come.
        const bool hovered = button->State == 0;
        // Each take-off removes one entry at most, so it runs once per pair of the other state:
        // two entries in States1 mean two calls when state 0 comes in.
        for (size_t k = 0; k < (hovered ? button->States1 : button->States0).size(); ++k)
            TakeButtonObjectOff(map, lzw, *object);
        PlacePairs(*this, lzw, map, *button, *object, button->StateImageIds(), button->StatePositions(), started, 1,
                   PendingSettled);
    }
    return 1;
}

// Takes the pictures of all buttons in use off the layers, marks the chosen button as pressed and
// returns its Value. Without an active map, or with an index outside its buttons, it returns -1
// and changes nothing.
int CDraw::HighlightButton(CTextWin& textWindow, LZW& lzw, int32_t index) {
    GGClickableMap* map = textWindow.ActiveFrameMap;
    if (index == -1 || !map || index < 0 || size_t(index) >= map->Buttons.size()) return -1;
    for (const auto& button : map->Buttons) {
        DisplayObject* object = MapObject(*this, button->ObjectIndex);
        if (!object || !object->InUse) continue;
        if (object->Animated) {
            StopObjectAnimation(lzw, *object, nullptr);
            object->Run.Reset();
            int32_t started = 0;
            StartObjectAnimation(lzw, *object, started);
        }
        const LayerEntry entry = FindEntry(object->CurrentPicture(1), object->Id);
        if (entry.Picture) RemoveOwnerEntry(entry, lzw, *entry.Picture);
        button->Shown = 0;
    }
    textWindow.ClickMapState = 2;
    // Set after the loop, which cleared Shown on the buttons it took off, the pressed one possibly
    // among them.
    BottonGG& pressed = *map->Buttons[size_t(index)];
    pressed.State = 2;
    pressed.Shown = 1;
    DisplayObject* object = MapObject(*this, pressed.ObjectIndex);
    if (object && object->InUse) {
        for (size_t k = 0; k < pressed.States2.size(); ++k) {
            object->SetState(0);
            TakeButtonObjectOff(*map, lzw, *object);
        }
    }
    // From here SetClickableMapState no longer rewrites button states, so the pressed button keeps
    // state 2.
    map->Pressed = 1;
    return pressed.Value;
}
