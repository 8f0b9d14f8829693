/*
 * Cuts a frame picture into nine square pieces, measures the box that the texts need, and copies,
 * saves and loads that layout. SliceFramePicture sets Border, which MeasureBox adds into its
 * sizes, so a framed box has to be sliced before it is measured. MeasureBox also clamps X and Y,
 * the position PlaceBoxPicture later gives to the built picture.
 */
#include "textwindow/PopupWindow.h"

#include <algorithm>

#include "textwindow/MessageCodes.h"

namespace {

// Copies the side x side square at column left and stored row bottomRow of
// each plane the source holds whole (pictures need not have all four).
void CopySquare(const CPicture& from, CPicture& to, int32_t left, int32_t bottomRow, int32_t side) {
    const size_t pixels = size_t(from.Width) * size_t(from.Height);
    auto copy = [&](const std::vector<uint8_t>& source, std::vector<uint8_t>& target, size_t bytes) {
        // A plane shorter than the whole picture is skipped, which also keeps the row copies
        // inside both buffers.
        if (source.size() < pixels * bytes || target.size() < size_t(side) * size_t(side) * bytes) return;
        for (int32_t row = 0; row < side; ++row) {
            // With width 90, left 60, bottomRow 30 and 3 bytes a pixel, the first row starts at
            // (30 * 90 + 60) * 3 = 8280.
            const size_t at = (size_t(bottomRow + row) * size_t(from.Width) + size_t(left)) * bytes;
            std::copy_n(source.begin() + ptrdiff_t(at), size_t(side) * bytes,
                        target.begin() + ptrdiff_t(size_t(row) * size_t(side) * bytes));
        }
    };
    copy(from.ColourPlane, to.ColourPlane, 3);
    copy(from.AlphaPlane, to.AlphaPlane, 3);
    copy(from.OpaqueMask, to.OpaqueMask, 1);
    copy(from.PartialMask, to.PartialMask, 1);
}

// Pairs before the first line end of a choice text.
int32_t FirstLinePairs(const std::string& text) {
    // Six bytes before the 0xFE make 3 pairs; a text without a line end counts whole.
    const size_t end = text.find(char(kChoiceLineEnd));
    return int32_t((end == std::string::npos ? text.size() : end) / 2);
}

}  // namespace

void PlaceBuiltPicture(CPicture& picture, int32_t x, int32_t y) {
    picture.Number = 9999;
    picture.Flags = CPicture::kTransparent | CPicture::kMasks | CPicture::kAlpha;
    picture.X = x;
    picture.Y = y;
    picture.Rect.left = x;
    picture.Rect.top = y;
    picture.Rect.right = x + picture.Width;
    picture.Rect.bottom = y + picture.Height;
}

void PopupWindow::CopyFrom(const PopupWindow& other) {
    FramePictureNumber = other.FramePictureNumber;
    FramePicture = other.FramePicture;
    Border = other.Border;
    PiecesCut = other.PiecesCut;
    BoxWidth = other.BoxWidth;
    TextHeight = other.TextHeight;
    TextLeft = other.TextLeft;
    TextTop = other.TextTop;
    TextRight = other.TextRight;
    TextBottom = other.TextBottom;
    Measured = other.Measured;
    X = other.X;
    Y = other.Y;
    Centred = other.Centred;
    CopyRowsFrom(other);
}

void PopupWindow::SaveExtraState() {
    BeginWrite();
    // LoadExtraState reads the values back by position, so both lists must keep the same order.
    for (int32_t v : {BoxWidth, TextHeight, TextLeft, TextTop, TextRight, TextBottom, Measured, X, Y, RowHeight, Centred})
        WriteInt(v);
}

void PopupWindow::LoadExtraState() {
    BeginRead();
    for (int32_t* v : {&BoxWidth, &TextHeight, &TextLeft, &TextTop, &TextRight, &TextBottom, &Measured, &X, &Y,
                       &RowHeight, &Centred})
        ReadInt(*v);
    // Loaded numbers are bounded before any layout sums use them.
    for (int32_t* v : {&BoxWidth, &TextHeight, &TextLeft, &TextTop, &TextRight, &TextBottom, &X, &Y})
        *v = std::clamp(*v, -kMaxCoordinate, kMaxCoordinate);
    RowHeight = std::clamp(RowHeight, 0, kMaxCoordinate);
    Measured = Measured == 1 ? 1 : 0;
    Centred = Centred == 1 ? 1 : 0;
}

void PopupWindow::SliceFramePicture() {
    const CPicture* frame = FramePicture.get();
    if (PiecesCut == 1 || !frame) return;
    // A width of 100 gives squares of 33 and needs a height of at least 99; the spare column is
    // not copied.
    const int32_t border = frame->Width / 3;
    // The nine squares must lie inside the picture.
    if (border <= 0 || frame->Height < 3 * border) return;
    Border = border;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            PicturePtr piece = CPicture::New();
            piece->Create(0, 0, border, border);
            piece->Flags = frame->Flags;
            // Square row i in the picture's storage order (bottom-up), the
            // order the framed box counts its pieces in: row 0 is the bottom.
            CopySquare(*frame, *piece, j * border, i * border, border);
            // Pieces are stored as 3 * i + j, so 0 is the bottom left and 8 the top right.
            FramePieces.push_back(std::move(piece));
        }
    PiecesCut = 1;
}

int PopupWindow::MeasureBox(platform::WindowHandle, int32_t charWidth, int32_t lineHeight) {
    // A box already measured keeps its sizes, and -1 tells the caller that no rows were counted.
    if (Measured == 1) return -1;
    // The script's position, held so that the border sums stay in range.
    X = std::clamp(X, -kMaxCoordinate, kMaxCoordinate);
    Y = std::clamp(Y, -kMaxCoordinate, kMaxCoordinate);
    int32_t rows = 0, height = 0, maxWidth = 0;
    for (const std::string& text : Texts) {
        maxWidth = std::max(maxWidth, FirstLinePairs(text) * charWidth);
        // A text without a line end can still widen the box but adds no row.
        if (text.find(char(kChoiceLineEnd)) == std::string::npos) continue;
        height += lineHeight;
        ++rows;
    }
    // With charWidth 20, Border 10 and a longest line of 6 pairs, the box is 20 + 120 + 50 = 190
    // wide.
    BoxWidth = charWidth + maxWidth + 5 * Border;
    TextHeight = height + (Continued == 1 ? lineHeight : 0) + Border;
    TextLeft = Border + X;
    TextTop = Border + Y;
    TextRight = Border + X + charWidth + maxWidth;
    // TextHeight already holds one border, so three rows of 24 put the bottom at Y + 82, 72 below
    // TextTop.
    TextBottom = TextHeight + Y;
    Measured = 1;
    return rows;
}

void PopupWindow::PlaceBoxPicture() {
    if (BoxPicture) PlaceBuiltPicture(*BoxPicture, X, Y);
}

void PopupWindow::ReleasePictures() {
    FramePieces.clear();
    BoxPicture.reset();
}
