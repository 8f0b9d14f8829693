#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archives/SystemDefinitions.h"
#include "common/CData.h"
#include "common/ScriptRecord.h"
#include "compositor/RectList.h"
#include "platform/FontText.h"
#include "platform/Messages.h"
#include "textwindow/Backlog.h"
#include "textwindow/CharLists.h"
#include "textwindow/ClickableMap.h"
#include "textwindow/FrameBuffer.h"
#include "textwindow/Glyphs.h"
#include "textwindow/MessageCodes.h"
#include "textwindow/PageState.h"
#include "textwindow/PopupWindow.h"
#include "textwindow/SelectWin.h"
#include "textwindow/SelectpopWindow.h"

class CAnimation;
class CDraw;
class DisplayObject;
class LZW;
class CTextWin;

// Where the message window takes its fonts from: the platform's text layer,
// replaced by tests.
struct FontSource {
    std::function<std::vector<platform::FontFace>()> Enumerate = platform::EnumerateFonts;
    std::function<std::vector<platform::FontFace>()> EnumerateFallback = platform::EnumerateScalableFonts;
    std::function<std::unique_ptr<platform::Font>(const platform::LogFont&)> Create = platform::CreateFont;
};

// The font-enumeration callback: keeps scalable Shift-JIS fonts whose full
// name is their face name; 1 to go on.
int EnumTextFontProc(const platform::FontFace& face, CTextWin& window);

// The message window: lays message lines out page by page and reveals them.
class CTextWin : public CData {
public:
    CTextWin();
    ~CTextWin() override;

    void SaveState() override;
    void LoadState() override;

    // ---- reveal and layout (Reveal.cpp, Layout.cpp) ----
    // Reveals the line's text into the back buffer; 0 once all of it is out,
    // 1 while it goes on or a page wait holds it.
    int RevealMessage(CDraw& draw, platform::WindowHandle window, ScriptRecord& line, uint32_t frameTime);
    // The same layout without drawing, pacing or page waits, in one call.
    int LayoutMessage(CDraw& draw, platform::WindowHandle window, ScriptRecord& line, uint32_t frameTime);
    // Lays the kept page text out again and draws it; 1.
    int RedrawPage(CDraw& draw, platform::WindowHandle window);
    // RedrawPage while the window is shown or a layout is pushed.
    void Refresh(CDraw& draw, platform::WindowHandle window);
    // 1 when the line starting now would cross the text area's bottom (the
    // page is then no longer in progress); 0 when it fits.
    int FitsRemainingLines(const MessageText& text);
    // The line-break rule before the character at the reveal position;
    // non-zero when the character must wait. waitForPage: on the last line
    // the page waits for a click first (the reveal) instead of starting a
    // new page at once (the layout).
    int BreakBeforeIfNeeded(const MessageText& text, bool waitForPage);
    // How many no-line-start characters follow each other from offset p
    // (at most three).
    int32_t NoLineStartRun(const MessageText& text, int32_t p) const;
    // The back buffer in its own size and stride, which every drawing is
    // clipped to; no pixels without a back buffer.
    static FrameBuffer BackBufferFrame(CDraw& draw);

    // ---- page lifecycle (Page.cpp) ----
    void NewPage();
    void NewLine();
    void CommitPage();
    // Begins the page wait, unless the page holds nothing yet.
    void BeginPageWait();
    // Something is on the page: a line above the cursor's, or text on it
    // (a one-line window has only line 0).
    bool PageHasText() const { return Page.PageLineIndex != 0 || !Page.PageText.empty(); }
    void SuspendPageWait();
    void PlaceWaitIcon();
    void SetNovelMode();
    void SetWindowMode();
    void SavePageState();
    void RestorePageState();
    int BacklogNext();
    int BacklogPrev();

