// The message window's frame by "T:", the choice windows' pictures and the
// wait mark, loaded once by the set-up.
#include <algorithm>

#include "archives/LZW.h"
#include "textwindow/CTextWin.h"

namespace {

// "T:" value of the two built-in frame maps.
constexpr int32_t kBuiltInFrames = 9999;

// Picture n through the cache at (0, 0); null when it cannot be loaded.
PicturePtr LoadAtOrigin(LZW& lzw, int32_t n) {
    lzw.LoadPicture(n, 0, 0);
    return lzw.Pictures().Find(n);
}

// Copies the side x side square at column left and stored row bottomRow of
// each plane the source holds whole (pictures need not have all four).
void CopySquare(const CPicture& from, CPicture& to, int32_t left, int32_t bottomRow, int32_t side) {
    const size_t pixels = size_t(from.Width) * size_t(from.Height);
    auto copy = [&](const std::vector<uint8_t>& source, std::vector<uint8_t>& target, size_t bytes) {
        if (source.size() < pixels * bytes || target.size() < size_t(side) * size_t(side) * bytes) return;
        for (int32_t row = 0; row < side; ++row) {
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

}  // namespace

void CTextWin::LoadWindowFrames(LZW& lzw, const SystemDefinitions& defs) {
    if (FrameKind != -1) return;
    lzw.LoadAnimation(defs.Get("C:"), 0, 0);
    const int32_t t = defs.Get("T:");
    const int32_t pictures = lzw.CategoryCount('b');
    if (t == kBuiltInFrames) {
        LoadFrameMaps(lzw);
    } else if (t >= 0 && t < pictures) {
        LoadFramePicture(lzw, t, defs.Get("H:"));
    } else if (t >= pictures && t - pictures < lzw.CategoryCount('f')) {
        LoadFrameObject(lzw, t - pictures);
    }
}

void CTextWin::LoadFramePicture(LZW& lzw, int32_t n, int32_t screenHeight) {
    if (!lzw.Pictures().Find(n) && lzw.LoadPicture(n, 0, 0) == 1) {
        // A new frame stands at the bottom-left corner of the screen.
        CPicture& placed = *lzw.Pictures().Find(n);
        placed.X = 0;
        placed.Y = screenHeight - placed.Height;
        placed.Rect.left = placed.X;
        placed.Rect.top = placed.Y;
        placed.Rect.right = placed.X + placed.Width;
        placed.Rect.bottom = placed.Y + placed.Height;
    }
    lzw.FreeWorkBuffers();
    const PicturePtr frame = lzw.Pictures().Find(n);
    if (!frame) return;  // an entry that cannot be read leaves no frame
    FrameRect = {frame->X, frame->Y, frame->X + frame->Width, frame->Y + frame->Height};
    FrameKind = 0;
}

void CTextWin::LoadFrameObject(LZW&, int32_t) {}
void CTextWin::LoadFrameMaps(LZW&) {}

void CTextWin::LoadChoicePictures(LZW& lzw, const SystemDefinitions& defs) {
    Choices.PopupFrameNumber = defs.Get("P:");
    Choices.PopupFrame = LoadAtOrigin(lzw, Choices.PopupFrameNumber);
    Choices.HighlightNumber = defs.Get("S:");
    Choices.Highlight = LoadAtOrigin(lzw, Choices.HighlightNumber);
    Choices.NormalNumber = defs.Get("US:");
    Choices.Normal = LoadAtOrigin(lzw, Choices.NormalNumber);
}

void CTextWin::LoadWaitMark(LZW& lzw, const SystemDefinitions& defs) {
    WaitMarkAnimation = lzw.FindAnimation(defs.Get("C:"));
}

void CTextWin::SliceFramePicture() {
    const CPicture* frame = Choices.PopupFrame.get();
    if (Choices.PiecesCut == 1 || !frame) return;
    const int32_t border = frame->Width / 3;
    // The nine squares must lie inside the picture.
    if (border <= 0 || frame->Height < 3 * border) return;
    Choices.Border = border;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            PicturePtr piece = CPicture::New();
            piece->Create(0, 0, border, border);
            piece->Flags = frame->Flags;
            // Square row i from the top; picture rows are stored bottom-up.
            const int32_t bottomRow = frame->Height - (i + 1) * border;
            CopySquare(*frame, *piece, j * border, bottomRow, border);
            Choices.FramePieces.push_back(std::move(piece));
        }
    Choices.PiecesCut = 1;
}
