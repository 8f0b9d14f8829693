// Window-message routing: a handler by engine mode, then the common handler.
#include "app/VelamorApp.h"

namespace {

// The digits of the top row and those of the keypad are two separate runs of key codes.
bool IsDigitKey(uintptr_t key) {
    return (key >= platform::VK_0 && key <= platform::VK_0 + 9) || (key >= platform::VK_NUMPAD0 && key <= platform::VK_NUMPAD0 + 9);
}

// 0..9 of a digit or keypad key.
int DigitOf(uintptr_t key) { return int(key >= platform::VK_NUMPAD0 ? key - platform::VK_NUMPAD0 : key - platform::VK_0); }


// The wheel word: the high word of wParam, negative towards the player.
int32_t WheelWord(uintptr_t w) { return int16_t(platform::HiWord(w)); }

}  // namespace

int CVelamorApp::ChoiceIndexOf(uintptr_t key, bool alt) {
    if (!IsDigitKey(key)) return -1;
    const int digit = DigitOf(key);
    // Key 3 gives 2, or 12 with Alt; key 0 gives 9, or 19 with Alt.
    return (digit == 0 ? 9 : digit - 1) + (alt ? 10 : 0);
}

// The modes are tested in a fixed order, so a message is handed on only to a mode further down; a
// change to an earlier one takes effect with the next message. If a click turns text mode into
// choice mode, the choice handler sees that same click.
intptr_t CVelamorApp::DispatchWindowMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l) {
    // The mode is read again before each test: a handler that changes it
    // hands the same message on to the next mode's handler.
    if (engine.Mode == ModeText) HandleTextModeMessage(h, m, w, l);
    if (engine.Mode == ModeChoice) HandleChoiceModeMessage(h, m, w, l);
    if (engine.Mode == ModeSaveLoad) HandleSaveLoadModeMessage(h, m, w, l);
    if (engine.Mode == ModeSpecialList) HandleSpecialListMessage(h, m, w, l);
    // Runs after the mode's handler whatever that did, so a key handled in both places acts twice.
    HandleCommonMessage(h, m, w, l);
    return 0;
}

// Hover and click tests compare with positions in the game's picture, so the handlers call this
// before they pass MouseX and MouseY on.
void CVelamorApp::StoreMappedMouse(intptr_t l) {
    const platform::Point p = MapMouseToGame(platform::XFromLParam(l), platform::YFromLParam(l));
    MouseX = p.x;
    MouseY = p.y;
}

void CVelamorApp::HandleTextModeMessage(platform::WindowHandle, uint32_t m, uintptr_t w, intptr_t l) {
    switch (m) {
        case platform::WM_PAINT: PaintBackBuffer(); break;
        case platform::WM_KEYDOWN:
            // Both page keys pass -1, the sign of a wheel turned towards the player, while a real
            // wheel message passes its whole word.
            if (w == platform::VK_PRIOR || w == platform::VK_NEXT) engine.OnWheel(-1);
            else if (w == platform::VK_DELETE) engine.OnCancel();
            break;
        case platform::WM_MOUSEMOVE:
            StoreMappedMouse(l);
            engine.HoverTextFrame(MouseX, MouseY);
            engine.HoverClickMap(MouseX, MouseY);
            break;
        case platform::WM_LBUTTONUP:
            StoreMappedMouse(l);
            engine.OnClick(MouseX, MouseY);
            break;
        case platform::WM_RBUTTONUP:
            StoreMappedMouse(l);
            engine.OnCancel();
            break;
        case platform::WM_MOUSEWHEEL:
            MouseX = platform::XFromLParam(l);
            MouseY = platform::YFromLParam(l);
            engine.OnWheel(WheelWord(w));
            break;
        default: break;
    }
}

void CVelamorApp::HandleChoiceModeMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l) {
    switch (m) {
        case platform::WM_MOVE:
        case platform::WM_PAINT:
            // DrawChoice comes before the copy, so that what it draws into the back buffer reaches
            // the window with the same message.
            if (engine.TextWin.Shown) engine.DrawChoice();
            PaintBackBuffer();
            break;
        case platform::WM_KEYDOWN:
            // OnWheelChoice takes a direction, not a distance: 0 for page up or a wheel turned
            // away, 1 for page down or a wheel turned towards the player. Delete has no pointer
            // position and passes -1, -1.
            if (w == platform::VK_PRIOR) engine.OnWheelChoice(0);
            else if (w == platform::VK_NEXT) engine.OnWheelChoice(1);
            else if (w == platform::VK_DELETE) engine.OnCancelChoice(-1, -1);
            else if (IsDigitKey(w)) engine.OnChoiceKey(ChoiceIndexOf(w, false));
            break;
        case platform::WM_SYSKEYUP:
            // A digit pressed with Alt arrives as a system key and chooses entries 11 to 20, that
            // is indices 10 to 19, when it is released.
            if (IsDigitKey(w)) engine.OnChoiceKey(ChoiceIndexOf(w, true));
            break;
        case platform::WM_MOUSEMOVE:
            StoreMappedMouse(l);
            engine.HoverChoice(h, MouseX, MouseY);
            engine.HoverTextFrame(MouseX, MouseY);
            engine.HoverClickMap(MouseX, MouseY);
            break;
        case platform::WM_LBUTTONUP:
            StoreMappedMouse(l);
            // The choice entries get the click only if OnClick does not answer 1, so one click
            // cannot do both.
            if (engine.OnClick(MouseX, MouseY) != 1) engine.OnChoiceClick(MouseX, MouseY);
            break;
        case platform::WM_RBUTTONUP:
            // The position of the last pointer move, as the common handler left it.
            engine.OnCancelChoice(MouseX, MouseY);
            break;
        case platform::WM_MOUSEWHEEL: engine.OnWheelChoice(WheelWord(w) < 0 ? 1 : 0); break;
        default: break;
    }
}

