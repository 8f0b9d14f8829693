// The choice commands: the openers choose the window and prepare it, the
// value commands give the next row its value, the text lines in between
// become the rows, and the set-up commands draw them and wait for the answer.
#include <algorithm>

#include "common/ScriptException.h"
#include "compositor/RectList.h"
#include "executive/MainExecutive.h"

namespace {

// The message window's font size plus ten per size step (9999: the font
// size alone); kept with the window, not used for drawing.
int32_t SizeValueOf(const CTextWin& w, int32_t size) {
    if (size == 9999) return w.FontSize;
    // The sum is formed in 64 bits and clamped, so a huge size from the script can't overflow.
    // With a font size of 24, size 2 gives 44 and size -3 gives -6.
    return int32_t(std::clamp<int64_t>(int64_t(w.FontSize) + 10 * int64_t(size), INT32_MIN, INT32_MAX));
}

// What every opener does after choosing its window.
void BeginChoice(MainExecutive& m, CSelectWin& window, int32_t kind, int32_t answerMode) {
    // The choice counts as open from here on, before it has rows. The input handlers therefore
    // also test the window's Ready and row count before they take an answer.
    m.SetupTextWindow();
    m.ChoiceOpen = 1;
    // EndChoice reads this mode: 1 stores the row's value in AnswerVariable, 2 restarts the script
    // at the line the value names.
    window.AnswerMode = answerMode;
    m.TextWin.Page.ChoiceKind = kind;
}

// The wait icon stays disabled while the choice is open; EndChoice enables it again.
void EndOpening(MainExecutive& m) {
    m.HideWaitIcon();
    m.TextWin.Page.WaitIconEnabled = 0;
}

// 40, 91, 127: the pop-up at (x, y), centred when both are 9999.
void OpenPopup(MainExecutive& m, int32_t answerMode) {
    // Initialisers in one declaration run from left to right, so the operands are taken in script
    // order. As arguments of a single call their order would not be fixed.
    const int32_t x = m.NextNumber(), y = m.NextNumber(), size = m.NextNumber();
    PopupWindow& popup = m.TextWin.Popup;
    BeginChoice(m, popup, 3, answerMode);
    popup.SizeValue = SizeValueOf(m.TextWin, size);
    // Both must be 9999. A single 9999 is kept as an ordinary coordinate. For a centred box the
    // zeros are only placeholders, since OpenPopupWindow works out X and Y once the rows are
    // measured.
    popup.Centred = x == 9999 && y == 9999 ? 1 : 0;
    popup.X = popup.Centred ? 0 : x;
    popup.Y = popup.Centred ? 0 : y;
    // A new choice is measured for its own rows.
    popup.Measured = 0;
}

void SetPending(CSelectWin& window, int32_t value) {
    // There is room for one pending value, so a second value command replaces the first if no row
    // has taken it yet.
    window.PendingValue = value;
    window.NewChoice = 1;
}

// A set-up without rows to answer closes the choice: nothing would take it.
bool CloseWhenEmpty(MainExecutive& m, CSelectWin* window) {
    // A null window counts as empty too; then only the flags are put back. True tells the caller
    // to stop, because there is nothing left to draw.
    if (window && !window->Texts.empty()) return false;
    m.ChoiceOpen = 0;
    m.Mode = ModeText;
    if (window) {
        window->AnswerMode = 0;
        window->Reset();
    }
    return true;
}

// 19, 23: the in-window rows are drawn and answered.
void SetupInWindow(MainExecutive& m) {
    // The mode is set before the check because CloseWhenEmpty puts it back to ModeText. The other
    // way round, an empty choice would leave the script in ModeChoice with nothing to answer.
    m.Mode = ModeChoice;
    if (CloseWhenEmpty(m, m.TextWin.ChoiceWindow())) return;
    m.DrawChoice();
    m.QueueDirtyRect(m.TextWin.DirtyRect);
}

void EndSkipForBox(MainExecutive& m) {
    if (m.SkipToNextChoice == 1 || m.SkipToUnread == 1) m.EndSkipModes();
}

platform::Rect RectOf(const CPicture& p) { return {p.Rect.left, p.Rect.top, p.Rect.right, p.Rect.bottom}; }

}  // namespace

void MainExecutive::DrawChoice() {
    if (TextWin.Page.ChoiceKind == 4)
        TextWin.DrawSelectpopChoices(Draw, MainWindowHandle);
    else
        TextWin.DrawChoices(Draw, MainWindowHandle);
}

void MainExecutive::PlaceChoiceBox(const PicturePtr& box) {
    // The former box goes first, so ChoiceBoxEntry describes the one box on the layers and
    // RemoveChoiceBox can find it again.
    RemoveChoiceBox();
    LayerEntry entry;
    entry.Picture = box;
    entry.X = box->X;
    entry.Y = box->Y;
    // The box goes on the highest layer: with 8 layers that is 7. The lower bound keeps the number
    // at 0 when there are no layers.
    entry.Layer = std::max(0, Draw.LayerCount - 1);
    entry.Visible = 1;
    entry.PictureNumber = box->Number;
    // Only this entry carries the owner: taking it off leaves other built
    // pictures alone, and the drawing state does not save it.
    entry.Owner = kUnsavedOwner;
    Draw.Layers.insert({entry.Layer, entry});
    ChoiceBoxEntry = entry;
    Draw.RedrawPictureArea(*box);
}

