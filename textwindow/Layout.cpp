// Layout without drawing (skipping to unread text) and the redraw of the
// kept page text.
#include "compositor/CDraw.h"
#include "textwindow/CTextWin.h"

namespace {

void AppendLineEnd(std::string& text) { text.append(2, char(kPageLineEnd)); }

// A ruby group of the page text at i: the counts are signed bytes that may
// come from a save file, so a group is used only when its counts are
// sensible and its pairs lie inside the text.
struct StoredRuby {
    int32_t r = 0, b = 0;
    size_t ruby = 0, base = 0, end = 0;
};

bool ReadStoredRuby(const std::string& text, size_t i, StoredRuby& g) {
    if (i + 3 > text.size()) return false;
    g.r = int8_t(text[i + 2]);
    if (g.r < 1) return false;
    g.ruby = i + 3;
    const size_t countAt = g.ruby + 2 * size_t(g.r);
    if (countAt >= text.size()) return false;
    g.b = int8_t(text[countAt]);
    if (g.b < 0) return false;
    g.base = countAt + 1;
    g.end = g.base + 2 * size_t(g.b);
    return g.end <= text.size();
}

uint32_t PairOf(const std::string& text, size_t i) {
    return uint32_t(uint8_t(text[i])) << 8 | uint8_t(text[i + 1]);
}

}  // namespace

int CTextWin::LayoutMessage(CDraw&, platform::WindowHandle window, ScriptRecord& line, uint32_t) {
    if (Shown == 0) return 0;
    DirtyRect = {Page.TextRectLeft, Page.TextRectTop, 0, 0};
    if (line.Length < 1 || line.text[0] != 'S') {
        Page.RevealPos = 0;
        return 0;
    }
    Log.ClearJustAdded();
    const MessageText text = MessageText::Of(line);
    for (;;) {
        // A ruby group ended the line: it ends as after a last character.
        if (Page.RevealPos >= text.n) return EndLaidOutLine();
        RubyGroup group;
        if (ReadRubyGroup(text, Page.RevealPos, group)) {
            RevealRuby(text, group, nullptr, window, false);
            continue;
        }
        const int result = LayoutChar(text);
        if (result >= 0) return result;
    }
}

// One ordinary character of the layout; -1 to go on with the next one.
int CTextWin::LayoutChar(const MessageText& text) {
    const int32_t pos = Page.RevealPos;
    if (pos == 0 && Page.PageInProgress == 1 && FitsRemainingLines(text) != 0) return 1;
    Page.PageInProgress = 1;
    if (BreakBeforeIfNeeded(text, false) != 0) return 1;
    const uint32_t pair = text.PairAt(pos);
    Page.PageText += char(pair >> 8);
    Page.PageText += char(pair);
    Page.TextDrawn = 1;
    const bool bottom = Page.CursorY + LineHeight + LineSpacing >= Page.TextRectBottom;
    if (text.IsLastPair(pos)) return EndLaidOutLine();
    Page.RevealPos += 2;
    if (Page.CursorX + 2 * (EdgeWidth + CellWidth) >= Page.TextRectRight) {
        if (bottom) Page.CursorX = Page.TextRectLeft;
        if (Page.PageLineIndex >= MaxLineIndex) {
            PlaceWaitIcon();
            Page.CursorX = Page.TextRectLeft;
            return 1;
        }
        NewLine();
        return SkipReveal == 1 ? -1 : 1;
    }
    Page.CursorX += CharSpacing + CellWidth;
    return -1;
}

// The end of a laid-out line: the mark, a new line and the stored line end,
// as the reveal ends it but without a page wait.
int CTextWin::EndLaidOutLine() {
    PlaceWaitIcon();
    NewLine();
    AppendLineEnd(Page.PageText);
    if (Page.CursorY + LineHeight + LineSpacing >= Page.TextRectBottom) Page.CursorX = Page.TextRectLeft;
    Page.RevealPos = 0;
    return 0;
}