    bool PageWaitOn() const { return Page.PageWait != 0; }
    bool HoldsText() const { return !Page.PageText.empty(); }
    platform::Rect TextRect() const {
        return {Page.TextRectLeft, Page.TextRectTop, Page.TextRectRight, Page.TextRectBottom};
    }

    // ---- set-up ----
    // One-time set-up from the definitions and system-file records 2 to 4;
    // with the archive manager it also loads the frame and the pictures.
    void Setup(const SystemDefinitions& defs, std::string_view rec2, std::string_view rec3, std::string_view rec4,
               platform::WindowHandle mainWindow, LZW* lzw = nullptr, CDraw* displayObjects = nullptr);

    // ---- window frame, choice pictures, wait mark (FrameLoad.cpp) ----
    // The frame by "T:" (once, while FrameKind is -1) with the wait mark "C:";
    // a display-object frame needs the compositor's objects.
    void LoadWindowFrames(LZW& lzw, const SystemDefinitions& defs, CDraw* displayObjects = nullptr);
    void LoadFramePicture(LZW& lzw, int32_t n, int32_t screenHeight);
    // Display object n as the frame: its cel 1 in its state 1.
    void LoadFrameObject(LZW& lzw, CDraw& displayObjects, int32_t n);
    // The system file's two built-in definitions as the frame maps; a system
    // file without them loads no frame.
    void LoadFrameMaps(LZW& lzw);
    // ActiveFrameMap by the layout (none without frame maps).
    void SelectFrameMap();
    // The message window's transparency for the pictures of both frame maps.
    void SetFrameMapAlpha(uint8_t alpha);
    // The choice windows' pictures "P:", "S:", "US:"; a missing one stays null.
    // The pop-up's frame "P:" is loaded now (set-up cuts it); the slot
    // pictures "S:" and "US:" at their first use (LoadSlotPictures), which
    // keeps their decoding out of the start-up.
    void LoadChoicePictures(LZW& lzw, const SystemDefinitions& defs);
    // Loads the slot pictures the first time it is called after set-up.
    void LoadSlotPictures();
    // WaitMarkAnimation := the cached animation of "C:" (null when none).
    void LoadWaitMark(LZW& lzw, const SystemDefinitions& defs);
    CAnimation* WaitMarkAnimation = nullptr;
    // ---- end of window frame ----

    // ==== choice windows (textwindow/ChoiceDraw.cpp) ====
    // The window of the open ChoiceKind (1, 2 the in-window list, 3 the
    // pop-up, 4 the slot list); null for any other kind.
    CSelectWin* ChoiceWindow();
    // Draws the rows of kinds 1 to 3 (and registers them in ChoiceRects),
    // and of kind 4 into its slots; both make the window ready.
    void DrawChoices(CDraw& draw, platform::WindowHandle mainWindow);
    void DrawSelectpopChoices(CDraw& draw, platform::WindowHandle mainWindow);
    // Moves the highlight to the row under the point; 1 when a row is there.
    int HoverChoices(CDraw& draw, platform::WindowHandle mainWindow, int32_t x, int32_t y);
    int HoverSelectpopChoices(CDraw& draw, platform::WindowHandle mainWindow, int32_t x, int32_t y);
    void ClearHighlight();
    CSelectWin SelectWin;
    PopupWindow Popup;
    SelectpopWindow Selectpop;
    RectList ChoiceRects;
    // ==== end of choice windows ====

    // ---- character lists ----
    void ParseBreakLists(std::string_view rec2, std::string_view rec3, std::string_view rec4);
    int BreakClassOf(uint32_t pair) const;
    // Whether the pair is a wait character; notes the reveal pause.
    bool CheckWaitChar(uint32_t pair);

    // ---- fonts ----
    // Runs EnumTextFontProc over the platform's fonts (once per run).
    void EnumerateFonts();
    int CreateFonts(platform::WindowHandle mainWindow);
    void SetFontSize(const platform::LogFont& logFont);
    void CreateScaledFont(const platform::LogFont& logFont);
    void BuildColourTables();
    void ClearGlyphCaches();

