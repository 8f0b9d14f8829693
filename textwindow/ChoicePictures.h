#pragma once
#include <cstdint>
#include <vector>

#include "archives/CPicture.h"

// The pictures of the pop-up and the list choice windows that the message
// window's set-up loads: the pop-up's frame "P:" with the nine pieces cut
// from it (row by row), and the list's slot pictures "S:" (highlighted row)
// and "US:" (other rows). Each is a share of the cached picture, null when
// the picture could not be loaded.
struct ChoicePictures {
    int32_t PopupFrameNumber = -1;
    PicturePtr PopupFrame;
    std::vector<PicturePtr> FramePieces;
    int32_t Border = 0;  // side of one piece: frame width / 3
    int32_t PiecesCut = 0;

    int32_t HighlightNumber = -1;
    int32_t NormalNumber = -1;
    PicturePtr Highlight;
    PicturePtr Normal;
};
