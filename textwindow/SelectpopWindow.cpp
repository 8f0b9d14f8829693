/*
 * Copies, saves and restores the state of the picture-strip choice; the rows themselves go through
 * the base class.
 */
#include "textwindow/SelectpopWindow.h"

#include <algorithm>

#include "textwindow/PopupWindow.h"

void SelectpopWindow::CopyFrom(const SelectpopWindow& other) {
    HighlightNumber = other.HighlightNumber;
    NormalNumber = other.NormalNumber;
    HighlightPicture = other.HighlightPicture;
    NormalPicture = other.NormalPicture;
    Reserved1 = other.Reserved1;
    Reserved2 = other.Reserved2;
    BoxLeft = other.BoxLeft;
    BoxTop = other.BoxTop;
    BoxRight = other.BoxRight;
    BoxBottom = other.BoxBottom;
    Reserved3 = other.Reserved3;
    X = other.X;
    Y = other.Y;
    SlotCount = other.SlotCount;
    CopyRowsFrom(other);
}

void SelectpopWindow::SaveExtraState() {
    // The order of this list is the block's layout: LoadExtraState reads the same eleven ints in
    // the same sequence, so both lists have to change together.
    BeginWrite();
    for (int32_t v : {Reserved1, Reserved2, BoxLeft, BoxTop, BoxRight, BoxBottom, Reserved3, X, Y, RowHeight, SlotCount})
        WriteInt(v);
}

void SelectpopWindow::LoadExtraState() {
    BeginRead();
    for (int32_t* v : {&Reserved1, &Reserved2, &BoxLeft, &BoxTop, &BoxRight, &BoxBottom, &Reserved3, &X, &Y,
                       &RowHeight, &SlotCount})
        ReadInt(*v);
    for (int32_t* v : {&BoxLeft, &BoxTop, &BoxRight, &BoxBottom, &X, &Y})
        *v = std::clamp(*v, -kMaxCoordinate, kMaxCoordinate);
    RowHeight = std::clamp(RowHeight, 0, kMaxCoordinate);
    // A strip never has more slots than a choice can have rows: a saved 200 comes back as 64, a
    // negative count as 0.
    SlotCount = std::clamp(SlotCount, 0, int32_t(kMaxRows));
}

void SelectpopWindow::PlaceBoxPicture() {
    // Without a built box there is nothing to position.
    if (BoxPicture) PlaceBuiltPicture(*BoxPicture, X, Y);
}
