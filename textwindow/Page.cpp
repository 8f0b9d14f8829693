// The page lifecycle of the message window: pages, lines, commits to the
// backlog, page waits, the wait mark and the two layouts.
#include "textwindow/CTextWin.h"

#include "archives/Animation.h"

void CTextWin::NewPage() {
    if (Page.CursorY - Page.TextRectTop > 0) Page.LastPageHeight = Page.CursorY - Page.TextRectTop;
    Page.PageLineIndex = 0;
    Page.WaitIconOnRedraw = 0;
    Page.AutoCountStart = 0;
    Page.CursorX = Page.TextRectLeft;
    Page.CursorY = Page.TextRectTop;
    Page.PageEndPending = 1;
}

void CTextWin::NewLine() {
    Page.CursorX = Page.TextRectLeft;
    Page.CursorY += LineHeight + LineSpacing;
    Page.PageLineIndex += 1;
}

void CTextWin::CommitPage() {
    if (Log.AddPage(Page.PageText, Page.LastPageHeight) == 1) Log.AddVoice(Page.VoiceId);
    Page.VoiceId = -1;
    Page.LastPageText = Page.PageText;
    Page.PageText.clear();
}

void CTextWin::BeginPageWait() {
    if (!PageHasText()) return;
    Page.PageWait = 1;
    Page.PageEndPending = 1;
    if (MsPerChar != MsPerCharSetting) MsPerChar = MsPerCharSetting;
}

void CTextWin::SuspendPageWait() {
    if (Page.PageWait == 1) Page.PageWaitHeld = 1;
    Page.PageWait = 0;
}

// The mark follows the text in the window and novel layouts unless the
// definitions fix its place; other layouts leave it where it is.
void CTextWin::PlaceWaitIcon() {
    const int32_t layout = Page.TextLayout;
    if (layout == 0 || layout == 1) {
        const bool fixed = layout == 1 ? WaitMarkFixedNovel == 1 : WaitMarkFixedWindow == 1;
        if (fixed) {
            WaitMarkX = layout == 1 ? WaitMarkNovelX : WaitMarkWindowX;
            WaitMarkY = layout == 1 ? WaitMarkNovelY : WaitMarkWindowY;
        } else {
            const int32_t x = Page.CursorX + CharSpacing + CellWidth + 2 * EdgeWidth;
            if (x + 32 < Page.TextRectRight) {
                WaitMarkX = x;
                WaitMarkY = Page.CursorY;
            } else {
                WaitMarkX = Page.TextRectLeft;
                WaitMarkY = Page.CursorY + LineHeight + LineSpacing;
            }
        }
    }
    // The mark's frame animation starts over there; the engine puts its
    // picture on the top layer while the page waits.
    if (WaitMarkAnimation) {
        WaitMarkAnimation->X = WaitMarkX;
        WaitMarkAnimation->Y = WaitMarkY;
        WaitMarkAnimation->Start();
    }
    ++WaitMarkRestarts;
}

void CTextWin::SelectLayout(int32_t layout) {
    const platform::Rect& area = layout == 1 ? NovelTextRect : WindowTextRect;
    Page.TextRectLeft = area.left;
    Page.TextRectTop = area.top;
    Page.TextRectRight = area.right;
    Page.TextRectBottom = area.bottom;
    Page.TextLayout = layout;
    MaxLineIndex = layout == 1 ? NovelLineLimit : WindowLineLimit;
    SelectFrameMap();
    NewPage();
    CommitPage();
    Page.PageEndPending = 0;
}

void CTextWin::SetNovelMode() { SelectLayout(1); }
void CTextWin::SetWindowMode() { SelectLayout(0); }

void CTextWin::SavePageState() {
    if (!Page.PageText.empty()) PageSnapshot = Page.PageText;
    Page.PageInProgress = 1;
    SavedPage.CopyFrom(Page);
}

void CTextWin::RestorePageState() {
    Log.BrowseIndex = -1;
    Page.CopyFrom(SavedPage);
    BacklogBrowsing = 0;
}