void MainExecutive::RemoveChoiceBox() {
    // An entry without a picture means no box is up, so this may be called at any time, even twice
    // in a row.
    if (!ChoiceBoxEntry.Picture) return;
    RemoveEntryAndRedraw(ChoiceBoxEntry, 1);
    ChoiceBoxEntry = LayerEntry();
}

// Measures the rows, works out a centred position if one was asked for, builds the framed picture
// and draws the rows on top of it. The pop-up set-up commands end here, and ReopenChoice comes
// through here again for a pop-up that was set aside.
void MainExecutive::OpenPopupWindow() {
    PopupWindow& popup = TextWin.Popup;
    if (CloseWhenEmpty(*this, &popup)) return;
    SetupTextWindow();
    const int rows = popup.MeasureBox(MainWindowHandle, TextWin.CellWidth, TextWin.LineHeight);
    popup.BoxPicture.reset();
    // A count of zero would divide by zero below, so the row height and the centring are left
    // alone then.
    if (rows > 0) {
        popup.RowHeight = popup.TextHeight / rows;
        if (popup.Centred) {
            const int32_t c = popup.Border;
            const int32_t w = popup.TextRight - popup.TextLeft, h = popup.TextBottom - popup.TextTop;
            const int32_t x = (Draw.ScreenWidth - w) / 2, y = (Draw.ScreenHeight - h) / 2;
            // With rows above zero the test holds only for two rows. Other counts raise the text
            // top by half a row: with y 250, border 10 and row height 30 the top is 240 for two
            // rows and 225 for three.
            popup.TextTop = rows % 2 == 0 && rows <= 3 ? y - c : y - popup.RowHeight / 2 - c;
            popup.TextBottom = y - c + h;
            // The text starts one border left of x and the box two borders. On a screen 800 wide
            // with w 300 and border 10, x is 250, TextLeft 240, TextRight 540 and X 230.
            popup.TextLeft = x - c;
            popup.TextRight = popup.TextLeft + w;
            popup.X = x - 2 * c;
            popup.Y = y - 2 * c;
        }
    }
    popup.BoxPicture = Draw.BuildFramedBox(popup.BoxWidth, popup.TextHeight, popup.Border, popup.FramePieces);
    // PlaceChoiceBox copies the picture's X and Y into the layer entry, so the position must be
    // settled before it runs.
    popup.PlaceBoxPicture();
    PlaceChoiceBox(popup.BoxPicture);
    DrawChoice();
    QueueDirtyRect(RectOf(*popup.BoxPicture));
    // The page now waits for the player; EndChoice lifts the wait.
    TextWin.Page.PageWait = 1;
    TextWin.Page.WaitIconEnabled = 0;
}

// Builds the strip of slots with the slot numbered marked highlighted, or none for -1. The screen
// rectangles of the slots are added to rects, which may be null when the caller needs only the
// picture.
void MainExecutive::BuildSelectpopStrip(int32_t marked, RectList* rects) {
    SelectpopWindow& list = TextWin.Selectpop;
    TextWin.LoadSlotPictures();  // first the set-up's load, put off until now
    Archives.LoadPicture(list.HighlightNumber, 0, 0);
    list.HighlightPicture = Archives.GetPicture(list.HighlightNumber);
    Archives.LoadPicture(list.NormalNumber, 0, 0);
    list.NormalPicture = Archives.GetPicture(list.NormalNumber);
    if (!list.HighlightPicture || !list.NormalPicture)
        throw ScriptException("choice slot pictures %d, %d cannot be read\n", list.HighlightNumber, list.NormalNumber);
    // The normal picture alone sets the slot size, and each slot takes 10 more in height as a gap.
    const int32_t w = list.NormalPicture->Width, h = list.NormalPicture->Height;
    const int32_t n = list.SlotCount;
    list.X = (Draw.ScreenWidth - w) / 2;
    // The strip is centred and then raised by 80. With a screen height of 600 and three slots of
    // picture height 40, this is (600 - 150) / 2 - 80 = 145.
    list.Y = (Draw.ScreenHeight - n * (h + 10)) / 2 - 80;
    RectList slots;
    list.BoxPicture = Draw.BuildListStrip(w, n * (h + 10), n, marked, *list.HighlightPicture, *list.NormalPicture, slots);
    list.PlaceBoxPicture();
    const CPicture& box = *list.BoxPicture;
    list.BoxLeft = list.X;
    list.BoxTop = list.Y;
    list.BoxRight = list.X + box.Width;
    list.BoxBottom = list.Y + box.Height;
    list.RowHeight = h + 10;
    if (!rects) return;
    // The slots come back relative to the strip and are moved to the screen, 10 higher than the
    // strip's own offset: with list.Y at 145, a slot top of 10 stays at 145 on the screen.
    for (const platform::Rect& r : slots.Rects())
        rects->Add({r.left + list.X, r.top + list.Y - 10, r.right + list.X, r.bottom + list.Y - 10});
}

