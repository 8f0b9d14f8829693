#pragma once
#include <cstdint>

// The geometry of one blit, computed before it: where the visible part of a
// picture starts in the back buffer and in the picture's planes, and how far
// each advances after a row. Columns count from the picture's left edge,
// rows are the picture's storage rows (bottom-up); rows are walked from
// FirstRow up to RowEnd, which is the back buffer's order too.
struct BlitClip {
    int32_t DestRowSkip = 0;    // bytes after a row's visible part
    int32_t DestStart = 0;      // bytes
    int32_t SourceStart = 0;    // bytes
    int32_t MaskStart = 0;      // pixels
    int32_t ColumnEnd = 0;
    int32_t RowEnd = 0;
    int32_t FirstRow = 0;
    int32_t FirstColumn = 0;
    int32_t SourceRowSkip = 0;  // bytes
    int32_t MaskRowSkip = 0;    // pixels
    int32_t ExtraDestSkip = 0;  // bytes cut off an incoming picture at the right

    int32_t Columns() const { return ColumnEnd - FirstColumn; }
    int32_t Rows() const { return RowEnd - FirstRow; }
    bool Empty() const { return Columns() <= 0 || Rows() <= 0; }
    void Clear() { *this = BlitClip{}; }
};
