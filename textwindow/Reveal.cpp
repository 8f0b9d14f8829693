// The typewriter: reveals a message line character by character, paced by
// the frame time, breaking lines and pages and recording what it shows in
// the page text.
#include "compositor/CDraw.h"
#include "textwindow/CTextWin.h"

namespace {

void AppendPair(std::string& text, uint32_t pair) {
    text += char(pair >> 8);
    text += char(pair);
}

void AppendLineEnd(std::string& text) { text.append(2, char(kPageLineEnd)); }

// The plain bytes from..to of the message.
std::string PlainBytes(const MessageText& text, int32_t from, int32_t to) {
    std::string out;
    for (int32_t i = from; i < to; ++i) out += char(text.At(i));
    return out;
}

}  // namespace

FrameBuffer CTextWin::BackBufferFrame(CDraw& draw) {
    FrameBuffer frame;
    if (!draw.Pixels || draw.ScreenWidth <= 0 || draw.ScreenHeight <= 0) return frame;
    frame.bits = draw.Pixels;
    frame.width = draw.ScreenWidth;
    frame.height = draw.ScreenHeight;
    frame.stride = draw.ScreenWidth * 3;
    return frame;
}

int CTextWin::RevealMessage(CDraw& draw, platform::WindowHandle window, ScriptRecord& line, uint32_t frameTime) {
    if (Shown == 0) return 0;
    if (Page.PageWait == 1 && SkipReveal == 0) return 1;
    RevealAccumulator += int32_t(frameTime);
    if (RevealAccumulator < MsPerChar && SkipReveal == 0) return 1;
    DirtyRect = {Page.TextRectLeft, Page.TextRectTop, 0, 0};
    RevealAccumulator = 0;  // time beyond one character is dropped
    if (line.Length < 1 || line.text[0] != 'S') {
        Page.RevealPos = 0;
        return 0;
    }
    Log.ClearJustAdded();
    const MessageText text = MessageText::Of(line);
    const FrameBuffer frame = BackBufferFrame(draw);
    for (;;) {
        // A line whose text is all out (also right after a ruby group that
        // ends it) ends here, never with a character past its end.
        if (Page.RevealPos >= text.n) return EndRevealedLine();
        RubyGroup group;
        if (ReadRubyGroup(text, Page.RevealPos, group)) {
            RevealRuby(text, group, &frame, window, true);
        } else {
            const int result = RevealChar(text, frame, window, frameTime);
            if (result >= 0) return result;
        }
        if (SkipReveal != 1 && MsPerChar != 0) return 1;
    }
}

// The line end after the line's last character: the mark, a new line, the
// stored line end, and a page wait when the page is full.
int CTextWin::EndRevealedLine() {
    PlaceWaitIcon();
    NewLine();
    AppendLineEnd(Page.PageText);
    if (Page.PageLineIndex > MaxLineIndex) BeginPageWait();
    if (Page.CursorY + LineHeight + LineSpacing >= Page.TextRectBottom) {
        Page.CursorX = Page.TextRectLeft;
        BeginPageWait();
    }
    Page.RevealPos = 0;
    return 0;
}

void CTextWin::RevealRuby(const MessageText& text, const RubyGroup& group, const FrameBuffer* frame,
                          platform::WindowHandle window, bool pageWait) {
    const bool pageHadText = PageHasText();
    Page.PageText += PlainBytes(text, Page.RevealPos, group.end);
    Page.RevealPos = group.end;
    const int32_t advance = (CellWidth + CharSpacing) * group.b / group.r;
    const int32_t wasInGroup = InRubyGroup;
    InRubyGroup = 1;
    if ((group.b + 1) * CellWidth + Page.CursorX >= Page.TextRectRight) {
        if (Page.PageLineIndex < MaxLineIndex) {
            NewLine();  // the group goes to the next line
        } else {
            PlaceWaitIcon();
            Page.CursorX = Page.TextRectLeft;
            if (pageWait && pageHadText) {
                Page.PageWait = 1;
                Page.PageEndPending = 1;
                MsPerChar = MsPerCharSetting;
            }
        }
    }
    if (frame) DrawRuby(advance, group.b, PlainBytes(text, group.rubyOffset, group.rubyOffset + 2 * group.r), *frame);
    for (int32_t k = 0; k < group.b; ++k) {
        if (frame) DrawChar(*frame, window, text.PairAt(group.baseOffset + 2 * k), 0);
        Page.CursorX += CellWidth + CharSpacing;
    }
    InRubyGroup = wasInGroup;
    Page.TextDrawn = 1;
}

