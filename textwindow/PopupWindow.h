#pragma once
#include <cstdint>
#include <vector>

#include "archives/CPicture.h"
#include "platform/Messages.h"
#include "textwindow/SelectWin.h"

// A choice shown in a framed box of its own on the top layer. The frame
// picture "P:" is cut into nine border x border pieces (row by row in the
// picture's bottom-up storage order) that the compositor assembles into the
// box in that same order.
class PopupWindow : public CSelectWin {
public:
    PopupWindow() = default;
    ~PopupWindow() override { ReleasePictures(); }

    using CSelectWin::CopyFrom;
    // The frame picture and the own ints, then the rows: how a choice is
    // set aside and brought back (the pieces and the box stay).
    virtual void CopyFrom(const PopupWindow& other);

    void SaveExtraState();
    void LoadExtraState();

    // Cuts the frame picture into its nine pieces, once; a picture missing
    // or too small for them is skipped.
    void SliceFramePicture();
    // Sizes the box for the rows (only the first line of each counts); the
    // row count, or -1 when the current rows were measured already.
    int MeasureBox(platform::WindowHandle mainWindow, int32_t charWidth, int32_t lineHeight);
    void PlaceBoxPicture();
    void ReleasePictures();

    platform::Rect TextRect() const { return {TextLeft, TextTop, TextRight, TextBottom}; }

    int32_t FramePictureNumber = -1;
    PicturePtr FramePicture;
    std::vector<PicturePtr> FramePieces;
    PicturePtr BoxPicture;
    int32_t Border = 0;
    int32_t PiecesCut = 0;
    int32_t BoxWidth = 0;
    int32_t TextHeight = 0;
    int32_t TextLeft = 0;
    int32_t TextTop = 0;
    int32_t TextRight = 0;
    int32_t TextBottom = 0;
    int32_t Measured = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Centred = 0;
};

// The built box picture takes number 9999 (the cache does not own it), its
// three planes, and the position with its rectangle.
void PlaceBuiltPicture(CPicture& picture, int32_t x, int32_t y);