// Apart from painting, messages in this mode have an effect only through the common handler.
void CVelamorApp::HandleSaveLoadModeMessage(platform::WindowHandle, uint32_t m, uintptr_t, intptr_t) {
    if (m == platform::WM_PAINT) PaintBackBuffer();
}

// Every message of a turn reaches the list screen here, so that a click
// among other messages is not lost; the pointer is in game coordinates as
// for every other click. The screen acts on it in its next step.
void CVelamorApp::HandleSpecialListMessage(platform::WindowHandle, uint32_t m, uintptr_t, intptr_t l) {
    SpecialModeList& list = engine.Special;
    switch (m) {
        case platform::WM_PAINT: PaintBackBuffer(); break;
        case platform::WM_MOUSEMOVE:
            StoreMappedMouse(l);
            list.SetPointer(MouseX, MouseY);
            break;
        case platform::WM_LBUTTONUP:
            StoreMappedMouse(l);
            list.LeftRelease(MouseX, MouseY);
            break;
        // Only the click state is set, since a right release passes no position to the list.
        case platform::WM_RBUTTONUP: list.ClickState = SpecialModeList::kRightClick; break;
        default: break;
    }
}

void CVelamorApp::HandleCommonMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l) {
    // While the list screen runs the script is held: keys that click or call
    // the menu scene would act on the script under it.
    const bool listShown = engine.Mode == ModeSpecialList;
    switch (m) {
        // The quit message ends LoopTurn, and its 0 becomes the program's exit code.
        case platform::WM_DESTROY: platform::PostQuitMessage(0); break;
        case platform::WM_SETCURSOR: platform::SetCursor(h, platform::Cursor::None); break;
        case platform::WM_KEYDOWN:
            if (listShown && (w == platform::VK_RETURN || w == platform::VK_SPACE)) break;
            // Return clicks at a point far outside the picture, as Space does. Escape posts
            // WM_CLOSE instead of ending the program itself, so the exit question is still asked.
            if (w == platform::VK_RETURN) engine.OnClick(-9999, -9999);
            else if (w == platform::VK_SPACE) OnSpaceKey();
            else if (w == platform::VK_SHIFT) OnShiftDown();
            else if (w == platform::VK_CONTROL) OnCtrlDown();
            else if (w == platform::VK_ESCAPE) platform::PostMessage(h, platform::WM_CLOSE, 0, 0);
            break;
        case platform::WM_KEYUP:
            // These keys act on release because a held key repeats its key-down message, which
            // would open the dialog or switch the mode again and again.
            if (w == platform::VK_TAB) engine.RunSettingsDialog();
            else if (w == platform::VK_SHIFT) OnShiftUp();
            else if (w == platform::VK_CONTROL) OnCtrlUp();
            else if (w == platform::VK_END) engine.ToggleAutoMode();
            else if (w == platform::VK_HOME && !listShown) engine.OpenMenu();
            break;
        case platform::WM_SYSKEYUP:
            // With Alt held Return comes as a system key, so it does not also click as the plain
            // key does.
            if (w == platform::VK_RETURN) ToggleFullScreen();
            break;
        // The low word of wParam carries the command's number.
        case platform::WM_COMMAND: OnMenuCommand(h, uint32_t(platform::LoWord(w))); break;
        case platform::WM_TIMER: engine.UpdateFades(); break;
        case platform::WM_MOUSEMOVE:
            // Replaces the mapped position that a mode's handler may have stored with the plain
            // window position, because DropMenuBar needs the row in the window. In software full
            // screen MouseX and MouseY are therefore not in game coordinates after a move, until
            // the next StoreMappedMouse.
            MouseX = platform::XFromLParam(l);
            MouseY = platform::YFromLParam(l);
            if (FullScreen == 1) DropMenuBar(MouseY);
            break;
        default: break;
    }
}

// ---- held keys ----

void CVelamorApp::OnCtrlDown() {
    // The setting is changed only for the length of StartKeySkip and then put back, so holding the
    // key does not alter the player's own choice. CtrlSkipHeld stays 1 until OnCtrlUp.
    const int32_t allowed = engine.SkipUnreadAllowed;
    engine.SkipUnreadAllowed = 1;
    engine.StartKeySkip();
    engine.SkipUnreadAllowed = allowed;
    engine.CtrlSkipHeld = 1;
}

void CVelamorApp::OnShiftDown() {
    const int32_t allowed = engine.SkipUnreadAllowed;
    // The same borrowing of the setting as in OnCtrlDown, but with unread text shut out and no
    // held flag set.
    engine.SkipUnreadAllowed = 0;
    engine.StartKeySkip();
    engine.SkipUnreadAllowed = allowed;
}

void CVelamorApp::OnCtrlUp() {
    engine.StopSkip();
    engine.CtrlSkipHeld = 0;
}

void CVelamorApp::OnShiftUp() { engine.StopSkip(); }

void CVelamorApp::OnSpaceKey() { engine.OnClick(-9999, -9999); }
