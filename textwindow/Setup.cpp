// One-time set-up of the message window from the system definitions. Values
// from the data are brought into the ranges the glyph and layout code rely on.
#include <algorithm>

#include "textwindow/CTextWin.h"

namespace {

constexpr int32_t kMinFontSize = 2;
constexpr int32_t kMaxFontSize = 150;  // four times it must fit the scratch bitmap
constexpr int32_t kMaxEdgeWidth = 150;
constexpr int32_t kMaxScreenSide = 4096;

platform::Rect ClampRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t w, int32_t h) {
    platform::Rect r{std::clamp(left, 0, w), std::clamp(top, 0, h), std::clamp(right, 0, w), std::clamp(bottom, 0, h)};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

// The game's screen side ("W:" or "H:") as the back buffer takes it; the
// usual frame side when the definitions name none.
int32_t ScreenSide(const SystemDefinitions& defs, const char* key, int32_t usual) {
    const int32_t side = defs.Get(key);
    return side > 0 ? std::min(side, kMaxScreenSide) : usual;
}

}  // namespace

void CTextWin::Setup(const SystemDefinitions& defs, std::string_view rec2, std::string_view rec3,
                     std::string_view rec4, platform::WindowHandle mainWindow, LZW* lzw, CDraw* displayObjects) {
    if (SetUpDone == 1) return;
    if (lzw) LoadWindowFrames(*lzw, defs, displayObjects);
    Page.PageLineIndex = 0;
    Page.PageWait = 0;
    Page.PageEndPending = 0;
    Page.PageInProgress = 1;
    Page.TextDrawn = 0;
    ApplyDefinitions(defs);

    VoicedPageColour = MakeColour(251, 121, 106);
    NormalTextColour = TextColour;  // a redraw keeps the configured colour
    if (lzw) LoadChoicePictures(*lzw, defs);
    DimmedColour = MakeColour(uint8_t(RedOf(TextColour) / 1.5), uint8_t(GreenOf(TextColour) / 1.5),
                              uint8_t(BlueOf(TextColour) / 1.5));

    EnumerateFonts();
    if (FontIndex0 == -1) {
        FontIndex0 = 0;
        // The definitions' font, else its metric twin on systems without it.
        for (const char* preferred : {"ＭＳ ゴシック", "IPAゴシック"}) {
            auto it = std::find(FaceNames.begin(), FaceNames.end(), preferred);
            if (it == FaceNames.end()) continue;
            FontIndex0 = FontIndex1 = FontIndex2 = int32_t(it - FaceNames.begin());
            break;
        }
    }
    if (!TextDc.HasBitmap()) {
        const int32_t w = ScreenSide(defs, "W:", FrameBuffer::kFrameWidth);
        const int32_t h = ScreenSide(defs, "H:", FrameBuffer::kFrameHeight);
        TextDc.Create(w, h);
        // Room for a four-times cell.
        ScratchDc.Create(std::max({w, FrameBuffer::kFrameWidth, 4 * (EdgeWidth + FontSize)}),
                         std::max({h, FrameBuffer::kFrameHeight, 4 * FontSize}));
        CreateFonts(mainWindow);
    }
    if (lzw) LoadWaitMark(*lzw, defs);
    ParseBreakLists(rec2, rec3, rec4);
    Popup.SliceFramePicture();
    SetUpDone = 1;
    AltFontSizeActive = 0;
    AltFontSizeSaved = 0;
    AltFontSize = FontSize;
    BuildColourTables();
}

void CTextWin::ApplyDefinitions(const SystemDefinitions& defs) {
    const int32_t w = ScreenSide(defs, "W:", FrameBuffer::kFrameWidth);
    const int32_t h = ScreenSide(defs, "H:", FrameBuffer::kFrameHeight);
    FontSize = std::clamp(defs.Get("F:"), kMinFontSize, kMaxFontSize);
    EdgeWidth = std::clamp(defs.Get("N:"), 0, kMaxEdgeWidth);
    LineHeight = FontSize;  // also without a font
    CellWidth = FontSize - 1;
    // The advance (cell + spacing) and the line pitch stay at least one pixel.
    CharSpacing = std::max(EdgeWidth + defs.Get("X:"), 2 - FontSize);
    LineSpacing = std::max(defs.Get("Y:"), 1 - FontSize);
    WindowTextRect = ClampRect(defs.Get("AL:"), defs.Get("AT:"), defs.Get("AR:"), defs.Get("AB:"), w, h);
    NovelTextRect = ClampRect(defs.Get("NL:"), defs.Get("NT:"), defs.Get("NR:"), defs.Get("NB:"), w, h);
    WindowLineLimit = std::max(defs.Get("M:") - 1, 0);
    NovelLineLimit = std::max(defs.Get("NM:") - 1, 0);
    WaitMarkFixedWindow = defs.Get("TC:");
    WaitMarkWindowX = std::clamp(defs.Get("TX:"), 0, w);
    WaitMarkWindowY = std::clamp(defs.Get("TY:"), 0, h);
    WaitMarkFixedNovel = defs.Get("NC:");
    WaitMarkNovelX = std::clamp(defs.Get("NX:"), 0, w);
    WaitMarkNovelY = std::clamp(defs.Get("NY:"), 0, h);

    if (Page.TextLayout == -1) Page.TextLayout = defs.Get("GM:");
    const bool window = Page.TextLayout == 0;
    const platform::Rect& area = window ? WindowTextRect : NovelTextRect;
    Page.TextRectLeft = area.left;
    Page.TextRectTop = area.top;
    Page.TextRectRight = area.right;
    Page.TextRectBottom = area.bottom;
    MaxLineIndex = window ? WindowLineLimit : NovelLineLimit;
    SelectFrameMap();
    Page.CursorX = area.left;
    Page.CursorY = area.top;
}