    // ---- glyphs ----
    // Draws one plain pair at the cursor into the frame.
    void DrawChar(const FrameBuffer& frame, platform::WindowHandle mainWindow, uint32_t pair, int plainOnly);
    void DrawRuby(int32_t rubyAdvance, int32_t baseCount, std::string_view ruby, const FrameBuffer& frame);
    const GlyphCache& Cache(GlyphLayer layer) const { return caches_[layer]; }

    // ---- fields ----
    int32_t Shown = 0;
    uint32_t TextColour = kWhite;
    uint32_t ShadowColour = 0;
    uint32_t DimmedColour = 0;
    uint32_t VoicedPageColour = MakeColour(255, 0, 0);
    uint32_t NormalTextColour = kWhite;

    int32_t MaxLineIndex = 0;
    int32_t WindowLineLimit = 0;
    int32_t NovelLineLimit = 0;
    int32_t CharSpacing = 0;
    int32_t LineSpacing = 0;
    int32_t FontSize = 0;
    int32_t EdgeWidth = 0;
    platform::Rect WindowTextRect;
    platform::Rect NovelTextRect;
    CharLists Lists;
    int32_t WaitCharPending = 0;  // a wait character was revealed

    int32_t FrameKind = -1;
    // The two built-in frame maps (frame kind 2), the one of the current
    // layout that takes the message window's buttons (none without them),
    // and its press state: 2 after a button press, until the refresh.
    GGClickableMap WindowFrameMap;
    GGClickableMap NovelFrameMap;
    GGClickableMap* ActiveFrameMap = nullptr;
    int32_t ClickMapState = 0;
    // The display object drawn as the frame (frame kind 1).
    DisplayObject* FrameObject = nullptr;
    platform::Rect FrameRect;
    PageState Page;
    PageState SavedPage;
    int32_t RevealAccumulator = 0;

    int32_t CellWidth = 0;
    int32_t LineHeight = 0;
    int32_t GlyphX = 0;
    int32_t GlyphY = 0;
    int32_t FontIndex0 = -1;
    int32_t FontIndex1 = -1;
    int32_t FontIndex2 = -1;

    int32_t SkipReveal = 0;
    int32_t InRubyGroup = 0;
    int32_t Redrawing = 0;
    platform::Rect DirtyRect;
    int32_t MsPerChar = 0;
    int32_t MsPerCharSetting = 0;
    int32_t BacklogBrowsing = 0;
    int32_t SetUpDone = 0;
    int32_t AutoModeOn = 0;
    int32_t AutoModeDelay = 125;
    int32_t AutoModeSaved = 0;
    int32_t AutoModeSuspended = 0;
    int32_t AutoModeTimer = 0;
    int32_t HighlightHeld = 0;
    int32_t HighlightedRow = -1;
    int32_t SetAsideRow = -1;
    int32_t AltFontSizeActive = 0;
    int32_t AltFontSize = 0;
    int32_t AltFontSizeSaved = 0;

    // Wait-mark placement: "TC:", "TX:", "TY:", "NC:", "NX:", "NY:".
    int32_t WaitMarkFixedWindow = 0;
    int32_t WaitMarkWindowX = 0;
    int32_t WaitMarkWindowY = 0;
    int32_t WaitMarkFixedNovel = 0;
    int32_t WaitMarkNovelX = 0;
    int32_t WaitMarkNovelY = 0;

    std::vector<std::string> FaceNames;
    std::vector<platform::LogFont> LogFonts;
    int32_t FontsEnumerated = 0;
    FrameBitmap TextDc;
    FrameBitmap ScratchDc;
    // Blue, green, red of TextColour, then of ShadowColour.
    std::array<ColourTable, 6> ColourTables{};

    int32_t SmoothGlyphs = 1;
    int32_t DropShadow = 0;
    int32_t Outline = 1;
    int32_t DarkenCell = 0;