int CTextWin::RevealChar(const MessageText& text, const FrameBuffer& frame, platform::WindowHandle window,
                         uint32_t frameTime) {
    const int32_t pos = Page.RevealPos;
    if (pos == 0 && Page.PageInProgress == 1 && FitsRemainingLines(text) != 0) {
        // The page is no longer in progress: the engine begins the page wait
        // and the line starts again on the next page.
        RevealAccumulator -= int32_t(frameTime);
        return 1;
    }
    Page.PageInProgress = 1;
    const uint32_t pair = text.PairAt(pos);
    if (CheckWaitChar(pair)) RevealAccumulator = -10 * MsPerChar;
    if (BreakBeforeIfNeeded(text, true) != 0) {
        RevealAccumulator -= int32_t(frameTime);
        return 1;
    }
    DrawChar(frame, window, pair, 0);
    AppendPair(Page.PageText, pair);
    Page.TextDrawn = 1;

    const bool last = text.IsLastPair(pos);
    if (Page.CursorX + 2 * CellWidth >= Page.TextRectRight) {
        if (Page.CursorY + LineHeight + LineSpacing >= Page.TextRectBottom) {
            Page.CursorX = Page.TextRectLeft;
            BeginPageWait();
        }
        if (Page.PageLineIndex >= MaxLineIndex) {
            PlaceWaitIcon();
            Page.CursorX = Page.TextRectLeft;
            BeginPageWait();
            if (last) {
                // The line broke by itself on the page's last line: it is
                // done, and the next page starts on its first line.
                Page.RevealPos = 0;
                return 0;
            }
            Page.RevealPos += 2;
            return 1;
        }
        NewLine();
        if (last) {
            PlaceWaitIcon();  // no line end is stored: the line broke by itself
            Page.RevealPos = 0;
            return 0;
        }
        Page.RevealPos += 2;
        return SkipReveal == 1 ? -1 : 1;
    }
    if (last) return EndRevealedLine();
    Page.RevealPos += 2;
    Page.CursorX += CharSpacing + CellWidth;
    return -1;
}

int CTextWin::FitsRemainingLines(const MessageText& text) {
    int32_t x = Page.CursorX, y = Page.CursorY, index = Page.PageLineIndex;
    for (int32_t p = 0; p + 1 < text.n; p += 2) {
        if (text.At(p) < 0x80) return 0;
        if (y + LineHeight + LineSpacing >= Page.TextRectBottom) {
            Page.PageInProgress = 0;
            return 1;
        }
        if (x + 2 * EdgeWidth + 2 * CellWidth < Page.TextRectRight) {
            x += CellWidth + CharSpacing;
        } else if (index < MaxLineIndex) {
            x = Page.TextRectLeft;
            ++index;
            y += LineHeight + LineSpacing;
        } else {
            Page.PageInProgress = 0;
            return 1;
        }
        if (EndsPageLine(text.At(p + 2), text.At(p + 3))) return 0;
    }
    return 0;
}

int32_t CTextWin::NoLineStartRun(const MessageText& text, int32_t p) const {
    constexpr int32_t kLongestRun = 3;  // a longer run (a row of dashes) may begin a line
    int32_t run = 0;
    while (run < kLongestRun && p + 1 < text.n && text.At(p) != kPageLineEnd && BreakClassOf(text.PairAt(p)) != 0) {
        ++run;
        p += 2;
    }
    return run;
}

int CTextWin::BreakBeforeIfNeeded(const MessageText& text, bool waitForPage) {
    const int32_t pos = Page.RevealPos;
    if (text.IsLastPair(pos) || text.At(pos + 2) == kPageLineEnd) return 0;
    const int breakClass = BreakClassOf(text.PairAt(pos + 2));
    if (breakClass == 0) return 0;
    // The current character goes down with the run of no-line-start
    // characters after it (a full stop and a closing bracket), so that none
    // of them begins the next line.
    const int32_t run = NoLineStartRun(text, pos + 2);
    if (Page.CursorX + (1 + run) * (CellWidth + CharSpacing) < Page.TextRectRight) return 0;
    if (Page.PageLineIndex >= MaxLineIndex) {
        if (waitForPage && PageHasText()) {
            // The pair goes to the next page with the character before it:
            // the page waits first, and the click clears the window.
            PlaceWaitIcon();
            BeginPageWait();
            return breakClass;
        }
        NewPage();
        Page.PageEndPending = 0;
        CommitPage();
        Page.PageInProgress = 0;
        return breakClass;
    }
    Page.PageLineIndex += 1;
    Page.CursorY += LineHeight + LineSpacing;
    Page.CursorX = Page.TextRectLeft;
    AppendLineEnd(Page.PageText);
    return 0;
}
