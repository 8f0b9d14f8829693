#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "archives/CPicture.h"
#include "common/ByteBuffer.h"
#include "common/CData.h"
#include "compositor/RectList.h"
#include "platform/Messages.h"

// One button of a clickable map: its display object, its hit rectangle
// (whose top is also its mask code), a (cel, state) list pair per button
// state and for the automatic mode, and what pressing it does.
class BottonGG {
public:
    static constexpr int32_t kBufferStep = 128;

    BottonGG() : Bytes(kBufferStep) {}
    virtual ~BottonGG() = default;
    BottonGG(const BottonGG&) = delete;
    BottonGG& operator=(const BottonGG&) = delete;

    // Copies every field but Shown.
    virtual void CopyFrom(const BottonGG& other);
    void Reset();

    // The cel list and the state list of the current state: state 0 and 2
    // their own lists, any other state the state-1 lists.
    const std::vector<int32_t>& StateImageIds() const;
    const std::vector<int32_t>& StatePositions() const;

    int32_t ObjectIndex = -1;
    platform::Rect Rect;
    std::vector<int32_t> Cels0, States0;
    std::vector<int32_t> Cels1, States1;
    std::vector<int32_t> Cels2, States2;
    std::vector<int32_t> AutoCels, AutoStates;
    int32_t Value = -1;
    int32_t Scene = -1;
    int32_t State = 1;
    int32_t SaveImageFlag = 0;
    int32_t ChoiceBlocked = 0;
    ByteBuffer Bytes;  // copied with the button; nothing fills it
    int32_t Shown = 0;
    int32_t Enabled = 0;
    int32_t DefaultFlag = 0;
    int32_t Sound = -1;  // ButtonSound number
    int32_t Index = -1;
    int32_t Changed = 0;
    // 0 always; 1 ignored while the automatic mode is on; 2 while it is off.
    int32_t AutoModeRule = 0;
};

// A screen of buttons built from a definition (a category 'e' entry or a
// built-in definition of the system file). Hit tests go by the button
// rectangles, or by the mask picture when MaskPictureEntry is not -1.
class GGClickableMap : public CData {
public:
    GGClickableMap();
    ~GGClickableMap() override = default;

    // The map's state block: the answer variable and SpareB.
    void SaveState() override;
    void LoadState() override;

    // Builds the map from definition bytes (ClickMapDefinition.cpp). Every
    // count and value is bounded by the bytes: a value beyond the end is not
    // read and keeps its reset value, and no button is made for a record
    // that starts beyond the end. False when the definition ended early.
    bool LoadDefinition(const uint8_t* bytes, int32_t size);
    bool LoadDefinition(const ByteBuffer& definition);

    // The index of the first button (enabled ones only with enabledOnly)
    // whose mask code is the mask byte under (x, y); -1 for y < 1, outside
    // the mask picture or without one.
    int HitTest(int32_t x, int32_t y, bool enabledOnly) const;
    // The first button whose rectangle holds (x, y) (RectList::HitTest on
    // the button rectangles); for maps without a mask picture.
    int RectHitTest(int32_t x, int32_t y) const { return ButtonRects.HitTest(x, y); }
    bool UsesMask() const { return MaskPictureEntry != -1; }

    // Every button back to state 1 (default buttons to 2) and not enabled;
    // drops the mask picture and the pending effect.
    void ResetButtons();
    // Deletes the buttons, clears the definition bytes and sets the fields
    // to their reset values (idle lists and the mask picture are kept).
    void Reset();

    int32_t ExtraObject = -1;
    std::vector<std::unique_ptr<BottonGG>> Buttons;
    std::vector<int32_t> IdleObjects, IdleStates, IdleCels;
    ByteBuffer Definition{ByteBuffer::StepGlobal};
    platform::Rect DrawnRect;
    RectList ButtonRects;
    int32_t SpareA = -1;
    int32_t SpareB = -1;  // saved with the answer variable
    int32_t AnswerVariable = -1;
    int32_t SelectedButton = -1;
    int32_t PendingEffect = 0;  // TransitionId of the next show or hide
    int32_t Drawn = 1;
    int32_t DefaultButton = -1;
    int32_t Pressed = 0;
    int32_t CancelValue = -1;
    int32_t FurtherValues[2] = {-1, -1};
    std::vector<int32_t> ObjectList;
    int32_t InUse = 0;
    int32_t MaskPictureEntry = -1;  // 'o' entry; -1: hit test by rectangles
    PicturePtr MaskPicture;
    uint8_t AlphaByte = 0;

private:
    bool Accepts(const BottonGG& button, bool enabledOnly) const {
        return !enabledOnly || button.Enabled == 1;
    }
};