    FontSource Fonts;

    // ---- page and wait mark ----
    Backlog Log;
    std::string PageSnapshot;  // the page text that command 55 set aside
    // Where PlaceWaitIcon put the wait mark (frame coordinates) and how often
    // it restarted the mark's animation (whose shown flag tells whether its
    // picture stands on the top layer).
    int32_t WaitMarkX = 0;
    int32_t WaitMarkY = 0;
    int32_t WaitMarkRestarts = 0;

private:
    struct ClassFonts {
        std::unique_ptr<platform::Font> plain;
        std::unique_ptr<platform::Font> fourTimes;
    };

    void ApplyDefinitions(const SystemDefinitions& defs);
    // Reveal pieces: one ruby group, one ordinary character (-1: go on with
    // the next character), the end of a line whose text is all out.
    void RevealRuby(const MessageText& text, const RubyGroup& group, const FrameBuffer* frame,
                    platform::WindowHandle window, bool pageWait);
    int RevealChar(const MessageText& text, const FrameBuffer& frame, platform::WindowHandle window,
                   uint32_t frameTime);
    int EndRevealedLine();
    int LayoutChar(const MessageText& text);
    int EndLaidOutLine();
    void SelectLayout(int32_t layout);
    const platform::LogFont& FontEntry(int32_t index) const;

    void DrawGlyph(const FrameBuffer& frame, uint32_t pair);
    void DrawGlyphSmooth(const FrameBuffer& frame, uint32_t pair);
    void JoinDirtyRect(int32_t x, int32_t y);
    // Renders one layer into the scratch bitmap: fills the cell's area with
    // the complement of the colour and draws the pair at each offset.
    void RenderLayer(const platform::Font* font, uint32_t pair, uint32_t colour, int32_t scale,
                     const std::vector<std::array<int32_t, 2>>& offsets);

    void HalveCell(const FrameBuffer& frame);
    void BuildMask(uint32_t ink, GlyphEntry& entry) const;
    void BlendGradient(const FrameBuffer& frame, int32_t height, int32_t width, uint32_t colour,
                       const GlyphEntry& entry, bool gradient, const GlyphEntry* under = nullptr,
                       uint32_t underColour = 0) const;
    void CountCoverage(uint32_t ink, GlyphEntry& entry) const;
    void BlendCoverage(const FrameBuffer& frame, int32_t rows, int32_t columns, uint32_t colour, int32_t levels,
                       const ColourTable* tables, const GlyphEntry& entry, bool gradient) const;

    std::array<ClassFonts, 3> classFonts_;
    // Until the slot pictures are loaded: where from, and the set-up's numbers.
    LZW* slotPictureSource_ = nullptr;
    std::array<int32_t, 2> slotPictureNumbers_{};
    std::unique_ptr<platform::Font> rubyFont_;
    std::array<GlyphCache, GlyphLayerCount> caches_;

    // The smoothed path's blends composed per coverage count
    // (textwindow/GlyphDraw.cpp): the text's and the shadow's tables, and the
    // gradient rows of the last few colours (newest last).
    struct GradedTables {
        uint32_t colour = 0;
        int32_t count = 0;
        std::vector<std::array<ComposedTable, 3>> rows;
    };
    const std::array<ComposedTable, 3>& GradedRow(uint32_t colour, int32_t count, int32_t rows, int32_t row) const;
    mutable std::array<ComposedChannels, 2> composed_;
    // The plain path's gradient rows as colour byte patterns, for the last
    // colour and height.
    const std::vector<GlyphPhases>& GradedPhases(uint32_t colour, int32_t height) const;
    mutable std::pair<uint32_t, int32_t> gradedPhasesKey_{0, -1};
    mutable std::vector<GlyphPhases> gradedPhases_;
    mutable std::vector<GradedTables> graded_;
};
