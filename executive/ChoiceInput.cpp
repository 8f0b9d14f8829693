// The answer of the open choice by click, digit key or cancel, the hover
// highlight, and setting a choice aside while a button's scene runs.
#include "executive/MainExecutive.h"

namespace {

bool InsideScreen(const CDraw& d, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < d.ScreenWidth && y < d.ScreenHeight;
}

bool InsideRect(const platform::Rect& r, int32_t x, int32_t y) {
    // The right and bottom edges lie outside: a rectangle from 10 to 20 takes in 10 to 19.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The live pop-up's frame pieces and their engine copy: whichever holds them
// gives them to the other.
void KeepFramePieces(std::vector<PicturePtr>& live, std::vector<PicturePtr>& copy) {
    // The live list decides the direction. If it holds pieces, the copy is refreshed and the live
    // ones stay; if it is empty, it is filled from the copy, which is then emptied.
    if (!live.empty()) {
        copy = live;
    } else {
        live = copy;
        copy.clear();
    }
}

}  // namespace

// Ends the open choice with a value, whether a row or cancel supplied it. The value is acted on
// first, while AnswerMode and AnswerVariable still belong to this choice; then the box is taken
// down, the window reset and a new page begun. With an answer mode other than 1 or 2 the value is
// dropped.
void MainExecutive::EndChoice(CSelectWin& window, int32_t value, bool byKey) {
    if (window.AnswerMode == 1) SetVariable(window.AnswerVariable, value);
    if (window.AnswerMode == 2) RestartAtLine(value);
    const int32_t kind = TextWin.Page.ChoiceKind;
    // Only these two kinds put a box on the layers. In-window rows have no picture to take down.
    if (kind == 3 || kind == 4) {
        RemoveChoiceBox();
        TextWin.Popup.BoxPicture.reset();
        TextWin.Selectpop.BoxPicture.reset();
    }
    window.AnswerMode = 0;
    Mode = ModeText;
    ChoiceOpen = 0;
    window.Reset();
    if (byKey)
        TextWin.SuspendPageWait();
    else
        TextWin.Page.PageWait = 0;
    CmdPageNew();
    TextWin.Page.PageEndPending = 0;
    TextWin.Page.WaitIconEnabled = 1;
}

void MainExecutive::AnswerChoice(CSelectWin& window, int32_t row, bool byKey) {
    TextWin.ClearHighlight();
    // ValueOf is evaluated before EndChoice is entered, which matters because EndChoice resets the
    // window the row belongs to.
    EndChoice(window, window.ValueOf(row), byKey);
}

// The active map's button under a click or a digit key, when it answers.
static BottonGG* AnsweringButton(MainExecutive& m, int index) {
    // A press during a running transition is ignored, not kept for later.
    if (!m.ClickMapActive || m.Draw.TransitionRunning() || !m.ActiveClickMap) return nullptr;
    auto& buttons = m.ActiveClickMap->Buttons;
    // A hit test that found nothing arrives here as a negative index.
    if (index < 0 || size_t(index) >= buttons.size()) return nullptr;
    BottonGG& button = *buttons[size_t(index)];
    // The two comparisons together form the condition of the conditional operator. With
    // EnabledButtonsOnly at 0 a button answers even if it is not enabled.
    return m.EnabledButtonsOnly == 0 || button.Enabled == 1 ? &button : nullptr;
}

void MainExecutive::OnChoiceClick(int32_t x, int32_t y) {
    bool taken = false;
    if (ChoiceOpen) {
        CSelectWin* window = TextWin.ChoiceWindow();
        const int row = TextWin.ChoiceRects.HitTest(x, y);
        // The rectangle found must also belong to a row, and the window must be ready, or the
        // click leaves the choice open.
        if (window && row != -1 && row < window->RowCount() && window->Ready != 0) {
            AnswerChoice(*window, row, false);
            taken = true;
        }
    }
    if (ClickMapActive && ActiveClickMap) {
        if (BottonGG* button = AnsweringButton(*this, HitClickMap(*ActiveClickMap, x, y, EnabledButtonsOnly != 0))) {
            PressClickMapButton(*ActiveClickMap, *button, true);
            taken = true;
        }
    }
    // A click on the browsed backlog page in the message window plays its
    // voice again.
    if (!taken && TextWin.BacklogBrowsing && TextWin.Shown && InsideRect(TextWin.TextRect(), x, y))
        ReplayBrowsedVoice();
}

void MainExecutive::OnChoiceKey(int index) {
    if (InputLocked) return;
    if (ChoiceOpen) {
        CSelectWin* window = TextWin.ChoiceWindow();
        const int rects = int(TextWin.ChoiceRects.Rects().size());
        // The key index counts from 0 and must lie within both the rectangles and the rows, since
        // the two lists are filled separately.
        if (window && window->Ready != 0 && index >= 0 && index < rects && index < window->RowCount())
            AnswerChoice(*window, index, true);
    }
    if (!ClickMapActive || !ActiveClickMap) return;
    // Only the upper end is tested here; AnsweringButton turns away a negative index.
    if (index >= int(ActiveClickMap->ButtonRects.Rects().size())) return;
    if (BottonGG* button = AnsweringButton(*this, index)) PressClickMapButton(*ActiveClickMap, *button, false);
}

void MainExecutive::OnCancelChoice(int32_t, int32_t) {
    if (InputLocked || LayerMoveActive) return;
    if (ChoiceOpen) {
        CSelectWin* window = TextWin.ChoiceWindow();
        if (!window) return;
        // -1 means that the choice has no cancel value of its own. The choice then stays open here
        // and the general cancel decides.
        if (window->CancelValue == -1) {
            OnCancel();
            return;
        }
        EndChoice(*window, window->CancelValue, true);
    }
    if (ClickMapActive && !Draw.TransitionRunning() && ActiveClickMap && ActiveClickMap->CancelValue != -1) {
        SetVariable(ActiveClickMap->AnswerVariable, ActiveClickMap->CancelValue);
        ActiveClickMap->ResetButtons();
        // Comes last because EndClickMap sets ActiveClickMap to null, and the lines above still go
        // through that pointer.
        EndClickMap();
    }
}

void MainExecutive::HoverChoice(platform::WindowHandle window, int32_t x, int32_t y) {
    if (InputLocked || !ChoiceOpen) return;
    CSelectWin* rows = TextWin.ChoiceWindow();
    if (!rows || rows->Ready == 0) return;
    if (TextWin.Page.ChoiceKind == 4) {
        SelectpopWindow& list = TextWin.Selectpop;
        const int slot = TextWin.ChoiceRects.HitTest(x, y);
        // A pointer moving within the slot already marked needs no new picture.
        if (slot != list.Highlight) {
            // The strip is built again with the slot under the pointer marked.
            RemoveChoiceBox();
            list.BoxPicture.reset();
            // A slot of -1 builds the strip with none marked. The null leaves ChoiceRects as
            // OpenSelectpopWindow filled them, since marking a slot does not move it.
            BuildSelectpopStrip(slot, nullptr);
            PlaceChoiceBox(list.BoxPicture);
        }
        if (InsideScreen(Draw, x, y)) TextWin.HoverSelectpopChoices(Draw, window, x, y);
    } else {
        TextWin.HoverChoices(Draw, window, x, y);
    }
    QueueDirtyRect(TextWin.DirtyRect);
}

// Saves the open choice or the active map so that a called scene can use the text window, and
// ReopenSetAsideChoice brings it back. The windows must be copied before they are reset below. All
// three are copied, although ReopenChoice restores the pop-up and the strip only for their own
// kind.
void MainExecutive::SetAsideChoice() {
    if (ChoiceOpen) {
        TextWin.SetAsideRow = TextWin.HighlightedRow;
        SetAsideSelectWin.CopyFrom(TextWin.SelectWin);
        KeepFramePieces(TextWin.Popup.FramePieces, SetAsideFramePieces);
        SetAsidePopup.CopyFrom(TextWin.Popup);
        SetAsideSelectpop.CopyFrom(TextWin.Selectpop);
        SetAsideKind = TextWin.Page.ChoiceKind;
        ChoiceSetAside = 1;
        ChoiceOpen = 0;
        Mode = ModeText;
        RemoveChoiceBox();
        TextWin.Popup.BoxPicture.reset();
        TextWin.Selectpop.BoxPicture.reset();
        TextWin.SelectWin.Reset();
        TextWin.Popup.Reset();
        TextWin.Selectpop.Reset();
    } else if (ClickMapActive && ActiveClickMap) {
        // The map stays on the screen while the scene runs and takes input
        // again when it returns.
        for (size_t i = 0; i < ClickMapList.size(); ++i)
            if (ClickMapList[i].get() == ActiveClickMap) ClickMapReopenIndex = int32_t(i);
        // The map is remembered by its index because PressClickMapButton goes on to EndClickMap,
        // which clears the pointer.
        ClickMapReopenPending = 1;
        if (TextWin.Shown == 1) ActiveClickMap->AlphaByte = uint8_t(ObjectAlphaSetting());
        Draw.DrawClickableMap(*ActiveClickMap, Archives, TextWin, EnabledButtonsOnly, ObjectAnimationsActive);
    }
    // Runs in every case, even when neither a choice nor a map was open.
    TextWin.SuspendPageWait();
}

void MainExecutive::ReopenSetAsideChoice() {
    MenuCallActive = 0;
    if (ChoiceSetAside == 1) ReopenChoice();
    if (ClickMapReopenPending == 1) {
        ActiveClickMap = ClickMap(ClickMapReopenIndex);
        ClickMapReopenPending = 0;
    }
}

// Puts the saved rows and highlight back and opens the choice again the way its kind needs. The
// pop-up and the strip go through their opening methods, which build a new box; in-window rows are
// only redrawn.
void MainExecutive::ReopenChoice() {
    const int32_t kind = SetAsideKind;
    TextWin.Page.ChoiceKind = kind;
    TextWin.HighlightedRow = TextWin.SetAsideRow;
    TextWin.SelectWin.CopyFrom(SetAsideSelectWin);
    if (kind == 3) {
        KeepFramePieces(TextWin.Popup.FramePieces, SetAsideFramePieces);
        TextWin.Popup.CopyFrom(SetAsidePopup);
    } else if (kind == 4) {
        TextWin.Selectpop.CopyFrom(SetAsideSelectpop);
    }
    // The saved boxes are dropped, since new ones are built below.
    SetAsidePopup.BoxPicture.reset();
    SetAsideSelectpop.BoxPicture.reset();
    ChoiceSetAside = 0;
    // The flags are set before the opening methods run, because those clear them again if there
    // are no rows.
    ChoiceOpen = 1;
    Mode = ModeChoice;
    RedrawTextWindow();
    if (kind == 3) {
        TextWin.Popup.Redraw = 1;
        OpenPopupWindow();
    } else if (kind == 4) {
        TextWin.Selectpop.Redraw = 1;
        OpenSelectpopWindow();
    } else {
        TextWin.SelectWin.Redraw = 1;
        DrawChoice();
        QueueDirtyRect(TextWin.DirtyRect);
    }
    // The opening methods set this wait themselves; rows in the message window get it here.
    TextWin.Page.PageWait = 1;
}