int CTextWin::RedrawPage(CDraw& draw, platform::WindowHandle window) {
    DirtyRect = {Page.TextRectLeft, Page.TextRectTop, 0, 0};
    if (BacklogBrowsing == 1) {
        if (Log.BrowsedVoiceId() != -1) TextColour = VoicedPageColour;
    } else {
        TextColour = NormalTextColour;
    }
    const std::string text = Page.PageText;
    if (!text.empty()) {
        Page.CursorX = Page.TextRectLeft;
        Page.CursorY = Page.TextRectTop;
        Page.PageLineIndex = 0;
    }
    Redrawing = 1;
    const FrameBuffer frame = BackBufferFrame(draw);
    const int32_t left = Page.TextRectLeft, right = Page.TextRectRight, bottom = Page.TextRectBottom;
    const int32_t pitch = LineHeight + LineSpacing;
    auto markOnRedraw = [this] {
        if (Page.WaitIconOnRedraw == 1) PlaceWaitIcon();
    };
    bool justBroke = false;
    int32_t edge = 0;
    size_t i = 0;
    while (i + 1 < text.size()) {
        const uint8_t first = uint8_t(text[i]), second = uint8_t(text[i + 1]);
        if (first == kRubyMarker && second == kRubyMarker) {
            StoredRuby g;
            if (!ReadStoredRuby(text, i, g)) break;  // a damaged group ends the redraw
            const int32_t advance = (CellWidth + CharSpacing) * g.b / g.r;
            const int32_t wasInGroup = InRubyGroup;
            InRubyGroup = 1;
            if ((g.b + 1) * CellWidth + Page.CursorX + edge >= right) {
                if (Page.PageLineIndex < MaxLineIndex) {
                    NewLine();
                } else {
                    PlaceWaitIcon();
                    Page.CursorX = left;
                }
            }
            DrawRuby(advance, g.b, std::string_view(text).substr(g.ruby, 2 * size_t(g.r)), frame);
            for (int32_t k = 0; k < g.b; ++k) {
                DrawChar(frame, window, PairOf(text, g.base + 2 * size_t(k)), 0);
                Page.CursorX += CellWidth + CharSpacing;
            }
            InRubyGroup = wasInGroup;
            i = g.end;
            continue;
        }
        if (EndsPageLine(first, second)) {
            i += 2;
            if (justBroke) continue;  // a line end right after a line end
            Page.CursorY += pitch;
            Page.PageLineIndex += 1;
            Page.CursorX = left;
            justBroke = true;
            if (Page.PageLineIndex > MaxLineIndex) {
                NewPage();
                break;
            }
            if (Page.CursorY + pitch >= bottom) {
                markOnRedraw();
                NewPage();
                break;
            }
            continue;
        }
        markOnRedraw();
        DrawChar(frame, window, PairOf(text, i), 0);
        edge = 2 * EdgeWidth;
        justBroke = false;
        i += 2;
        if (Page.CursorX + 2 * CellWidth + 2 * EdgeWidth >= right) {
            Page.CursorX = left;
            if (Page.CursorY + pitch >= bottom || Page.PageLineIndex >= MaxLineIndex) {
                markOnRedraw();
                NewPage();
                break;
            }
            Page.PageLineIndex += 1;
            Page.CursorY += pitch;
            if (i + 1 < text.size() && EndsPageLine(uint8_t(text[i]), uint8_t(text[i + 1]))) i += 2;
        } else {
            Page.CursorX += CharSpacing + CellWidth;
        }
    }
    Redrawing = 0;
    TextColour = NormalTextColour;
    return 1;
}

void CTextWin::Refresh(CDraw& draw, platform::WindowHandle window) {
    if (Shown == 0 && Page.PushedLayout == -1) return;
    RedrawPage(draw, window);
    Page.WaitIconOnRedraw = 0;
}
