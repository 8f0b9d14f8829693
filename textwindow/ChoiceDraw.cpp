// How the message window draws the rows of the open choice and moves their
// highlight with the pointer.
#include "compositor/CDraw.h"
#include "textwindow/CTextWin.h"

namespace {

// Where the rows of kinds 1 to 3 go and which window holds them.
struct RowArea {
    CSelectWin* window = nullptr;
    platform::Rect dirty;
    int32_t x = 0;
    int32_t y = 0;
};

// Walks the rows from (x, y): a byte 0xFE ends a line (the row at its last
// byte); every other pair is drawn. centre gives each row's offsets inside
// its slot; rects, when given, receive one rectangle per row.
template <typename ColourOf, typename CentreOf>
void DrawRows(CTextWin& w, platform::WindowHandle window, CSelectWin& rows, int32_t startX, int32_t startY,
              ColourOf colourOf, CentreOf centreOf, RectList* rects, const FrameBuffer& frame) {
    const int32_t keptDarken = w.DarkenCell;
    w.DarkenCell = 0;
    int32_t y = startY;
    for (size_t i = 0; i < rows.Texts.size(); ++i) {
        const std::string& text = rows.Texts[i];
        w.TextColour = colourOf(int32_t(i));
        const auto [dx, dy] = centreOf(text);
        int32_t x = startX + dx;
        y += dy;
        const int32_t rowX = x, rowY = y;
        for (size_t k = 0; k < text.size();) {
            const uint8_t first = uint8_t(text[k]);
            if (first == kChoiceLineEnd) {
                if (++k < text.size()) {
                    y += w.LineHeight;
                    x = startX + dx;
                }
                continue;
            }
            // A lone byte before a line end or at the end is not shown.
            if (k + 1 >= text.size() || uint8_t(text[k + 1]) == kChoiceLineEnd) {
                ++k;
                continue;
            }
            w.Page.CursorX = x;
            w.Page.CursorY = y;
            w.DrawChar(frame, window, uint32_t(first) << 8 | uint8_t(text[k + 1]), 0);
            x += w.CharSpacing + w.CellWidth;
            k += 2;
        }
        if (rects) rects->Add({rowX, rowY, x, y + w.LineHeight});
        y += rows.RowHeight - dy;
    }
    w.Page.CursorX = startX;
    w.Page.CursorY = y;
    w.DarkenCell = keptDarken;
}

}  // namespace

CSelectWin* CTextWin::ChoiceWindow() {
    switch (Page.ChoiceKind) {
        case 1:
        case 2: return &SelectWin;
        case 3: return &Popup;
        case 4: return &Selectpop;
        default: return nullptr;
    }
}

void CTextWin::ClearHighlight() {
    if (HighlightHeld != 1) HighlightedRow = -1;
}

namespace {

RowArea AreaOf(CTextWin& w, bool afterNewPage) {
    RowArea area;
    if (w.Page.ChoiceKind == 3) {
        area.window = &w.Popup;
        area.dirty = w.Popup.TextRect();
        area.x = w.Popup.TextLeft;
        area.y = w.Popup.TextTop;
    } else if (w.Page.ChoiceKind == 1 || w.Page.ChoiceKind == 2) {
        area.window = &w.SelectWin;
        area.dirty = w.FrameRect;
        area.x = w.Page.CursorX;
        area.y = afterNewPage ? w.Page.CursorY : w.Page.TextRectTop;
        // The in-window list separates its rows by the window's line pitch.
        if (w.SelectWin.RowHeight == 0) w.SelectWin.RowHeight = w.LineHeight + w.LineSpacing;
    }
    return area;
}

// The kept colour for the highlighted row and the dimmed one for the others
// while no row is chosen ahead (or the highlight is held); else the voiced
// colour for the highlighted row.
auto RowColours(CTextWin& w, uint32_t kept, int32_t highlight) {
    return [&w, kept, highlight](int32_t row) {
        if (w.HighlightedRow == -1 || w.HighlightHeld == 1) return row == highlight ? kept : w.DimmedColour;
        return row == highlight ? w.VoicedPageColour : w.NormalTextColour;
    };
}

auto NoCentre() {
    return [](const std::string&) { return std::pair<int32_t, int32_t>{0, 0}; };
}

// Each row's text centred in the highlighted-slot picture.
auto SlotCentre(CTextWin& w) {
    w.LoadSlotPictures();
    const CPicture* slot = w.Selectpop.HighlightPicture.get();
    return [&w, slot](const std::string& text) {
        if (!slot) return std::pair<int32_t, int32_t>{0, 0};
        return std::pair<int32_t, int32_t>{(slot->Width - int32_t(text.size() / 2) * w.CellWidth) / 2,
                                           (slot->Height - w.LineHeight) / 2};
    };
}

}  // namespace

