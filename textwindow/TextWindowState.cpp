// The message window's part of a save: the shown flag, the page text, the
// page and choice state the window needs to come back, and the backlog.
#include "common/StateReads.h"
#include "textwindow/CTextWin.h"

void CTextWin::SaveState() {
    BeginWrite();
    WriteInt(Shown);
    WriteText(Page.PageInProgress == 1 ? Page.PageText : Page.LastPageText);
    for (int32_t v : {Page.PageEndPending, Page.RevealPos, Page.ChoiceKind, Page.TextLayout, Page.WaitIconEnabled,
                      Page.VoiceId, HighlightedRow, AltFontSizeActive, AltFontSizeSaved, AltFontSize})
        WriteInt(v);
    const size_t n = Log.Texts.size();
    WriteInt(int32_t(n));
    for (size_t i = 0; i < n; ++i) {
        WriteInt(i < Log.Voices.size() ? Log.Voices[i] : -1);
        WriteText(Log.Texts[i]);
        WriteInt(i < Log.Heights.size() ? Log.Heights[i] : 0);
    }
}

// Every value is taken only when the block holds it: a cut page text keeps
// the old one and everything after it, and the backlog is replaced only once
// its count was read.
void CTextWin::LoadState() {
    BeginRead();
    SelectWin.Reset();
    ReadInt(Shown);
    // A cut page text ends the block: what follows it cannot be found.
    if (!TextFits(*this)) return;
    ReadText(Page.PageText);
    for (int32_t* field : {&Page.PageEndPending, &Page.RevealPos, &Page.ChoiceKind, &Page.TextLayout,
                           &Page.WaitIconEnabled, &Page.VoiceId, &HighlightedRow})
        ReadInt(*field);
    // A loaded page waits for a click.
    if (ReadCursor() <= Buffer().size()) Page.PageWait = 1;
    for (int32_t* field : {&AltFontSizeActive, &AltFontSizeSaved, &AltFontSize}) ReadInt(*field);

    int32_t n = -1;
    ReadInt(n);
    if (n < 0) return;
    Log.Clear();
    // Each entry is at least a voice id, a text length and a height.
    constexpr int32_t kSmallestEntry = 12;
    for (int64_t i = 0, k = std::min<int64_t>(n, ItemsLeft(*this, kSmallestEntry)); i < k; ++i) {
        int32_t voice = -1, height = 0;
        std::string text;
        ReadInt(voice);
        if (!TextFits(*this)) return;  // a damaged entry ends the backlog
        ReadText(text);
        if (BytesLeft(*this) < 4) return;
        ReadInt(height);
        Log.Restore(voice, text, height);
    }
}