void MainExecutive::OpenSelectpopWindow() {
    SelectpopWindow& list = TextWin.Selectpop;
    if (CloseWhenEmpty(*this, &list)) return;
    SetupTextWindow();
    list.BoxPicture.reset();
    // BuildSelectpopStrip sizes the strip by SlotCount, so the rows must be counted before it is
    // called.
    list.SlotCount = list.RowCount();
    TextWin.ChoiceRects.Reset();
    RectList slots;
    BuildSelectpopStrip(-1, &slots);
    PlaceChoiceBox(list.BoxPicture);
    DrawChoice();
    // The index of a rectangle in this list is used as the row number when a click or key answers,
    // so the slot order has to be kept.
    for (const platform::Rect& r : slots.Rects()) TextWin.ChoiceRects.Add(r);
    QueueDirtyRect(list.BoxRect());
    TextWin.Page.PageWait = 1;
    TextWin.Page.WaitIconEnabled = 0;
}

// ---- openers ----

// 17
void MainExecutive::CmdChoiceOpen1() {
    BeginChoice(*this, TextWin.SelectWin, 1, 1);
    CmdPageNew();
    EndOpening(*this);
}

// 21
void MainExecutive::CmdChoiceOpen2() {
    // Differs from command 17 in the answer mode: the chosen value is a script line to continue
    // at, so its set-up, 23, reads no variable.
    BeginChoice(*this, TextWin.SelectWin, 2, 2);
    CmdPageNew();
    EndOpening(*this);
}

// 40
void MainExecutive::CmdPopupChoiceOpen() {
    OpenPopup(*this, 1);
    EndOpening(*this);
}

// 91
void MainExecutive::CmdPopupChoiceOpen2() {
    OpenPopup(*this, 2);
    EndOpening(*this);
}

// 127
void MainExecutive::CmdPopupChoiceList() {
    OpenPopup(*this, 1);
    // The highlighted row is read here because the set-up command 129 takes only a variable.
    TextWin.HighlightedRow = NextNumber();
    EndOpening(*this);
}

// 134: the strip takes the fixed layout when it is built.
void MainExecutive::CmdSelectpopChoiceOpen() {
    const int32_t x = NextNumber(), y = NextNumber(), size = NextNumber();
    SelectpopWindow& list = TextWin.Selectpop;
    BeginChoice(*this, list, 4, 1);
    list.X = x;
    list.Y = y;
    list.SizeValue = SizeValueOf(TextWin, size);
    EndOpening(*this);
}

// ---- row values ----

void MainExecutive::CmdSelectValue3() { SetPending(TextWin.SelectWin, NextNumber()); }  // 18, 22
void MainExecutive::CmdSelectValue1() { SetPending(TextWin.Popup, NextNumber()); }     // 41, 92
void MainExecutive::CmdSelectValue2() { SetPending(TextWin.Selectpop, NextNumber()); }  // 135

// 128: the second operand is read and has no effect.
void MainExecutive::CmdSelectValue1E() {
    const int32_t value = NextNumber();
    // Still has to be read, so that the line's read position moves past it.
    RequireValue();
    SetPending(TextWin.Popup, value);
}

// 90, 94
void MainExecutive::CmdSelectValue1B() {
    // With a value other than -1, cancel ends the choice with that value; with -1 OnCancelChoice
    // hands over to the general OnCancel.
    TextWin.Popup.CancelValue = NextNumber();
    TextWin.Popup.NewChoice = 1;
}

// ---- set-up ----

// 19
void MainExecutive::CmdChoiceSetupVar() {
    TextWin.SelectWin.AnswerVariable = NextVariable();
    TextWin.HighlightedRow = NextNumber();
    SetupInWindow(*this);
}

// 23
void MainExecutive::CmdChoiceSetup() {
    TextWin.HighlightedRow = NextNumber();
    SetupInWindow(*this);
}

// 42
void MainExecutive::CmdChoiceOpenClear() {
    TextWin.Popup.AnswerVariable = NextVariable();
    TextWin.HighlightedRow = NextNumber();
    Mode = ModeChoice;
    // Skipping ends before the box opens, so that the player gets to answer it.
    EndSkipForBox(*this);
    OpenPopupWindow();
}

// 93
void MainExecutive::CmdChoiceWindowOpen() {
    TextWin.HighlightedRow = NextNumber();
    Mode = ModeChoice;
    OpenPopupWindow();
}

// 129
void MainExecutive::CmdChoiceWindowClear() {
    TextWin.Popup.AnswerVariable = NextVariable();
    // HighlightedRow is left as command 127 set it.
    Mode = ModeChoice;
    EndSkipForBox(*this);
    OpenPopupWindow();
}

// 136
void MainExecutive::CmdSelectWindowOpen() {
    TextWin.Selectpop.AnswerVariable = NextVariable();
    TextWin.HighlightedRow = NextNumber();
    Mode = ModeChoice;
    EndSkipForBox(*this);
    OpenSelectpopWindow();
}
