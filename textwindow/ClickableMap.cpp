/*
 * Keeps the run-time state of a button map: it resets and copies buttons, picks the lists for a
 * button's state, saves two values and finds the button under a point through the mask.
 * LoadDefinition starts from Reset and then fills the map, while ResetButtons returns a filled map
 * to its starting states. HitTest gives -1 until a mask picture has been loaded.
 */
#include "textwindow/ClickableMap.h"

#include "textwindow/MaskHit.h"

// ---- BottonGG ----

void BottonGG::CopyFrom(const BottonGG& other) {
    ObjectIndex = other.ObjectIndex;
    Rect = other.Rect;
    Cels0 = other.Cels0;
    States0 = other.States0;
    Cels1 = other.Cels1;
    States1 = other.States1;
    Cels2 = other.Cels2;
    States2 = other.States2;
    AutoCels = other.AutoCels;
    AutoStates = other.AutoStates;
    Value = other.Value;
    Scene = other.Scene;
    SaveImageFlag = other.SaveImageFlag;
    State = other.State;
    Enabled = other.Enabled;
    ChoiceBlocked = other.ChoiceBlocked;
    DefaultFlag = other.DefaultFlag;
    Sound = other.Sound;
    Index = other.Index;
    // Emptied first because Append adds behind the bytes already there.
    Bytes.set_size(0);
    if (other.Bytes.size() > 0) Bytes.Append(other.Bytes.data(), other.Bytes.size());
    Changed = other.Changed;
    AutoModeRule = other.AutoModeRule;
}

void BottonGG::Reset() {
    ObjectIndex = -1;
    Rect = {};
    for (auto* list : {&Cels0, &States0, &Cels1, &States1, &Cels2, &States2, &AutoCels, &AutoStates}) list->clear();
    Value = -1;
    Scene = -1;
    State = 1;
    SaveImageFlag = 0;
    ChoiceBlocked = 0;
    Bytes.Release();
    Shown = 0;
    Enabled = 0;
    DefaultFlag = 0;
    Sound = -1;
    Index = -1;
    Changed = 0;
    AutoModeRule = 0;
}

const std::vector<int32_t>& BottonGG::StateImageIds() const {
    if (State == 0) return Cels0;
    if (State == 2) return Cels2;
    return Cels1;
}

const std::vector<int32_t>& BottonGG::StatePositions() const {
    if (State == 0) return States0;
    if (State == 2) return States2;
    return States1;
}

// ---- GGClickableMap ----

GGClickableMap::GGClickableMap() { Reset(); }

void GGClickableMap::SaveState() {
    BeginWrite();
    WriteInt(AnswerVariable);
    WriteInt(SpareB);
}

void GGClickableMap::LoadState() {
    // The reads must keep the order of SaveState's writes, or the two values would change places.
    BeginRead();
    ReadInt(AnswerVariable);
    ReadInt(SpareB);
}

int GGClickableMap::HitTest(int32_t x, int32_t y, bool enabledOnly) const {
    if (y < 1 || !MaskPicture) return -1;
    const CPicture& mask = *MaskPicture;
    const int32_t code =
        MaskCodeAt(mask.ColourPlane.data(), mask.ColourPlane.size(), mask.Width, mask.Height, x, y);
    if (code < 0) return -1;
    // The first match in list order wins. If buttons 0 and 2 both have code 3 and only 2 is
    // enabled, enabledOnly gives 2, otherwise 0.
    for (const auto& button : Buttons)
        if (button->Rect.top == code && Accepts(*button, enabledOnly)) return button->Index;
    return -1;
}

void GGClickableMap::ResetButtons() {
    for (const auto& button : Buttons) {
        button->Enabled = 0;
        if (button->DefaultFlag == 1) {
            button->State = 2;
            // With several default buttons each gets state 2, and the last one stays in
            // DefaultButton.
            DefaultButton = button->Index;
        } else {
            button->State = 1;
        }
    }
    // MaskPictureEntry is kept, so UsesMask still holds, but HitTest finds nothing until
    // LoadHolderPicture has run again.
    MaskPicture.reset();
    PendingEffect = 0;
}

void GGClickableMap::Reset() {
    Buttons.clear();
    Definition.Clear();
    ExtraObject = -1;
    DrawnRect = {};
    ButtonRects.Reset();
    SpareA = -1;
    SpareB = -1;
    AnswerVariable = -1;
    SelectedButton = -1;
    PendingEffect = 0;
    Drawn = 1;
    DefaultButton = -1;
    Pressed = 0;
    CancelValue = -1;
    FurtherValues[0] = FurtherValues[1] = -1;
    ObjectList.clear();
    InUse = 0;
    MaskPictureEntry = -1;
    AlphaByte = 0;
}
