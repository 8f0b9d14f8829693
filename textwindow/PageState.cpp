/*
 * Resets and copies page records by whole assignment, then restores what must survive.
 */
#include "textwindow/PageState.h"

void PageState::Reset() {
    PageState fresh;
    fresh.TextRectTop = TextRectTop;
    fresh.TextRectLeft = TextRectLeft;
    fresh.TextRectRight = TextRectRight;
    fresh.TextRectBottom = TextRectBottom;
    fresh.LastPageHeight = LastPageHeight;
    *this = fresh;
}

void PageState::CopyFrom(const PageState& other) {
    // Saved first, because the assignment overwrites it.
    const int32_t keep = LastPageHeight;
    *this = other;
    LastPageHeight = keep;
}
