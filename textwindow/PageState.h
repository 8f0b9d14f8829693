#pragma once
#include <cstdint>
#include <string>

// The message window's page record: kept live and set aside by the script.
struct PageState {
    int32_t RevealPos = 0;
    int32_t PageLineIndex = 0;
    int32_t CursorX = 0;
    int32_t CursorY = 0;
    std::string PageText;
    std::string LastPageText;
    int32_t PageWait = 0;
    int32_t PageEndPending = 0;
    int32_t PageInProgress = 0;
    int32_t TextDrawn = 0;
    int32_t ChoiceKind = 0;
    int32_t WaitIconEnabled = 1;
    int32_t WaitIconOnRedraw = 0;
    int32_t TextRectTop = 0;
    int32_t TextRectLeft = 0;
    int32_t TextRectRight = 0;
    int32_t TextRectBottom = 0;
    int32_t LastPageHeight = 0;
    int32_t TextLayout = -1;
    int32_t PushedLayout = -1;
    int32_t VoiceId = -1;
    int32_t AutoCountStart = 0;
    int32_t PageWaitHeld = 0;

    // Every field to its reset value; the text rectangle and the last page
    // height keep theirs.
    void Reset();
    // Every field except LastPageHeight.
    void CopyFrom(const PageState& other);
};
