#pragma once
#include <cstdint>

#include "archives/CPicture.h"
#include "platform/Messages.h"
#include "textwindow/SelectWin.h"

// A choice shown as a vertical strip of picture slots: "S:" for the
// highlighted row, "US:" for the others. Its RowHeight is the slot pitch.
class SelectpopWindow : public CSelectWin {
public:
    SelectpopWindow() = default;
    ~SelectpopWindow() override { BoxPicture.reset(); }

    using CSelectWin::CopyFrom;
    // The slot pictures and the own ints, then the rows (the box stays).
    virtual void CopyFrom(const SelectpopWindow& other);

    void SaveExtraState();
    void LoadExtraState();
    void PlaceBoxPicture();

    platform::Rect BoxRect() const { return {BoxLeft, BoxTop, BoxRight, BoxBottom}; }

    int32_t HighlightNumber = -1;
    int32_t NormalNumber = -1;
    PicturePtr HighlightPicture;
    PicturePtr NormalPicture;
    // Kept and saved, not used for drawing.
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t BoxLeft = 0;
    int32_t BoxTop = 0;
    int32_t BoxRight = 0;
    int32_t BoxBottom = 0;
    int32_t Reserved3 = 0;
    int32_t X = 0;
    int32_t Y = 0;
    PicturePtr BoxPicture;
    int32_t SlotCount = 0;
};