void CTextWin::DrawChoices(CDraw& draw, platform::WindowHandle mainWindow) {
    const uint32_t kept = TextColour;
    NewPage();
    const RowArea area = AreaOf(*this, true);
    if (!area.window) return;
    DirtyRect = area.dirty;
    Page.CursorX = area.x;
    Page.CursorY = area.y;
    CSelectWin& rows = *area.window;
    if (rows.Redraw == 1) {
        rows.Redraw = 0;
        ChoiceRects.Reset();
        DrawRows(*this, mainWindow, rows, area.x, area.y, RowColours(*this, kept, rows.Highlight), NoCentre(),
                 &ChoiceRects, BackBufferFrame(draw));
    }
    TextColour = kept;
    rows.Ready = 1;
}

void CTextWin::DrawSelectpopChoices(CDraw& draw, platform::WindowHandle mainWindow) {
    NewPage();
    DirtyRect = Selectpop.BoxRect();
    Page.CursorX = Selectpop.BoxLeft;
    Page.CursorY = Selectpop.BoxTop;
    if (Selectpop.Redraw == 1) {
        Selectpop.Redraw = 0;
        const uint32_t colour = TextColour;
        DrawRows(*this, mainWindow, Selectpop, Selectpop.BoxLeft, Selectpop.BoxTop,
                 [colour](int32_t) { return colour; }, SlotCentre(*this), nullptr, BackBufferFrame(draw));
    }
    Selectpop.Ready = 1;
}

int CTextWin::HoverChoices(CDraw& draw, platform::WindowHandle mainWindow, int32_t x, int32_t y) {
    const int row = ChoiceRects.HitTest(x, y);
    const RowArea area = AreaOf(*this, false);
    if (!area.window) return 0;
    CSelectWin& rows = *area.window;
    if (row == rows.Highlight) {
        rows.Redraw = 0;
        return row != -1;
    }
    const uint32_t kept = TextColour;
    rows.Highlight = row;
    DrawRows(*this, mainWindow, rows, area.x, area.y, RowColours(*this, kept, row), NoCentre(), nullptr,
             BackBufferFrame(draw));
    rows.Redraw = 0;
    TextColour = kept;
    if (Page.ChoiceKind == 3) {
        DirtyRect = Popup.TextRect();
        DirtyRect.right += Popup.Border;
        DirtyRect.bottom += Popup.Border;
    } else {
        DirtyRect = FrameRect;
    }
    return row != -1;
}

int CTextWin::HoverSelectpopChoices(CDraw& draw, platform::WindowHandle mainWindow, int32_t x, int32_t y) {
    const int row = ChoiceRects.HitTest(x, y);
    if (row != Selectpop.Highlight) {
        Selectpop.Highlight = row;
        const uint32_t colour = TextColour;
        DrawRows(*this, mainWindow, Selectpop, Selectpop.BoxLeft, Selectpop.BoxTop,
                 [colour](int32_t) { return colour; }, SlotCentre(*this), nullptr, BackBufferFrame(draw));
    }
    Selectpop.Redraw = 0;
    DirtyRect = Selectpop.BoxRect();
    return row != -1;
}
